#pragma once
// The comment rule of configuration lines.

#include <string>

/// Applies the comment rule with the current comment character to `line` in place: a line that
/// begins with it becomes empty, else it ends at the first one after a blank or tab; trailing
/// white space is removed. Returns `line`.
std::string& cutComment(std::string& line);
