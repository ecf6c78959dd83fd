#pragma once
// The VB error number a call raises; 0 when it raises none.
#include <runtime/vberror.h>

#include <functional>

namespace testsupport {

inline int errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const vb::VbError &e) {
        return e.number();
    }
    return 0;
}

} // namespace testsupport
