#include "src/lrenew/pass_mode.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "helpers/atomic_file.h"
#include "helpers/env.h"
#include "helpers/log.h"
#include "helpers/stop_signals.h"
#include "src/lrenew/check_run.h"
#include "src/lrenew/children.h"
#include "src/lrenew/lock_holder.h"
#include "src/lrenew/run_settings.h"
#include "src/lrenew/temp_dir.h"

namespace {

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
        runMode().say("the on-change command '" + command + "'" + ended->reason.substr(what.size()));
        return false;
    }
    if (code == 0) return true;
    writeLog('A', "On-change command returned exit code '%d'", code);
    runMode().say("the on-change command '" + command + "' returned exit code " + std::to_string(code));
    return false;
}

class RunMode final : public PassMode {
public:
    std::variant<PassPlace, PassRefusal> open(const ConfigRecord& config) const override { return openRunPass(config); }
    // cron mails what a run prints: trouble only.
    void say(const std::string& line) const override { std::fprintf(stderr, "%s\n", loudLine(line).c_str()); }
    void tell(const PassContext&, const ReportedTurn& turn) const override {
        if (turn.finding != Finding::Ok) say(turn.outcome);
    }
    int stoppedExitCode() const override { return exitCodeOf(Finding::Failure); }
    bool onChange(const std::string& command, const std::string& lists) const override {
        return runOnChange(command, lists);
    }
};

class CheckMode final : public PassMode {
public:
    std::variant<PassPlace, PassRefusal> open(const ConfigRecord& config) const override { return openDryPass(config); }
    // A dry run says everything on standard output, with the rest of its report.
    void say(const std::string& line) const override { std::fprintf(stdout, "%s\n", loudLine(line).c_str()); }
    void tell(const PassContext& ctx, const ReportedTurn& turn) const override {
        printCheckedNodelist(ctx, turn.report, turn.finding, turn.outcome);
    }
    int stoppedExitCode() const override { return kCheckCannotWork; }
    bool onChange(const std::string& command, const std::string&) const override {
        std::printf("A run would then run the --on-change command: %s\n", command.c_str());
        return true;
    }
};

}  // namespace

const PassMode& runMode() {
    static const RunMode mode;
    return mode;
}

const PassMode& checkMode() {
    static const CheckMode mode;
    return mode;
}
