// The date a nodelist's header carries, as the updater reads it.

#include "nodelist/header_date.h"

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
        // A header is a comment line: the same landmarks on a data line are no header.
        {"A FidoNet Nodelist for Friday, September 19, 2003 -- Day number 262 : 12345\r\n", -1},
        {"Boss,2:550/357 for 2003 -- 262\r\n", -1},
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

}  // namespace
