// Every network-issued nodediff applied to the list it belongs to gives the issued next list.
#include <gtest/gtest.h>

#include "tests/support/nodelist_fixture.h"
#include "tests/support/real_world_pairs.h"
#include "tests/support/requirements.h"

using namespace testing_support;

TEST(LpatchRealData, EveryIssuedDiffGivesTheIssuedList) {
    std::optional<std::vector<RealWorldPair>> pairs = realWorldPairs();
    if (!pairs) LKIT_SKIP_UNLESS_REQUIRED("realdata", "real-world data absent");
    for (const RealWorldPair& pair : *pairs) {
        SCOPED_TRACE(pair.diff);
        TempDir dir;
        std::string listName = "TQWNET." + dayOf(pair.base);
        std::string diffName = "NODEDIFF." + dayOf(pair.diff);
        writeFile(dir.file(listName), *readFile(pair.base));
        writeFile(dir.file(diffName), *readFile(pair.diff));
        RunResult r = nodelist_fixture::runLpatch(dir.path(), {listName, diffName});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "");
        std::optional<std::string> made = readFile(dir.file("TQWNET." + dayOf(pair.result)));
        ASSERT_TRUE(made.has_value());
        EXPECT_TRUE(*made == *readFile(pair.result)) << "new list differs";
        EXPECT_EQ(listDir(dir.path()).size(), 3u);  // old list, diff, new list: nothing else
    }
    EXPECT_GT(pairs->size(), 0u);
}

// A nodediff given the wrong list names the list it was made against: the date (the data's file
// names carry it) and the CRC of its first line, then those of the list it was given.
TEST(LpatchRealData, ANodediffForAnotherListNamesItsList) {
    std::optional<std::vector<RealWorldPair>> pairs = realWorldPairs();
    if (!pairs) LKIT_SKIP_UNLESS_REQUIRED("realdata", "real-world data absent");
    auto dated = [](const std::string& path) {
        std::string name = path.substr(path.rfind('/') + 1);
        std::string header = readFile(path)->substr(0, readFile(path)->find('\n'));
        std::size_t digits = header.find_first_of("0123456789", header.find(':'));
        // The CRC's value: headers write it with leading zeros ("06729").
        unsigned long crc = std::stoul(header.substr(digits, header.find_first_not_of("0123456789", digits) - digits));
        return "the list of " + name.substr(0, 10) + " with CRC " + std::to_string(crc);
    };
    int checked = 0;
    for (std::size_t i = 0; i + 1 < pairs->size(); ++i) {
        const RealWorldPair& pair = (*pairs)[i];
        const RealWorldPair& other = (*pairs)[i + 1];
        if (dated(pair.base) == dated(other.base) || dayOf(other.base) == dayOf(pair.diff)) continue;
        SCOPED_TRACE(pair.diff);
        TempDir dir;
        std::string listName = "TQWNET." + dayOf(other.base), diffName = "NODEDIFF." + dayOf(pair.diff);
        writeFile(dir.file(listName), *readFile(other.base));
        writeFile(dir.file(diffName), *readFile(pair.diff));
        RunResult r = nodelist_fixture::runLpatch(dir.path(), {listName, diffName});
        EXPECT_EQ(r.exitCode, 8);
        EXPECT_EQ(r.err, diffName + " does not seem to apply to " + listName + ".\n" + diffName +
                             " was made against " + dated(pair.base) + "; " + listName + " is " + dated(other.base) +
                             ".\nProcessing aborted.\n");
        ++checked;
    }
    EXPECT_GT(checked, 0);
}
