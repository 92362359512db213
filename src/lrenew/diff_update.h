#pragma once
// Bringing one nodelist's list up to date week by week from nodediffs (applied by the differ) and
// full lists; and, on every run, taking a full list re-issued under the list's own date.

#include <ctime>
#include <string>

#include "src/lrenew/node_watch.h"
#include "src/lrenew/pass_context.h"
#include "src/lrenew/update_events.h"
#include "src/lrenew/workspace.h"

/// What do_update did: what its steps did (the last list installed is `step.installed`), and
/// whether the update as a whole failed.
struct UpdateRun {
    StepResult step;
    bool failed = false;
};

/// Steps `list` (its date read from its header; -1 when it could not be), installed at
/// `installedAt`, forward a week at a time up to today; `watch` is told of the list before the
/// first step that may change it.
UpdateRun do_update(const PassContext& ctx, Workspace& work, DatedList list, const struct timespec& installedAt,
                    ListWatch& watch);
