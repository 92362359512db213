#pragma once
// What the differ adds when a nodediff does not apply to the list it was given: which list the
// nodediff was made against, as its first line tells, beside the list it was given.

#include <string>

/// The lines (each ending in LF) that follow "DIFF does not seem to apply to LIST.": the date and
/// CRC of the list the nodediff open as `diff` was made against (from its first line) and those of
/// the list open as `list`; when the two agree, what else differs (the list's line ends converted,
/// or the nodediff's). Either file may be -1 (not open): without the nodediff there is nothing to
/// say. Both are read from their start.
std::string nodediffMismatchDetails(const std::string& diffName, int diff, const std::string& listName, int list);

/// The same for files not yet open: opens both by name for reading.
std::string nodediffMismatchDetails(const std::string& diffName, const std::string& listName);
