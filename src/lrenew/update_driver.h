#pragma once
// The updater's pass: one turn for every configured nodelist in the pass's own work directory,
// reported as it ends, then the --on-change command.

#include <string>

#include "config/record/config_record.h"
#include "src/lrenew/pass_context.h"
#include "src/lrenew/run_metrics.h"

/// One update pass over every nodelist of `config`, running `differ` for every nodediff: the
/// run's exit code and what it found of each nodelist.
RunMetrics process(const ConfigRecord& config, const std::string& differ, const PassOptions& options = {});
