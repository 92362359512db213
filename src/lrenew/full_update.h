#pragma once
// Full updates: complete nodelists (plain or packed) that replace a list or create the first,
// checked before they are installed; and a plain full update without a day number, copied under
// the nodelist's bare name.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "nodelist/list_discovery.h"
#include "src/lrenew/pass_context.h"
#include "src/lrenew/update_events.h"
#include "src/lrenew/workspace.h"

/// What try_full_update found a full-update file to be.
enum class FullUpdateOutcome {
    NotApplied,     ///< the file holds no usable list of the day wanted
    OtherDay,       ///< the file holds the list of another day (`julians[j]` holds its day count)
    MemberMissing,  ///< an archive of the day that holds no file of the day
    HardFailure,    ///< installing it failed
    OldKept,        ///< the new list is in place, the old one could not be removed
    Applied,        ///< the new list is in place
};

/// What try_full_update did with one file.
struct FullUpdateTry {
    FullUpdateOutcome outcome = FullUpdateOutcome::NotApplied;
    StepResult step;   ///< the list installed (Applied, OldKept) and what happened on the way
    std::string holds; ///< for MemberMissing: the names the archive holds
    std::optional<std::string> plain;  ///< the plain form examined (OtherDay, Applied, ...)
};

/// Examines file `j` of `fulllist` (in `directory`) for the issue of day count `day` and, when it
/// holds that issue and passes its checks, installs it as the new list, replacing `current`
/// (nullptr when there is none); `fulllist.julians[j]` caches what the file was found to hold.
FullUpdateTry try_full_update(const PassContext& ctx, Workspace& work, const DatedList* current,
                              const std::string& directory, FileList& fulllist, std::size_t j, std::int32_t day);

/// A full list copied into a step directory and checked there, or why it was not.
struct StagedList {
    std::optional<std::string> path;  ///< the checked copy
    std::optional<Failure> failure;   ///< why not (not logged yet)
};

/// Copies the plain list `plain` (of update file `file`, which messages name) into the step
/// directory `stepDir` as `name`, with its times and the mode of a new list, and checks the copy,
/// which is what gets installed: its header carries day count `date` and states a CRC it passes.
/// `target` is the list it is meant to become, for the messages.
StagedList stageCheckedList(const std::string& plain, const std::string& file, const std::string& stepDir,
                            const std::string& name, std::int32_t date, const std::string& target);

/// Installs full list `plain` (of update file `file`) as the nodelist's list `name` of day count
/// `date`, replacing `replaced` (nullptr when there is none): copied beside its name, checked as
/// copied (its header carries `date` and states a CRC it passes) and only then named. A failure
/// weighs `weight`; a refusal is a failure of the file.
StepResult installFullList(const PassContext& ctx, const std::string& plain, const std::string& file,
                           const std::string& name, std::int32_t date, const DatedList* replaced,
                           FailureWeight weight = FailureWeight::Update);

/// Makes a first list of the nodelist from the newest full update of the last 3660 days up to
/// today, or copies a full update that is not day-numbered; what it made (`installed` is none for
/// a plain full update) and whether a first list now exists.
struct CreatedInstance {
    bool made = false;
    StepResult step;
};
CreatedInstance create_instance(const PassContext& ctx, Workspace& work);

/// Copies the full update named exactly by the nodelist's full-update stem (a list without a day
/// number) to the nodelist directory under the nodelist's name, ending the trace of routine
/// `caller`; `done` tells whether the list there is that update (copied, or unchanged).
struct PlainUpdate {
    bool done = false;
    StepResult step;
};
PlainUpdate copyPlainFullUpdate(const PassContext& ctx, const char* caller);
