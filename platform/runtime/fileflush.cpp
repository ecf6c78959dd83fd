#include "fileflush.h"

#include "sidefile.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace vb {
namespace {

// More flushes at once gain little: the file system joins them into one commit anyway.
constexpr size_t kFlushThreads = 8;

} // namespace

void flushTogether(const FileWriteCalls &calls, std::vector<FlushedFile> &files)
{
    std::atomic<size_t> next{0};
    auto flushRest = [&] {
        for (size_t i; (i = next.fetch_add(1)) < files.size();) {
            FlushedFile &f = files[i];
            f.error = flushAndCheck(calls, f.fd, f.size, f.written);
        }
    };
    std::vector<std::thread> helpers;
    const size_t wanted = std::min(kFlushThreads, files.size()) - std::min<size_t>(1, files.size());
    for (size_t i = 0; i < wanted; ++i) {
        try {
            helpers.emplace_back(flushRest);
        } catch (const std::system_error &) {
            break; // no more threads: the ones there (and this one) do the rest
        }
    }
    flushRest();
    for (std::thread &helper : helpers)
        helper.join();
}

} // namespace vb
