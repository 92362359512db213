#pragma once
// The updater's private temporary directory "lrenew.tmp" under the nodelist directory, into
// which the unpackers write.

#include <optional>
#include <string>

/// Creates (or reuses) `nodelistDir` + "lrenew.tmp" with mode 0700 and checks that a file can be
/// created in it; its path ending in '/', or none when it is not usable (a name that exists but is
/// no directory, a symbolic link included, is never used), with the reason in `problem`.
std::optional<std::string> create_tempdir(const std::string& nodelistDir, std::string* problem = nullptr);

/// Deletes everything in the temporary directory `path` (ending in '/'), subdirectories too and
/// without following symbolic links, and then the directory itself; false when anything remains.
bool remove_tempdir(std::string path);
