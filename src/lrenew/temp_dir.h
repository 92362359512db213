#pragma once
// The updater's private temporary directory "lrenew.tmp" under the nodelist directory, into
// which the unpackers write, and the work directories of a pass in general.

#include <optional>
#include <string>

#include "helpers/file_handle.h"

/// A directory the pass owns: its path and a descriptor held on it from the moment it was
/// checked, through which it is emptied at the end, whatever is renamed or linked in its place
/// meanwhile.
class WorkDirectory {
public:
    /// Takes over `fd`, open on the directory `path` (ending in '/').
    WorkDirectory(std::string path, int fd) : path_(std::move(path)), handle_(fd) {}

    /// The directory's path, ending in '/'.
    const std::string& path() const { return path_; }
    /// The descriptor held on it.
    int fd() const { return handle_.fd(); }

private:
    std::string path_;
    FileHandle handle_;
};

/// Creates (or reuses) `nodelistDir` + "lrenew.tmp" with mode 0700 and checks that it is a
/// directory of the running user that no one else may enter (not a symbolic link) and that a file
/// can be created in it; none when it is not usable, with the reason in `problem`.
std::optional<WorkDirectory> create_tempdir(const std::string& nodelistDir, std::string* problem = nullptr);

/// Opens `path` (ending in '/'), a directory the running user has just made, as a WorkDirectory;
/// none with errno when it cannot be opened.
std::optional<WorkDirectory> openWorkDirectory(const std::string& path);

/// Deletes everything in `dir`, subdirectories too and without following symbolic links, and
/// then the directory itself; false when anything remains.
bool remove_tempdir(WorkDirectory dir);
