/*
 * Exercises the configuration reader's variables: substitution of bracketed references from the
 * variable table and the environment, set statements, what survives closing the reader, and
 * evaluation of if conditions. The ConfigReaderTest fixture supplies the directory, the file
 * writing and the reading helpers. ScopedVariable puts an environment variable in place for one
 * test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/config/config_reader_fixture.h"

namespace {

/// An environment variable for the length of one test.
class ScopedVariable {
public:
    // Overwrites any existing value; the destructor unsets the name rather than restoring an
    // earlier value. Only the pointer is kept, so the name must outlive the object, as the string
    // literals here do.
    ScopedVariable(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
    ~ScopedVariable() { unsetenv(name_); }

private:
    const char* name_;
};

}  // namespace

// Table names match without regard to case, but the environment is searched with the exact case,
// so [lkit_test_env] is not found there. An unknown reference leaves its name without brackets,
// and an unclosed bracket stays as text. Substitution runs once: [nested] yields [name]
// unexpanded, and [[] yields a lone bracket.
TEST_F(ConfigReaderTest, SubstitutesReferences) {
    ScopedVariable fromEnv("LKIT_TEST_ENV", "environment");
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
    // Opening even a missing file returns -1, yet the open is needed before [os] resolves.
    ASSERT_EQ(openConfigReader(dir.file("missing")), -1) << "the predefined names come with an open";
    write("main.cfg", "");
    ASSERT_EQ(openConfigReader(dir.file("main.cfg")), 0);
    for (const auto& c : cases) EXPECT_EQ(substituteVariables(c.line), c.expected) << c.line;
    EXPECT_EQ(substituteVariables("[os]"), "UNIX");
}

// Unquoted values lose leading blanks but keep trailing ones and any #. A closed quoted value
// keeps its backslash escapes and drops what follows. Blanks around a name are dropped, but not
// those inside it. A reference in a set is expanded when the line is read, and an empty quoted
// value removes the variable.
TEST_F(ConfigReaderTest, SetValues) {
    write("main.cfg",
          "set plain=  value  # not a comment  \n"
          "set quoted = \"a \\\"b\\\" c\"  # comment\n"
          "set open=\"to the end \n"
          "set  inner name  =x\n"
          "set copy=[plain]|\n"
          "set Plain=again\n"
          "SET PLAIN=\"\"\n");
    ReadResult r = readAll();
    EXPECT_TRUE(r.lines.empty());
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(variableValue("quoted"), "a \\\"b\\\" c");
    EXPECT_EQ(variableValue("OPEN"), "to the end ");
    EXPECT_EQ(variableValue("inner name"), "x");
    EXPECT_EQ(variableValue("copy"), "value  # not a comment  |");
    EXPECT_EQ(variableValue("plain"), std::nullopt) << "an empty value removes the variable";
}

// A table entry hides an environment variable of the same name. Setting it empty removes the
// entry, so the environment shows again.
TEST_F(ConfigReaderTest, EmptyValueUncoversTheEnvironment) {
    ScopedVariable fromEnv("LKIT_TEST_ENV", "environment");
    defineVariable("LKIT_TEST_ENV", "table");
    EXPECT_EQ(substituteVariables("[lkit_test_env]"), "table");
    defineVariable("lkit_test_env", "");
    EXPECT_EQ(substituteVariables("[LKIT_TEST_ENV]"), "environment");
    EXPECT_EQ(variableValue("lkit_test_env"), std::nullopt);
}

TEST_F(ConfigReaderTest, CloseKeepsModuleAndCommentCharOnly) {
    write("main.cfg", "set module=lrenew\nset other=x\ncommentchar ;\n");
    readAll();
    closeConfigReader();
    EXPECT_EQ(variableValue("MODULE"), "lrenew");
    EXPECT_EQ(variableValue("other"), std::nullopt);
    EXPECT_EQ(variableValue("["), std::nullopt);
    EXPECT_EQ(commentChar(), ';');
    EXPECT_TRUE(filesRead().empty());

    // A later open keeps both.
    write("second.cfg", "");
    readAll("second.cfg");
    EXPECT_EQ(variableValue("module"), "lrenew");
    EXPECT_EQ(commentChar(), ';');
}

// A module taken from the environment is still seen after close, even once the environment no
// longer holds it.
TEST_F(ConfigReaderTest, ModuleFromTheEnvironmentSurvivesClose) {
    ScopedVariable fromEnv("module", "from-env");
    write("main.cfg", "");
    readAll();
    closeConfigReader();
    unsetenv("module");
    EXPECT_EQ(variableValue("module"), "from-env");
}

// Comparisons ignore case. A quoted side matches only a quoted side, and a backslash before a
// quote makes it plain text.
TEST_F(ConfigReaderTest, EvaluatesConditions) {
    defineVariable("v", "ABC");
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
    testing::internal::CaptureStderr();
    for (const auto& c : cases)
        EXPECT_EQ(evaluateCondition(substituteVariables(c.text)), c.expected) << c.text;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("'a=b'"), std::string::npos);
}

// With not, the bad expression's true turns to false. The message names the file and the last line
// read, and the error flag is raised.
TEST_F(ConfigReaderTest, BadExpressionSetsTheErrorFlag) {
    write("main.cfg", "line\n");
    readAll();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(evaluateCondition("not  no operator"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              expand("Bad if expression in config {dir}/main.cfg, line 1: 'not  no operator'\n"));
    EXPECT_TRUE(errorSeen());
}
