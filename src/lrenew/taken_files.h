#pragma once
// Files taken from outside (the update directories, what an archive held): each is opened once
// and judged as opened (a regular file within the size limit, not through a link, without
// waiting), identified on that descriptor, and copied into the workspace only when it is taken,
// so a file swapped in after the check is never used and a file that is not taken costs nothing
// of the pass's size budget.

#include <cstdint>
#include <optional>
#include <string>

#include "helpers/env.h"
#include "helpers/file_handle.h"
#include "src/lrenew/update_events.h"
#include "src/lrenew/workspace.h"

/// A file from outside, open for reading, and what it was when opened.
struct InboundFile {
    FileHandle file;
    FileStatus status;
};

/// A file from outside opened, or why it was not.
struct InboundOpen {
    std::optional<InboundFile> opened;
    std::string refusal;  ///< why not ("a symbolic link, not a regular file", ...), or the error
    int error = 0;        ///< errno when a system call failed (the refusal is its text)

    /// Why the file `path` is not taken, as the log and the outcome say it; none when it had
    /// only vanished (a file renamed away meanwhile is no fault).
    std::optional<Failure> refusalOf(const std::string& path) const;
};

/// Opens `path` for reading only when it is a regular file within the size limit: checked
/// without following a symbolic link, opened so that a FIFO cannot block the open and a link or
/// other object swapped in after the check is not taken.
InboundOpen openInboundFile(const std::string& path);

/// The failure of not taking the file from outside `path` for `reason`.
Failure notTaken(const std::string& path, const std::string& reason);

/// The private copy of update file `path` (open as `in`) in a new directory of the workspace,
/// made from the file as opened and counted against the pass's size budget; the same copy for
/// the same file during a nodelist's turn.
Made<std::string> takeOpenFile(Workspace& work, const std::string& path, InboundFile& in);

/// takeOpenFile for a file not opened yet: opened as openInboundFile opens it first.
Made<std::string> takeUpdateFile(Workspace& work, const std::string& path);

/// Copies the first `size` bytes of the file open as `in` (read from its current position) to
/// the new file `name` of the directory open as `dirFd` (kNoDirectory: `name` is a path) with mode
/// `mode` (less the umask) and, when `times` is given, its access and modification times; false
/// with errno on failure, and nothing is left of the copy then.
bool copyOpenFileTo(int in, std::uint64_t size, int dirFd, const std::string& name, unsigned mode,
                    const FileStatus* times = nullptr);

/// `text` with every `copy` (a file of the workspace) named as `file`, the file from outside it
/// was taken from: messages name what the operator knows, never a private copy.
std::string namedAsTaken(std::string text, const std::string& copy, const std::string& file);
