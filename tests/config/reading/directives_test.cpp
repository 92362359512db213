// The set directive and the values it defines.

#include <gtest/gtest.h>

#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

using ConfigDirectives = ConfigHarness;

TEST_F(ConfigDirectives, SetValues) {
    // After the equals sign leading blanks are dropped, but trailing ones and any # text stay, as
    // copy shows. A quoted value loses only its outer quotes and keeps its backslashes, and an
    // unclosed quote runs to the line's end. The name is trimmed, keeps inner blanks and matches
    // in any case, so Plain and PLAIN reassign plain.
    makeFile("main.cfg",
          "set plain=  value  # not a comment  \n"
          "set quoted = \"a \\\"b\\\" c\"  # comment\n"
          "set open=\"to the end \n"
          "set  inner name  =x\n"
          "set copy=[plain]|\n"
          "set Plain=again\n"
          "SET PLAIN=\"\"\n");
    ReadRun r = readLines("main.cfg");
    // set lines are consumed, so none is handed out.
    EXPECT_TRUE(r.lines.empty());
    EXPECT_EQ(r.err, "");
    const Variables& table = reading().variables;
    EXPECT_EQ(table.value("quoted"), "a \\\"b\\\" c");
    EXPECT_EQ(table.value("OPEN"), "to the end ");
    EXPECT_EQ(table.value("inner name"), "x");
    EXPECT_EQ(table.value("copy"), "value  # not a comment  |");
    EXPECT_EQ(table.value("plain"), std::nullopt) << "an empty value removes the variable";
}

}  // namespace
