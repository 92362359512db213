// The expressions of if and elseif.

#include <gtest/gtest.h>

#include "config/reading/conditions.h"
#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

using Conditions = ConfigHarness;

// Each text goes through substitute first, so [v] becomes ABC. Blanks around the operator are
// ignored, and == and =~ compare without regard to case. =~ matches * and ? against the whole
// value, so ab* matches but ab does not. A side in quotes keeps its quotes in the comparison, so
// "x" does not equal x.
TEST_F(Conditions, EvaluatesConditions) {
    reading().variables.define("v", "ABC");
    struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"[v]=~ab*", true},
        {"[v]!~ab*", false},
        {"  [v] =~ a?[[]b-c] ", true},  // a set is written with [[] for its bracket
        {"[v] =~ a?[b-c]", false},
        {"[v]=~ab", false},
        {"not a == b", true},
        {"NOT a==a", false},
        {"abc==ABC", true},
        {"a!=b", true},
        {"\"a==b\"==x", false},
        {"\"x\"==x", false},
        {"\"x\" == \"x\"", true},
        {"\\\"a==\\\"a", true},
        {"a=b", true},  // no operator: a bad expression counts as true
    };
    // Capturing stderr holds the report of the bad last case for the check below.
    testing::internal::CaptureStderr();
    for (const auto& c : cases)
        EXPECT_EQ(evaluateCondition(reading(), reading().variables.substitute(c.text)), c.expected)
            << c.text;
    // A bad expression is reported with its text in single quotes.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("'a=b'"), std::string::npos);
}

TEST_F(Conditions, BadExpressionSetsTheErrorFlag) {
    makeFile("main.cfg", "line\n");
    readLines("main.cfg");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(evaluateCondition(reading(), "not  no operator"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              expand("Bad if expression in config @D/main.cfg, line 1: 'not  no operator'\n"));
    EXPECT_TRUE(reading().errorSeen);
}

}  // namespace
