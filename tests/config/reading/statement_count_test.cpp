// Counting keywords' statements ahead of the reading: the lines each counts, a line longer than
// what one read takes, and a stream that cannot seek, which must be left for the reading itself.

#include "config/reading/statement_count.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::size_t countIn(const std::string& text) {
    std::FILE* stream = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), stream);
    constexpr std::string_view kKeywords[] = {"echoarea"};
    std::size_t count = countStatementLines(stream, kKeywords)[0];
    std::string again(text.size(), '\0');
    EXPECT_EQ(std::fread(again.data(), 1, again.size(), stream), text.size()) << "back at the start";
    EXPECT_EQ(again, text);
    std::fclose(stream);
    return count;
}

TEST(StatementCount, CountsLinesWhoseFirstWordIsTheKeyword) {
    EXPECT_EQ(countIn(""), 0u);
    EXPECT_EQ(countIn("echoarea A /m\n  \tEchoArea B /m\r\nECHOAREA\nechoarea C /m"), 4u);
    EXPECT_EQ(countIn("echoareadefaults on\nlocalarea echoarea\n# echoarea A\nechoare A\n"), 0u);
    std::string longLine = "echoarea LONG /m -d \"" + std::string(200000, 'x') + "\"\n";
    EXPECT_EQ(countIn(longLine + "echoarea A /m\n" + longLine + longLine.substr(0, 300)), 4u);
}

TEST(StatementCount, SeveralKeywordsInOneReading) {
    std::FILE* stream = std::tmpfile();
    const std::string text = "link A\nLINK\tB\nlinkdefaults\nechoarea E /m\nlinks\n  link C\n";
    std::fwrite(text.data(), 1, text.size(), stream);
    constexpr std::string_view kKeywords[] = {"echoarea", "link", "linkdefaults"};
    EXPECT_EQ(countStatementLines(stream, kKeywords), (std::vector<std::size_t>{1, 3, 1}));
    std::fclose(stream);
}

TEST(StatementCount, StreamThatCannotSeekIsLeftUnread) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "echoarea A /m\n", 14), 14);
    close(ends[1]);
    std::FILE* stream = fdopen(ends[0], "rb");
    constexpr std::string_view kKeywords[] = {"echoarea", "link"};
    EXPECT_EQ(countStatementLines(stream, kKeywords), (std::vector<std::size_t>{0, 0}));
    char line[32] = {};
    ASSERT_NE(std::fgets(line, sizeof line, stream), nullptr);
    EXPECT_STREQ(line, "echoarea A /m\n");
    std::fclose(stream);
}

}  // namespace
