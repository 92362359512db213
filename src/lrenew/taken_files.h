#pragma once
// Files taken from outside: update files are opened once and checked, and copied into a work
// directory of the pass where a child must read them; the size of a file and of all files of a
// pass are bounded.

#include <cstdint>
#include <optional>
#include <string>

#include "helpers/env.h"
#include "src/lrenew/update_pass.h"

/// A file from outside opened for reading, or why it was not taken.
struct InboundFile {
    int fd = -1;          ///< open for reading; -1 when the file was not taken
    std::string refusal;  ///< why not ("a symbolic link, not a regular file", ...), or the error
    int error = 0;        ///< errno when a system call failed (the refusal is its text)
    FileStatus status;    ///< what was opened
};

/// Opens `path` for reading only when it is a regular file within the size limit: checked
/// without following a symbolic link, opened so that a FIFO cannot block the open and a link or
/// other object swapped in after the check is not taken. The caller closes `fd`.
InboundFile openInboundFile(const std::string& path);

/// Logs at 'A' that the file from outside `path` is not taken, and why, and records it as the
/// pass's failure.
void refuseTaking(UpdatePass& pass, const std::string& path, const std::string& reason);

/// True when `path`, a file from outside (what an archive held), is a regular file within the
/// size limit; anything else is logged at 'A' as not taken and recorded as its failure (a file
/// that has vanished only returns false).
bool takeInboundFile(UpdatePass& pass, const std::string& path);

/// The private copy of update file `path` in a work directory of the pass, made from the file as
/// it was opened once: a regular file within the size limit and the pass's size budget, opened
/// without following a link and without waiting, so that nothing swapped in after the check is
/// taken; the same copy for the same file during a nodelist's turn. None when the file is not
/// taken (logged at 'A' and recorded as its failure; a file that has vanished only returns none).
std::optional<std::string> takeUpdateFile(UpdatePass& pass, const std::string& path);

/// Copies the file `from` (not through a link, without waiting) to the new file `to` (mode 0600);
/// false with errno on failure, and nothing is left of the copy then.
bool copyToWorkFile(const std::string& from, const std::string& to);

/// A new, empty directory `kind`.N under the pass's temporary directory, mode 0700, ending in '/';
/// none with the reason recorded when it cannot be made.
std::optional<std::string> makeWorkDirectory(UpdatePass& pass, const std::string& kind);

/// The bytes of the regular files under `directory` (not following links).
std::uint64_t bytesUnder(const std::string& directory);

/// Takes `bytes` from the pass's size budget.
void spendBudget(UpdatePass& pass, std::uint64_t bytes);
