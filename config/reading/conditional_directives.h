#pragma once
// The conditional directives if, ifdef, ifndef, elseif, elif, else and endif. They work on one
// condition stack for all files of a reader, so a conditional may open in one file and close in
// another.

#include <cstddef>
#include <string_view>

#include "config/reading/directives.h"
#include "config/reading/reader_state.h"

/// Processes the conditional directive `directive` whose word starts at `word` in `line` on
/// `state`, also where the current condition is false.
void handleConditionalDirective(ReaderState& state, DirectiveWord directive, std::string_view line,
                                std::size_t word);
