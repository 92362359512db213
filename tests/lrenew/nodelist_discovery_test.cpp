// Finding day-numbered files and picking the newest instance.

#include "src/lrenew/nodelist_discovery.h"

#include <gtest/gtest.h>

#include "nodelist/day_numbers.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::TempDir;
using testing_support::writeFile;

// Names with a three-character extension after the dot match; with the flag set, a letter may lead
// it (Z55, A62), while lengths 2 and 4, no dot and a letter in a later place (2A2) do not. The
// stem is matched regardless of case.
TEST(FindNodelistfiles, RecognisesDayNumberedNames) {
    TempDir dir;
    for (const char* name : {"NODEDIFF.262", "nodediff.A62", "NODEDIFF.Z55", "NODEDIFF.26", "NODEDIFF.2620",
                             "NODEDIFF262", "NODEDIFF.2A2", "OTHER.262"})
        writeFile(dir.file(name), "x");
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    auto any = find_nodelistfiles(dir.path() + "/", "NODEDIFF", true);
    ASSERT_TRUE(any);
    EXPECT_EQ(sorted(any->names), (std::vector<std::string>{"NODEDIFF.262", "NODEDIFF.Z55", "nodediff.A62"}));
    // The finder leaves every julian at 0, so no name is dated here.
    EXPECT_EQ(any->julians, (std::vector<std::int32_t>{0, 0, 0}));
    auto digits = find_nodelistfiles(dir.path() + "/", "NODEDIFF", false);
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->names, std::vector<std::string>{"NODEDIFF.262"});
    // No match and an unreadable directory both give an empty result.
    EXPECT_FALSE(find_nodelistfiles(dir.path() + "/", "NODELIST", true));
    EXPECT_FALSE(find_nodelistfiles(dir.path() + "/nonexistent/", "NODEDIFF", true));
}

// The capacity starts at 5 and grows to 2 × capacity + 2 when full: the sixth add gives 12, the
// thirteenth gives 26.
TEST(FileList, GrowsToTwiceItsCapacityPlusTwo) {
    FileList list;
    EXPECT_EQ(list.capacity, 5u);
    for (int i = 0; i < 6; ++i) filelist_add(list, "N." + std::to_string(100 + i));
    EXPECT_EQ(list.capacity, 12u);
    for (int i = 0; i < 7; ++i) filelist_add(list, "M." + std::to_string(100 + i));
    EXPECT_EQ(list.capacity, 26u);
    EXPECT_EQ(list.count(), 13u);
    EXPECT_EQ(list.julians, std::vector<std::int32_t>(13, 0));
}

// The newest instance is the one whose header carries the latest date, whatever its extension;
// an instance with an invalid header is never chosen; the name keeps its own letter case.
TEST(FindNodelist, PicksTheLatestHeaderDate) {
    TempDir dir;
    auto header = [](int doy) {
        return ";A List for 2003 -- Day number " + std::to_string(doy) + " : 1\r\n";
    };
    writeFile(dir.file("nodelist.255"), header(255));
    // Its header says day 262 of 2003, which is 2003-09-19. That is later than nodelist.255, so it
    // wins despite its extension. NODELIST.BAK is expected never to be picked, although its header
    // is the latest.
    writeFile(dir.file("NODELIST.100"), header(262));  // extension and header disagree
    writeFile(dir.file("NODELIST.300"), "no header here\r\n");
    writeFile(dir.file("NODELIST.BAK"), header(300));
    ConfigRecord config;
    config.nodelistDir = dir.path() + "/";
    config.nodelists.push_back(NodelistDef{"NODELIST", {}, {}, 0, 0});
    auto found = [&] {
        std::optional<DatedList> list = findNodelist(config, 0);
        return list ? list->path + " " + isoDate(list->date) : std::string("none");
    };
    EXPECT_EQ(found(), dir.path() + "/NODELIST.100 2003-09-19");

    // Breaking the winner's header drops it, and the next latest date is picked.
    testing_support::writeFile(dir.file("NODELIST.100"), "broken\r\n");
    EXPECT_EQ(found(), dir.path() + "/nodelist.255 2003-09-12");

    // With no dated header left (NODELIST.300 never had one), nothing is found.
    testing_support::writeFile(dir.file("nodelist.255"), "broken\r\n");
    EXPECT_EQ(found(), "none");
}

}  // namespace
