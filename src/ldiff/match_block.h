#pragma once
// The lines two lists have in common, as runs.

#include <cstdint>
#include <vector>

/// `length` lines of the old list from line `oldStart` (0 is the first) that equal the lines of
/// the new list from line `newStart`.
struct MatchBlock {
    std::uint32_t oldStart = 0;
    std::uint32_t newStart = 0;
    std::uint32_t length = 0;
    bool operator==(const MatchBlock&) const = default;
};

/// Appends the common run (`oldStart`, `newStart`, `length`) to `blocks`, which hold runs in
/// order; a run that continues the last one lengthens it.
inline void appendMatch(std::vector<MatchBlock>& blocks, std::uint32_t oldStart, std::uint32_t newStart,
                        std::uint32_t length) {
    if (length == 0) return;
    if (!blocks.empty()) {
        MatchBlock& last = blocks.back();
        if (last.oldStart + last.length == oldStart && last.newStart + last.length == newStart) {
            last.length += length;
            return;
        }
    }
    blocks.push_back({oldStart, newStart, length});
}
