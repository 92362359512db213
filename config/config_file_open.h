#pragma once
// Opening configuration files for reading.

#include <cstdio>
#include <string>

/// Opens configuration file `name` for reading in untranslated mode; nullptr with errno set when
/// it cannot be opened or is a directory.
std::FILE* openConfigFile(const std::string& name);
