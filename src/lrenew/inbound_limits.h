#pragma once
// The bounds the updater puts on what comes from outside: update files are taken once, checked,
// into a private copy; the size of a file and of all files of a pass, the time, file size and
// output of its child processes.

#include <cstdint>
#include <optional>
#include <string>

#include "helpers/env.h"
#include "src/lrenew/update_pass.h"

/// Bytes of one child's output that reach the log.
inline constexpr std::size_t kChildOutputLimit = std::size_t{64} << 10;

/// The bounds of an unpacker writing into `directory`: the time limit, the size limit as its file
/// size limit, the output, and the pass's size budget for all it writes there.
ChildLimits unpackerLimits(const UpdatePass& pass, const std::string& directory);

/// The bounds of the differ: the time limit and the output (it writes one list of its inputs).
ChildLimits differLimits();

/// Logs what `end` says about the child `what` beyond its exit code (the time limit it ran past,
/// or the size budget it went beyond, counts as its failure, recorded in `pass`).
void reportChildEnd(UpdatePass& pass, const std::string& what, const ChildLimits& limits,
                    const ChildEnd& end);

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
