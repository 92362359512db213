// Lines handed out from blocks must be the lines of the file: at a block's end, longer than a
// block, at the file's end without a line feed, and as many bytes taken as the file holds; and
// what each block's search says of carriage returns and zero bytes must hold for each line.

#include "config/reading/line_source.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

TEST(LineSource, GivesEveryLineOfTheFile) {
    std::mt19937 random(11);
    for (int round = 0; round < 12; ++round) {
        std::string text;
        std::vector<std::string> expected;
        int lines = 1 + static_cast<int>(random() % 2000);
        for (int i = 0; i < lines; ++i) {
            std::size_t length = random() % 10 == 0 ? random() % 150000 : random() % 200;
            std::string line(length, 'x');
            for (char& c : line) c = static_cast<char>('a' + random() % 26);
            if (length > 3 && random() % 4 == 0) line[random() % length] = random() % 2 ? '\r' : '\0';
            expected.push_back(line);
            text += line;
            if (i + 1 < lines || round % 2 == 0) text += '\n';
        }
        if (round % 2 == 1 && expected.back().empty()) expected.pop_back();

        std::FILE* stream = std::tmpfile();
        ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), stream), text.size());
        std::rewind(stream);
        LineSource source(stream);
        std::vector<std::string> got;
        std::size_t consumed = 0, total = 0;
        while (std::optional<std::string_view> line = source.next(consumed)) {
            got.emplace_back(*line);
            total += consumed;
            ASSERT_EQ(source.plain(), line->find_first_of(std::string_view("\r\0", 2)) == std::string_view::npos)
                << "line " << got.size() - 1;
        }
        EXPECT_EQ(total, text.size()) << "round " << round;
        ASSERT_EQ(got.size(), expected.size()) << "round " << round;
        for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "line " << i;
        EXPECT_EQ(source.next(consumed), std::nullopt) << "the end stays the end";
    }
}

}  // namespace
