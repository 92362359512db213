#pragma once
// What a run and a dry run (lrenew --check) do differently around the steps of a pass: the place
// they work in, where they say trouble, how they tell of a nodelist, what a stopped pass ends
// with, and what becomes of --on-change. The steps themselves differ only in the ListPlace.

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "config/record/config_record.h"
#include "helpers/guarded_directory.h"
#include "src/lrenew/list_place.h"
#include "src/lrenew/pass_lock.h"
#include "src/lrenew/turn_report.h"

/// The directories of a pass: the one it works in and removes at the end, and where lists go.
struct PassPlace {
    std::optional<PassLock> lock;          ///< a run's hold on the nodelist directory
    GuardedDirectory root;                 ///< emptied and removed at the end of the pass
    std::optional<GuardedDirectory> work;  ///< where a dry run works, inside `root` (a run works in `root`)
    std::unique_ptr<ListPlace> lists;

    /// The directory the pass works in.
    const GuardedDirectory& workDirectory() const { return work ? *work : root; }
};

/// Why a pass could not start: the words, and the exit code it ends with.
struct PassRefusal {
    std::string problem;  ///< to be said; "" when said already
    int exitCode = 8;
};

/// A run or a dry run, as the pass's outline sees it.
class PassMode {
public:
    virtual ~PassMode() = default;
    /// The place of the pass for the nodelist directory of `config`, or why it cannot start.
    virtual std::variant<PassPlace, PassRefusal> open(const ConfigRecord& config) const = 0;
    /// Says a trouble of the pass (behind "lrenew: ").
    virtual void say(const std::string& line) const = 0;
    /// Tells of a nodelist's reported turn, beyond its outcome line in the log.
    virtual void tell(const PassContext& ctx, const ReportedTurn& turn) const = 0;
    /// The exit code of a pass stopped by a signal.
    virtual int stoppedExitCode() const = 0;
    /// What becomes of the --on-change command `command` after a pass that changed `lists`;
    /// false when it failed.
    virtual bool onChange(const std::string& command, const std::string& lists) const = 0;
};

/// A run: the nodelist directory, standard error for trouble, --on-change run.
const PassMode& runMode();

/// A dry run: a private directory, its report on standard output, --on-change only named.
const PassMode& checkMode();
