// Work spread over a few threads: every call made once, and a call that throws is said
// on the calling thread instead of ending the program.
#include <save/fileflush.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

TEST(EachTogether, EveryCallIsMadeOnce)
{
    for (const size_t count : {size_t(0), size_t(1), size_t(7), size_t(1000)}) {
        std::vector<std::atomic<int>> made(count);
        vb::eachTogether(count, [&](size_t i) { ++made[i]; });
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(made[i].load(), 1) << "call " << i << " of " << count;
    }
}

TEST(EachTogether, ACallThatThrowsIsThrownAgainOnTheCallersThread)
{
    std::atomic<int> made{0};
    EXPECT_THROW(vb::eachTogether(500,
                                  [&](size_t i) {
                                      ++made;
                                      if (i == 3)
                                          throw std::runtime_error("no");
                                  }),
                 std::runtime_error);
    EXPECT_GE(made.load(), 1);
}

} // namespace
