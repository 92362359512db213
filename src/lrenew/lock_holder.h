#pragma once
// Who holds the pass lock (the kernel lock on a nodelist directory's lrenew.lock), as the kernel
// lists it in /proc/locks.

#include <string>

/// "process PID, running for DURATION" for the process holding the kernel lock on `path`, or
/// "" when the system does not tell.
std::string lockHolder(const std::string& path);

/// `seconds` as "N s", "N min N s" or "N h N min".
std::string durationText(long seconds);
