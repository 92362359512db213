/*
 * Fails each platform call of one operation in turn and reports which of those failures the
 * operation still reports as a success. A first run under a counting FaultEnv finds how many
 * fallible calls there are and which operations make them. Then, for each call number from 1 to
 * that count, `arrange` resets the state, a fresh FaultEnv fails exactly that call, and `check`
 * judges the result. `arrange` runs before every run, so each run starts from the same state as
 * the counting one.
 */
#include "tests/support/fault_sweep.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <sstream>

namespace testing_support {

SweepCounts sweepEveryFailure(const char* name, const std::function<void()>& arrange,
                              const std::function<bool()>& run,
                              const std::function<void(bool ok, const FaultEnv& env)>& check) {
    SweepCounts counts;
    std::string absorbed;  // the calls whose failure the operation absorbed
    arrange();
    FaultEnv counting;
    {
        ScopedEnv scoped(&counting);
        EXPECT_TRUE(run()) << "the operation fails without a fault";
    }
    // The counting run sets how many failure points the loop below tries; each later run should
    // make at least as many calls.
    counts.points = counting.calls();
    EXPECT_GT(counts.points, 0u);
    // The failure points by operation: what the sweep reaches.
    std::map<std::string, int> byOperation;
    std::istringstream trace(counting.trace());
    // Each trace line is "Op path", so the text before the first space is the operation name; a
    // line without a space counts as a whole.
    for (std::string line; std::getline(trace, line);) ++byOperation[line.substr(0, line.find(' '))];
    std::string perOperation;
    for (const auto& [op, n] : byOperation) perOperation += (perOperation.empty() ? "" : ", ") + op + " " + std::to_string(n);
    for (std::size_t call = 1; call <= counts.points; ++call) {
        arrange();
        FaultEnv failing;
        failing.failCall(call);
        bool ok;
        {
            ScopedEnv scoped(&failing);
            ok = run();
        }
        SCOPED_TRACE("call " + std::to_string(call) + " of " + std::to_string(counts.points) + " failed: " +
                     failing.injected());
        // An empty injected() means call number `call` was never reached, so the run made fewer
        // calls than the counting one.
        if (failing.injected().empty()) ADD_FAILURE() << "the run made fewer calls than counted:\n" << failing.trace();
        if (ok) {
            ++counts.absorbed;
            absorbed += "  " + failing.injected();
        }
        check(ok, failing);
    }
    std::cout << name << ": " << counts.points << " failure points (" << perOperation << "), " << counts.absorbed
              << " absorbed with a correct result\n" << absorbed;
    return counts;
}

}  // namespace testing_support
