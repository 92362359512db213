#include "src/lrenew/update_driver.h"

#include <cstdint>
#include <string>
#include <variant>

#include "helpers/log.h"
#include "helpers/stop_signals.h"
#include "nodelist/day_numbers.h"
#include "src/lrenew/nodelist_turn.h"
#include "src/lrenew/pass_mode.h"
#include "src/lrenew/run_settings.h"
#include "src/lrenew/temp_dir.h"
#include "src/lrenew/turn_report.h"
#include "src/lrenew/workspace.h"

namespace {

// The module path the end-of-pass trace names; part of the trace as it is specified.
constexpr const char* kModulePath = "../src/lrenew";

// Whether a nodelist directory and nodelists are configured; said when not.
bool somethingConfigured(const ConfigRecord& config, const PassMode& mode) {
    const char* missing = !config.nodelistDir      ? "No nodelist directory configured in meshrc"
                          : config.nodelists.empty() ? "No nodelist configured in meshrc"
                                                     : nullptr;
    if (!missing) return true;
    writeLog('9', "%s", missing);
    mode.say(missing);
    return false;
}

// The turns of every nodelist of `config` in `place`, each reported as it ends; the worst
// finding, with what each nodelist came to in `metrics` and the lists that changed in `changed`.
Finding runTurns(const ConfigRecord& config, const std::string& differ, const PassOptions& options,
                 const PassMode& mode, PassPlace& place, RunMetrics& metrics, std::string& changed) {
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
        mode.tell(ctx, turn);
        result = worse(result, turn.finding);
        changed += turn.changed;
        const NodelistReport& r = turn.report;
        metrics.nodelists.push_back({ctx.nodelist().name, r.current ? r.current->date : -1, turn.finding, r.change});
    }
    return result;
}

// Says that the pass was stopped by a signal, when it was; true then.
bool saidStopped(const PassMode& mode) {
    int signal = stopSignalReceived();
    if (signal == 0) return false;
    writeLog('A', "Stopped by signal %s", signalName(signal));
    mode.say(std::string("stopped by signal ") + signalName(signal));
    return true;
}

}  // namespace

RunMetrics process(const ConfigRecord& config, const std::string& differ, const PassOptions& options) {
    const PassMode& mode = options.dryRun ? checkMode() : runMode();
    RunMetrics metrics;
    metrics.today = today_daycount();
    metrics.exitCode = exitCodeOf(Finding::Failure);
    if (!somethingConfigured(config, mode)) return metrics;
    std::variant<PassPlace, PassRefusal> opened = mode.open(config);
    if (PassRefusal* refused = std::get_if<PassRefusal>(&opened)) {
        // No nodelist was looked at: a scheduler must not take this run for a success.
        if (!refused->problem.empty()) mode.say(refused->problem);
        metrics.exitCode = saidStopped(mode) ? mode.stoppedExitCode() : refused->exitCode;
        return metrics;
    }
    PassPlace& place = std::get<PassPlace>(opened);
    metrics.lookedAtNodelists = true;
    std::string changed;
    Finding result = runTurns(config, differ, options, mode, place, metrics, changed);
    remove_tempdir(std::move(place.root));
    if (options.onChange && !changed.empty() && stopSignalReceived() == 0 && !mode.onChange(*options.onChange, changed))
        result = Finding::Failure;
    metrics.exitCode = saidStopped(mode) ? mode.stoppedExitCode() : exitCodeOf(result);
    writeLog('U', "%s::process() done", kModulePath);
    return metrics;
}
