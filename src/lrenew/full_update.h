#pragma once
// Full updates: complete nodelists (plain or packed) that replace an instance or create the first.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "src/lrenew/nodelist_discovery.h"
#include "src/lrenew/update_pass.h"

/// What try_full_update did with one full-update file.
enum class FullUpdateOutcome {
    NotApplied,   ///< the file holds no usable list of the day wanted
    OtherDay,     ///< the file holds the list of another day (`julians[j]` holds its day count)
    MemberMissing,  ///< an archive of the day that holds no file of the day
    HardFailure,  ///< the copy failed
    OldKept,      ///< the new instance is in place, the old one could not be removed
    Applied,      ///< the new instance is in place
};

/// What try_full_update did, and the list it installed (when Applied or OldKept).
struct FullUpdateResult {
    FullUpdateOutcome outcome = FullUpdateOutcome::NotApplied;
    std::optional<DatedList> installed;
};

/// Examines file `j` of `fulllist` (in `directory`) for the issue of day count `day` and, when it
/// holds that issue and passes its CRC check, copies it in as the new instance, replacing
/// `current` (nullptr when there is none); `fulllist.julians[j]` caches what the file was found
/// to hold.
FullUpdateResult try_full_update(UpdatePass& pass, const DatedList* current, const std::string& directory,
                                 FileList& fulllist, std::size_t j, std::int32_t day);

/// Installs full list `plain` (a plain file) as `newInstance` when its header states a CRC it
/// passes and carries day count `date` (checked on the copy that gets the name), removing
/// `instance` (nullptr when there is none) once the new list has its name; a list that fails its
/// check is refused (NotApplied) and a failed copy is a HardFailure, each logged and recorded with
/// its reason.
FullUpdateOutcome installFullList(UpdatePass& pass, const std::string& plain, const std::string& newInstance,
                                  std::int32_t date, const std::string* instance);

/// What create_instance made.
struct CreatedInstance {
    bool made = false;                   ///< a first list was made (or a plain full update is in place)
    std::optional<DatedList> list;   ///< the day-numbered list made, none for a plain full update
};

/// Makes a first instance of the pass's nodelist from the newest full update of the last 3660
/// days up to today, or copies a full update that is not day-numbered.
CreatedInstance create_instance(UpdatePass& pass);

/// Copies the full update named exactly by the nodelist's full-update stem (a list without a day
/// number) to the nodelist directory under the nodelist's name, ending the trace of routine
/// `caller`; true when the list there is that update (copied, or unchanged).
bool copyPlainFullUpdate(UpdatePass& pass, const char* caller);
