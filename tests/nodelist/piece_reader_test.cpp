// The block reader hands out exactly the pieces a line-oriented read of the file would, whatever
// the block size; and the count of a command is read as atoi reads it.
#include "nodelist/piece_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>

#include "nodelist/diff_command.h"
#include "nodelist/list_writer.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

/// The next piece of `text` from `pos` as a line-oriented read of at most `max` bytes gives it.
std::optional<std::string> modelPiece(const std::string& text, std::size_t& pos, std::size_t max) {
    if (pos >= text.size()) return std::nullopt;
    std::size_t end = pos;
    while (end < text.size() && end - pos < max) {
        if (text[end++] == '\n') break;
    }
    std::string piece = text.substr(pos, end - pos);
    pos = end;
    return piece;
}

/// Lines whose lengths cross every block boundary, with NUL bytes and a last line without LF.
std::string sampleText(unsigned seed) {
    std::mt19937 random(seed);
    std::string text;
    for (int i = 0; i < 60; ++i) {
        std::size_t length = random() % 150;
        for (std::size_t k = 0; k < length; ++k) text += static_cast<char>(random() % 7 == 0 ? '\0' : 'a' + k % 26);
        text += '\n';
    }
    return text + "tail";
}

TEST(PieceReader, PiecesAndLinesMatchALineOrientedReadForEveryBlockSize) {
    TempDir dir;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        std::string text = sampleText(seed);
        writeFile(dir.file("f"), text);
        for (std::size_t block : {1u, 2u, 7u, 63u, 64u, 127u, 128u, 200u, 4096u}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " block " + std::to_string(block));
            int fd = open(dir.file("f").c_str(), O_RDONLY);
            int out = open(dir.file("out").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
            PieceReader reader(fd, block);
            ListWriter writer(out, block);
            std::string expectedOut;
            std::size_t pos = 0;
            std::mt19937 random(seed * 1000 + static_cast<unsigned>(block));
            for (;;) {
                if (random() % 3 == 0) {
                    // Whole lines, passed on or dropped.
                    int count = static_cast<int>(random() % 4) + 1;
                    bool keep = random() % 2 == 0;
                    int modelDone = 0;
                    while (modelDone < count && pos < text.size()) {
                        std::size_t lf = text.find('\n', pos);
                        std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
                        if (keep) expectedOut += text.substr(pos, end - pos);
                        pos = end;
                        if (lf != std::string::npos) ++modelDone;
                    }
                    ASSERT_EQ(reader.forwardLines(count, keep ? &writer : nullptr), modelDone);
                    if (modelDone < count) break;
                } else {
                    std::size_t max = random() % 2 ? 127 : 63;
                    std::optional<std::string> expected = modelPiece(text, pos, max);
                    std::optional<std::string_view> got = reader.readPiece(max);
                    ASSERT_EQ(got.has_value(), expected.has_value());
                    if (!got) break;
                    ASSERT_EQ(std::string(*got), *expected);
                }
            }
            ASSERT_TRUE(writer.flush());
            close(fd);
            close(out);
            EXPECT_EQ(readFile(dir.file("out")), expectedOut);
        }
    }
}

TEST(DiffCommand, CountIsReadAsAtoiReadsItWithoutWrapping) {
    struct Case {
        std::string text;
        int count;
    } cases[] = {
        {"5\r\n", 5},       {" \t+12\r\n", 12},   {"-3\r\n", -3},
        {"7x9", 7},         {"\r\n", 0},          {std::string("4\0" "9", 3), 4},
        {"4294967301", 0},  // a count the int cannot hold is none (never 5, the wrapped value)
        {"99999999999999999999999", 0}, {"-2147483649", 0}, {"2147483647", 2147483647},
    };
    for (const Case& c : cases) EXPECT_EQ(commandCount(c.text), c.count) << c.text;
    EXPECT_EQ(parseDiffCommand("C-3\r\n").kind, DiffCommand::Kind::Illegal);
    EXPECT_EQ(parseDiffCommand(std::string("\0C1\n", 4)).kind, DiffCommand::Kind::End);
    EXPECT_EQ(parseDiffCommand("\x1A").kind, DiffCommand::Kind::End);
}

}  // namespace
