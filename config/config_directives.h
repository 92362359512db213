#pragma once
// The directives that take effect only where the current condition is true: set, include and
// commentchar.

#include <cstddef>
#include <string>

/// Processes a `set`, `include` or `commentchar` directive in `line` (its word starting at
/// `word`); false when it is none.
bool handleStatementDirective(const std::string& line, std::size_t word);
