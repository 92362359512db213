// Configuration variables: substitution of references, the table and the environment behind it.

#include <gtest/gtest.h>

#include "config/reading/config_reader.h"
#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

using ConfigVariables = ConfigHarness;

TEST_F(ConfigVariables, SubstitutesReferences) {
    variables.vars["LKIT_TEST_ENV"] = "environment";
    Variables& table = reading().variables;
    table.define("Name", "value");
    table.define("nested", "[name]");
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
    ASSERT_EQ(reader().open(file("missing")), -1) << "the predefined names come with an open";
    makeFile("main.cfg", "");
    ASSERT_EQ(reader().open(file("main.cfg")), 0);
    for (const auto& c : cases) EXPECT_EQ(table.substitute(c.line), c.expected) << c.line;
    EXPECT_EQ(table.substitute("[os]"), "UNIX");
}

TEST_F(ConfigVariables, EmptyValueUncoversTheEnvironment) {
    variables.vars["LKIT_TEST_ENV"] = "environment";
    Variables table;
    table.define("LKIT_TEST_ENV", "table");
    EXPECT_EQ(table.substitute("[lkit_test_env]"), "table");
    table.define("lkit_test_env", "");
    EXPECT_EQ(table.substitute("[LKIT_TEST_ENV]"), "environment");
    EXPECT_EQ(table.value("lkit_test_env"), std::nullopt);
}

}  // namespace
