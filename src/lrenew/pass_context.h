#pragma once
// What every step of one nodelist's update reads and none of them changes: the configuration,
// the nodelist, today, the differ, the operator's choices and where lists go.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "config/record/config_record.h"
#include "nodelist/day_numbers.h"
#include "nodelist/list_discovery.h"

class ListPlace;

/// Days between two weekly issues; a list younger than this needs no update.
inline constexpr std::int32_t kWeek = 7;

/// Days a list may be old before it is a warning (exit 4) while it waits: the two weeks of a
/// network that issues every week.
inline constexpr std::int32_t kDefaultStaleAfterDays = 14;

/// How the age past which a waiting list is a warning reads: "two weeks" (the default), else
/// "N days" ("1 day").
inline std::string staleAfterWords(std::int32_t days) {
    if (days == kDefaultStaleAfterDays) return "two weeks";
    return std::to_string(days) + (days == 1 ? " day" : " days");
}

/// How a pass runs: for real or dry, and the operator's choices.
struct PassOptions {
    bool dryRun = false;                  ///< lrenew --check: stage everything privately, install and log nothing
    std::optional<std::string> onChange;  ///< the command run once after a pass that changed a list
    std::int32_t staleAfter = kDefaultStaleAfterDays;  ///< days past which a waiting list is a warning
    unsigned keep = 0;                    ///< replaced lists kept in NODELISTDIR/lrenew.old/
};

/// What every step of one nodelist's update reads.
struct PassContext {
    const ConfigRecord& config;
    std::size_t index;          ///< the nodelist definition in config.nodelists
    std::int32_t today;         ///< day count of the pass's date
    const std::string& differ;  ///< the program run for every nodediff (see locateDiffer)
    const PassOptions& options;
    ListPlace& lists;           ///< where lists are installed: the nodelist directory, or a dry run's own

    /// The nodelist definition this turn works on.
    const NodelistDef& nodelist() const { return config.nodelists[index]; }
    /// The nodelist directory of the configuration, ending in '/'.
    const std::string& nodelistDir() const { return *config.nodelistDir; }
    /// The name of the nodelist's list of day of year `day`: NAME.DDD.
    std::string listName(int day) const { return nodelist().name + "." + dayExtension(day); }
};
