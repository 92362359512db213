#pragma once
// The updater's run: configuration, log, one pass over every configured nodelist, exit code.

#include "config/record/config_record.h"

/// One update pass over every nodelist of `config`; the highest finding: 0, 4 or 8.
int process(const ConfigRecord& config);

/// The whole `lrenew` program from its arguments to its exit code.
int lrenewMain(int argc, char** argv);
