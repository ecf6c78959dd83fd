#include "fileflush.h"

#include "sidefile.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace vb {
namespace {

// More flushes at once gain little: the file system joins them into one commit anyway.
constexpr size_t kThreads = 8;

} // namespace

void eachTogether(size_t count, const std::function<void(size_t)> &work)
{
    std::atomic<size_t> next{0};
    std::mutex failedLock;
    std::exception_ptr failed; // the first call that threw; the rest are not started
    auto doRest = [&] {
        try {
            for (size_t i; (i = next.fetch_add(1)) < count;)
                work(i);
        } catch (...) {
            next = count;
            const std::lock_guard lock(failedLock);
            if (!failed)
                failed = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    const size_t wanted = std::min(kThreads, count) - std::min<size_t>(1, count);
    for (size_t i = 0; i < wanted; ++i) {
        try {
            helpers.emplace_back(doRest);
        } catch (const std::system_error &) {
            break; // no more threads: the ones there (and this one) do the rest
        }
    }
    doRest();
    for (std::thread &helper : helpers)
        helper.join();
    if (failed)
        std::rethrow_exception(failed);
}

void flushTogether(const FileWriteCalls &calls, std::vector<FlushedFile> &files)
{
    eachTogether(files.size(), [&](size_t i) {
        FlushedFile &f = files[i];
        f.error = flushAndCheck(calls, f.fd, f.size, f.written);
    });
}

} // namespace vb
