// Reading header dates, finding day-numbered files and picking the newest instance.

#include "src/lrenew/nodelist_discovery.h"

#include <gtest/gtest.h>

#include "nodelist/day_numbers.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::TempDir;
using testing_support::writeFile;

TEST(ReadHeaderDate, Landmarks) {
    struct Case {
        const char* firstLine;
        std::int32_t expected;
    };
    const Case cases[] = {
        {";A FidoNet Nodelist for Friday, September 19, 2003 -- Day number 262 : 12345\r\n", 2452902},
        {";A Nodelist for Sunday, December 31, 2000 -- Day number 366 : 1\r\n", date_to_daycount(2000, 0, 366)},
        {";A Nodelist for 1979 -- Day number 100 : 1\r\n", -1},
        {";A Nodelist for 2003 -- Day number 0 : 1\r\n", -1},
        {";A Nodelist for 2003 -- Day number 367 : 1\r\n", -1},
        {";A Nodelist for 2003 - Day number 262 : 1\r\n", -1},
        {";A Nodelist -- Day number 262 : 1\r\n", -1},
        {";A Nodelist for 2003 -- Day number\r\n262\r\n", -1},  // the day must be on the first line
        {"", -1},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine);
        writeFile(dir.file("NODELIST.262"), std::string(c.firstLine) + ",1,Node\r\n");
        EXPECT_EQ(read_header_date(dir.file("NODELIST.262")), c.expected);
    }
    EXPECT_EQ(read_header_date(dir.file("missing")), -1);
}

TEST(ReadHeaderDate, OnlyTheFirst299CharactersCount) {
    TempDir dir;
    // The day number's first digit stands at character 294 in the first file, 304 in the second.
    writeFile(dir.file("a"), ";A " + std::string(270, 'x') + " 2003 -- Day number 262 : 1\r\n");
    writeFile(dir.file("b"), ";A " + std::string(280, 'x') + " 2003 -- Day number 262 : 1\r\n");
    EXPECT_EQ(read_header_date(dir.file("a")), 2452902);
    EXPECT_EQ(read_header_date(dir.file("b")), -1);
}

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
    EXPECT_EQ(any->julians, (std::vector<std::int32_t>{0, 0, 0}));
    auto digits = find_nodelistfiles(dir.path() + "/", "NODEDIFF", false);
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->names, std::vector<std::string>{"NODEDIFF.262"});
    EXPECT_FALSE(find_nodelistfiles(dir.path() + "/", "NODELIST", true));
    EXPECT_FALSE(find_nodelistfiles(dir.path() + "/nonexistent/", "NODEDIFF", true));
}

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
    writeFile(dir.file("NODELIST.100"), header(262));  // extension and header disagree
    writeFile(dir.file("NODELIST.300"), "no header here\r\n");
    writeFile(dir.file("NODELIST.BAK"), header(300));
    ConfigRecord config;
    config.nodelistDir = dir.path() + "/";
    config.nodelists.push_back(NodelistDef{"NODELIST", {}, {}, 0, 0});
    EXPECT_EQ(findNodelist(config, 0), dir.path() + "/NODELIST.100");

    testing_support::writeFile(dir.file("NODELIST.100"), "broken\r\n");
    EXPECT_EQ(findNodelist(config, 0), dir.path() + "/nodelist.255");

    testing_support::writeFile(dir.file("nodelist.255"), "broken\r\n");
    EXPECT_EQ(findNodelist(config, 0), std::nullopt);
}

}  // namespace
