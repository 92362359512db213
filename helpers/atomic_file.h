#pragma once
// A new file that appears under its name only when it is complete and on the disk.

#include <functional>
#include <string>
#include <vector>

#include "helpers/file_handle.h"

/// A file written without a name (or, where the file system has no unnamed files, under a
/// temporary name beside its final name) and given its final name only when complete and flushed
/// to the disk; the directory is synced after that, so a crash or a power loss at any instant
/// never leaves a partial file under the final name nor takes a committed name back. A temporary
/// name starts with a dot and ends in "<tag>-<pid>-<n>": it never looks like a nodelist or an
/// update file (base name, dot, three characters). Nothing is left behind unless committed.
class AtomicFile {
public:
    /// Prepares a file that will be named `finalName`; `tag` names the writer in a temporary name
    /// (".NODELIST.262.<tag>-<pid>-<n>"). Nothing is created yet.
    AtomicFile(std::string finalName, const char* tag);
    /// Closes and removes the file unless it was committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// Creates the file for reading and writing with `mode` less the umask; false with errno.
    bool create(unsigned mode = 0666);
    /// The file's descriptor.
    int fd() const { return file_.fd(); }

    /// How commit() ended; errno tells why a step failed.
    enum class Commit {
        Done,          ///< named and on the disk
        WriteFailed,   ///< the data could not be flushed; nothing was named
        RenameFailed,  ///< the final name could not be given; nothing was named
        NotDurable,    ///< named, but closing the file or syncing the directory failed
    };
    /// Flushes the data to the disk, gives the file its final name (replacing a file of that name
    /// when `replace`, else failing atomically when one exists), runs `whileNamed` (the removal of
    /// what the new file replaces: done at once, a crash can hardly leave both behind) and syncs
    /// the directory.
    Commit commit(bool replace = true, const std::function<void()>& whileNamed = {});

private:
    /// Creates a temporary name beside the final one for `link` (the unnamed file) or as a new
    /// file (the fallback); the descriptor of a new file, 0 for a linked one, -1 on failure.
    int createTemporaryName(bool link, unsigned mode);

    std::string finalName_;
    std::string directory_;      ///< of the final name, "" for the current one
    const char* tag_;
    std::string temporaryPath_;  ///< the file's current name, "" while it has none
    FileHandle file_;
    bool committed_ = false;
};

/// Removes from `directory` (ending in '/') the temporary files of AtomicFile writers that no
/// longer run (a writer killed before its commit); returns the paths removed.
std::vector<std::string> removeStaleTemporaryFiles(const std::string& directory);
