#pragma once
// Full updates: complete nodelists (plain or packed) that replace an instance or create the first.

#include <cstddef>
#include <cstdint>
#include <string>

#include "config/config_record.h"
#include "src/lrenew/nodelist_discovery.h"

/// Outcomes of try_full_update.
enum FullUpdateOutcome {
    kFullUpdateNotApplied = 0,    ///< the file holds no list of the day wanted
    kFullUpdateHardFailure = 1,   ///< the copy failed
    kFullUpdateOldKept = 2,       ///< the new instance is in place, the old one could not be removed
    kFullUpdateApplied = 3,       ///< the new instance is in place
};

/// Examines file `j` of `fulllist` (in `directory`) for the issue of day count `day` of nodelist
/// `index` and, when it holds that issue, copies it in as the new instance, replacing `instance`
/// (nullptr when there is none); `fulllist.julians[j]` caches what the file was found to hold.
int try_full_update(const ConfigRecord& config, const std::string* instance,
                    const std::string& directory, FileList& fulllist, std::size_t j,
                    const std::string& tempDir, std::int32_t day, std::size_t index);

/// Makes a first instance of nodelist `index` from the newest full update of the last 3660 days
/// up to `today`, or copies a full update that is not day-numbered; 1 when something was made.
int create_instance(const ConfigRecord& config, std::size_t index, std::int32_t today,
                    const std::string& tempDir);

/// Copies the full update of nodelist `index` named exactly by its stem (a list without a day
/// number) to the nodelist directory under the nodelist's name, ending the trace of routine
/// `caller`; 1 on success, 0 on failure.
int copy_plain_full_update(const ConfigRecord& config, std::size_t index, const char* caller);
