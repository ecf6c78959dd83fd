#pragma once
// The VB error a call raises (number and description); number 0 when it
// raises none. errorOf gives the number alone.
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

inline vb::VbError raisedError(const std::function<void()> &call)
{
    try {
        call();
    } catch (const vb::VbError &e) {
        return e;
    }
    return vb::VbError(0, QStringLiteral("no error"));
}

} // namespace testsupport
