#include "src/lrenew/update_driver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "helpers/atomic_file.h"
#include "helpers/env.h"
#include "helpers/guarded_directory.h"
#include "helpers/log.h"
#include "helpers/stop_signals.h"
#include "nodelist/day_numbers.h"
#include "src/lrenew/check_run.h"
#include "src/lrenew/children.h"
#include "src/lrenew/list_place.h"
#include "src/lrenew/lock_holder.h"
#include "src/lrenew/nodelist_turn.h"
#include "src/lrenew/pass_lock.h"
#include "src/lrenew/run_settings.h"
#include "src/lrenew/temp_dir.h"
#include "src/lrenew/turn_report.h"
#include "src/lrenew/workspace.h"

namespace {

// The module path the end-of-pass trace names; part of the trace as it is specified.
constexpr const char* kModulePath = "../src/lrenew";

// Says a trouble of the run on standard error (a dry run says it on standard output, with the
// rest of its report).
void loud(bool dryRun, const std::string& line) {
    std::fprintf(dryRun ? stdout : stderr, "%s\n", loudLine(line).c_str());
}

// Whether a nodelist directory and nodelists are configured; said when not.
bool somethingConfigured(const ConfigRecord& config, bool dryRun) {
    const char* missing = !config.nodelistDir      ? "No nodelist directory configured in meshrc"
                          : config.nodelists.empty() ? "No nodelist configured in meshrc"
                                                     : nullptr;
    if (!missing) return true;
    writeLog('9', "%s", missing);
    loud(dryRun, missing);
    return false;
}

// The directories of a pass: the one it works in and removes at the end, and where lists go.
struct PassPlace {
    std::optional<PassLock> lock;       ///< a run's hold on the nodelist directory
    GuardedDirectory root;              ///< emptied and removed at the end of the pass
    std::optional<GuardedDirectory> work;  ///< where a dry run works, inside `root` (a run works in `root`)
    std::unique_ptr<ListPlace> lists;

