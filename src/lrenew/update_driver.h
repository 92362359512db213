#pragma once
// The updater's run: configuration, log, one pass over every configured nodelist, exit code.

#include <string>

#include "config/record/config_record.h"

/// One update pass over every nodelist of `config`, running `differ` for every nodediff; the
/// highest finding: 0, 4 or 8.
int process(const ConfigRecord& config, const std::string& differ);

/// The whole `lrenew` program from its arguments to its exit code.
int lrenewMain(int argc, char** argv);
