// Every pair of real lists the network made a nodediff for: ldiff's nodediff, applied by the real
// lpatch, gives the network's new list byte for byte, and it is no larger than the network's own.
#include <gtest/gtest.h>

#include "tests/ldiff/ldiff_fixture.h"
#include "tests/support/real_world_pairs.h"
#include "tests/support/requirements.h"

using namespace testing_support;
using namespace ldiff_fixture;

TEST(LdiffRealWorld, EveryPairRoundTripsAndIsNoLargerThanTheNetworksDiff) {
    std::optional<std::vector<RealWorldPair>> pairs = realWorldPairs();
    if (!pairs) LKIT_SKIP_UNLESS_REQUIRED("realdata", "real-world data absent");
    std::size_t ours = 0, theirs = 0;
    double smallest = 1e9, largest = 0;
    for (const RealWorldPair& pair : *pairs) {
        SCOPED_TRACE(pair.diff);
        std::string newList = *readFile(pair.result);
        RoundTrip r = roundTrip(*readFile(pair.base), newList, dayOf(pair.base), dayOf(pair.result));
        EXPECT_EQ(r.made.exitCode, 0) << r.made.err;
        EXPECT_EQ(r.applied.exitCode, 0) << r.applied.err;
        EXPECT_TRUE(r.result == newList) << "new list differs";
        std::size_t networks = readFile(pair.diff)->size();
        EXPECT_LE(r.diff.size(), networks);
        ours += r.diff.size();
        theirs += networks;
        double ratio = double(r.diff.size()) / double(networks);
        smallest = std::min(smallest, ratio);
        largest = std::max(largest, ratio);
    }
    EXPECT_EQ(pairs->size(), 67u);
    std::printf("%zu pairs: ldiff %zu bytes, the network %zu bytes (%.1f%%); per pair %.1f%% to %.1f%%\n",
                pairs->size(), ours, theirs, 100.0 * double(ours) / double(theirs), 100.0 * smallest,
                100.0 * largest);
}
