#pragma once
// The configuration line reader: one process-wide reader that turns the configuration files
// into ordinary logical lines (following includes, conditions, set and commentchar).

#include <optional>
#include <string>

/// Opens the top-level configuration file; 0 on success, -1 (after its message) on failure.
int openConfigReader(const std::string& path);

/// The next ordinary logical line exactly as read, or nullopt at the end of the top-level file.
std::optional<std::string> nextConfigLine();

/// Releases the reader state; the variable `module` and the comment character survive.
void closeConfigReader();
