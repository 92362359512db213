#pragma once
// Opening configuration files for reading, and whether two names denote one file.

#include <string>

/// Opens configuration file `name` for reading through env(); the descriptor (the caller closes
/// it), or -1 when it cannot be opened or is no regular file (a directory, a FIFO that would
/// block, a device that never ends), with the reason in `reason` when given.
int openConfigFile(const std::string& name, std::string* reason = nullptr);

/// 0 when the two names denote one file (one device and inode, else byte-equal names), else 1.
int sameConfigFile(const std::string& a, const std::string& b);
