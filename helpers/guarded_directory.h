#pragma once
// Directories a program writes in besides the one it was given: each is opened once, without
// following a link, and checked as opened; everything below it is then reached relative to that
// descriptor, never by its path again, so nothing renamed or linked in its place meanwhile
// redirects a write or a removal.

#include <optional>
#include <string>

#include "helpers/file_handle.h"

/// A directory opened once and checked: its path (for messages and for children, which need
/// one) and the descriptor everything below it is reached through.
class GuardedDirectory {
public:
    /// Takes over `fd`, open on the directory `path` (ending in '/').
    GuardedDirectory(std::string path, int fd) : path_(std::move(path)), handle_(fd) {}

    /// The directory's path, ending in '/'.
    const std::string& path() const { return path_; }
    /// The descriptor held on it.
    int fd() const { return handle_.fd(); }

private:
    std::string path_;
    FileHandle handle_;
};

/// Who may own a guarded directory, and how open it may be.
enum class DirectoryRule {
    /// The running user's, mode 0700 (a private work directory). One of ours with another mode
    /// that gives no one else write access is repaired to 0700.
    Private,
    /// The running user's, and no one else may write in it.
    Own,
    /// Any directory the running user may write in (only a link or another kind is refused).
    Writable,
};

/// What opening a guarded directory gave.
struct GuardedOpen {
    std::optional<GuardedDirectory> directory;  ///< none when refused or failed
    std::string refusal;   ///< why not, in a message's words ("Not a directory (a symbolic link)")
    int error = 0;         ///< errno when a system call failed (the refusal is its text)
    bool created = false;  ///< it did not exist and was made
    bool repaired = false; ///< its mode was set to 0700 (DirectoryRule::Private)
};

/// Opens directory `name` of the directory open as `parentFd` (kNoDirectory: `name` is a path),
/// shown as `shown` (ending in '/'), creating it with mode `createMode` when it is missing and
/// `createMode` is not 0, and checks it as opened by `rule`.
GuardedOpen openGuardedDirectory(int parentFd, const std::string& name, const std::string& shown,
                                 DirectoryRule rule, unsigned createMode);

/// "mode 0755" for permission bits `mode`.
std::string modeText(unsigned mode);
