#pragma once
// Large pages for large blocks of memory: a hub's configuration holds lists of megabytes, and
// every small page of them costs the process a page fault the first time it is written.

#include <cstddef>

/// Asks the system to back the `bytes` at `start`, a block the allocator gave, with large pages
/// where it can (it may not: then nothing changes). Blocks under a few megabytes are left alone.
void preferLargePages(const void* start, std::size_t bytes);
