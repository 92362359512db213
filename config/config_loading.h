#pragma once
// Finding, loading, completing and releasing the configuration.

#include <memory>
#include <optional>
#include <string>

#include "config/config_record.h"

/// The configuration file's name from `variable` (MESHRC) or `defaultName` ("config"); nullopt
/// when no candidate can be opened.
std::optional<std::string> locateConfigFile(const char* variable, const char* defaultName);

/// Reads, checks and completes the configuration at `path` (located when absent); nullptr when
/// the file cannot be opened. Ends the program with 69 when none is found, 78 on errors.
std::unique_ptr<ConfigRecord> loadConfig(const std::optional<std::string>& path);

/// Ends the program with 78 when a link's auto-create file was never read or a file was read
/// twice (under any two names of one file); call while the reader is still open.
void checkIncludedFiles(const ConfigRecord& config);

/// Frees the record and the process-wide area indexes.
void releaseConfig(std::unique_ptr<ConfigRecord> config);
