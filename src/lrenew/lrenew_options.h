#pragma once
// The updater's command line: a run, --check, --help or --version, and --on-change COMMAND.

#include <cstdint>
#include <optional>
#include <string>

#include "src/lrenew/pass_context.h"

/// What the command line asks the updater to do.
enum class LrenewMode {
    Run,      ///< no argument: one update pass
    Check,    ///< --check: show what a run would work on, change nothing
    Help,     ///< --help: the usage text on standard output
    Version,  ///< --version: the version banner on standard output
    Invalid,  ///< anything else: a usage error, nothing touched
};

/// What the command line asks for.
struct LrenewOptions {
    LrenewMode mode = LrenewMode::Run;
    std::optional<std::string> onChange;  ///< the command run after a pass that changed a list
    std::int32_t staleAfter = kDefaultStaleAfterDays;  ///< --stale-after: days past which a waiting list is a warning
    unsigned keep = 0;                    ///< --keep: replaced lists kept in lrenew.old/
    std::optional<std::string> metrics;   ///< --metrics: the monitoring file written after the run
    std::string problem;                  ///< for Invalid: the line that says what is wrong
};

/// The most days --stale-after takes (the reach of the search for a first list).
inline constexpr std::int32_t kMostStaleAfterDays = 3660;
/// The most lists --keep keeps.
inline constexpr unsigned kMostKept = 1000;

/// Exit code of a usage error (sysexits' EX_USAGE).
inline constexpr int kUsageError = 64;

/// The options `argv` asks for; -h and -V are --help and --version.
LrenewOptions parseLrenewArguments(int argc, char** argv);

/// The version banner as the log's first line shows it.
const char* lrenewBanner();

/// Writes the usage text, which also says what the exit codes mean, to standard error when
/// `toStandardError`, else to standard output.
void printLrenewUsage(bool toStandardError);
