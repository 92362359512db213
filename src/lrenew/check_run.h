#pragma once
// What `lrenew --check` prints: the report of a dry pass, made by the run's own steps.

#include <cstdint>
#include <string>

#include "src/lrenew/pass_context.h"

struct NodelistReport;
enum class Finding : int;

/// Names the configuration file `configPath` and the day count `today` the dry pass works with.
void printCheckHeader(const std::string& configPath, std::int32_t today);

/// Prints what the dry pass found for its nodelist: the list it started from, how a run would
/// leave it (`outcome`, the run's outcome line) and the finding a run would raise.
void printCheckedNodelist(const PassContext& ctx, const NodelistReport& report, Finding finding,
                          const std::string& outcome);

/// Prints the exit code a run would end with.
void printCheckEnd(int exitCode);

/// Exit code of a check that could not check (sysexits' EX_TEMPFAIL): never a run's 4 or 8.
inline constexpr int kCheckCannotWork = 75;
