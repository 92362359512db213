// From common runs to nodediff commands.
#include <gtest/gtest.h>

#include <climits>

#include "src/ldiff/edit_commands.h"

namespace {

struct CommandsCase {
    const char* name;
    std::vector<MatchBlock> common;
    std::uint32_t newLines;
    std::vector<EditCommand> expected;
};

TEST(EditCommands, FromCommonRuns) {
    const CommandsCase cases[] = {
        {"nothing in common", {}, 3, {{'A', 3}}},
        {"header replaced, body copied", {{1, 1, 5}}, 6, {{'D', 1}, {'A', 1}, {'C', 5}}},
        {"lines added at the end", {{0, 0, 2}}, 4, {{'C', 2}, {'A', 2}}},
        // Old lines after the last copy need no command: lpatch stops at the end of the commands.
        {"old lines dropped at the end", {{0, 0, 2}}, 2, {{'C', 2}}},
        {"deletion and addition between copies", {{0, 0, 1}, {3, 2, 1}}, 3, {{'C', 1}, {'D', 2}, {'A', 1}, {'C', 1}}},
        {"copies beyond what lpatch counts", {{0, 0, 0xC0000000u}}, 0xC0000000u, {{'C', INT_MAX}, {'C', 0x40000001u}}},
    };
    for (const CommandsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editCommands(c.common, c.newLines), c.expected);
    }
}

TEST(EditCommands, CommandLineEndsAsAsked) {
    EXPECT_EQ(commandLine({'C', 2147483647}, "\r\n"), "C2147483647\r\n");
    EXPECT_EQ(commandLine({'A', 1}, "\n"), "A1\n");
}

}  // namespace
