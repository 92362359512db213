#pragma once
// Lists a network issued again under the same date with another CRC. A nodediff made against such
// a re-issue needs it (the nodediff's first line carries the current list's date but not its
// header): it is looked for among the full updates of that day. A full-list network's re-issue
// that arrived after the first issue was installed replaces it.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "nodelist/list_discovery.h"
#include "src/lrenew/nodediff_step.h"
#include "src/lrenew/pass_context.h"
#include "src/lrenew/update_events.h"
#include "src/lrenew/workspace.h"

/// What the search for the re-issue a nodediff needs found.
struct ReissueSearch {
    std::optional<Reissue> found;  ///< the list whose first line is the nodediff's, or none
    int lookedAt = 0;              ///< full updates of that day looked at
    StepResult met;                ///< what happened on the way (an unpacker that failed, ...)
};

/// Looks among the full-update files `fulls` (in `directory`; none when no full update is
/// configured or found) named for the day of `current` for the list whose first line is `wanted`.
ReissueSearch findReissuedList(const PassContext& ctx, Workspace& work, const std::string& directory,
                               FileList* fulls, std::int32_t current, const std::string& wanted);

/// A full list re-issued under the current list's date, and what it replaces.
struct FullListReissue {
    std::string plain;             ///< its plain form
    std::string file;              ///< its update file
    std::string newCrc, oldCrc;    ///< the CRCs the re-issue and the list installed state
    StepResult met;                ///< what happened while it was looked for
};

/// The latest re-issue of `list`'s date among the full updates `fulls` (in `directory`) named for
/// its day or a later one up to today: a list of the same date, another first line and a CRC it
/// passes, whose update file was modified after `installedAt` (when the list was installed).
/// `met` alone when there is none.
FullListReissue findFullListReissue(const PassContext& ctx, Workspace& work, const std::string& directory,
                                    FileList& fulls, const DatedList& list, const struct timespec& installedAt);

/// Installs `reissue` (found) in place of `list`.
StepResult takeFullListReissue(const PassContext& ctx, const FullListReissue& reissue,
                               const DatedList& list);
