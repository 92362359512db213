#pragma once
// Counting the statements of one keyword in a configuration file before it is read, so that the
// list they fill can be given its room at once instead of growing (and moving) as they come.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

/// What counting statement lines found.
struct StatementCounts {
    std::vector<std::size_t> counts;  ///< one for each keyword asked about
    int readError = 0;                ///< errno of the read that failed; 0 when all was read
};

/// For each of `keywords`, the number of lines of the file open as `fd` (through env()) whose
/// first word it is (without regard to case), all counted in one reading from the start of the
/// file, at offsets of its own: the descriptor's position is left as it was. Estimates, since
/// included files and conditions are not followed.
StatementCounts countStatementLines(int fd, std::span<const std::string_view> keywords);
