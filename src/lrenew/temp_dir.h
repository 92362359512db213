#pragma once
// The updater's private temporary directory "lrenew.tmp" under the nodelist directory, into
// which the unpackers write.

#include <optional>
#include <string>

/// Creates (or reuses) `nodelistDir` + "lrenew.tmp" with mode 0700 and checks that a file can be
/// created in it; its path ending in '/', or none when it is not usable.
std::optional<std::string> create_tempdir(const std::string& nodelistDir);

/// Deletes every file in the temporary directory `path` (ending in '/') and the directory itself.
bool remove_tempdir(std::string path);
