#pragma once
// The exact longest common subsequence of two line sequences (Myers' O(ND) method in linear space).

#include <cstdint>
#include <span>
#include <vector>

#include "src/ldiff/match_block.h"

/// Appends to `out` a longest common subsequence of the old lines listed in `oldLines` and the
/// new lines listed in `newLines` (positions into `oldHashes` and `newHashes`, lines being equal
/// when their hashes are), as runs in order. Each comparison and each diagonal visited costs one
/// unit of `budget`; when it runs out, `out` is left as it was and the result is false.
bool appendLongestCommon(std::span<const std::uint64_t> oldHashes, std::span<const std::uint32_t> oldLines,
                         std::span<const std::uint64_t> newHashes, std::span<const std::uint32_t> newLines,
                         std::uint64_t& budget, std::vector<MatchBlock>& out);
