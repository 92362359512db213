// Lines handed out from blocks must be the lines of the file: at a block's end, longer than a
// block, at the file's end without a line feed, and as many bytes taken as the file holds; and
// what each block's search says of carriage returns and zero bytes must hold for each line. A
// read that fails ends the lines there: no line the failure cut is handed out as a whole one.

#include "config/reading/line_source.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "helpers/env.h"
#include "tests/support/fault_env.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::Fault;
using testing_support::FaultEnv;
using testing_support::Op;
using testing_support::TempDir;

// A source over a file holding `text`, opened through the present env().
LineSource sourceOver(const TempDir& dir, const std::string& text) {
    testing_support::writeFile(dir.file("lines"), text);
    int fd = env().openFile(dir.file("lines"), OpenMode::Read);
    EXPECT_GE(fd, 0);
    return LineSource(fd);
}

TEST(LineSource, GivesEveryLineOfTheFile) {
    TempDir dir;
    std::mt19937 random(11);
    // Random letters made once; each line is cut from them at a random place.
    std::string letters(std::size_t{1} << 16, 'x');
    for (char& c : letters) c = static_cast<char>('a' + random() % 26);
    for (int round = 0; round < 12; ++round) {
        std::string text;
        std::vector<std::string> expected;
        int lines = 1 + static_cast<int>(random() % 2000);
        for (int i = 0; i < lines; ++i) {
            std::size_t length = random() % 10 == 0 ? random() % 150000 : random() % 200;
            std::string line;
            line.reserve(length);
            while (line.size() < length) {
                std::size_t at = random() % letters.size();
                line.append(letters, at, std::min(length - line.size(), letters.size() - at));
            }
            if (length > 3 && random() % 4 == 0) line[random() % length] = random() % 2 ? '\r' : '\0';
            expected.push_back(line);
            text += line;
            if (i + 1 < lines || round % 2 == 0) text += '\n';
        }
        if (round % 2 == 1 && expected.back().empty()) expected.pop_back();

        LineSource source = sourceOver(dir, text);
        std::vector<std::string> got;
        std::size_t consumed = 0, total = 0;
        while (std::optional<std::string_view> line = source.next(consumed)) {
            got.emplace_back(*line);
            total += consumed;
            ASSERT_EQ(source.plain(), line->find_first_of(std::string_view("\r\0", 2)) == std::string_view::npos)
                << "line " << got.size() - 1;
        }
        EXPECT_EQ(source.readError(), 0);
        EXPECT_EQ(total, text.size()) << "round " << round;
        ASSERT_EQ(got.size(), expected.size()) << "round " << round;
        for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "line " << i;
        EXPECT_EQ(source.next(consumed), std::nullopt) << "the end stays the end";
    }
}

// The file fails after a number of bytes: within a line, at a line's end, within the first block,
// later, and within a line too long to keep. The lines wholly before the failure come out, then
// nothing more, and the source says why.
TEST(LineSource, AFailedReadEndsTheLinesWithItsError) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "echoarea AREA" + std::to_string(i) + " /msg/a 2:5020/1\n";
    const std::string longLine(3 << 20, 'x');  // passed over beyond its first MiB
    for (std::size_t failAt : {std::size_t{0}, std::size_t{5}, std::size_t{32}, std::size_t{100000},
                               text.size() - 1, text.size() + 10, text.size() + longLine.size() - 5}) {
        SCOPED_TRACE(failAt);
        FaultEnv faults;
        faults.fail(Fault{.op = Op::Read, .path = dir.file("lines"), .afterBytes = failAt});
        ScopedEnv scoped(&faults);
        LineSource source = sourceOver(dir, text + longLine + "\nlast\n");
        std::string got;
        std::size_t consumed = 0;
        while (std::optional<std::string_view> line = source.next(consumed)) {
            if (line->size() < 100) got.append(*line).append("\n");
            else got.append("<long>\n");
        }
        EXPECT_EQ(source.readError(), EIO);
        std::string whole = text.substr(0, std::min(failAt, text.size()));
        whole.resize(whole.rfind('\n') + 1);  // the lines that ended before the failure
        EXPECT_EQ(got, failAt > text.size() + (1 << 20) ? whole + "<long>\n" : whole);
        EXPECT_EQ(source.next(consumed), std::nullopt) << "nothing after the failure";
    }
}

}  // namespace
