#pragma once
// Whether two configuration file names denote one file.

#include <string>

/// 0 when the two names denote one file (one device and inode, else byte-equal names), else 1.
int sameConfigFile(const std::string& a, const std::string& b);
