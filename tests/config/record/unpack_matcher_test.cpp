/*
 * Checks how matchUnpackDef chooses which unpack definition fits a file's bytes. A definition's
 * matchCode is compared under its mask at an offset: a non-negative offset counts from the start
 * and a negative one from the end. Bytes past the end read as 0xFF, and the first fitting
 * definition in the list wins. A failed positioning ends the search and reports its errno. The
 * helpers write the bytes to a temporary file, run the matcher on an open descriptor and turn the
 * matched pointer back into a list index.
 */
#include "config/record/unpack_matcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <gtest/gtest.h>

#include "helpers/env.h"
#include "tests/support/test_support.h"

using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Builds a definition from its four fields, moving the code and mask in; every test here gives
// code and mask the same length.
UnpackDef def(std::int32_t offset, std::vector<std::uint8_t> code, std::vector<std::uint8_t> mask,
              const char* call) {
    UnpackDef d;
    d.offset = offset;
    d.matchCode = std::move(code);
    d.mask = std::move(mask);
    d.call = call;
    return d;
}

// Matches the file holding `bytes` against `defs`; returns the index of the match or -1.
int matchIndex(const std::string& bytes, const std::vector<UnpackDef>& defs) {
    TempDir dir;
    writeFile(dir.file("f"), bytes);
    int fd = env().openFile(dir.file("f"), OpenMode::Read);
    // EXPECT rather than ASSERT, so a failed open still reaches the matcher and shows up as a seek
    // failure.
    EXPECT_GE(fd, 0);
    UnpackMatch m = matchUnpackDef(fd, defs);
    env().closeFile(fd);
    // Every caller of this helper expects positioning to succeed; the failing case opens its own
    // descriptor below.
    EXPECT_FALSE(m.seekFailed);
    // The index is the distance of m.def from defs.data(), which holds only while m.def points
    // into that same vector; null means nothing matched.
    return m.def ? static_cast<int>(m.def - defs.data()) : -1;
}

// Fills `size` bytes with 'x' and writes `sig` starting at `at`; for example, bytesAt(40, 16,
// "\x60\xEA") puts the pair at indices 16 and 17.
std::string bytesAt(std::size_t size, std::size_t at, std::string sig) {
    std::string s(size, 'x');
    s.replace(at, sig.size(), sig);
    return s;
}

}  // namespace

TEST(MatchUnpackDef, OffsetsFromStartAndEnd) {
    const std::vector<UnpackDef> zip = {def(0, {0x50, 0x4B, 0x03, 0x04}, {0xFF, 0xFF, 0xFF, 0xFF}, "unzip $a")};
    EXPECT_EQ(matchIndex("PK\x03\x04rest", zip), 0);
    // The same four bytes one position later no longer sit at offset 0.
    EXPECT_EQ(matchIndex("xPK\x03\x04", zip), -1);

    const std::vector<UnpackDef> at16 = {def(0x10, {0x60, 0xEA}, {0xFF, 0xFF}, "arj $a")};
    EXPECT_EQ(matchIndex(bytesAt(40, 16, "\x60\xEA"), at16), 0);
    // One byte early: index 15 holds 0x60 but offset 16 holds 0xEA.
    EXPECT_EQ(matchIndex(bytesAt(40, 15, "\x60\xEA"), at16), -1);

    // Offset -2 in a 40-byte file is index 38, so the pair must fill indices 38 and 39; at 37 it
    // is one byte off.
    const std::vector<UnpackDef> tail = {def(-2, {0x60, 0xEA}, {0xFF, 0xFF}, "arj $a")};
    EXPECT_EQ(matchIndex(bytesAt(40, 38, "\x60\xEA"), tail), 0);
    EXPECT_EQ(matchIndex(bytesAt(40, 37, "\x60\xEA"), tail), -1);
}

TEST(MatchUnpackDef, BytesBeyondTheEndReadAsAllOnes) {
    // Offset 100 lies past the 5-byte file, so both bytes read 0xFF: 0xFF&0xFF gives 0xFF and
    // 0xFF&0xF0 gives 0xF0, and both match.
    const std::vector<UnpackDef> ones = {def(100, {0xFF, 0xF0}, {0xFF, 0xF0}, "x $a")};
    EXPECT_EQ(matchIndex("short", ones), 0);
    const std::vector<UnpackDef> other = {def(100, {0xFF, 0x00}, {0xFF, 0xFF}, "x $a")};
    // The second byte reads 0xFF, and under mask 0xFF that differs from 0x00.
    EXPECT_EQ(matchIndex("short", other), -1);
    // A signature that runs over the end: the part inside must match, the rest reads 0xFF.
    const std::vector<UnpackDef> over = {def(-1, {0x41, 0xFF}, {0xFF, 0xFF}, "x $a")};
    // Offset -1 of the 3-byte file is index 2, 'A' (0x41), and the byte after it reads 0xFF.
    EXPECT_EQ(matchIndex("xxA", over), 0);
}

TEST(MatchUnpackDef, WildcardNibblesAndFirstMatchWins) {
    // 1A0? : matchCode 1A 00, mask FF F0.
    const std::vector<UnpackDef> arc = {def(0, {0x1A, 0x00}, {0xFF, 0xF0}, "arc $a")};
    // 0x0C & 0xF0 is 0x00 and matches; 0x1C & 0xF0 is 0x10 and does not.
    EXPECT_EQ(matchIndex("\x1A\x0C", arc), 0);
    EXPECT_EQ(matchIndex("\x1A\x1C", arc), -1);
    // ?A : only the low nibble counts.
    const std::vector<UnpackDef> low = {def(0, {0x0A}, {0x0F}, "x $a")};
    // 0x7A & 0x0F is 0x0A; 0x7B gives 0x0B.
    EXPECT_EQ(matchIndex("\x7A", low), 0);
    EXPECT_EQ(matchIndex("\x7B", low), -1);

    const std::vector<UnpackDef> two = {def(0, {0x50}, {0xFF}, "first $a"),
                                        def(0, {0x50, 0x4B}, {0xFF, 0xFF}, "second $a"),
                                        def(1, {0x4B}, {0xFF}, "third $a")};
    // "PK" fits all three definitions and the first is returned; "QK" fails both that need 'P' at
    // 0, leaving the third, which needs only 'K' at 1.
    EXPECT_EQ(matchIndex("PK", two), 0);
    EXPECT_EQ(matchIndex("QK", two), 2);
}

TEST(MatchUnpackDef, FailedSeekEndsTheSearch) {
    TempDir dir;
    writeFile(dir.file("f"), "PK");
    int fd = env().openFile(dir.file("f"), OpenMode::Read);
    ASSERT_GE(fd, 0);
    // -10 from the end of a 2-byte file lies before its start: positioning fails, and the
    // later definition, which would match, is not tried.
    const std::vector<UnpackDef> defs = {def(-10, {0x50}, {0xFF}, "a $a"), def(0, {0x50}, {0xFF}, "b $a")};
    UnpackMatch m = matchUnpackDef(fd, defs);
    env().closeFile(fd);
    EXPECT_TRUE(m.seekFailed);
    // The failure is reported through seekFailed and seekErrno rather than as a plain mismatch.
    EXPECT_EQ(m.seekErrno, EINVAL);
    EXPECT_EQ(m.def, nullptr);
}
