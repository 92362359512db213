/*
 * Checks that nodelist opens a new definition in the built configuration, that the statements
 * after it fill the most recent one, and that each misuse prints the expected messages and sets
 * the error flag. Every test goes through the fixture's run, which reads the given text and hands
 * back the printed output, the error flag and the resulting configuration.
 */
#include <gtest/gtest.h>

#include "tests/config/statement_test_fixture.h"

TEST_F(StatementTest, NodelistBlocksFillTheirDefinitions) {
    // Two fullupdate lines go to the first list and the later one, written FullUpdate, wins, so
    // keywords match in any case. Everything from the second nodelist line on belongs to the
    // second list, whose name keeps its inner blank.
    StatementRun r = run(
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
    // From 2:46 only the zone before the colon is kept.
    EXPECT_EQ(lists[0].defaultZone, 2);
    // POINTS24 is stored as format 1 and Standard as 0.
    EXPECT_EQ(lists[0].format, 1);
    EXPECT_EQ(lists[1].name, "My List");
    // A list given no update lines keeps both stems empty rather than holding an empty string.
    EXPECT_EQ(lists[1].diffUpdateStem, std::nullopt);
    EXPECT_EQ(lists[1].fullUpdateStem, std::nullopt);
    EXPECT_EQ(lists[1].defaultZone, 3);
    EXPECT_EQ(lists[1].format, 0);
}

TEST_F(StatementTest, NodelistStatementFaults) {
    struct Case {
        const char* text;
        // The expected output is built from the fixture, because the prefix t.at(n) for line n
        // comes from it.
        std::string (*out)(const StatementTest& t);
    } cases[] = {
        {"Nodelist\n",
         [](const StatementTest& t) {
             return t.at(1) + "There is a name missing after Nodelist!\n" + t.at(1) + "error 1 in: Nodelist\n";
         }},
        {"diffupdate /in/NODEDIFF\n",
         [](const StatementTest& t) {
             return t.at(1) + "You must define a nodelist first before you use diffupdate!\n" + t.at(1) +
                    "error 1 in: diffupdate /in/NODEDIFF\n";
         }},
        {"DefaultZone 2\n",
         [](const StatementTest& t) {
             return t.at(1) + "You must define a nodelist first before you use DefaultZone!\n" + t.at(1) +
                    "error 1 in: DefaultZone 2\n";
         }},
        {"nodelist N\nfullupdate\n",
         [](const StatementTest& t) {
             return "Line 2: There is a parameter missing after fullupdate!\n" + t.at(2) + "error 1 in: fullupdate\n";
         }},
        {"nodelist N\ndefaultzone\n",
         [](const StatementTest& t) {
             return t.at(2) + "Parameter missing after defaultzone!\n" + t.at(2) + "error 1 in: defaultzone\n";
         }},
        {"nodelist N\ndefaultzone -1\n",
         [](const StatementTest& t) {
             return t.at(2) + "Negative value of defaultzone is invalid!\n" + t.at(2) + "error 1 in: defaultzone -1\n";
         }},
        {"nodelist N\nnodelistformat\n",
         [](const StatementTest& t) {
             return t.at(2) + "There are parameters missing after nodelistformat!\n" + t.at(2) +
                    "error 1 in: nodelistformat\n";
         }},
        {"nodelist N\nnodelistformat fts\n",
         [](const StatementTest& t) { return t.at(2) + "error 2 in: nodelistformat fts\n"; }},
    };
    for (const Case& c : cases) {
        StatementRun r = run(c.text);
        // Each case must print exactly its messages and leave the error flag set.
        EXPECT_EQ(r.out, c.out(*this)) << c.text;
        EXPECT_TRUE(r.error) << c.text;
    }
}

TEST_F(StatementTest, DefaultZoneReadsACount) {
    // The first list gets defaultzone zone, which is not a number; the second gets 5 and then -1.
    StatementRun r = run("nodelist N\ndefaultzone zone\nnodelist M\ndefaultzone 5\ndefaultzone -1\n");
    EXPECT_TRUE(r.error);
    // Text that is not a number leaves the zone at 0.
    EXPECT_EQ(r.config->nodelists[0].defaultZone, 0);
    EXPECT_EQ(r.config->nodelists[1].defaultZone, 5);  // the refused -1 changed nothing
}
