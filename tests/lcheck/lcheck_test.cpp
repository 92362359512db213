// lcheck run as a program: exit codes and exact standard error.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "nodelist/crc16.h"
#include "nodelist/nodelist_header.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::runProgram;
using testing_support::TempDir;
using testing_support::writeFile;

const char* const kUsage =
    "Usage: lcheck <FILENAME>\n"
    "If nothing is printed, the CRC was OK. If the CRC is not OK, an\n"
    "error message and a return code>0 is given.\n";

std::uint16_t crcOf(const std::string& bytes) {
    std::uint16_t crc;
    crc16_init(crc);
    crc16UpdateBytewise(crc, bytes.data(), bytes.size());
    return crc;
}

// A nodelist as issued: header with the CRC of `body`, the body, the end-of-file mark.
std::string nodelist(const std::string& body, const std::string& date = "Friday, September 19, 2003",
                     const std::string& after = "") {
    return ";A Nodelist for " + date + " -- Day number 262 : " + std::to_string(crcOf(body)) +
           "\r\n" + body + "\x1A" + after;
}

std::string sampleBody(std::size_t size) {
    std::string body = ";A\r\nZone,1,Zone_One,Somewhere,Sysop,000-000-0000,300,CM\r\n";
    for (int node = 1; body.size() < size; ++node)
        body += "," + std::to_string(node) + ",Node_" + std::to_string(node) +
                ",Town,Sysop_Name,1-555-0100,9600,CM,XA,IBN\r\n";
    return body;
}

struct Checked {
    int exitCode;
    std::string err;
};

Checked check(const TempDir& dir, const std::string& bytes) {
    writeFile(dir.file("NODELIST.262"), bytes);
    auto r = runProgram({LCHECK_PATH, dir.file("NODELIST.262")});
    EXPECT_EQ(r.out, "");
    return {r.exitCode, r.err};
}

TEST(Lcheck, ValidListsPass) {
    TempDir dir;
    std::string body = sampleBody(2000);
    std::string big = sampleBody(2 * kCrcBlockSize + kCrcBlockSize / 2);  // the mark in the third read block
    std::string withNul = body + std::string("\0\r\n", 3);
    std::vector<std::string> cases = {
        nodelist(body),
        nodelist(big),
        nodelist(withNul),
        nodelist(body, "Friday, September 19, 2003", "anything after the mark\x1A more"),
        nodelist(body, "Monday, January 1, 2024"),  // the date and words are not covered
        ";A something else entirely : " + std::to_string(crcOf(body)) + "\n" + body,  // no mark
        nodelist(""),
    };
    // The CRC is read in blocks of kCrcBlockSize behind the header: the mark as the last byte of
    // the first block, the first of the second, and the second of the second.
    for (std::size_t covered : {kCrcBlockSize - 1, kCrcBlockSize, kCrcBlockSize + 1})
        cases.push_back(nodelist(big.substr(0, covered)));
    for (const std::string& bytes : cases) {
        Checked c = check(dir, bytes);
        EXPECT_EQ(c.exitCode, 0) << bytes.substr(0, 80);
        EXPECT_EQ(c.err, "");
    }
}

TEST(Lcheck, ChangedBodyFails) {
    TempDir dir;
    std::string body = sampleBody(100000);
    std::string header = ";A Nodelist for Friday, September 19, 2003 -- Day number 262 : " +
                         std::to_string(crcOf(body)) + "\r\n";
    for (std::size_t at : {std::size_t(0), std::size_t(40000), body.size() - 1}) {
        std::string changed = body;
        changed[at] = changed[at] == 'x' ? 'y' : 'x';
        Checked c = check(dir, header + changed + "\x1A");
        EXPECT_EQ(c.exitCode, 16);
        EXPECT_EQ(c.err, "Nodelist " + dir.file("NODELIST.262") + " fails CRC check (" +
                             std::to_string(crcOf(body)) + " != " + std::to_string(crcOf(changed)) +
                             ")\n");
    }
    // Truncated before the mark: a different CRC as well.
    EXPECT_EQ(check(dir, header + body.substr(0, 5000)).exitCode, 16);
}

// A list whose line ends were converted to LF keeps failing, but a second line says that its
// CRC matches with CR LF line ends; a converted list that is also damaged gets no such line.
TEST(Lcheck, ConvertedLineEndsAreNamed) {
    TempDir dir;
    std::string body = sampleBody(100000);
    std::string header = ";A Nodelist for Friday, September 19, 2003 -- Day number 262 : " +
                         std::to_string(crcOf(body)) + "\n";
    std::string converted;
    for (char c : body)
        if (c != '\r') converted += c;
    std::string failure = "Nodelist " + dir.file("NODELIST.262") + " fails CRC check (" +
                          std::to_string(crcOf(body)) + " != " + std::to_string(crcOf(converted)) + ")\n";

    Checked c = check(dir, header + converted + "\x1A");
    EXPECT_EQ(c.exitCode, 16);
    EXPECT_EQ(c.err, failure + "Nodelist " + dir.file("NODELIST.262") +
                         ": its CRC matches with CR LF line ends: the line ends were converted on the way, "
                         "the content is intact.\n");

    converted[500] = converted[500] == 'x' ? 'y' : 'x';
    c = check(dir, header + converted + "\x1A");
    EXPECT_EQ(c.exitCode, 16);
    EXPECT_EQ(c.err.find("CR LF"), std::string::npos) << c.err;
}

