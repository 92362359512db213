// The dispatcher: the value it hands on, unknown names, names without a handler, and the record
// a statement's scope needs before anything else happens.

#include <gtest/gtest.h>

#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

using Dispatch = ConfigHarness;

// None of these nine names has a handler, and the mixed case does not change that. Each line gets
// its own error, and the line is echoed as written.
TEST_F(Dispatch, NamesWithoutHandlerAndUnknownNamesAreUnrecognized) {
    expectRefused("FiLeArClIsT value\nFiLeArEaSlOg value\nFiLeDiRuMaSk value\nFiLeDuPeLiSt value\n"
                  "FiLeFiLeUmAsK value\nFiLeLoCaLpWd value\nFiLeMaXdUpEaGe value\n"
                  "FiLeNeWaReAsLoG value\nFiLePaSsLiSt value\n",
                  "@1unrecognized: FiLeArClIsT value\n@2unrecognized: FiLeArEaSlOg value\n"
                  "@3unrecognized: FiLeDiRuMaSk value\n@4unrecognized: FiLeDuPeLiSt value\n"
                  "@5unrecognized: FiLeFiLeUmAsK value\n@6unrecognized: FiLeLoCaLpWd value\n"
                  "@7unrecognized: FiLeMaXdUpEaGe value\n@8unrecognized: FiLeNeWaReAsLoG value\n"
                  "@9unrecognized: FiLePaSsLiSt value\n");
    // The comment line gives no message, so the numbering jumps from @2 to @4. The double blank
    // inside "NoSuchKeyword  a b" is echoed unchanged.
    expectRefused("setconsoletitle\nNoSuchKeyword  a b\n# comment\nlonGnameList\n",
                  "@1unrecognized: setconsoletitle\n@2unrecognized: NoSuchKeyword  a b\n"
                  "@4unrecognized: lonGnameList\n");
}

TEST_F(Dispatch, ScopeIsCheckedBeforeTheValueAndStopsTheReading) {
    ConfigRun run = dispatchLines("arcnetmail\nanninclude G\nsysop never read\n", 1);
    EXPECT_EQ(run.out, expand("@2You must define a AnnAreaTag first before you use anninclude!\n"));
    EXPECT_EQ(run.exitStatus, 78);
    EXPECT_FALSE(run.config->sysop);
    run = dispatchLines("level 5\n");
    EXPECT_EQ(run.out, expand("@1You must define a link first before you use level!\n"));
    EXPECT_EQ(run.exitStatus, 78);
}

TEST_F(Dispatch, ValueIsTheTextAfterTheKeywordAndItsBlanks) {
    ConfigRun run = load(
        "  Name \t My   System\nset blank=\"  \"\nlocation[blank]\nsysop\t[blank]\n"
        "set kw=tearline\n[kw] substituted\n[nosuch] x\n");
    ASSERT_EQ(run.config, nullptr);
    EXPECT_EQ(run.out, expand("@7unrecognized: [nosuch] x\nPlease correct above error(s) first!\n"));
    run = load("  Name \t My   System\nset blank=\"  \"\nlocation[blank]\nsysop\t[blank]\n"
               "set kw=tearline\n[kw] substituted\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    EXPECT_EQ(run.config->name, "My   System");
    EXPECT_EQ(run.config->location, "");  // blanks after the delimiter: present and empty
    EXPECT_EQ(run.config->sysop, "");
    EXPECT_EQ(run.config->tearline, "substituted");
}

}  // namespace
