#pragma once
// Same-date re-issues: networks re-issue a week's list under the same date and day number with
// another CRC and make the next nodediff against the re-issue. Such a nodediff's first line
// carries the current list's date but not its header; the list it was made against is taken
// from the full updates of that day.

#include <cstdint>
#include <optional>
#include <string>

#include "src/lrenew/nodelist_discovery.h"
#include "src/lrenew/update_pass.h"

/// What the search for a re-issue found.
struct ReissueSearch {
    std::optional<std::string> instance;  ///< the re-issue installed in place of the list, or none
    int lookedAt = 0;                     ///< full updates of that day looked at
};

/// Looks among the full-update files `fulls` (in `directory`; none when no full update is
/// configured or found) named for the day of `current` for the list whose first line is `wanted`
/// and installs it in place of `instance` when it passes its checks.
ReissueSearch takeReissuedList(UpdatePass& pass, const std::string& directory, FileList* fulls,
                               const std::string& instance, std::int32_t current, const std::string& wanted);

/// The CRC a header line states (the digits after its first colon), "none" when it states none.
std::string headerCrcText(const std::string& line);
