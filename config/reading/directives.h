#pragma once
// The directives that take effect only where the current condition is true (set, include and
// commentchar), the comment rule that commentchar changes, and the words of directive lines.

#include <cstddef>
#include <string>
#include <string_view>

#include "config/reading/reader_state.h"

/// Processes a `set`, `include` or `commentchar` directive in `line` (its word starting at
/// `word`) on `state`; false when it is none.
bool handleStatementDirective(ReaderState& state, const std::string& line, std::size_t word);

/// True when `line` holds `word` at `pos`, compared without regard to case.
bool directiveAt(const std::string& line, std::size_t pos, std::string_view word);

/// `text` without white space at either end.
std::string_view trimWhite(std::string_view text);

/// Applies the comment rule with comment character `mark` to `line` in place: a line that begins
/// with it becomes empty, else it ends at the first one after a blank or tab; trailing white
/// space is removed. Returns `line`.
std::string& cutComment(std::string& line, char mark);
