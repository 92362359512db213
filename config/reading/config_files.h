#pragma once
// Opening configuration files for reading, and whether two names denote one file.

#include <cstdio>
#include <string>

/// Opens configuration file `name` for reading in untranslated mode; nullptr when it cannot be
/// opened or is no regular file (a directory, a FIFO that would block, a device that never
/// ends), with the reason in `reason` when given.
std::FILE* openConfigFile(const std::string& name, std::string* reason = nullptr);

/// 0 when the two names denote one file (one device and inode, else byte-equal names), else 1.
int sameConfigFile(const std::string& a, const std::string& b);
