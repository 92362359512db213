#pragma once
// `meshconfig check`: after a load that went well, what the configuration holds.

#include <cstdio>
#include <string>

#include "config/record/config_record.h"

/// Writes to `out` that the configuration file `path` is good and how many of each thing it
/// holds (links, areas and their subscriptions, nodelists, archivers, routes, ...).
void writeConfigSummary(const ConfigRecord& config, const std::string& path, std::FILE* out);
