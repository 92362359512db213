#pragma once
// Reading the words of directive lines.

#include <cstddef>
#include <string>
#include <string_view>

/// True when `line` holds `word` at `pos`, compared without regard to case.
bool directiveAt(const std::string& line, std::size_t pos, std::string_view word);

/// `text` without white space at either end.
std::string_view trimWhite(std::string_view text);
