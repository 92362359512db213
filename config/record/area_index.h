#pragma once
// The configuration's two indexes of areas by name (without regard to case): one over the echo
// and local areas together, one over the file areas. Built by the duplicate check after loading
// and kept in the record for the name lookups.

#include "config/record/config_record.h"

/// Rebuilds both indexes of `config` (each forgets its last lookup); false after
/// "\nArea [%s]  defined twice\n" or "\nFileArea [%s]  defined twice\n" on standard error when
/// a name is used twice.
bool rebuildAreaIndexes(ConfigRecord& config);

/// Adds `area`, an element of `config.echoAreas` or `config.localAreas` (one created after
/// loading, say), to the echo/local index; false when the name is there already or `area` is in
/// neither list.
bool indexEchoArea(ConfigRecord& config, const AreaRecord& area);

/// As indexEchoArea, for an element of `config.fileAreas` and the file-area index.
bool indexFileArea(ConfigRecord& config, const FileAreaRecord& area);

/// Empties both indexes of `config` (the areas themselves stay).
void releaseAreaIndexes(ConfigRecord& config);
