#pragma once
// Failing every platform call of one operation in turn, as SQLite tests its I/O: the operation is
// run once to count its calls, then once per call with that call failing.

#include <cstddef>
#include <functional>

#include "tests/support/fault_env.h"

namespace testing_support {

/// How a sweep went: the failure points tried and how many of them the operation absorbed
/// (it still reported success).
struct SweepCounts {
    std::size_t points = 0;
    std::size_t absorbed = 0;
};

/// Runs `arrange` then `run` (true when it reports success) once under a counting FaultEnv, then,
/// for each fallible call it made, `arrange`, `run` with that call failing, and `check(ok, env)`.
/// Prints the counts under `name` and returns them.
SweepCounts sweepEveryFailure(const char* name, const std::function<void()>& arrange,
                              const std::function<bool()>& run,
                              const std::function<void(bool ok, const FaultEnv& env)>& check);

}  // namespace testing_support
