#pragma once
// The bounds the updater puts on what comes from outside: the size of an update file or an
// unpacked file, and the time, file size and output of its child processes.

#include <cstdint>
#include <string>

#include "helpers/env.h"
#include "src/lrenew/update_pass.h"

/// Seconds a child may run when LRENEW_CHILD_TIMEOUT does not say otherwise.
inline constexpr unsigned kDefaultChildTimeoutSeconds = 600;
/// Bytes an update file or unpacked file may hold when LRENEW_SIZE_LIMIT does not say otherwise.
inline constexpr std::uint64_t kDefaultSizeLimit = std::uint64_t{256} << 20;
/// Bytes of one child's output that reach the log.
inline constexpr std::size_t kChildOutputLimit = std::size_t{64} << 10;

/// The largest update or unpacked file taken: LRENEW_SIZE_LIMIT in bytes (a whole number, with
/// an optional K, M or G for binary multiples; 0 for none), else kDefaultSizeLimit.
std::uint64_t sizeLimit();

/// The bounds of an unpacker: the time limit, the size limit as its file size limit, the output.
ChildLimits unpackerLimits();

/// The bounds of the differ: the time limit and the output (it writes one list of its inputs).
ChildLimits differLimits();

/// Logs what `end` says about the child `what` beyond its exit code (the time limit it ran past
/// counts as its failure, recorded in `pass`).
void reportChildEnd(UpdatePass& pass, const std::string& what, const ChildLimits& limits,
                    const ChildEnd& end);

/// True when `path`, a file from outside (an update file or what an archive held), is a regular
/// file within the size limit; anything else is logged at 'A' as not taken and recorded as its
/// failure (a file that has vanished only returns false).
bool takeInboundFile(UpdatePass& pass, const std::string& path);
