// Counting keywords' statements ahead of the reading: the lines each counts, a line longer than
// what one read takes, the reading's own position left alone, and a read that fails, which must
// be said rather than taken for the end of the file.

#include "config/reading/statement_count.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "helpers/env.h"
#include "tests/support/fault_env.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::TempDir;

// The counts of `keywords` in a file holding `text`; the descriptor's position must stay at the
// start.
std::vector<std::size_t> countsIn(const std::string& text, std::span<const std::string_view> keywords) {
    TempDir dir;
    testing_support::writeFile(dir.file("config"), text);
    int fd = env().openFile(dir.file("config"), OpenMode::Read);
    StatementCounts counted = countStatementLines(fd, keywords);
    EXPECT_EQ(counted.readError, 0);
    EXPECT_EQ(env().seekFile(fd, 0, SEEK_CUR), 0) << "the reading's position untouched";
    env().closeFile(fd);
    return counted.counts;
}

std::size_t echoAreasIn(const std::string& text) {
    constexpr std::string_view kKeywords[] = {"echoarea"};
    return countsIn(text, kKeywords)[0];
}

TEST(StatementCount, CountsLinesWhoseFirstWordIsTheKeyword) {
    EXPECT_EQ(echoAreasIn(""), 0u);
    EXPECT_EQ(echoAreasIn("echoarea A /m\n  \tEchoArea B /m\r\nECHOAREA\nechoarea C /m"), 4u);
    EXPECT_EQ(echoAreasIn("echoareadefaults on\nlocalarea echoarea\n# echoarea A\nechoare A\n"), 0u);
    std::string longLine = "echoarea LONG /m -d \"" + std::string(200000, 'x') + "\"\n";
    EXPECT_EQ(echoAreasIn(longLine + "echoarea A /m\n" + longLine + longLine.substr(0, 300)), 4u);
}

TEST(StatementCount, SeveralKeywordsInOneReading) {
    constexpr std::string_view kKeywords[] = {"echoarea", "link", "linkdefaults"};
    EXPECT_EQ(countsIn("link A\nLINK\tB\nlinkdefaults\nechoarea E /m\nlinks\n  link C\n", kKeywords),
              (std::vector<std::size_t>{1, 3, 1}));
}

TEST(StatementCount, AFailedReadIsSaid) {
    TempDir dir;
    testing_support::writeFile(dir.file("config"), std::string(200000, '\n') + "echoarea A /m\n");
    for (std::uint64_t failAt : {0u, 70000u, 200014u}) {
        testing_support::FaultEnv faults;
        faults.fail({.op = testing_support::Op::Read, .path = dir.file("config"), .afterBytes = failAt});
        ScopedEnv scoped(&faults);
        int fd = env().openFile(dir.file("config"), OpenMode::Read);
        constexpr std::string_view kKeywords[] = {"echoarea"};
        EXPECT_EQ(countStatementLines(fd, kKeywords).readError, EIO) << failAt;
        env().closeFile(fd);
    }
}

}  // namespace
