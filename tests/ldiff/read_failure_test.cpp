// A read of either list that fails, at whatever point of the run, is reported and leaves no
// nodediff behind; run in-process with an Env that makes the reads of one list fail.
#include <gtest/gtest.h>

#include <cerrno>

#include "helpers/env.h"
#include "src/ldiff/ldiff.h"
#include "tests/ldiff/ldiff_fixture.h"
#include "tests/support/captured_output.h"
#include "tests/support/fault_env.h"

using namespace testing_support;
using namespace ldiff_fixture;

namespace {

TEST(LdiffReadFailure, AnyFailedReadIsReportedAndWritesNothing) {
    TempDir dir;
    LdiffArguments args = smallPairIn(dir);
    for (const std::string& failing : {args.oldName, args.newName}) {
        // Each run lets one more read through, until the run no longer needs the one that fails.
        for (int allowed = 0;; ++allowed) {
            SCOPED_TRACE(failing + " after " + std::to_string(allowed) + " reads");
            FaultEnv failingReads;  // the reads of one list fail from the one after `allowed` on
            failingReads.fail({.op = Op::Read, .path = failing, .nth = allowed + 1, .onward = true});
            ScopedEnv scoped(&failingReads);
            CapturedOutput output;
            int code = makeNodediff(args);
            output.stop();
            if (code == 0) {
                EXPECT_GT(allowed, 3);  // the header, the lines, the copies and the added lines
                break;
            }
            EXPECT_EQ(code, 8);
            EXPECT_EQ(output.err().rfind("Cannot read ", 0), 0u) << output.err();
            EXPECT_FALSE(exists(*args.diffName));
            ASSERT_LT(allowed, 50);
        }
        EXPECT_EQ(listDir(dir.path()).size(), 3u);
        std::filesystem::remove(*args.diffName);
    }
}

}  // namespace
