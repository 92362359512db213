// Every network-issued nodediff applied to the list it belongs to gives the issued next list.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/lpatch/lpatch_fixture.h"

using namespace testing_support;

namespace {

std::string dayOf(const std::string& name) { return name.substr(name.size() - 3); }

}  // namespace

TEST(LpatchRealData, EveryIssuedDiffGivesTheIssuedList) {
    std::optional<std::string> root = realWorldDir();
    if (!root) GTEST_SKIP() << "real-world data absent";
    std::string tqwnet = *root + "/tqwnet";
    std::ifstream pairs(tqwnet + "/pairs.tsv");
    if (!pairs) GTEST_SKIP() << "tqwnet pairs absent";
    std::string row;
    std::getline(pairs, row);  // column names
    int rows = 0;
    while (std::getline(pairs, row)) {
        std::istringstream fields(row);
        std::string diff, base, result;
        if (!(fields >> diff >> base >> result)) continue;
        SCOPED_TRACE(row);
        ++rows;
        TempDir dir;
        std::string listName = "TQWNET." + dayOf(base);
        std::string diffName = "NODEDIFF." + dayOf(diff);
        writeFile(dir.file(listName), *readFile(tqwnet + "/lists/" + base));
        writeFile(dir.file(diffName), *readFile(tqwnet + "/diffs/" + diff));
        RunResult r = lpatch_fixture::runLpatch(dir.path(), {listName, diffName});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "");
        std::optional<std::string> made = readFile(dir.file("TQWNET." + dayOf(result)));
        ASSERT_TRUE(made.has_value());
        EXPECT_TRUE(*made == *readFile(tqwnet + "/lists/" + result)) << "new list differs";
        EXPECT_EQ(listDir(dir.path()).size(), 3u);  // old list, diff, new list: nothing else
    }
    EXPECT_GT(rows, 0);
}
