#pragma once
// Where the output of the updater's child processes (unpackers, the differ) goes.

#include "helpers/env.h"

/// The log at level '6', one line per line the child writes, so that cron mails nothing on a
/// good week and the log says why a child failed; none (the child writes to our terminal) while
/// the log echoes to the screen.
ChildOutput childOutputToLog();
