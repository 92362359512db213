// The nodelist statements: definitions and the statements that fill the latest one.

#include <gtest/gtest.h>

#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

using NodelistStatements = ConfigHarness;

// A nodelist line starts a new record, and the statements after it fill only that newest record.
// Keywords match in any case ("FullUpdate"). The later fullupdate replaces the earlier one, so the
// stem ends as /in/NODELIST. "defaultzone 2:46" stores 2, and the name "My List" keeps its blank.
TEST_F(NodelistStatements, BlocksFillTheirDefinitions) {
    ConfigRun r = dispatchLines(
        "nodelist NODELIST\n"
        "diffupdate /in/NODEDIFF\n"
        "fullupdate /in/OLD\n"
        "FullUpdate /in/NODELIST\n"
        "defaultzone 2:46\n"
        "nodelistformat POINTS24\n"
        "nodelist My List\n"
        "defaultzone 3\n"
        "nodelistformat Standard\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(r.error);
    const auto& lists = r.config->nodelists;
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].name, "NODELIST");
    EXPECT_EQ(lists[0].diffUpdateStem, "/in/NODEDIFF");
    EXPECT_EQ(lists[0].fullUpdateStem, "/in/NODELIST");
    EXPECT_EQ(lists[0].defaultZone, 2);
    EXPECT_EQ(lists[0].format, 1);
    EXPECT_EQ(lists[1].name, "My List");
    // The second record names no update files, so both stems stay nullopt instead of taking the
    // first record's values.
    EXPECT_EQ(lists[1].diffUpdateStem, std::nullopt);
    EXPECT_EQ(lists[1].fullUpdateStem, std::nullopt);
    EXPECT_EQ(lists[1].defaultZone, 3);
    EXPECT_EQ(lists[1].format, 0);
}

// Each case is a whole configuration whose last line is at fault, and the number after "@" is that
// line. The "nodelistformat fts" case shows that an unknown format prints only the error line,
// with code 2 and no message of its own.
TEST_F(NodelistStatements, Faults) {
    struct Case {
        const char* text;
        const char* out;
    } cases[] = {
        {"Nodelist\n", "@1There is a name missing after Nodelist!\n@1error 1 in: Nodelist\n"},
        {"diffupdate /in/NODEDIFF\n",
         "@1You must define a nodelist first before you use diffupdate!\n"
         "@1error 1 in: diffupdate /in/NODEDIFF\n"},
        {"DefaultZone 2\n",
         "@1You must define a nodelist first before you use DefaultZone!\n"
         "@1error 1 in: DefaultZone 2\n"},
        {"nodelist N\nfullupdate\n",
         "Line 2: There is a parameter missing after fullupdate!\n@2error 1 in: fullupdate\n"},
        {"nodelist N\ndefaultzone\n",
         "@2Parameter missing after defaultzone!\n@2error 1 in: defaultzone\n"},
        {"nodelist N\ndefaultzone -1\n",
         "@2Negative value of defaultzone is invalid!\n@2error 1 in: defaultzone -1\n"},
        {"nodelist N\nnodelistformat\n",
         "@2There are parameters missing after nodelistformat!\n@2error 1 in: nodelistformat\n"},
        {"nodelist N\nnodelistformat fts\n", "@2error 2 in: nodelistformat fts\n"},
    };
    for (const Case& c : cases) {
        // Every case gets its own dispatch, so no record or error carries over from the case
        // before.
        ConfigRun r = dispatchLines(c.text);
        EXPECT_EQ(r.out, expand(c.out)) << c.text;
        EXPECT_TRUE(r.error) << c.text;
    }
}

TEST_F(NodelistStatements, DefaultZoneReadsACount) {
    // The unreadable word "zone" sets the error but leaves the first record's zone at 0. In the
    // second record, 5 is stored and the later -1 is refused.
    ConfigRun r = dispatchLines("nodelist N\ndefaultzone zone\nnodelist M\ndefaultzone 5\ndefaultzone -1\n");
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.config->nodelists[0].defaultZone, 0);
    EXPECT_EQ(r.config->nodelists[1].defaultZone, 5);  // the refused -1 changed nothing
}

}  // namespace
