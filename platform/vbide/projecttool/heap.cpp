#include "heap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace projecttool {

void growHeapInHugePages(std::size_t reserve)
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE) && !defined(__SANITIZE_ADDRESS__)
    constexpr std::uintptr_t Huge = std::uintptr_t(2) << 20;
    constexpr std::size_t Probe = std::size_t(1) << 20;
    constexpr std::uintptr_t ChunkHeader = 2 * sizeof(std::size_t);
    // File buffers come from the heap too, and its top is neither trimmed nor regrown
    // piecemeal: one reserve, advised once.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, int(reserve));
    mallopt(M_TOP_PAD, int(reserve));
    // Without the reserve (no room to grow the heap, or no 2 MB pages) the heap grows
    // as it usually does.
    const auto giveUp = [] { mallopt(M_TOP_PAD, 128 << 10); };
    // Larger than what is left of the heap, so that it grows by the reserve now.
    void *probe = std::malloc(Probe);
    if (!probe)
        return giveUp();
    const auto start = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // The allocator wrote a header just past the probe; a 2 MB page must start after it,
    // since a page touched in its range already keeps it in small pages.
    const std::uintptr_t from = (start + Probe + ChunkHeader + Huge - 1) & ~(Huge - 1);
    if (end <= from + Huge || start > end)
        return giveUp();
    if (madvise(reinterpret_cast<void *>(from), (end - from) & ~(Huge - 1), MADV_HUGEPAGE) != 0)
        return giveUp();
    // Fill the heap up to there, so that what comes next is allocated in 2 MB pages;
    // the filler is never touched and never freed (volatile: the call must stay).
    [[maybe_unused]] static void *volatile filler = nullptr;
    filler = std::malloc(from - start - ChunkHeader);
#else
    (void)reserve;
#endif
}

} // namespace projecttool
