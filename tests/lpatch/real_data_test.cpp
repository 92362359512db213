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
