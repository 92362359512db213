#pragma once
// The updater's run: configuration, log, one pass over every configured nodelist, exit code.

#include <optional>
#include <string>

#include "config/record/config_record.h"
#include "src/lrenew/run_metrics.h"
#include "src/lrenew/update_pass.h"

/// One update pass over every nodelist of `config`, running `differ` for every nodediff: the worst
/// finding (the run's exit code) and what it found for each nodelist.
RunMetrics process(const ConfigRecord& config, const std::string& differ, const PassOptions& options = {});

/// The whole `lrenew` program from its arguments to its exit code.
int lrenewMain(int argc, char** argv);
