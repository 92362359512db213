// The carbon-copy conditions and carbonrule: what each condition stores, how AND, OR and NOT
// join it to the next one, and the refusals.

#include <gtest/gtest.h>

#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

using CarbonConditions = ConfigHarness;

// The first number is the kind of condition, 0 to 7 in the order of the first case. Values are
// kept as given: the quotes around John  Doe go but its two spaces stay, the lone quote before Hi
// stays, "" stores an empty text, and @fidonet is dropped from the address. In the second case OR
// gives 0 to the condition before it and to later ones, while NOT gives 1 to the one before and 3
// to the next, which AND then keeps.
TEST_F(CarbonConditions, ConditionsStoreTheirValueJoinedByAndByDefault) {
    const StoredCase cases[] = {
        {"every condition",
         "carbonto Sysop\nCarbonFrom \"John  Doe\"\ncarbonkludge MSGID\ncarbonsubj \"Hi\n"
         "carbongroups A,B\ncarbonfromarea FIDO.TEST\ncarbontext \"\"\ncarbonaddr 2:5020/1.3@fidonet",
         carbonList,
         "0 Sysop rule=1 copy -\n1 John  Doe rule=1 copy -\n2 MSGID rule=1 copy -\n"
         "3 \"Hi rule=1 copy -\n4 A,B rule=1 copy -\n5 FIDO.TEST rule=1 copy -\n6  rule=1 copy -\n"
         "7 2:5020/1.3 rule=1 copy -\n"},
        {"OR, NOT and AND",
         "carbonto A\ncarbonrule OR\ncarbonto B\ncarbonrule not\ncarbonto C\ncarbonrule And\n"
         "carbonto D\ncarbonrule or\ncarbonto E\ncarbonto F",
         carbonList,
         "0 A rule=0 copy -\n0 B rule=1 copy -\n0 C rule=3 copy -\n0 D rule=0 copy -\n"
         "0 E rule=0 copy -\n0 F rule=0 copy -\n"},
        {"AND and NOT do not join a condition whose group has ended",
         "carbonto A\ncarboncopy X\ncarbonrule AND\ncarbonto B\ncarbondelete\ncarbonrule NOT\n"
         "carbonto C",
         carbonList, "0 A rule=0 copy X\n0 B rule=0 delete -\n0 C rule=3 copy -\n"},
        {"an action makes the next condition join by AND again",
         "carbonto A\ncarbonrule OR\ncarbonto B\ncarboncopy X\ncarbonto C", carbonList,
         "0 A rule=0 copy X\n0 B rule=0 copy X\n0 C rule=1 copy -\n"},
    };
    expectStored(cases);
}

TEST_F(CarbonConditions, EachLoadStartsJoiningByAnd) {
    // The OR left by the first load does not carry into the second, so B still joins by AND.
    ConfigRun run = load("carbonto A\ncarbonrule OR\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    run = load("carbonto B\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    EXPECT_EQ(carbonList(*run.config), "0 B rule=1 copy -\n");
}

TEST_F(CarbonConditions, FaultyLines) {
    // carbonrule takes exactly one of OR, AND and NOT, in any case; XOR or two words get the same
    // refusal.
    const FaultyLineCase cases[] = {
        {"carbonto", "There are parameters missing after carbonto!", 1},
        {"CarbonAddr", "There are parameters missing after CarbonAddr!", 1},
        {"carbonrule", "There is OR|AND|NOT missing after carbonrule!", 1},
        {"carbonrule XOR", "There is OR|AND|NOT missing after carbonrule!", 1},
        {"carbonrule AND NOT", "There is OR|AND|NOT missing after carbonrule!", 1},
    };
    expectFaultyLines("carbonto A\n", cases);
}

}  // namespace
