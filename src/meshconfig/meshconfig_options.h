#pragma once
// The command line of meshconfig: a command with its arguments, -c FILE, the options of `show`,
// --show-secrets, --json of `link` and `area`, --help and --version.

#include <optional>
#include <string>
#include <vector>

/// What meshconfig is asked to do.
enum class MeshconfigCommand { Check, Show, Get, Describe, Json, Link, Area, Help, Version, Invalid };

/// The command line, read.
struct MeshconfigOptions {
    MeshconfigCommand command = MeshconfigCommand::Invalid;
    std::optional<std::string> configFile;  ///< -c FILE; else MESHRC and the built-in directory
    bool onlyChanges = false;               ///< show -n
    bool origin = false;                    ///< show --origin
    bool showSecrets = false;               ///< --show-secrets: passwords as they are
    bool json = false;                      ///< link and area --json: the JSON objects
    std::vector<std::string> arguments;     ///< the command's own
    std::string problem;                    ///< for Invalid: what is wrong
};

/// Exit status of a usage error (sysexits' EX_USAGE).
inline constexpr int kUsageStatus = 64;

/// The options `argv` asks for; -h and -V are --help and --version.
MeshconfigOptions parseMeshconfigArguments(int argc, char** argv);

/// The version banner.
const char* meshconfigBanner();

/// Writes the usage text, which also says what the exit codes mean, to standard output.
void printMeshconfigUsage();
