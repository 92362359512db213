#pragma once
// A new file that appears under its name only when it is complete.

#include <string>

#include "helpers/file_handle.h"

/// A file written under a temporary name beside its final name and renamed into place only when
/// complete and flushed to the disk, so that a crash at any instant never leaves a partial file
/// under the final name. The temporary name starts with a dot and ends in "-<pid>-<n>": it never
/// looks like a nodelist or an update file (base name, dot, three characters). Removed unless
/// committed.
class AtomicFile {
public:
    /// Prepares a file that will be named `finalName`; `tag` names the writer in the temporary
    /// name (".NODELIST.262.<tag>-<pid>-<n>"). Nothing is created yet.
    AtomicFile(std::string finalName, const char* tag);
    /// Closes and removes the temporary file unless it was committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// Creates the temporary file for reading and writing with `mode` less the umask; false with
    /// errno on failure.
    bool create(unsigned mode = 0666);
    /// The temporary file's descriptor.
    int fd() const { return file_.fd(); }
    /// The temporary file's path (empty before create()).
    const std::string& temporaryPath() const { return temporaryPath_; }

    /// How commit() ended; errno tells why a step failed.
    enum class Commit { Done, WriteFailed, RenameFailed };
    /// Flushes the data to the disk, closes the file and renames it to the final name: replacing
    /// a file of that name when `replace`, else failing (atomically) when one exists.
    Commit commit(bool replace = true);

private:
    std::string finalName_;
    const char* tag_;
    std::string temporaryPath_;
    FileHandle file_;
    bool committed_ = false;
};
