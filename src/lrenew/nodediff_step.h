#pragma once
// One nodediff applied: the new list is made in a step directory of its own, checked, and only
// then installed in place of the current list, which no nodediff can cost. A nodediff made
// against a same-date re-issue of the list is applied to that re-issue, staged in the same step:
// the re-issue itself never takes the list's name.

#include <cstdint>
#include <string>

#include "src/lrenew/pass_context.h"
#include "src/lrenew/update_events.h"
#include "src/lrenew/workspace.h"

/// A same-date re-issue of the current list that a nodediff was made against.
struct Reissue {
    std::string plain;  ///< its plain form (the update file itself, or what its archive held)
    std::string file;   ///< its update file
};

/// Applies nodediff `nodediff` (the plain form of update file `file`) to the current list `list`,
/// or, given `reissue`, to that re-issue staged beside it: the differ (in a dry run, the differ's
/// own code) makes the new list in a step directory; it is installed in place of `list` only when
/// its header states a CRC that it passes and a date later than `list`'s and not in the future.
StepResult applyNodediffStep(const PassContext& ctx, Workspace& work, const DatedList& list,
                             const std::string& nodediff, const std::string& file, const Reissue* reissue = nullptr);

/// The CRC a header line states (the digits after its first colon), "none" when it states none.
std::string headerCrcText(const std::string& line);
