#pragma once
#include <cstddef>

namespace projecttool {

// Lets the heap grow in 2 MB pages for the next `reserve` bytes. The first touch of
// each 4 KB page is costly on virtual machines, and a loaded project touches thousands;
// does nothing where the C library or the kernel cannot do it.
void growHeapInHugePages(std::size_t reserve);

} // namespace projecttool
