#pragma once
// The lines an old and a new list have in common: the core of the nodediff.

#include <cstdint>
#include <span>
#include <vector>

#include "src/ldiff/match_block.h"

/// How long the exact search may work on a stretch of n old and m new lines that differ at both
/// ends: base + perLine * (n + m) comparisons. A few changes in a list of any size need far less.
struct DiffEffort {
    std::uint64_t perLine = 64;
    std::uint64_t base = std::uint64_t{1} << 22;
};

/// The lines common to the old and the new list (given as line hashes, equal hashes meaning
/// equal lines), as runs in order. The common lines are a longest common subsequence whenever
/// the exact search finishes within `effort`; where it does not (many lines moved in a long
/// list), the stretch is split at the longest increasing chain of lines that occur once in each
/// list and the parts are searched on their own; a part without such lines counts as replaced.
std::vector<MatchBlock> diffLines(std::span<const std::uint64_t> oldHashes,
                                  std::span<const std::uint64_t> newHashes, DiffEffort effort = {});
