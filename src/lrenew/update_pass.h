#pragma once
// One nodelist's turn in the updater's pass: what the steps work with, and what they found.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/record/config_record.h"
#include "nodelist/day_numbers.h"
#include "nodelist/list_change.h"
#include "src/lrenew/nodelist_discovery.h"

struct ListSnapshot;

/// What one nodelist's turn found; the worst finding of a run is its exit code.
enum class Finding : int {
    Ok = 0,       ///< current, updated, created, or waiting for this week's update
    Warning = 4,  ///< more than two weeks old, nothing to create or update it with, a watched address
    Failure = 8,  ///< an update failed and the list is not current, or the run could not start
};

/// The worse of `a` and `b`.
inline Finding worse(Finding a, Finding b) { return a > b ? a : b; }

/// The exit code of a run whose worst finding is `finding`.
inline int exitCodeOf(Finding finding) { return static_cast<int>(finding); }

/// An update file named for a week the pass looked at that was not taken, and why.
struct UnusedFile {
    std::string path;
    std::string reason;
};

/// What happened to one nodelist during the pass, gathered for its exit finding and outcome line.
struct NodelistReport {
    std::optional<DatedList> found;            ///< the list found before anything was done (date -1: unknown)
    std::optional<std::string> createdFrom;    ///< the full update a first instance was made of
    std::vector<std::string> applied;          ///< update files that changed the list, in order
    std::optional<std::string> plainCopy;      ///< a full update copied without a day number
    std::optional<std::string> plainUnchanged; ///< a plain full update equal to the list installed
    std::optional<std::string> reissueTaken;   ///< "FILE of DATE (CRC N)": a same-date re-issue installed for a nodediff
    std::optional<std::string> failure;        ///< the latest failure of a differ, unpacker, copy, ...
    std::optional<DatedList> current;          ///< the list as the turn goes on (see UpdatePass::listIs)
    std::optional<std::string> reissuedAs;     ///< a full update of a later day holding the same list
    std::int32_t reissueDay = -1;              ///< the day count of that later issue
    bool staleWarning = false;                 ///< the list is older than --stale-after allows (as issued)
    bool watchStarted = false;                 ///< the list was read before its first change
    std::shared_ptr<const ListSnapshot> startList;  ///< what that read kept (see node_watch.h)
    std::optional<ListChange> change;          ///< entries added, removed and changed, start to final
    std::vector<std::string> watchFindings;    ///< watched addresses gone or marked Down or Hold
    std::vector<UnusedFile> notUsed;           ///< one entry a file, with its latest reason
    std::vector<std::string> kept;             ///< names of the replaced lists kept in lrenew.old/
};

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
    bool dryRun = false;                  ///< stage everything privately, install and log nothing
    std::optional<std::string> onChange;  ///< the command run once after a pass that changed a list
    std::int32_t staleAfter = kDefaultStaleAfterDays;  ///< days past which a waiting list is a warning
    unsigned keep = 0;                    ///< replaced lists kept in NODELISTDIR/lrenew.old/
};

/// What the nodelists of one pass share: the room its temporary directory may still take, and
/// the numbering of the work directories made in it.
struct PassShare {
    std::uint64_t budgetLeft = UINT64_MAX;  ///< bytes the pass may still copy or unpack
    unsigned workDirectories = 0;           ///< work directories made so far
};

/// The values every step of one nodelist's update works with.
struct UpdatePass {
    const ConfigRecord& config;
    std::size_t index;           ///< the nodelist definition in config.nodelists
    const std::string& tempDir;  ///< the pass's temporary directory, ending in '/'
    std::int32_t today;          ///< day count of the pass's date
    const std::string& differ;   ///< the program run for every nodediff (see locateDiffer)
    /// Where new lists go: the nodelist directory in a run; in a dry run (`lrenew --check`) a
    /// private directory outside it, where lists are staged and nothing is installed.
    const std::string& installDir;
    const PassOptions& options;
    PassShare& share;
    NodelistReport report = {};
    /// Update files taken in this turn: the path in the update directory -> its private copy.
    std::map<std::string, std::string> taken = {};
    /// Archives unpacked in this turn: the private copy -> the directory it was unpacked into.
    std::map<std::string, std::string> unpacked = {};

    /// The nodelist definition this pass works on.
    const NodelistDef& nodelist() const { return config.nodelists[index]; }
    /// Where the nodelist's list of day number `day` goes: NAME.DDD in the install directory.
    std::string newListPath(int day) const { return installDir + nodelist().name + "." + dayExtension(day); }
    /// Records `reason` as a failure of this nodelist's update; the latest one is kept, as it is
    /// the one that left the list where it is (the earlier ones stay in the log).
    void fail(std::string reason) { report.failure = std::move(reason); }
    /// Logs at 'B' and records that update file `path`, named for a week the pass looked at, was
    /// not taken for `reason`.
    void notUsed(const std::string& path, std::string reason);
    /// Records `list`, of day count `date` (-1 when unknown), as the nodelist's list from here on: where the turn started, and after each step that changed it.
    void listIs(std::string list, std::int32_t date) { report.current = DatedList{std::move(list), date}; }
};
