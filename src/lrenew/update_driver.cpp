#include "src/lrenew/update_driver.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <optional>
#include <string>

#include "config/loading.h"
#include "config/log_opening.h"
#include "helpers/atomic_file.h"
#include "helpers/env.h"
#include "helpers/log.h"
#include "helpers/path_parts.h"
#include "helpers/text.h"
#include "nodelist/day_numbers.h"
#include "nodelist/header_date.h"
#include "src/lrenew/check_run.h"
#include "src/lrenew/children.h"
#include "src/lrenew/diff_update.h"
#include "src/lrenew/differ_path.h"
#include "src/lrenew/full_update.h"
#include "src/lrenew/lock_holder.h"
#include "src/lrenew/lrenew_options.h"
#include "src/lrenew/node_watch.h"
#include "src/lrenew/nodelist_discovery.h"
#include "src/lrenew/nodelist_outcome.h"
#include "src/lrenew/pass_lock.h"
#include "src/lrenew/run_settings.h"
#include "src/lrenew/staged_lists.h"
#include "src/lrenew/temp_dir.h"

namespace {

// The source path the end-of-pass trace has always named; part of the log format.
constexpr const char* kModulePath = "../src/lrenew";

// The pass's nodelist's list: the newest instance, or the one made from a full update where there
// is none; none with the finding in `finding`.
std::optional<DatedList> instanceOrCreate(UpdatePass& pass, Finding& finding) {
    const NodelistDef& def = pass.nodelist();
    if (std::optional<DatedList> found = findNodelist(pass.config, pass.index)) return found;
    writeLog('B', "No instance of nodelist %s found.", def.name.c_str());
    if (!def.fullUpdateStem) {
        writeLog('B', "Don't know how to create instance of nodelist %s (no full update configured)",
                 def.name.c_str());
        finding = Finding::Warning;
        return std::nullopt;
    }
    writeLog('C', "Check fullupdate: %s", def.fullUpdateStem->c_str());
    CreatedInstance created = create_instance(pass);
    if (!created.made) {
        writeLog('B', "no full update for nodelist %s found.", def.name.c_str());
        // No full update at all is a warning; one that failed (an unpacker, a copy, a damaged
        // list) leaves the system without a list for a reason the operator must see.
        finding = pass.report.failure ? Finding::Failure : Finding::Warning;
        return std::nullopt;
    }
    // A plain full update (no day number) was copied under the bare name: that is the list, and
    // no day-numbered instance is to be expected.
    if (!created.list && !pass.report.plainCopy && !pass.report.plainUnchanged) {
        writeLog('A', "Unpacked full update, but still no instance of nodelist %s !?", def.name.c_str());
        pass.fail("the full update made no day-numbered list");
        finding = Finding::Failure;
    }
    return created.list;
}

// Runs the pass's nodelist through creation and update; its finding.
Finding updateNodelist(UpdatePass& pass) {
    const NodelistDef& def = pass.nodelist();
    Finding finding = Finding::Ok;
    std::optional<DatedList> instance = instanceOrCreate(pass, finding);
    if (instance && pass.options.dryRun) {
        // Every later step reads the dry run's own copy.
        std::optional<Snapshot> snapshot = snapshotInstance(pass, *instance);
        instance.reset();
        if (snapshot) {
            pass.report.found = snapshot->list;
            instance = DatedList{snapshot->copy, snapshot->list.date};
        }
    } else if (instance) {
        pass.report.found = instance;
    }
    if (!instance) return finding;
    pass.listIs(instance->path, instance->date);
    if (!def.diffUpdateStem && !def.fullUpdateStem) {
        writeLog('B', "Don't know how to update nodelist %s", def.name.c_str());
        return Finding::Warning;
    }
    writeLog('C', "Trying to update %s", instance->path.c_str());
    if (do_update(pass, instance->path, instance->date) == UpdateResult::Failed) finding = Finding::Failure;
    watchAfterChanges(pass);
    return raiseFinding(pass, finding);
}

// The lists the pass's nodelist got during the pass (the path a run gives them), one a line.
std::string changedLists(const UpdatePass& pass) {
    const NodelistReport& r = pass.report;
    std::string lists;
    if ((r.createdFrom || !r.applied.empty()) && r.current)
        lists += *pass.config.nodelistDir + splitPath(r.current->path).name + "\n";
    if (r.plainCopy) lists += *pass.config.nodelistDir + pass.nodelist().name + "\n";
    return lists;
}

// Says a trouble that ends the run with 8 on standard error (a dry run says it on standard
// output, with the rest of its report).
void loud(bool dryRun, const std::string& line) {
    std::fprintf(dryRun ? stdout : stderr, "lrenew: %s\n", escapeControls(line).c_str());
}

// Runs the --on-change command after a pass that changed `lists`, within the time limit of every
// child; false when it failed.
bool runOnChange(const std::string& command, const std::string& lists) {
    env().setVariable("LRENEW_CHANGED", lists);
    writeLog('6', "Executing '%s'", command.c_str());
    ChildLimits limits = commandLimits();
    ChildEnd end;
    int code = env().runShellCommand(command, childOutputToLog(), limits, &end);
    if (end.droppedBytes != 0)
        writeLog('6', "%llu more bytes of output dropped", static_cast<unsigned long long>(end.droppedBytes));
    if (end.timedOut) {
        writeLog('A', "The on-change command did not end within %u seconds", limits.timeoutSeconds);
        loud(false, "the on-change command '" + command + "' did not end within " +
                        std::to_string(limits.timeoutSeconds) + " seconds");
        return false;
    }
    if (code == 0) return true;
    writeLog('A', "On-change command returned exit code '%d'", code);
    loud(false, "the on-change command '" + command + "' returned exit code " + std::to_string(code));
    return false;
}

// The directories a pass works in: where it copies and unpacks, and where new lists go.
struct PassDirectories {
    WorkDirectory root;  ///< emptied and removed at the end of the pass
    std::string work;
    std::string install;
};

// A dry run's private directories outside the nodelist directory; none with `problem` set.
std::optional<PassDirectories> privateDirectories(std::string& problem) {
    std::optional<WorkDirectory> root = makePrivateDirectory(problem);
    if (!root) return std::nullopt;
    std::string work = root->path() + "work/", install = root->path() + "lists/";
    env().makeDirectory(work, 0700);
    env().makeDirectory(install, 0700);
    return PassDirectories{std::move(*root), work, install};
}

// Whether a run could create its temporary directory's files in `nodelistDir`, probed with a
// file that never gets a name; false with the reason in `problem`.
bool runCouldWriteIn(const std::string& nodelistDir, std::string& problem) {
    std::string tempDir = nodelistDir + "lrenew.tmp";
    std::optional<FileStatus> st = env().linkStatus(tempDir);
    std::string probed = st && st->kind == FileStatus::Kind::Directory ? tempDir : nodelistDir;
    int fd = env().openUnnamedFile(probed, 0600);
    if (fd >= 0) {
        env().closeFile(fd);
        return true;
    }
    // A file system without unnamed files tells nothing; the run will find out.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return true;
    problem = "a run cannot create/access temporary directory " + tempDir + ": " + std::strerror(errno);
    return false;
}

}  // namespace