TEST(Lcheck, HeaderWithoutChecksum) {
    TempDir dir;
    const std::string name = dir.file("NODELIST.262");
    const std::string warning = "Warning: File does not contain checksum.\n";
    const struct Case {
        std::string bytes;
        std::string why;
    } cases[] = {
        {";A Nodelist for Friday, September 19, 2003 -- Day number 262\r\nbody\r\n",  // no colon
         name + ": no digits follow a colon in its header line.\n"},
        {";A Nodelist -- Day number 262 :\r\nbody 123\r\n", name + ": no digits follow a colon in its header line.\n"},
        {";A Nodelist -- Day number 262 : x\r\n12345\r\n", name + ": no digits follow a colon in its header line.\n"},
        {";A Nodelist -- Day number 262 : 12345", name + ": the file ends inside its first line.\n"},
        // A headerless pointlist: 550 is no CRC, its first line is no header at all.
        {"Boss,2:550/357\r\n,1,Point_One,Town,Sysop,-Unpublished-,300,MO\r\n",
         name + ": its first line is no nodelist header: it does not begin with ';'.\n"},
    };
    for (const Case& c : cases) {
        Checked checked = check(dir, c.bytes);
        EXPECT_EQ(checked.exitCode, 4) << c.bytes;
        EXPECT_EQ(checked.err, warning + c.why);
    }
    // An empty file (a download cut off at its start) says so, with the same exit code.
    Checked empty = check(dir, "");
    EXPECT_EQ(empty.exitCode, 4);
    EXPECT_EQ(empty.err, "Warning: " + name + " is empty.\n");
}

// Several files are each checked in turn, each message naming its file; the exit code is the
// worst of theirs.
TEST(Lcheck, SeveralFiles) {
    TempDir dir;
    std::string body = sampleBody(2000), damaged = body;
    damaged[100] ^= 1;
    writeFile(dir.file("good"), nodelist(body));
    writeFile(dir.file("empty"), "");
    std::string list = nodelist(body);
    writeFile(dir.file("damaged"), list.substr(0, list.find('\n') + 1) + damaged + "\x1A");
    const std::string crcs = "(" + std::to_string(crcOf(body)) + " != " + std::to_string(crcOf(damaged)) + ")";
    struct Case {
        std::vector<std::string> files;
        int exitCode;
        std::string err;
    } cases[] = {
        {{"good", "good"}, 0, ""},
        {{"good", "empty"}, 4, "Warning: " + dir.file("empty") + " is empty.\n"},
        {{"empty", "missing", "good"}, 8,
         "Warning: " + dir.file("empty") + " is empty.\nCannot open " + dir.file("missing") + ".\n"},
        {{"damaged", "missing", "empty"}, 16,
         "Nodelist " + dir.file("damaged") + " fails CRC check " + crcs + "\nCannot open " + dir.file("missing") +
             ".\nWarning: " + dir.file("empty") + " is empty.\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {LCHECK_PATH};
        for (const std::string& file : c.files) argv.push_back(dir.file(file));
        auto r = runProgram(argv);
        EXPECT_EQ(r.exitCode, c.exitCode) << argv.back();
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST(Lcheck, UsageAndFileErrors) {
    TempDir dir;
    auto usage = runProgram({LCHECK_PATH});
    EXPECT_EQ(usage.exitCode, 8);
    EXPECT_EQ(usage.err, kUsage);
    EXPECT_EQ(usage.out, "");
    auto missing = runProgram({LCHECK_PATH, dir.file("NODELIST.999")});
    EXPECT_EQ(missing.exitCode, 8);
    EXPECT_EQ(missing.err, "Cannot open " + dir.file("NODELIST.999") + ".\n");
    // A directory opens on this platform but cannot be read.
    auto directory = runProgram({LCHECK_PATH, dir.path()});
    EXPECT_EQ(directory.exitCode, 8);
    EXPECT_EQ(directory.err, "Cannot read " + dir.path() + ".\n");
}

// Every issued list of the real network passes; one changed body byte makes it fail.
TEST(Lcheck, RealWorldLists) {
    auto root = testing_support::realWorldDir();
    std::filesystem::path lists = root ? std::filesystem::path(*root) / "tqwnet" / "lists" : "";
    if (!root || !std::filesystem::is_directory(lists)) LKIT_SKIP_UNLESS_REQUIRED("realdata", "no real-world lists");
    int count = 0;
    std::string someList;
    for (const auto& entry : std::filesystem::directory_iterator(lists)) {
        auto r = runProgram({LCHECK_PATH, entry.path().string()});
        EXPECT_EQ(r.exitCode, 0) << entry.path() << ": " << r.err;
        if (someList.empty() || entry.path().string() < someList) someList = entry.path().string();
        ++count;
    }
    ASSERT_GT(count, 0);

    std::string bytes = *testing_support::readFile(someList);
    std::size_t bodyStart = bytes.find('\n') + 1;
    std::size_t at = bodyStart + (bytes.find('\x1A') == std::string::npos
                                      ? bytes.size() - bodyStart
                                      : bytes.find('\x1A') - bodyStart) / 2;
    bytes[at] = bytes[at] == '1' ? '2' : '1';
    TempDir dir;
    writeFile(dir.file("copy"), bytes);
    auto r = runProgram({LCHECK_PATH, dir.file("copy")});
    EXPECT_EQ(r.exitCode, 16);
    EXPECT_EQ(r.err.rfind("Nodelist " + dir.file("copy") + " fails CRC check (", 0), 0u) << r.err;
}

}  // namespace
