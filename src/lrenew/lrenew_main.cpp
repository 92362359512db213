#include "src/lrenew/lrenew_main.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "config/loading.h"
#include "config/log_opening.h"
#include "helpers/env.h"
#include "helpers/log.h"
#include "helpers/stop_signals.h"
#include "nodelist/day_numbers.h"
#include "src/lrenew/check_run.h"
#include "src/lrenew/differ_path.h"
#include "src/lrenew/lrenew_options.h"
#include "src/lrenew/run_metrics.h"
#include "src/lrenew/run_settings.h"
#include "src/lrenew/update_driver.h"

namespace {

// Writes the monitoring file `path` for `metrics`, after every run, a failed one and one that
// could not start too, so that a monitoring system sees how it ended; false when it could not
// (said in the log and on standard error).
bool writeMonitoringFile(const std::string& path, RunMetrics metrics) {
    metrics.ended = env().now();
    std::optional<std::string> problem = writeRunMetrics(path, metrics);
    if (!problem) return true;
    writeLog('A', "Cannot write the monitoring file %s: %s", path.c_str(), problem->c_str());
    std::fprintf(stderr, "lrenew: cannot write the monitoring file %s: %s\n", path.c_str(), problem->c_str());
    return false;
}

// The exit code of a run that ended with `code` and had a warning to add.
int withWarning(int code) { return code < exitCodeOf(Finding::Warning) ? exitCodeOf(Finding::Warning) : code; }

// `lrenew --check`: the run's own pass in its dry mode, nothing of which may reach a log.
int checkRun(const ConfigRecord& config, const std::string& configPath, const std::string& differ,
             const PassOptions& options, const LrenewOptions& asked) {
    installLog(std::make_unique<LogState>());
    printCheckHeader(configPath, today_daycount());
    RunMetrics found = process(config, differ, options);
    if (found.exitCode != kCheckCannotWork) {
        if (asked.metrics) std::printf("A run would write the monitoring file %s.\n", asked.metrics->c_str());
        printCheckEnd(found.exitCode);
    }
    installLog(nullptr);
    return found.exitCode;
}

// The answer of a command line that asks for no run (help, version, a usage error, a setting that
// does not fit), or none.
std::optional<int> answerWithoutARun(const LrenewOptions& options) {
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
    return std::nullopt;
}

// A configuration that cannot be used: 69 or 78 with the loader's messages, or a file found that
// cannot be opened. The exit code must reach monitoring precisely then.
int refusedConfiguration(const ConfigLoadResult& loaded, const LrenewOptions& options) {
    int code = loaded.exitStatus != 0 ? loaded.exitStatus : exitCodeOf(Finding::Failure);
    if (loaded.exitStatus == 0) std::fputs("Fatal: Cannot open meshrc.\n", stderr);
    RunMetrics unstarted;
    unstarted.exitCode = code;
    unstarted.today = today_daycount();
    if (options.mode == LrenewMode::Run && options.metrics && !writeMonitoringFile(*options.metrics, unstarted))
        code = withWarning(code);
    return code;
}

// A run: the log, the pass, the monitoring file; its exit code.
int run(const ConfigRecord& config, const std::string& differ, const PassOptions& passOptions,
        const LrenewOptions& options) {
    openLog("lkit.log", lrenewBanner(), config);
    writeLog('1', "%s - nodelist updater", lrenewBanner());
    RunMetrics found = process(config, differ, passOptions);
    // A log that did not take its lines (a full disk) is a warning: the run's record is lost.
    if (currentLog() && currentLog()->writeError != 0) found.exitCode = withWarning(found.exitCode);
    int code = found.exitCode;
    // The lists are as the run left them: a file that cannot be written is a warning.
    if (options.metrics && !writeMonitoringFile(*options.metrics, found)) code = withWarning(code);
    writeLog('1', "Done");
    std::string logPath = currentLog() ? currentLog()->path : std::string();
    if (int error = closeLog(); error != 0) {
        std::fprintf(stderr, "lrenew: cannot write the log %s: %s\n", logPath.c_str(), std::strerror(error));
        code = withWarning(code);
    }
    return code;
}

}  // namespace

int lrenewMain(int argc, char** argv) {
    LrenewOptions options = parseLrenewArguments(argc, argv);
    if (std::optional<int> answered = answerWithoutARun(options)) return *answered;
    // Told to stop, a run ends its child, cleans up and says so; a closed standard error or a
    // file size limit is an error like any other, never a silent death.
    installStopSignals();
    ConfigLoadResult loaded = loadConfigWithStatus(std::nullopt);
    if (loaded.exitStatus != 0 || !loaded.config) return refusedConfiguration(loaded, options);
    std::string differ = locateDiffer(argc > 0 ? argv[0] : nullptr);
    bool dryRun = options.mode == LrenewMode::Check;
    PassOptions passOptions{dryRun, options.onChange, options.staleAfter, options.keep};
    if (dryRun) return checkRun(*loaded.config, loaded.path, differ, passOptions, options);
    return run(*loaded.config, differ, passOptions, options);
}
