#pragma once
// What the steps of one nodelist's update did and met. Each step hands back a StepResult: the
// list it installed, if any, and these events in order; the nodelist's report, outcome line,
// finding, standard error and metrics are folded from them in one place (turn_report.h).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "nodelist/list_discovery.h"

/// How a failure weighs on the nodelist's finding.
enum class FailureWeight {
    Candidate,  ///< one update file failed: a failure of the run only if the list ends not current
    Update,     ///< the update itself failed (a copy, the removal of a replaced full list): 8 in any case
};

/// A failed call, said once: the line the log gets at 'A' and the words the outcome line gives,
/// made together where the call failed (with the errno it failed with).
struct Failure {
    std::string logged;  ///< the log line; "" when the failing call logged its own lines
    std::string reason;  ///< the outcome's words
    FailureWeight weight = FailureWeight::Candidate;
};

/// A value a step needs, or the failure that kept it from being made.
template <class T>
struct Made {
    std::optional<T> value;
    std::optional<Failure> failure;  ///< none with no value: nothing to say (a file that vanished)

    Made(T made) : value(std::move(made)) {}  // NOLINT: a value converts
    Made(Failure failed) : failure(std::move(failed)) {}  // NOLINT: so does a failure
    Made() = default;
    explicit operator bool() const { return value.has_value(); }
};

/// A new list was installed: the current list from then on.
struct ListInstalled { DatedList list; };
/// Update file `file` changed the list.
struct FileApplied { std::string file; };
/// The first list was made of full update `file`.
struct ListCreated { std::string file; };
/// The plain full update `file` (no day number) was copied to NODELISTDIR/NAME.
struct PlainCopied { std::string file; };
/// The plain full update `file` equals the list installed: nothing was copied.
struct PlainUnchanged { std::string file; };
/// A nodediff was applied to the same-date re-issue it was made against: "FILE of DATE (CRC N)".
struct ReissueUsed { std::string text; };
/// A full list re-issued under the current list's date replaced the first issue.
struct ReissueReplaced {
    std::string file;
    std::string newCrc, oldCrc;
};
/// The current list was issued again under the later day `day` as `file`.
struct IssuedAgain {
    std::string file;
    std::int32_t day = -1;
};
/// Update file `file`, named for a week the pass looked at, was not used (`brokenChain`: it
/// is of a later week than the list and cannot be used, so the chain of updates is broken).
struct FileNotUsed {
    std::string file;
    std::string reason;
    bool brokenChain = false;
};
/// The replaced list was kept in lrenew.old/ as `name`.
struct ListKept { std::string name; };
/// The replaced list `list` (its name) could not be kept.
struct ListNotKept {
    std::string list;
    std::string reason;
};
/// A step failed; `newest` orders failures of the same kind of candidate (see turn_report.h).
struct StepFailed {
    std::string reason;
    FailureWeight weight = FailureWeight::Candidate;
    bool convertedLineEnds = false;  ///< a list refused whose CRC matches with CR LF line ends
    std::int32_t candidateDate = -1; ///< for such a list: the date its header carries
    std::int64_t candidateTime = 0;  ///< and the modification time of its update file
};
/// The waiting list is older than --stale-after allows (the warning was logged).
struct ListStale {};

/// Something a step did or met.
using UpdateEvent = std::variant<ListInstalled, FileApplied, ListCreated, PlainCopied, PlainUnchanged, ReissueUsed,
                                 ReissueReplaced, IssuedAgain, FileNotUsed, ListKept, ListNotKept, StepFailed,
                                 ListStale>;

/// What a step did: the list it installed (the current list from then on), if any, and what
/// happened on the way, in order.
struct StepResult {
    std::optional<DatedList> installed;
    std::vector<UpdateEvent> events;

    /// Notes `event`.
    void note(UpdateEvent event) { events.push_back(std::move(event)); }
    /// Logs `failure` (its line, at 'A') and notes it.
    void fail(const Failure& failure);
    /// Notes what `later`, a step after this one, did; its list, if it installed one, is current.
    void add(StepResult later);
    /// Whether a failure was noted.
    bool failed() const;
};
