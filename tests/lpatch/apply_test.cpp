// Successful runs of the differ: the new list's bytes, the options, and the results that follow
// from reading lines in 127-byte pieces and command lines in 63-byte pieces.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/nodelist_fixture.h"

using namespace testing_support;
using namespace nodelist_fixture;

namespace {

const std::string kOldBody = bodyLines(1, 6);
const std::string kOldList = listFor(253, kOldBody);
const std::string kOldHeader = headerFor(253, kOldBody);

std::string line(int i) { return bodyLines(i, 1); }

// Drops the header and line 1, adds a new header, copies 2 and 3, drops 4, adds a line, copies 5;
// line 6 is never reached and so not copied.
const std::string kNewBody = line(2) + line(3) + "Added line\r\n" + line(5);
const std::string kDiff = kOldHeader + "D2\r\nA1\r\n" + headerFor(260, kNewBody) +
                          "C2\r\nD1\r\nA1\r\nAdded line\r\nC1\r\n\x1A";
const std::string kNewList = listFor(260, kNewBody);

struct OptionCase {
    std::vector<std::string> args;
    bool listKept;
    bool diffKept;
};

class LpatchOptions : public testing::TestWithParam<OptionCase> {};

// Each case starts from the same two inputs, and NODELIST.260 must come out byte for byte as
// kNewList whatever the options say; only what happens to the inputs changes.
TEST_P(LpatchOptions, WritesTheNewListAndDeletesWhatTheOptionsSay) {
    const OptionCase& c = GetParam();
    TempDir dir;
    writeFile(dir.file("NODELIST.253"), kOldList);
    writeFile(dir.file("NODEDIFF.260"), kDiff);
    // The names in c.args are passed exactly as given, so option order, repeats and an extra third
    // name reach the differ unchanged.
    RunResult r = runLpatch(dir.path(), c.args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readFile(dir.file("NODELIST.260")), kNewList);
    EXPECT_EQ(exists(dir.file("NODELIST.253")), c.listKept);
    EXPECT_EQ(exists(dir.file("NODEDIFF.260")), c.diffKept);
    // A kept input must not be touched: the differ reads it and writes only the new list.
    if (c.listKept) {
        EXPECT_EQ(readFile(dir.file("NODELIST.253")), kOldList);
    }
    if (c.diffKept) {
        EXPECT_EQ(readFile(dir.file("NODEDIFF.260")), kDiff);
    }
    // The new list plus one file for each kept input, with bools counting as 0 or 1. With -n alone
    // that is 1 + 0 + 1 = 2, so a leftover temporary file would also fail this check.
    EXPECT_EQ(listDir(dir.path()).size(), 1u + c.listKept + c.diffKept);
}

INSTANTIATE_TEST_SUITE_P(
    All, LpatchOptions,
    testing::Values(OptionCase{{"NODELIST.253", "NODEDIFF.260"}, true, true},
                    OptionCase{{"-n", "NODELIST.253", "NODEDIFF.260"}, false, true},
                    OptionCase{{"NODELIST.253", "NODEDIFF.260", "-d"}, true, false},
                    OptionCase{{"-n", "-d", "NODELIST.253", "NODEDIFF.260"}, false, false},
                    // options anywhere and repeated, names after the second ignored
                    OptionCase{{"-d", "NODELIST.253", "-d", "NODEDIFF.260", "IGNORED.999"}, true, false}));

// The existing target is replaced rather than rewritten in place. Its old 0400 mode would
// otherwise refuse the write or carry over.
TEST(Lpatch, ReplacesAnExistingNewListWithModeOfANewFile) {
    TempDir dir;
    writeFile(dir.file("NODELIST.253"), kOldList);
    writeFile(dir.file("NODEDIFF.260"), kDiff);
    writeFile(dir.file("NODELIST.260"), "stale");
    chmod(dir.file("NODELIST.260").c_str(), 0400);
    // umask is process-wide and inherited by the child, so it is set just around the run and
    // restored at once, before any other test creates files.
    mode_t previous = umask(027);
    RunResult r = runLpatch(dir.path(), {dir.file("NODELIST.253"), dir.file("NODEDIFF.260")});
    umask(previous);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readFile(dir.file("NODELIST.260")), kNewList);
    struct stat st {};
    ASSERT_EQ(stat(dir.file("NODELIST.260").c_str(), &st), 0);
    // 0640 is 0666 with the 027 mask taken off, the mode of a newly created file. It is not the
    // 0400 the stale file had.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// name becomes the test's name suffix through the lambda at the end of the instantiation below.
struct PieceCase {
    const char* name;
    std::string list;
    std::string diff;
    std::string expected;  // the new list NODELIST.260
};

class LpatchPieces : public testing::TestWithParam<PieceCase> {};

TEST_P(LpatchPieces, NewListIsWhatThePieceByPieceReadingGives) {
    const PieceCase& c = GetParam();
    TempDir dir;
    writeFile(dir.file("NODELIST.253"), c.list);
    writeFile(dir.file("NODEDIFF.260"), c.diff);
    RunResult r = runLpatch(dir.path(), {"NODELIST.253", "NODEDIFF.260"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(readFile(dir.file("NODELIST.260")), c.expected);
}

// 300 bytes with its CRLF: two full 127-byte pieces and a third of 46 bytes.
const std::string kLong300 = std::string(298, 'x') + "\r\n";
// Exactly 127 bytes, so one piece holds the whole line and its LF.
const std::string kLong127 = std::string(125, 'y') + "\r\n";
// 128 bytes, one more than a piece, so the LF arrives alone in a second piece. That piece must not
// be taken as a line of its own.
const std::string kLong128 = std::string(126, 'z') + "\r\n";
const std::string kLongBody = kLong300 + kLong127 + kLong128;
const std::string kLongList = listFor(253, kLongBody);
// A header line of 200 bytes: the CRC restarts only after its whole line, not after a piece.
const std::string kLongHeader = ";A " + std::string(150, 'w') + " -- Day number 260 : " +
                                std::to_string(crcOf(kLongBody)) + "\r\n";
// Longer than one piece, it has to match the diff's first line across two pieces. Its CRC field of
// 0 is never checked against kLongBody.
const std::string kLongOldHeader = ";A " + std::string(160, 'v') + " -- Day number 253 : 0\r\n";
// The length 7 is given because the literal holds two NUL bytes, and a plain char pointer would
// end the string at the first one.
const std::string kNulLine = std::string("N\0de\0\r\n", 7);
// A day number but no colon and CRC after it.
const std::string kNoCrcHeader = ";A Friday, September 17, 2021 -- Day number 260\r\n";

INSTANTIATE_TEST_SUITE_P(
    All, LpatchPieces,
    testing::Values(
        PieceCase{"LongLinesCopiedWholeAndCovered", kLongList,
                  headerFor(253, kLongBody) + "D1\r\nA1\r\n" + headerFor(260, kLongBody) + "C3\r\n",
                  listFor(260, kLongBody)},
        PieceCase{"LongHeadersComparedAndWritten", kLongOldHeader + kLongBody + "\x1A",
                  kLongOldHeader + "D1\r\nA1\r\n" + kLongHeader + "C3\r\n\x1A",
                  kLongHeader + kLongBody + "\x1A"},
        PieceCase{"LongAddedLine", kOldList,
                  kOldHeader + "D7\r\nA2\r\n" + headerFor(260, kLong300) + kLong300,
                  listFor(260, kLong300)},
        // "A2" and 61 blanks fill one 63-byte command piece; the rest of that line is the
        // first line the command adds.
        PieceCase{"LongCommandLineContinuesAsAddedLine", kOldList,
                  kOldHeader + "D7\r\nA2" + std::string(61, ' ') + headerFor(260, line(9)) + line(9),
                  listFor(260, line(9))},
        // A 62-byte command and its LF still fit one piece.
        PieceCase{"CommandLineOf63BytesIsOnePiece", kOldList,
                  kOldHeader + "D1\r\nA1" + std::string(60, ' ') + "\n" + headerFor(260, kOldBody) +
                      "C6" + std::string(60, ' ') + "\n",
                  listFor(260, kOldBody)},
        PieceCase{"CountWithBlanksAndSign", kOldList,
                  kOldHeader + "D 1\r\nA +1\r\n" + headerFor(260, kOldBody) + "C\t06\r\n",
                  listFor(260, kOldBody)},
        PieceCase{"LastCommandWithoutLineEnd", kOldList,
                  kOldHeader + "D1\r\nA1\r\n" + headerFor(260, kOldBody) + "C6",
                  listFor(260, kOldBody)},
        PieceCase{"NulBytesAreOrdinaryButANulCommandEndsTheCommands",
                  listFor(253, kNulLine + line(1)),
                  headerFor(253, kNulLine + line(1)) + "D1\r\nA2\r\n" +
                      headerFor(260, kNulLine + kNulLine) + kNulLine + "C1\r\n" +
                      std::string("\0C1\r\nC1\r\n", 9),
                  listFor(260, kNulLine + kNulLine)},
        PieceCase{"HeaderWithoutCrcPasses", kOldList,
                  kOldHeader + "D1\r\nA1\r\n" + kNoCrcHeader + "C2\r\n",
                  kNoCrcHeader + line(1) + line(2) + "\x1A"}),
    [](const testing::TestParamInfo<PieceCase>& info) { return std::string(info.param.name); });

}  // namespace
