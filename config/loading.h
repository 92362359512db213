#pragma once
// Finding, loading, completing and releasing the configuration.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/record/config_record.h"

class StatementObserver;

/// The directory built into the programs where the configuration file is looked for, ending in a
/// separator ("" unless packagers set another when they configure the build).
std::string builtinConfigDir();

/// The configuration file's name from `variable` (MESHRC) or `defaultName` ("config"); nullopt
/// when no candidate can be opened.
std::optional<std::string> locateConfigFile(const char* variable, const char* defaultName);

/// What loading a configuration gave.
struct ConfigLoadResult {
    std::unique_ptr<ConfigRecord> config;  ///< the completed record (it owns all it refers to), or nullptr
    int exitStatus = 0;  ///< when not 0, the status the program must end with (messages written)
    std::string path = {};  ///< the configuration file that was read
};

/// Reads, checks and completes the configuration at `path` (located when absent) with a reader of
/// its own, so one load never sees what an earlier one defined. The record,
/// or status 69 when no file is found, 78 when it has errors; neither when the file cannot be
/// opened. Never ends the program. `observer`, when set, is told of every statement and include.
ConfigLoadResult loadConfigWithStatus(const std::optional<std::string>& path,
                                      StatementObserver* observer = nullptr);

/// As loadConfigWithStatus, but ends the program with the status (69 or 78) when there is one;
/// nullptr when the file cannot be opened.
std::unique_ptr<ConfigRecord> loadConfig(const std::optional<std::string>& path);

/// 0 when every link's auto-create file is among `filesRead` (the reader's files read to their
/// end) and no file was read twice (under any two names of one file); otherwise 78 after the
/// message.
int checkIncludedFiles(const ConfigRecord& config, const std::vector<std::string>& filesRead);

