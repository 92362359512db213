#include "config/config_file_identity.h"

#include "helpers/file_helpers.h"

// Names that differ only in case are two files on this platform, so they are never taken for
// one: that would hide a file that was never included, or refuse two distinct files as one
// file read twice.
int sameConfigFile(const std::string& a, const std::string& b) { return sameFile(a, b) ? 0 : 1; }
