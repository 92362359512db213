#pragma once
// Counting the statements of one keyword in a configuration file before it is read, so that the
// list they fill can be given its room at once instead of growing (and moving) as they come.

#include <cstddef>
#include <cstdio>
#include <string_view>

/// The number of lines of `stream` whose first word is `keyword` (without regard to case), read
/// from its start, after which the stream is put back at its start: an estimate, since included
/// files and conditions are not followed. 0, the stream untouched, when it cannot seek (a pipe).
std::size_t countStatementLines(std::FILE* stream, std::string_view keyword);