RunMetrics process(const ConfigRecord& config, const std::string& differ, const PassOptions& options) {
    std::int32_t today = today_daycount();
    RunMetrics metrics;
    metrics.today = today;
    const bool dryRun = options.dryRun;
    if (!config.nodelistDir) {
        writeLog('9', "No nodelist directory configured in meshrc");
        loud(dryRun, "No nodelist directory configured in meshrc");
        metrics.finding = Finding::Failure;
        return metrics;
    }
    if (config.nodelists.empty()) {
        writeLog('9', "No nodelist configured in meshrc");
        loud(dryRun, "No nodelist configured in meshrc");
        metrics.finding = Finding::Failure;
        return metrics;
    }
    Finding result = Finding::Ok;
    // A dry run takes no lock and touches nothing in the nodelist directory.
    std::optional<PassLock> lock =
        dryRun ? std::nullopt : PassLock::acquire(*config.nodelistDir, lockWaitSeconds());
    std::optional<PassDirectories> dirs;
    std::string problem;
    if (dryRun) {
        // A lock file a run cannot use stops the run before it looks at any nodelist; it says so
        // in these words.
        std::string refusal = lockFileRefusal(*config.nodelistDir);
        if (!refusal.empty())
            loud(true, "cannot use the lock file " + *config.nodelistDir + kLockFileName + ": " + refusal);
        else
            dirs = privateDirectories(problem);
        if (dirs && !runCouldWriteIn(*config.nodelistDir, problem)) {
            remove_tempdir(std::move(dirs->root));
            dirs.reset();
        }
        std::string holder = lockHolder(*config.nodelistDir + kLockFileName);
        if (!holder.empty())
            std::printf("A run would wait for the run that works in %s now (%s), at most %u seconds.\n",
                        config.nodelistDir->c_str(), holder.c_str(), lockWaitSeconds());
    } else if (lock) {
        // What a killed lpatch or copy left; the lock keeps this from touching a live writer's
        // file, and each file names its writer, which must be gone.
        for (const std::string& stale : removeStaleTemporaryFiles(*config.nodelistDir))
            writeLog('N', "File '%s' removed", stale.c_str());
        if (std::optional<WorkDirectory> tempDir = create_tempdir(*config.nodelistDir, &problem)) {
            std::string work = tempDir->path();
            dirs.emplace(PassDirectories{std::move(*tempDir), work, *config.nodelistDir});
        }
    }
    // Without the lock the run has said why on standard error already.
    if (!dirs) {
        // No nodelist was looked at: a scheduler must not take this run for a success.
        if (!problem.empty()) loud(dryRun, "no nodelist was looked at: " + problem);
        result = Finding::Failure;
    } else {
        std::string changed;
        // What all nodelists of the pass may copy and unpack together.
        PassShare share;
        if (std::uint64_t limit = sizeLimit(); limit != 0) share.budgetLeft = limit;
        for (std::size_t index = 0; index < config.nodelists.size(); ++index) {
            UpdatePass pass{config, index, dirs->work, today, differ, dirs->install, options, share};
            Finding finding = updateNodelist(pass);
            std::string line = outcomeLine(pass, finding);
            writeLog('1', "%s", line.c_str());
            if (dryRun)
                printCheckedNodelist(pass, finding, line);
            else if (finding != Finding::Ok)
                loud(false, line);  // cron mails what a run prints: trouble only
            result = worse(result, finding);
            changed += changedLists(pass);
            metrics.nodelists.push_back({pass.nodelist().name, pass.report.current ? pass.report.current->date : -1, finding, pass.report.change});
        }
        remove_tempdir(std::move(dirs->root));
        if (options.onChange && !changed.empty()) {
            if (dryRun)
                std::printf("A run would then run the --on-change command: %s\n", options.onChange->c_str());
            else if (!runOnChange(*options.onChange, changed))
                result = Finding::Failure;
        }
    }
    writeLog('U', "%s::process() done", kModulePath);
    metrics.finding = result;
    return metrics;
}

