#pragma once
// The conditional directives if, ifdef, ifndef, elseif, elif, else and endif. They work on one
// condition stack for all files of a reader, so a conditional may open in one file and close in
// another.

#include <cstddef>
#include <string>

#include "config/reading/reader_state.h"

/// Processes the conditional directive in `line` (its word starting at `word`) on `state`, also
/// where the current condition is false; false when the line is no conditional directive.
bool handleConditionalDirective(ReaderState& state, const std::string& line, std::size_t word);
