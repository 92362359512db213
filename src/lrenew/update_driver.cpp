#include "src/lrenew/update_driver.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "config/config_loading.h"
#include "config/log_opening.h"
#include "helpers/log.h"
#include "helpers/version.h"
#include "src/lrenew/day_numbers.h"
#include "src/lrenew/diff_update.h"
#include "src/lrenew/full_update.h"
#include "src/lrenew/nodelist_discovery.h"
#include "src/lrenew/temp_dir.h"

namespace {

constexpr int kWarning = 4;
constexpr int kFailure = 8;

// The differ beside the updater: argv[0]'s directory part followed by "lpatch".
std::string differBeside(const char* argv0) {
    std::string self = argv0 ? argv0 : "";
    std::size_t cut = self.find_last_of("/\\:");
    std::string dir = cut == std::string::npos ? std::string() : self.substr(0, cut + 1);
    return dir + "lpatch";
}

// Creates the instance of nodelist `index` when there is none; the instance found, or none
// after raising `result` to the finding.
std::optional<std::string> instanceOrCreate(const ConfigRecord& config, std::size_t index,
                                            std::int32_t today, const std::string& tempDir,
                                            int& result) {
    const NodelistDef& def = config.nodelists[index];
    std::optional<std::string> instance = findNodelist(config, index);
    if (instance) return instance;
    writeLog('B', "No instance of nodelist %s found.", def.name.c_str());
    if (!def.fullUpdateStem) {
        writeLog('B', "Don't know how to create instance of nodelist %s (no full update configured)",
                 def.name.c_str());
        result = std::max(result, kWarning);
        return std::nullopt;
    }
    writeLog('C', "Check fullupdate: %s", def.fullUpdateStem->c_str());
    if (!create_instance(config, index, today, tempDir)) {
        writeLog('B', "no full update for nodelist %s found.", def.name.c_str());
        result = std::max(result, kWarning);
        return std::nullopt;
    }
    instance = findNodelist(config, index);
    if (!instance) {
        writeLog('A', "Unpacked full update, but still no instance of nodelist %s !?", def.name.c_str());
        result = std::max(result, kFailure);
    }
    return instance;
}

}  // namespace

int process(const ConfigRecord& config) {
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
    std::optional<std::string> tempDir = create_tempdir(*config.nodelistDir);
    if (!tempDir) {
        // No nodelist was looked at: a scheduler must not take this run for a success.
        result = kFailure;
    } else {
        for (std::size_t index = 0; index < config.nodelists.size(); ++index) {
            const NodelistDef& def = config.nodelists[index];
            std::optional<std::string> instance = instanceOrCreate(config, index, today, *tempDir, result);
            if (!instance) continue;
            if (def.diffUpdateStem || def.fullUpdateStem) {
                writeLog('C', "Trying to update %s", instance->c_str());
                if (!do_update(config, index, std::move(*instance), today, *tempDir))
                    result = std::max(result, kFailure);
            } else {
                writeLog('B', "Don't know how to update nodelist %s", def.name.c_str());
                result = std::max(result, kWarning);
            }
        }
        remove_tempdir(*tempDir);
    }
    writeLog('U', "%s::process() done", "../src/lrenew");
    return result;
}

int lrenew_main(int argc, char** argv) {
    std::unique_ptr<ConfigRecord> config = loadConfig(std::nullopt);
    setDifferPath(differBeside(argc > 0 ? argv[0] : nullptr));
    std::string banner = GenVersionStr("lrenew", 1, 4, 0, 2, "18-09-03");
    if (!config) {
        std::fputs("Fatal: Cannot open meshrc.\n", stderr);
        return kFailure;
    }
    openLog("lkit.log", banner.c_str(), *config);
    writeLog('1', "%s - nodelist updater", banner.c_str());
    int result = process(*config);
    writeLog('1', "Done");
    closeLog();
    releaseConfig(std::move(config));
    return result;
}
