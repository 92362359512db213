// The statement loop: how each line is prepared before it is dispatched.

#include <gtest/gtest.h>

#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

using StatementLoop = ConfigHarness;

TEST_F(StatementLoop, TrimsCutsCommentsAndReplacesHome) {
    variables.vars["HOME"] = "/h";
    ConfigRun run = load("\xFE\t sysop a # comment \r\n# whole line\n   \n~/x\n~\n~user\n");
    EXPECT_EQ(run.out, expand("@4unrecognized: /h/x\n@5unrecognized: /h\n"
                              "@6unrecognized: ~user\nPlease correct above error(s) first!\n"));
    EXPECT_EQ(run.exitStatus, 78);
}

}  // namespace
