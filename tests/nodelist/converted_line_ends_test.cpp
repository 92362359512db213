// The CRC a list had before its line ends were converted: each lone LF read as CR LF, CR LF
// pairs kept, across the reader's block boundaries, and nothing after the end mark.

#include "nodelist/converted_line_ends.h"

#include <gtest/gtest.h>

#include "helpers/env.h"
#include "nodelist/crc16.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::TempDir;

std::uint16_t crcOf(const std::string& bytes) {
    std::uint16_t crc;
    crc16_init(crc);
    crc16UpdateBytewise(crc, bytes.data(), bytes.size());
    return crc;
}

std::uint16_t crLfCrcOfFile(const TempDir& dir, const std::string& bytes) {
    testing_support::writeFile(dir.file("list"), bytes);
    int fd = env().openFile(dir.file("list"), OpenMode::Read);
    bool failed = true;
    std::uint16_t crc = crcWithCrLfLineEnds(fd, &failed);
    env().closeFile(fd);
    EXPECT_FALSE(failed);
    return crc;
}

// Lines of CR LF whose pair at `pairAt` (when given) straddles the boundary of the reader's
// 64 KiB blocks: the CR is the last byte of one block, the LF the first of the next.
std::string crLfLines(std::size_t size, std::size_t pairAt) {
    std::string text;
    for (int n = 0; text.size() < size; ++n) {
        std::string line = ",";
        line += std::to_string(n) + ",Node_" + std::to_string(n) + ",Town,Sysop,-Unpublished-,300,CM\r\n";
        if (text.size() < pairAt && text.size() + line.size() > pairAt + 1)
            line = std::string(pairAt - text.size(), ';') + "\r\n";
        text += line;
    }
    return text;
}

std::string lfOnly(std::string text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

TEST(ConvertedLineEnds, LoneLineFeedsCountAsCrLf) {
    TempDir dir;
    constexpr std::size_t kBlock = 64 << 10;
    std::string original = crLfLines(3 * kBlock, kBlock - 1);
    ASSERT_EQ(original.substr(kBlock - 1, 2), "\r\n");
    std::uint16_t wanted = crcOf(original);
    std::string half = original.substr(0, original.size() / 2) + lfOnly(original.substr(original.size() / 2));
    struct Case {
        const char* name;
        std::string bytes;
        bool matches;
    };
    for (const Case& c : {Case{"as issued", original, true},
                          Case{"every line end converted", lfOnly(original), true},
                          Case{"half converted", half, true},
                          Case{"converted, and the end mark with anything after it", lfOnly(original) + "\x1A\nx\n", true},
                          Case{"converted and damaged", "x" + lfOnly(original).substr(1), false},
                          Case{"a CR alone, not before an LF", lfOnly(original) + "\r", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(crLfCrcOfFile(dir, c.bytes) == wanted, c.matches);
    }
}

}  // namespace
