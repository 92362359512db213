#pragma once
// The new nodelist while it is written and verified.

#include <string>

#include "src/lpatch/file_handle.h"

/// The new nodelist under a temporary name in the directory of its final name, so that a file of
/// the final name is touched only when the new list is complete; removed unless committed.
class NewListFile {
public:
    /// Prepares a new list that will be named `finalName`; nothing is created yet.
    explicit NewListFile(std::string finalName);
    /// Closes and removes the temporary file unless it was committed.
    ~NewListFile();
    NewListFile(const NewListFile&) = delete;
    NewListFile& operator=(const NewListFile&) = delete;

    /// Creates the temporary file (mode 0666 less the umask) for reading and writing.
    bool create();
    /// The temporary file's descriptor.
    int fd() const { return file_.fd(); }
    /// The temporary file's path (empty before create()).
    const std::string& temporaryPath() const { return temporaryPath_; }
    /// How commit() ended; errno tells why a step failed.
    enum class Commit { Done, WriteFailed, RenameFailed };
    /// Flushes the data to the disk, closes the file and renames it to the final name.
    Commit commit();

private:
    std::string finalName_;
    std::string temporaryPath_;
    FileHandle file_;
    bool committed_ = false;
};
