#pragma once
// The updater's private temporary directory "lrenew.tmp" under the nodelist directory, into
// which update files are copied, archives unpacked and nodediffs applied; and its removal, which
// takes whatever an unpacker left there.

#include <optional>
#include <string>

#include "helpers/guarded_directory.h"

/// Creates (or reuses) `nodelistDir` + "lrenew.tmp" with mode 0700 and checks that it is a
/// directory of the running user that no one else may write in (not a symbolic link; one of ours
/// with another such mode is repaired to 0700) and that a file can be created in it; none when it
/// is not usable, said on standard error and in the log, with the reason in `problem`.
std::optional<GuardedDirectory> create_tempdir(const std::string& nodelistDir, std::string* problem = nullptr);

/// Deletes everything in `dir` (whatever an unpacker left: subdirectories of any depth and mode,
/// links not followed), then the directory itself; false when anything remains (logged once,
/// with the number of entries that remain).
bool remove_tempdir(GuardedDirectory dir);
