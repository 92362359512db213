// Configuration variables: substitution of references, the table and the environment behind it.

#include <gtest/gtest.h>

#include "config/reading/line_reader.h"
#include "config/reading/variables.h"
#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

using Variables = ConfigHarness;

TEST_F(Variables, SubstitutesReferences) {
    variables.vars["LKIT_TEST_ENV"] = "environment";
    defineVariable("Name", "value");
    defineVariable("nested", "[name]");
    struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {"no reference", "no reference"},
        {"a [NAME] b [name]", "a value b value"},
        {"[LKIT_TEST_ENV]/[lkit_test_env]", "environment/lkit_test_env"},
        {"[undefined name]x", "undefined namex"},
        {"[]", ""},
        {"open [ only", "open [ only"},
        {"[name] then [ open", "value then [ open"},
        {"[nested]", "[name]"},
        {"[[]name]", "[name]"},
        {"[`]", "`"},
    };
    ASSERT_EQ(openConfigReader(file("missing")), -1) << "the predefined names come with an open";
    makeFile("main.cfg", "");
    ASSERT_EQ(openConfigReader(file("main.cfg")), 0);
    for (const auto& c : cases) EXPECT_EQ(substituteVariables(c.line), c.expected) << c.line;
    EXPECT_EQ(substituteVariables("[os]"), "UNIX");
}

TEST_F(Variables, EmptyValueUncoversTheEnvironment) {
    variables.vars["LKIT_TEST_ENV"] = "environment";
    defineVariable("LKIT_TEST_ENV", "table");
    EXPECT_EQ(substituteVariables("[lkit_test_env]"), "table");
    defineVariable("lkit_test_env", "");
    EXPECT_EQ(substituteVariables("[LKIT_TEST_ENV]"), "environment");
    EXPECT_EQ(variableValue("lkit_test_env"), std::nullopt);
}

}  // namespace