int lrenewMain(int argc, char** argv) {
    LrenewOptions options = parseLrenewArguments(argc, argv);
    switch (options.mode) {
        case LrenewMode::Help:
            printLrenewUsage(false);
            return 0;
        case LrenewMode::Version:
            std::printf("%s - nodelist updater\n", lrenewBanner());
            return 0;
        case LrenewMode::Invalid:
            std::fprintf(stderr, "lrenew: %s\nTry 'lrenew --help'.\n", options.problem.c_str());
            return kUsageError;
        case LrenewMode::Run:
        case LrenewMode::Check:
            break;
    }
    if (std::optional<std::string> refused = refusedSetting()) {
        std::fprintf(stderr, "lrenew: %s\nTry 'lrenew --help'.\n", refused->c_str());
        return kUsageError;
    }
    ConfigLoadResult loaded = loadConfigWithStatus(std::nullopt);
    if (loaded.exitStatus != 0) return loaded.exitStatus;  // 69 or 78, the messages written
    std::unique_ptr<ConfigRecord> config = std::move(loaded.config);
    if (!config) {
        std::fputs("Fatal: Cannot open meshrc.\n", stderr);
        return exitCodeOf(Finding::Failure);
    }
    std::string differ = locateDiffer(argc > 0 ? argv[0] : nullptr);
    PassOptions passOptions{options.mode == LrenewMode::Check, options.onChange, options.staleAfter, options.keep};
    if (passOptions.dryRun) {
        // The run's own pass, in its dry mode; nothing of it may reach a log.
        installLog(std::make_unique<LogState>());
        printCheckHeader(loaded.path, today_daycount());
        RunMetrics found = process(*config, differ, passOptions);
        if (options.metrics) std::printf("A run would write the monitoring file %s.\n", options.metrics->c_str());
        printCheckEnd(found.finding);
        installLog(nullptr);
        releaseConfig(std::move(config));
        return exitCodeOf(found.finding);
    }
    openLog("lkit.log", lrenewBanner(), *config);
    writeLog('1', "%s - nodelist updater", lrenewBanner());
    RunMetrics found = process(*config, differ, passOptions);
    Finding result = found.finding;
    if (options.metrics) {
        // Written after every run, a failed one too, so a monitoring system sees that it failed.
        found.ended = env().now();
        std::string problem;
        if (!writeRunMetrics(*options.metrics, found, problem)) {
            writeLog('A', "Cannot write the monitoring file %s: %s", options.metrics->c_str(), problem.c_str());
            std::fprintf(stderr, "lrenew: cannot write the monitoring file %s: %s\n", options.metrics->c_str(),
                         problem.c_str());
            result = worse(result, Finding::Warning);  // the lists are as the run left them
        }
    }
    writeLog('1', "Done");
    closeLog();
    releaseConfig(std::move(config));
    return exitCodeOf(result);
}
