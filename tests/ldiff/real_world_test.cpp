// Every pair of real lists the network made a nodediff for: ldiff's nodediff, applied by the real
// lpatch, gives the network's new list byte for byte, and it is no larger than the network's own.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/ldiff/ldiff_fixture.h"

using namespace testing_support;
using namespace ldiff_fixture;

TEST(LdiffRealWorld, EveryPairRoundTripsAndIsNoLargerThanTheNetworksDiff) {
    std::optional<std::string> root = realWorldDir();
    if (!root) GTEST_SKIP() << "real-world data absent";
    std::string tqwnet = *root + "/tqwnet";
    std::ifstream pairs(tqwnet + "/pairs.tsv");
    if (!pairs) GTEST_SKIP() << "tqwnet pairs absent";
    std::string row;
    std::getline(pairs, row);  // column names
    int rows = 0;
    std::size_t ours = 0, theirs = 0;
    double smallest = 1e9, largest = 0;
    while (std::getline(pairs, row)) {
        std::istringstream fields(row);
        std::string diff, base, result;
        if (!(fields >> diff >> base >> result)) continue;
        SCOPED_TRACE(row);
        ++rows;
        std::string newList = *readFile(tqwnet + "/lists/" + result);
        RoundTrip r = roundTrip(*readFile(tqwnet + "/lists/" + base), newList, base.substr(base.size() - 3),
                                result.substr(result.size() - 3));
        EXPECT_EQ(r.made.exitCode, 0) << r.made.err;
        EXPECT_EQ(r.applied.exitCode, 0) << r.applied.err;
        EXPECT_TRUE(r.result == newList) << "new list differs";
        std::size_t networks = readFile(tqwnet + "/diffs/" + diff)->size();
        EXPECT_LE(r.diff.size(), networks);
        ours += r.diff.size();
        theirs += networks;
        double ratio = double(r.diff.size()) / double(networks);
        smallest = std::min(smallest, ratio);
        largest = std::max(largest, ratio);
    }
    EXPECT_EQ(rows, 67);
    std::printf("%d pairs: ldiff %zu bytes, the network %zu bytes (%.1f%%); per pair %.1f%% to %.1f%%\n", rows,
                ours, theirs, 100.0 * double(ours) / double(theirs), 100.0 * smallest, 100.0 * largest);
}
