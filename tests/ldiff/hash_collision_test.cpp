// Lines are told apart by hashes; every line the nodediff copies is compared byte for byte first,
// so lines that share a hash never make a wrong nodediff.
#include <gtest/gtest.h>

#include "src/ldiff/ldiff.h"
#include "tests/ldiff/ldiff_fixture.h"
#include "tests/support/captured_output.h"

using namespace testing_support;
using namespace ldiff_fixture;

namespace {

// The numbered body lines all have the same length: with the first seed they all collide.
std::uint64_t lengthFirst(std::string_view line, std::uint64_t seed) {
    return seed == 0 ? line.size() : lineHash(line, seed);
}

std::uint64_t alwaysOne(std::string_view, std::uint64_t) { return 1; }

struct Made {
    int code;
    std::string err;
    RunResult applied;
    std::optional<std::string> result;
};

Made makeAndApply(const TempDir& dir, LineHash hash) {
    LdiffArguments args = smallPairIn(dir);
    CapturedOutput output;
    int code = makeNodediff(args, hash);
    output.stop();
    Made made{code, output.err(), nodelist_fixture::runLpatch(dir.path(), {"NODELIST.253", "NODEDIFF.260"}),
              std::nullopt};
    made.result = readFile(dir.file("NODELIST.260"));
    return made;
}

TEST(LdiffHashCollision, CopiesAreCheckedAndAnotherSeedTaken) {
    TempDir dir;
    Made made = makeAndApply(dir, lengthFirst);
    EXPECT_EQ(made.code, 0);
    EXPECT_EQ(made.err, "");
    EXPECT_EQ(made.applied.exitCode, 0) << made.applied.err;
    EXPECT_EQ(made.result, patchedForm(*readFile(dir.file("NEWLIST.260"))));
}

TEST(LdiffHashCollision, RefusesWhenNoSeedTellsTheLinesApart) {
    TempDir dir;
    Made made = makeAndApply(dir, alwaysOne);
    EXPECT_EQ(made.code, 8);
    EXPECT_EQ(made.err, "Cannot tell the lines of " + dir.file("NODELIST.253") + " and " + dir.file("NEWLIST.260") +
                            " apart.\n");
    EXPECT_FALSE(exists(dir.file("NODEDIFF.260")));
}

}  // namespace
