#pragma once
// Bringing one nodelist instance up to date week by week from nodediffs (applied by the differ)
// and full lists.

#include <cstddef>
#include <cstdint>
#include <string>

#include "config/config_record.h"

/// Sets the program run for every nodediff (the differ beside the updater, or "lpatch").
void setDifferPath(std::string path);

/// The program run for every nodediff.
const std::string& differPath();

/// Steps instance `instance` of nodelist `index` forward a week at a time up to `today`; 1 for
/// success, 0 for failure.
int do_update(const ConfigRecord& config, std::size_t index, std::string instance,
              std::int32_t today, const std::string& tempDir);
