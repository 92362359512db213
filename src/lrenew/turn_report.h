#pragma once
// The one place a nodelist's turn is reported: its steps' results are folded into its report, its
// finding, its outcome line (logged; the pass's mode says it where it belongs), what the
// monitoring file says of it and the list --on-change hears of.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nodelist/list_change.h"
#include "src/lrenew/nodelist_turn.h"
#include "src/lrenew/pass_context.h"

/// What one nodelist's turn found; the worst finding of a run is its exit code.
enum class Finding : int {
    Ok = 0,       ///< current, updated, created, or waiting for this week's update
    Warning = 4,  ///< stale, nothing to create or update it with, a watched address, a broken chain
    Failure = 8,  ///< an update failed and the list is not current, or the run could not start
};

/// The worse of `a` and `b`.
inline Finding worse(Finding a, Finding b) { return a > b ? a : b; }

/// The exit code of a run whose worst finding is `finding`.
inline int exitCodeOf(Finding finding) { return static_cast<int>(finding); }

/// What happened to one nodelist during the pass, folded from its turn.
struct NodelistReport {
    std::optional<DatedList> found;    ///< the list found (or created) before the update
    std::optional<DatedList> current;  ///< where the list ended
    TurnVerdict verdict = TurnVerdict::Worked;
    std::optional<std::string> createdFrom;     ///< the full update a first list was made of
    std::vector<std::string> applied;           ///< update files that changed the list, in order
    std::optional<std::string> plainCopy;       ///< a full update copied without a day number
    std::optional<std::string> plainUnchanged;  ///< a plain full update equal to the list installed
    std::optional<std::string> reissueUsed;     ///< "FILE of DATE (CRC N)": the re-issue a nodediff needed
    std::optional<ReissueReplaced> reissueReplaced;  ///< a full list's re-issue that replaced the first issue
    std::optional<IssuedAgain> issuedAgain;     ///< the list issued again under a later day
    std::optional<std::string> failure;         ///< the failure that left the list where it is
    bool failed = false;                        ///< a step failed
    bool staleWarning = false;                  ///< the list is older than --stale-after allows
    std::optional<ListChange> change;           ///< entries added, removed and changed, start to end
    std::vector<std::string> watchFindings;     ///< watched addresses gone or marked Down or Hold
    std::vector<FileNotUsed> notUsed;           ///< one entry a file, with its latest reason
    std::vector<std::string> kept;              ///< names of the replaced lists now in lrenew.old/
    std::vector<ListNotKept> notKept;           ///< replaced lists that could not be kept

    /// The list got a new version in this pass (created, updated, re-issue, plain copy).
    bool changed() const { return createdFrom || !applied.empty() || reissueReplaced || plainCopy; }
};

/// Folds `record`, the turn of the nodelist of `ctx`, into its report.
NodelistReport foldTurn(const PassContext& ctx, const TurnRecord& record);

/// The finding of `report`: 8 when the update failed, or a step failed and the list is not
/// current; 4 when nothing is configured or found to make or update it, it is older than
/// --stale-after allows, a watched address was dropped or marked Down or Hold, a replaced list
/// could not be kept, or the chain of updates is broken and the list is not current.
Finding findingOf(const PassContext& ctx, const NodelistReport& report);

/// The outcome line of `report` for `finding`: what the list was updated from and to, or that it
/// is current, waiting for which day since when, or failed and why; at most kMostLineBytes with
/// "lrenew: " before it and its control characters escaped (long lists end "and N more").
std::string outcomeLine(const PassContext& ctx, const NodelistReport& report, Finding finding);

/// The most bytes of a line on standard error ("lrenew: " and the escaped text, without its line
/// end): the line length mail allows.
inline constexpr std::size_t kMostLineBytes = 998;

/// `line` ("lrenew: " + `text`) escaped and cut at a character boundary to kMostLineBytes.
std::string loudLine(const std::string& text);

/// What the pass keeps of a reported turn.
struct ReportedTurn {
    NodelistReport report;
    Finding finding = Finding::Ok;
    std::string outcome;   ///< the outcome line
    std::string changed;   ///< the list's path when it got a new version ("" when not)
};

/// Reports the turn `record`: its report, finding and outcome line, which is logged at '1'.
ReportedTurn reportTurn(const PassContext& ctx, const TurnRecord& record);
