#pragma once
// The two process-wide indexes of areas by name (without regard to case): one over the echo and
// local areas together, one over the file areas. Built while loading, kept for name lookups.

#include <string>

#include "config/config_record.h"

/// Rebuilds both indexes from `config`; false after "\nArea [%s]  defined twice\n" or
/// "\nFileArea [%s]  defined twice\n" on standard error when a name is used twice.
bool rebuildAreaIndexes(const ConfigRecord& config);

/// The echo or local area named `name` in the index, or nullptr; a repeated name is answered
/// from the last successful lookup.
const AreaRecord* indexedEchoArea(const std::string& name);

/// The file area named `name` in the index, or nullptr; cached like indexedEchoArea.
const FileAreaRecord* indexedFileArea(const std::string& name);

/// Frees both indexes (the areas themselves stay).
void releaseAreaIndexes();