    const GuardedDirectory& workDirectory() const { return work ? *work : root; }
};

// Why a pass could not start: the words, and the exit code it ends with.
struct PassRefusal {
    std::string problem;  ///< said on standard error (or standard output in a dry run); "" when said
    int exitCode = exitCodeOf(Finding::Failure);
};

// Whether a run could create its temporary directory's files in `nodelistDir`, probed with a
// file that never gets a name; the reason when it could not.
std::optional<std::string> runCannotWriteIn(const std::string& nodelistDir) {
    std::string tempDir = nodelistDir + "lrenew.tmp";
    std::optional<FileStatus> st = env().linkStatus(tempDir);
    std::string probed = st && st->kind == FileStatus::Kind::Directory ? tempDir : nodelistDir;
    int fd = env().openUnnamedFile(probed, 0600);
    if (fd >= 0) {
        env().closeFile(fd);
        return std::nullopt;
    }
    // A file system without unnamed files tells nothing; the run will find out.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
    return "a run cannot create/access temporary directory " + tempDir + ": " + std::strerror(errno);
}

// A run's pass: the lock on the nodelist directory, what killed runs left removed, and
// lrenew.tmp as its work directory.
std::variant<PassPlace, PassRefusal> openRunPass(const ConfigRecord& config) {
    const std::string& nodelistDir = *config.nodelistDir;
    std::optional<PassLock> lock = PassLock::acquire(nodelistDir, lockWaitSeconds());
    if (!lock) return PassRefusal{};  // said on standard error already
    // What a killed lpatch or copy left; the lock keeps this from touching a live writer's file,
    // and each file names its writer, which must be gone.
    for (const std::string& stale : removeStaleTemporaryFiles(nodelistDir))
        writeLog('N', "File '%s' removed", stale.c_str());
    std::string problem;
    std::optional<GuardedDirectory> tempDir = create_tempdir(nodelistDir, &problem);
    if (!tempDir) return PassRefusal{"no nodelist was looked at: " + problem};
    return PassPlace{std::move(lock), std::move(*tempDir), std::nullopt, std::make_unique<InstalledLists>(nodelistDir)};
}

// A new private directory for a dry run under TMPDIR, else /tmp, mode 0700, with a name no one
// can foresee: another user cannot have put a directory or a link there first.
std::optional<GuardedDirectory> privateDirectory(std::string& problem) {
    std::vector<std::string> places;
    if (std::optional<std::string> tmpdir = env().variable("TMPDIR"); tmpdir && !tmpdir->empty()) places.push_back(*tmpdir);
    places.push_back("/tmp");
    for (std::string dir : places) {
        if (dir.back() != '/') dir += '/';
        std::optional<std::string> made = env().makeTemporaryDirectory(dir + "lrenew-check.");
        if (!made) {
            problem += (problem.empty() ? "" : "; ") + std::string("cannot create a directory in ") + dir + ": " +
                       std::strerror(errno);
            continue;
        }
        GuardedOpen opened = openGuardedDirectory(kNoDirectory, *made, *made + "/", DirectoryRule::Private, 0);
        if (opened.directory) return std::move(opened.directory);
        problem += (problem.empty() ? "" : "; ") + *made + ": " + opened.refusal;
    }
    return std::nullopt;
}

// A dry run's pass: no lock, nothing in the nodelist directory, a private directory elsewhere
// with "work" and "lists" in it; the refusals a run would meet first.
std::variant<PassPlace, PassRefusal> openDryPass(const ConfigRecord& config) {
    const std::string& nodelistDir = *config.nodelistDir;
    // A lock file a run cannot use stops the run before it looks at any nodelist; it says so in
    // these words.
    if (std::string refusal = lockFileRefusal(nodelistDir); !refusal.empty())
        return PassRefusal{"cannot use the lock file " + nodelistDir + kLockFileName + ": " + refusal};
    std::string problem;
    std::optional<GuardedDirectory> root = privateDirectory(problem);
    if (!root) return PassRefusal{"cannot check: " + problem, kCheckCannotWork};
    GuardedOpen work = openGuardedDirectory(root->fd(), "work", root->path() + "work/", DirectoryRule::Private, 0700);
    GuardedOpen lists = openGuardedDirectory(root->fd(), "lists", root->path() + "lists/", DirectoryRule::Private, 0700);
    if (!work.directory || !lists.directory) {
        std::string words = "cannot check: cannot create a directory in " + root->path() + ": " +
                            (!work.directory ? work.refusal : lists.refusal);
        remove_tempdir(std::move(*root));
        return PassRefusal{words, kCheckCannotWork};
    }
    if (std::optional<std::string> cannot = runCannotWriteIn(nodelistDir)) {
        remove_tempdir(std::move(*root));
        return PassRefusal{"no nodelist was looked at: " + *cannot};
    }
    std::string holder = lockHolder(nodelistDir + kLockFileName);
    if (!holder.empty())
        std::printf("A run would wait for the run that works in %s now (%s), at most %u seconds.\n",
                    nodelistDir.c_str(), holder.c_str(), lockWaitSeconds());
    std::string listsPath = lists.directory->path();
    return PassPlace{std::nullopt, std::move(*root), std::move(work.directory), std::make_unique<StagedLists>(listsPath)};
}

// Runs the --on-change command after a pass that changed `lists`, within the time limit of every
// child; false when it failed.
bool runOnChange(const std::string& command, const std::string& lists) {
    env().setVariable("LRENEW_CHANGED", lists);
    writeLog('6', "Executing '%s'", command.c_str());
    ChildLimits limits = commandLimits();
    ChildEnd end;
    int code = env().runShellCommand(command, childOutputToLog(), limits, &end);
    const std::string what = "The on-change command";
    if (std::optional<Failure> ended = childEndFailure(what, limits, end)) {
        writeLog('A', "%s", ended->logged.c_str());
        // The words after the child's name, with the command named on standard error.
        loud(false, "the on-change command '" + command + "'" + ended->reason.substr(what.size()));
        return false;
    }
    if (code == 0) return true;
    writeLog('A', "On-change command returned exit code '%d'", code);
    loud(false, "the on-change command '" + command + "' returned exit code " + std::to_string(code));
    return false;
}

// The turns of every nodelist of `config` in `place`, each reported as it ends; the worst
// finding, with what each nodelist came to in `metrics` and the lists that changed in `changed`.
Finding runTurns(const ConfigRecord& config, const std::string& differ, const PassOptions& options,
                 PassPlace& place, RunMetrics& metrics, std::string& changed) {
    Finding result = Finding::Ok;
    // What all nodelists of the pass may copy and unpack together.
    std::uint64_t limit = sizeLimit();
    Workspace work(place.workDirectory(), limit == 0 ? UINT64_MAX : limit);
    for (std::size_t index = 0; index < config.nodelists.size(); ++index) {
        if (stopSignalReceived() != 0) {
            metrics.notLookedAt.push_back(config.nodelists[index].name);
            continue;
        }
        PassContext ctx{config, index, metrics.today, differ, options, *place.lists};
        ReportedTurn turn = reportTurn(ctx, runTurn(ctx, work));
        result = worse(result, turn.finding);
        changed += turn.changed;
        const NodelistReport& r = turn.report;
        metrics.nodelists.push_back({ctx.nodelist().name, r.current ? r.current->date : -1, turn.finding, r.change});
    }
    return result;
}

}  // namespace

RunMetrics process(const ConfigRecord& config, const std::string& differ, const PassOptions& options) {
    RunMetrics metrics;
    metrics.today = today_daycount();
    metrics.exitCode = exitCodeOf(Finding::Failure);
    if (!somethingConfigured(config, options.dryRun)) return metrics;
    std::variant<PassPlace, PassRefusal> opened = options.dryRun ? openDryPass(config) : openRunPass(config);
    if (PassRefusal* refused = std::get_if<PassRefusal>(&opened)) {
        // No nodelist was looked at: a scheduler must not take this run for a success.
        if (!refused->problem.empty()) loud(options.dryRun, refused->problem);
        if (int signal = stopSignalReceived()) loud(options.dryRun, std::string("stopped by signal ") + signalName(signal));
        metrics.exitCode = stopSignalReceived() && options.dryRun ? kCheckCannotWork : refused->exitCode;
        return metrics;
    }
    PassPlace& place = std::get<PassPlace>(opened);
    metrics.lookedAtNodelists = true;
    std::string changed;
    Finding result = runTurns(config, differ, options, place, metrics, changed);
    remove_tempdir(std::move(place.root));
    if (options.onChange && !changed.empty() && stopSignalReceived() == 0) {
        if (options.dryRun)
            std::printf("A run would then run the --on-change command: %s\n", options.onChange->c_str());
        else if (!runOnChange(*options.onChange, changed))
            result = Finding::Failure;
    }
    metrics.exitCode = exitCodeOf(result);
    if (int signal = stopSignalReceived()) {
        writeLog('A', "Stopped by signal %s", signalName(signal));
        loud(options.dryRun, std::string("stopped by signal ") + signalName(signal));
        metrics.exitCode = options.dryRun ? kCheckCannotWork : exitCodeOf(Finding::Failure);
    }
    writeLog('U', "%s::process() done", kModulePath);
    return metrics;
}
