// The common lines found between two line sequences: always a common subsequence, a longest one
// when the exact search finishes, and still a common subsequence when it is cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "src/ldiff/line_diff.h"
#include "tests/ldiff/random_edits.h"

namespace {

using Lines = std::vector<std::uint64_t>;

/// The length of a longest common subsequence, by the textbook table.
std::size_t lcsLength(const Lines& a, const Lines& b) {
    std::vector<std::size_t> row(b.size() + 1, 0), next(b.size() + 1, 0);
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;)
            next[j] = a[i] == b[j] ? row[j + 1] + 1 : std::max(row[j], next[j + 1]);
        std::swap(row, next);
    }
    return row[0];
}

/// Checks that `blocks` are runs of equal lines in increasing order on both sides and returns
/// how many lines they hold.
std::size_t commonLines(const Lines& a, const Lines& b, const std::vector<MatchBlock>& blocks) {
    std::size_t lines = 0, oldAt = 0, newAt = 0;
    for (const MatchBlock& block : blocks) {
        EXPECT_GT(block.length, 0u);
        EXPECT_GE(block.oldStart, oldAt);
        EXPECT_GE(block.newStart, newAt);
        EXPECT_LE(block.oldStart + block.length, a.size());
        EXPECT_LE(block.newStart + block.length, b.size());
        if (block.oldStart + block.length > a.size() || block.newStart + block.length > b.size()) return 0;
        for (std::uint32_t i = 0; i < block.length; ++i)
            EXPECT_EQ(a[block.oldStart + i], b[block.newStart + i]) << block.oldStart + i << " " << block.newStart + i;
        oldAt = block.oldStart + block.length;
        newAt = block.newStart + block.length;
        lines += block.length;
    }
    return lines;
}

/// A random sequence over `alphabet` values and a second one made from it by random edits.
std::pair<Lines, Lines> randomPair(std::mt19937& random, std::size_t size, std::uint64_t alphabet) {
    auto pick = [&] { return std::uint64_t{random_edits::below(random, alphabet)}; };
    Lines a(size);
    for (std::uint64_t& line : a) line = pick();
    return {a, random_edits::edited(random, a, pick)};
}

TEST(LineDiff, FindsALongestCommonSubsequence) {
    std::mt19937 random(16);
    for (std::size_t round = 0; round < 600; ++round) {
        // Small alphabets give many repeated lines; sizes beyond 64 lines take the path that
        // first drops the lines without an equal on the other side.
        std::size_t size = round % 10 == 0 ? 150 + round % 200 : round % 40;
        auto [a, b] = randomPair(random, size, 1 + round % 12);
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(commonLines(a, b, diffLines(a, b)), lcsLength(a, b));
    }
}

TEST(LineDiff, EmptyAndEqualSequences) {
    Lines some = {1, 2, 3, 2, 1};
    EXPECT_EQ(diffLines({}, {}), std::vector<MatchBlock>{});
    EXPECT_EQ(diffLines(some, {}), std::vector<MatchBlock>{});
    EXPECT_EQ(diffLines({}, some), std::vector<MatchBlock>{});
    EXPECT_EQ(diffLines(some, some), (std::vector<MatchBlock>{{0, 0, 5}}));
}

// With no effort allowed the search gives up at once: stretches are split at the lines that occur
// once on each side, and a stretch without any counts as replaced. The result is still a common
// subsequence, and where unique lines abound nothing is lost.
TEST(LineDiff, CutShortStillFindsCommonLines) {
    std::mt19937 random(61);
    for (std::size_t round = 0; round < 300; ++round) {
        auto [a, b] = randomPair(random, round % 120, 2 + round % 200);
        SCOPED_TRACE("round " + std::to_string(round));
        commonLines(a, b, diffLines(a, b, DiffEffort{0, 0}));
    }

    Lines a, b;  // 1000 distinct lines; in the new list every tenth one replaced
    for (std::uint64_t i = 0; i < 1000; ++i) {
        a.push_back(i);
        b.push_back(i % 10 == 5 ? i + 5000 : i);
    }
    EXPECT_EQ(commonLines(a, b, diffLines(a, b, DiffEffort{0, 0})), 900u);

    // No line occurs once: beyond the common end (9, 9) nothing is found.
    Lines pairs = {7, 7, 8, 8, 9, 9};
    Lines swapped = {8, 8, 7, 7, 9, 9};
    EXPECT_EQ(commonLines(pairs, swapped, diffLines(pairs, swapped, DiffEffort{0, 0})), 2u);
}

}  // namespace
