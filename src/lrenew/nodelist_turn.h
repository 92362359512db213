#pragma once
// One nodelist's turn in the pass: the road of one update (find the list, create a first one,
// step it forward), each step handing back what it did.

#include <optional>

#include "src/lrenew/node_watch.h"
#include "src/lrenew/pass_context.h"
#include "src/lrenew/update_events.h"
#include "src/lrenew/workspace.h"

/// What the turn itself decided of a nodelist, besides what its steps did.
enum class TurnVerdict {
    Worked,         ///< its steps say how it went
    NothingToDo,    ///< nothing is configured to create or update it
    NotCreated,     ///< no list, and none could be made
    UpdateFailed,   ///< the update failed as a whole
};

/// What one nodelist's turn did, folded into its report by turn_report.h.
struct TurnRecord {
    std::optional<DatedList> found;  ///< the list found (or created) before the update
    TurnVerdict verdict = TurnVerdict::Worked;
    StepResult step;                 ///< what the steps did, in order
    WatchResult watch;               ///< what the changes did to the watched addresses
};

/// Runs the nodelist of `ctx` through its turn: the newest list, or a first one made from a full
/// update, brought up to date.
TurnRecord runTurn(const PassContext& ctx, Workspace& work);
