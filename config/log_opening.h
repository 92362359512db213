#pragma once

#include "config/record/config_record.h"
#include "helpers/log.h"

/// Opens the process-wide log `fileName` (in logFileDir unless it has a directory part) with the
/// configuration's level sets and writes the run header; nullptr when the log goes to the screen.
LogState* openLog(const char* fileName, const char* appName, const ConfigRecord& config);
