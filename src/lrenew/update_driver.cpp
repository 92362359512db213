#include "src/lrenew/update_driver.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "config/loading.h"
#include "config/log_opening.h"
#include "helpers/atomic_file.h"
#include "helpers/log.h"
#include "nodelist/day_numbers.h"
#include "src/lrenew/check_run.h"
#include "src/lrenew/diff_update.h"
#include "src/lrenew/differ_path.h"
#include "src/lrenew/full_update.h"
#include "src/lrenew/lrenew_options.h"
#include "src/lrenew/nodelist_discovery.h"
#include "src/lrenew/nodelist_outcome.h"
#include "src/lrenew/pass_lock.h"
#include "src/lrenew/temp_dir.h"

namespace {

constexpr int kWarning = 4;
constexpr int kFailure = 8;

// The source path the end-of-pass trace has always named; part of the log format.
constexpr const char* kModulePath = "../src/lrenew";

// Creates the pass's nodelist when it has no instance; the instance found, or none with the
// finding in `finding`.
std::optional<std::string> instanceOrCreate(UpdatePass& pass, int& finding) {
    const NodelistDef& def = pass.nodelist();
    std::optional<std::string> instance = findNodelist(pass.config, pass.index);
    if (instance) return instance;
    writeLog('B', "No instance of nodelist %s found.", def.name.c_str());
    if (!def.fullUpdateStem) {
        writeLog('B', "Don't know how to create instance of nodelist %s (no full update configured)",
                 def.name.c_str());
        finding = kWarning;
        return std::nullopt;
    }
    writeLog('C', "Check fullupdate: %s", def.fullUpdateStem->c_str());
    if (!create_instance(pass)) {
        writeLog('B', "no full update for nodelist %s found.", def.name.c_str());
        // No full update at all is a warning; one that failed (an unpacker, a copy, a damaged
        // list) leaves the system without a list for a reason the operator must see.
        finding = pass.report.failure ? kFailure : kWarning;
        return std::nullopt;
    }
    instance = findNodelist(pass.config, pass.index);
    if (!instance) {
        writeLog('A', "Unpacked full update, but still no instance of nodelist %s !?", def.name.c_str());
        pass.fail("the full update made no day-numbered list");
        finding = kFailure;
    }
    return instance;
}

// Runs the pass's nodelist through creation and update; its finding (0, 4 or 8).
int updateNodelist(UpdatePass& pass) {
    const NodelistDef& def = pass.nodelist();
    int finding = 0;
    std::optional<std::string> instance = instanceOrCreate(pass, finding);
    if (!instance) return finding;
    pass.report.startInstance = instance;
    pass.report.finalInstance = instance;
    pass.report.finalDate = read_header_date(*instance);
    if (!def.diffUpdateStem && !def.fullUpdateStem) {
        writeLog('B', "Don't know how to update nodelist %s", def.name.c_str());
        return kWarning;
    }
    writeLog('C', "Trying to update %s", instance->c_str());
    if (!do_update(pass, std::move(*instance))) finding = kFailure;
    return raiseFinding(pass, finding);
}

}  // namespace

int process(const ConfigRecord& config, const std::string& differ) {
    std::int32_t today = today_daycount();
    if (!config.nodelistDir) {
        writeLog('9', "No nodelist directory configured in meshrc");
        return kFailure;
    }
    if (config.nodelists.empty()) {
        writeLog('9', "No nodelist configured in meshrc");
        return kFailure;
    }
    int result = 0;
    std::optional<PassLock> lock = PassLock::acquire(*config.nodelistDir, lockWaitSeconds());
    if (lock) {
        // What a killed lpatch or copy left; the lock keeps this from touching a live writer's
        // file, and each file names its writer, which must be gone.
        for (const std::string& stale : removeStaleTemporaryFiles(*config.nodelistDir))
            writeLog('N', "File '%s' removed", stale.c_str());
    }
    std::optional<std::string> tempDir = lock ? create_tempdir(*config.nodelistDir) : std::nullopt;
    if (!tempDir) {
        // No nodelist was looked at: a scheduler must not take this run for a success.
        result = kFailure;
    } else {
        for (std::size_t index = 0; index < config.nodelists.size(); ++index) {
            UpdatePass pass{config, index, *tempDir, today, differ, {}};
            int finding = updateNodelist(pass);
            writeLog('1', "%s", outcomeLine(pass, finding).c_str());
            result = std::max(result, finding);
        }
        remove_tempdir(*tempDir);
    }
    writeLog('U', "%s::process() done", kModulePath);
    return result;
}

int lrenewMain(int argc, char** argv) {
    LrenewMode mode = parseLrenewArguments(argc, argv);
    switch (mode) {
        case LrenewMode::Help:
            printLrenewUsage(false);
            return 0;
        case LrenewMode::Version:
            std::printf("%s - nodelist updater\n", lrenewBanner());
            return 0;
        case LrenewMode::Invalid:
            printLrenewUsage(true);
            return kFailure;
        case LrenewMode::Run:
        case LrenewMode::Check:
            break;
    }
    ConfigLoadResult loaded = loadConfigWithStatus(std::nullopt);
    if (loaded.exitStatus != 0) return loaded.exitStatus;  // 69 or 78, the messages written
    std::unique_ptr<ConfigRecord> config = std::move(loaded.config);
    if (!config) {
        std::fputs("Fatal: Cannot open meshrc.\n", stderr);
        return kFailure;
    }
    if (mode == LrenewMode::Check) {
        int code = checkRun(*config, today_daycount());
        releaseConfig(std::move(config));
        return code;
    }
    openLog("lkit.log", lrenewBanner(), *config);
    writeLog('1', "%s - nodelist updater", lrenewBanner());
    int result = process(*config, locateDiffer(argc > 0 ? argv[0] : nullptr));
    writeLog('1', "Done");
    closeLog();
    releaseConfig(std::move(config));
    return result;
}
