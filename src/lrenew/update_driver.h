#pragma once
// The updater's run: configuration, log, one pass over every configured nodelist, exit code.

#include <optional>
#include <string>

#include "config/record/config_record.h"
#include "src/lrenew/update_pass.h"

/// How a pass runs: for real, or dry (`lrenew --check`), and what it runs after a change.
struct PassOptions {
    bool dryRun = false;                  ///< stage everything privately, install and log nothing
    std::optional<std::string> onChange;  ///< the command run once after a pass that changed a list
};

/// One update pass over every nodelist of `config`, running `differ` for every nodediff; the
/// worst finding, the run's exit code.
Finding process(const ConfigRecord& config, const std::string& differ, const PassOptions& options = {});

/// The whole `lrenew` program from its arguments to its exit code.
int lrenewMain(int argc, char** argv);
