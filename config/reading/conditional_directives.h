#pragma once
// The conditional directives if, ifdef, ifndef, elseif, elif, else and endif. They work on one
// condition stack for all files, so a conditional may open in one file and close in another.

#include <cstddef>
#include <string>

/// Processes the conditional directive in `line` (its word starting at `word`), also where the
/// current condition is false; false when the line is no conditional directive.
bool handleConditionalDirective(const std::string& line, std::size_t word);
