#pragma once
// The updater's child processes (unpackers, the differ, the --on-change command): the bounds they
// run within, where their output goes, and how their end is said.

#include <optional>
#include <string>

#include "helpers/env.h"
#include "src/lrenew/update_events.h"
#include "src/lrenew/workspace.h"

/// Bytes of one child's output that reach the log.
inline constexpr std::size_t kChildOutputLimit = std::size_t{64} << 10;

/// The log at level '6', one line per line the child writes, so that cron mails nothing on a
/// good week and the log says why a child failed; none (the child writes to our terminal) while
/// the log echoes to the screen.
ChildOutput childOutputToLog();

/// The bounds of an unpacker writing into `directory`: the time limit, the size limit as its file
/// size limit, the output, and the pass's size budget for all it writes there.
ChildLimits unpackerLimits(const Workspace& work, const std::string& directory);

/// The bounds of the differ and of the --on-change command: the time limit and the output (the
/// differ writes one list of its inputs; the command's files are the operator's).
ChildLimits commandLimits();

/// Logs the output `end` says was dropped and, when the child `what` was ended before its own
/// end (its time limit, the size budget, a stop signal), the failure that is.
std::optional<Failure> childEndFailure(const std::string& what, const ChildLimits& limits, const ChildEnd& end);
