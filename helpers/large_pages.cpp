#include "helpers/large_pages.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

void preferLargePages(const void* start, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    // Smaller blocks would not hold a whole large page (2 MiB on the usual machine).
    if (bytes < (std::size_t{4} << 20)) return;
    // The advice goes to whole pages: from the page the block begins in (a large block has a
    // mapping of its own, which begins with the allocator's header in that page).
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(start) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(start) + bytes;
    // Only advice: a refusal changes nothing the program relies on.
    (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)start;
    (void)bytes;
#endif
}
