#pragma once
// Counting the statements of one keyword in a configuration file before it is read, so that the
// list they fill can be given its room at once instead of growing (and moving) as they come.

#include <cstddef>
#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

/// For each of `keywords`, the number of lines of `stream` whose first word it is (without
/// regard to case), all counted in one reading from the start of the stream, after which the
/// stream is put back at its start: estimates, since included files and conditions are not
/// followed. All 0, the stream untouched, when it cannot seek (a pipe).
std::vector<std::size_t> countStatementLines(std::FILE* stream,
                                             std::span<const std::string_view> keywords);
