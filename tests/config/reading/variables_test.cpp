// Configuration variables: substitution of references, the table and the environment behind it.

#include <gtest/gtest.h>

#include "config/reading/config_reader.h"
#include "tests/support/captured_output.h"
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

TEST_F(ConfigVariables, TheTableCountsTheBytesItHolds) {
    Variables table;
    table.define("Name", "value");
    table.define("other", "x");
    EXPECT_EQ(table.heldBytes(), 15u);
    table.define("NAME", "longer value");  // the old value goes, the name as written now stays
    EXPECT_EQ(table.heldBytes(), 22u);
    ASSERT_EQ(table.defined().size(), 2u);
    EXPECT_EQ(table.defined().back().name, "NAME") << "a redefined variable moves to the end";
    table.define("name", "");
    EXPECT_EQ(table.heldBytes(), 6u);
    table.clear();
    EXPECT_EQ(table.heldBytes(), 0u);
    EXPECT_TRUE(table.defined().empty());
}

// Each budget of a load's variables ends the reading where it is passed: the message names the
// file and line, the configuration is refused, and nothing after that line is read (the last
// line would be unrecognized).
TEST_F(ConfigVariables, ABudgetPassedEndsTheLoad) {
    const std::string half(kMostLineBytes / 2, 'x');
    struct Case {
        const char* kind;
        std::string text;
        int line;
        const char* message;
    } cases[] = {
        // 40,000 chained sets: the values held grow with the square of the lines.
        {"held", "", 5786, "Variables hold more than 16 MiB"},
        // One value of half a MiB, put into 33 lines.
        {"expanded", "set half=" + half + "\n", 34, "Variables expanded to more than 16 MiB"},
    };
    for (int i = 1; i <= 40000; ++i)
        cases[0].text += "set v" + std::to_string(i) + "=x[v" + std::to_string(i - 1) + "]\n";
    for (int i = 0; i < 40; ++i) cases[1].text += "sysop [half]\n";
    for (Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ConfigRun r = load(c.text + "frobnicate\n");
        EXPECT_EQ(r.exitStatus, 78);
        EXPECT_EQ(r.err, std::string(c.message) + " in config " + file("config") + " line " +
                             std::to_string(c.line) + "!\n");
        EXPECT_EQ(r.out, "Please correct above error(s) first!\n");
    }
}

TEST_F(ConfigVariables, AValueOverTheBudgetStopsTheReading) {
    ReadingContext reading;
    defineVariable(reading, "a", std::string(kVariableBudgetBytes / 2, 'x'));
    defineVariable(reading, "a", std::string(kVariableBudgetBytes / 2, 'y'));
    EXPECT_FALSE(reading.stopped) << "a value replaced gives its bytes back";
    CapturedOutput output;
    defineVariable(reading, "b", std::string(kVariableBudgetBytes / 2, 'z'));
    output.stop();
    EXPECT_TRUE(reading.stopped);
    EXPECT_TRUE(reading.errorSeen);
    EXPECT_EQ(expandLine(reading, "[a]"), "[a]") << "nothing is expanded once the budget is spent";
}

}  // namespace
