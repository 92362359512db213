#pragma once
// `lrenew --check`: what a run would work on, shown without changing anything.

#include <cstdint>

#include "config/record/config_record.h"

/// Shows on standard output, for each nodelist of `config`, its newest list with date and age on
/// day count `today` and the update files a run would try next; writes, unpacks and logs
/// nothing. 0, or 8 when no nodelist directory or no nodelist is configured.
int checkRun(const ConfigRecord& config, std::int32_t today);
