#include "nodelist/nodelist_header.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "helpers/env.h"
#include "nodelist/crc16.h"
#include "tests/support/fault_env.h"
#include "tests/support/env_wrapper.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::TempDir;

// The header followed by a body line, when the header ends with its LF.
std::string withBody(const std::string& header) {
    return header.empty() || header.back() != '\n' ? header : header + "body\r\n";
}

// A file with the given bytes, opened for reading; closed and removed at the end of the test.
class OpenBytes {
public:
    explicit OpenBytes(const std::string& bytes) {
        testing_support::writeFile(dir_.file("list"), bytes);
        fd_ = env().openFile(dir_.file("list"), OpenMode::Read);
        EXPECT_GE(fd_, 0);
    }
    ~OpenBytes() { env().closeFile(fd_); }
    int fd() const { return fd_; }
    // The bytes from the current position to the end.
    std::string rest() const {
        std::string out;
        char buf[4096];
        long n;
        while ((n = env().readFile(fd_, buf, sizeof buf)) > 0) out.append(buf, std::size_t(n));
        return out;
    }

private:
    TempDir dir_;
    int fd_ = -1;
};

const std::string kIssued =
    ";A Nodelist for Friday, September 19, 2003 -- Day number 262 : 12345\r\n";

TEST(ReadHeaderChecksum, StateMachine) {
    using Missing = HeaderChecksum::Missing;
    struct Case {
        std::string header;
        bool found;
        std::uint16_t crc;
        Missing missing = Missing::Nothing;
    } cases[] = {
        {kIssued, true, 12345},
        {";A Friday, September 19, 2003 -- Day number 262 :70000\r\n", true, 4464},  // wraps
        {";x:   42\n", true, 42},                  // blanks after the colon are skipped
        {";x::12\n", true, 12},                    // further colons before the digits are ignored
        {";x:1:2:3\n", true, 123},                 // a colon inside the digits does not end them
        {";x:12 34\n", true, 12},                  // the first run of digits only
        {";2003 -- 262 : 1-5\n", true, 1},         // digits before the colon are ignored
        {";x:12\r\n", true, 12},
        {";no colon at all 12345\r\n", false, 0, Missing::NoDigits},
        {";colon but no digit :\r\n", false, 0, Missing::NoDigits},
        {";colon but no digit : abc\n", false, 0, Missing::NoDigits},
        {";\n", false, 0, Missing::NoDigits},
        {"", false, 0, Missing::EmptyFile},
        {";x: 123", false, 0, Missing::NoLineEnd},  // one line without LF
        // A first line that is no comment line is no header, whatever it holds.
        {"Boss,2:550/357\r\n", false, 0, Missing::NotAHeader},
        {"x:12\n", false, 0, Missing::NotAHeader},
        {" ;A Nodelist -- Day number 262 : 12345\r\n", false, 0, Missing::NotAHeader},
        {"\n", false, 0, Missing::NotAHeader},
    };
    for (const Case& c : cases) {
        OpenBytes file(withBody(c.header));
        HeaderChecksum got = read_header_checksum(file.fd());
        EXPECT_EQ(got.found, c.found) << c.header;
        EXPECT_EQ(got.missing, c.missing) << c.header;
        EXPECT_FALSE(got.readFailed) << c.header;
        if (c.found) {
            EXPECT_EQ(got.crc, c.crc) << c.header;
            EXPECT_EQ(file.rest(), "body\r\n") << "position after " << c.header;
        }
    }
}

TEST(ReadNodelistHeader, StateMachine) {
    struct Case {
        std::string header;
        bool ok;
        std::uint16_t day;
        bool hasCrc;
        std::uint16_t crc;
    } cases[] = {
        {kIssued, true, 262, true, 12345},
        // The day is the digits after the first hyphen; hyphens among them are skipped.
        {";A Friday, 19-09-2003 Day 262 : 5\r\n", true, 92003 - 65536, true, 5},
        {";no hyphen : 262 : 123\r\n", false, 0, false, 0},
        {";only a hyphen -\r\n", false, 0, false, 0},
        {";hyphen then letters - abc\n", false, 0, false, 0},
        {";x -- Day number 262\r\n", true, 262, false, 0},        // day number, no colon
        {";x -- Day number 262 :\r\n", true, 262, false, 0},      // colon without digits
        {";x -- Day number 262 : 7\r\n", true, 262, true, 7},     // CR after the digits
        {";x -- 262 : 7", false, 0, false, 0},                    // no LF before the end
        {";x -- 26-2 : 7\n", true, 262, true, 7},                 // hyphen inside the day digits
        {";x -- 26:2 : 7\n", true, 262, true, 7},                 // colon inside the day digits
        {";x -- 262: 7\n", true, 262, false, 0},  // the colon must follow a non-digit
        {";x -- 262 :1-2:3 4\n", true, 262, true, 123},
        {";x -- 70262 : 70000\n", true, 4726, true, 4464},        // both wrap at 65536
        {";x -- 262 : x 9\n", true, 262, true, 9},
        {";x -- 262 : 5 : 6\n", true, 262, true, 5},
        // A data line is no header, though it holds a day number and a CRC by these landmarks.
        {"Hub,262,Ham-262,Hamburg,Sysop,49-40-555 x: 9\r\n", false, 0, false, 0},
        {"x -- Day number 262 : 7\r\n", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        OpenBytes file(withBody(c.header));
        NodelistHeader got = read_nodelist_header(file.fd());
        EXPECT_EQ(got.ok, c.ok) << c.header;
        if (!c.ok) continue;
        EXPECT_EQ(got.day, c.day) << c.header;
        EXPECT_EQ(got.has_crc, c.hasCrc) << c.header;
        EXPECT_EQ(got.crc, c.crc) << c.header;
        EXPECT_EQ(file.rest(), "body\r\n") << "position after " << c.header;
    }
}

// A pipe cannot be positioned: the readers then take one byte at a time and leave the body.
TEST(HeaderReaders, LeaveAPipeJustBehindTheHeader) {
    for (int reader = 0; reader < 2; ++reader) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::string bytes = kIssued + "body\r\n";
        ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), long(bytes.size()));
        close(fds[1]);
        if (reader == 0) {
            HeaderChecksum got = read_header_checksum(fds[0]);
            EXPECT_TRUE(got.found);
            EXPECT_EQ(got.crc, 12345);
        } else {
            NodelistHeader got = read_nodelist_header(fds[0]);
            EXPECT_TRUE(got.ok);
            EXPECT_EQ(got.crc, 12345);
        }
        char rest[64];
        EXPECT_EQ(std::string(rest, std::size_t(read(fds[0], rest, sizeof rest))), "body\r\n");
        close(fds[0]);
    }
}

// A header longer than the readers' internal block still positions the file exactly.
TEST(HeaderReaders, LongHeaderLine) {
    std::string header = ";" + std::string(10000, 'x') + " -- 262 : 42" + std::string(5000, ' ') + "\n";
    OpenBytes a(header + "body");
    HeaderChecksum checksum = read_header_checksum(a.fd());
    EXPECT_EQ(checksum.crc, 42);
    EXPECT_EQ(a.rest(), "body");
    OpenBytes b(header + "body");
    EXPECT_EQ(read_nodelist_header(b.fd()).day, 262);
    EXPECT_EQ(b.rest(), "body");
}

TEST(HeaderReaders, ReadFailure) {
    OpenBytes file(kIssued + "body");
    testing_support::FaultEnv failing;
    failing.fail({testing_support::Op::Read, "", 0});
    ScopedEnv scoped(&failing);
    HeaderChecksum checksum = read_header_checksum(file.fd());
    EXPECT_FALSE(checksum.found);
    EXPECT_TRUE(checksum.readFailed);
    EXPECT_FALSE(read_nodelist_header(file.fd()).ok);
    bool failed = false;
    crc_of_rest(file.fd(), &failed);
    EXPECT_TRUE(failed);
}

std::uint16_t crcOf(const std::string& bytes) {
    std::uint16_t crc;
    crc16_init(crc);
    crc16UpdateBytewise(crc, bytes.data(), bytes.size());
    return crc;
}

TEST(CrcOfRest, CoversTheBodyUpToTheFirstEndOfFileMark) {
    std::string body = "1:1/1,Node\r\n";
    for (int i = 0; body.size() < kCrcBlockSize + 100000; ++i) body += ",Node" + std::to_string(i) + ",A\0B\r\n";
    body += std::string("\0\0", 2);  // NUL bytes are ordinary bytes
    struct Case {
        std::string rest;
        std::uint16_t crc;
    } cases[] = {
        {"", 0},
        {"\x1A", 0},
        {"\x1A" "after the mark", 0},
        {"123456789", 0x31C3},
        {"123456789\x1A" "junk\x1A", 0x31C3},
        {body, crcOf(body)},                         // no mark: covered to the last byte
        {body + "\x1A" + body, crcOf(body)},         // the mark in a later block
        // The mark at the start and at the end of a read block, and in the third block.
        {std::string(kCrcBlockSize, 'a') + "\x1A" "b", crcOf(std::string(kCrcBlockSize, 'a'))},
        {std::string(kCrcBlockSize - 1, 'a') + "\x1A" "b", crcOf(std::string(kCrcBlockSize - 1, 'a'))},
        {std::string(2 * kCrcBlockSize + 1, 'a') + "\x1A", crcOf(std::string(2 * kCrcBlockSize + 1, 'a'))},
    };
    for (const Case& c : cases) {
        OpenBytes file(c.rest);
        bool failed = true;
        EXPECT_EQ(crc_of_rest(file.fd(), &failed), c.crc) << "length " << c.rest.size();
        EXPECT_FALSE(failed);
    }
}

// Fails every positioned read at or beyond `failFrom`.
class FailingReadsFrom : public testing_support::EnvWrapper {
public:
    explicit FailingReadsFrom(std::int64_t failFrom) : failFrom_(failFrom) {}
    long readFileAt(int fd, void* buffer, std::size_t count, std::int64_t offset) override {
        if (offset + static_cast<std::int64_t>(count) > failFrom_) {
            errno = EIO;
            return -1;
        }
        return EnvWrapper::readFileAt(fd, buffer, count, offset);
    }

private:
    std::int64_t failFrom_;
};

// Lists from kSplitCrcSize on are read in two halves at once; the CRC must be the one of the
// whole body up to its first mark wherever the mark falls, and a failed read must count only
// where the CRC needed the bytes.
TEST(CrcOfRest, LargeListsReadInTwoHalvesGiveTheWholeCrc) {
    std::string body;
    for (int i = 0; body.size() < static_cast<std::size_t>(kSplitCrcSize) + 4099; ++i)
        body += ",Node" + std::to_string(i) + ",Somewhere\r\n";
    const std::size_t middle = body.size() / 2;
    auto marked = [&](std::size_t at) { return body.substr(0, at) + "\x1A" + body.substr(at + 1); };
    struct Case {
        const char* name;
        std::string rest;
        std::size_t covered;
    } cases[] = {
        {"no mark", body, body.size()},
        {"mark early", marked(10), 10},
        {"mark before the middle", marked(middle - 1), middle - 1},
        {"mark at the middle", marked(middle), middle},
        {"mark after the middle", marked(middle + 1), middle + 1},
        {"mark as the last byte", marked(body.size() - 1), body.size() - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBytes file(kIssued + c.rest);
        ASSERT_TRUE(read_header_checksum(file.fd()).found);  // the CRC starts behind the header
        bool failed = true;
        EXPECT_EQ(crc_of_rest(file.fd(), &failed), crcOf(c.rest.substr(0, c.covered)));
        EXPECT_FALSE(failed);
    }

    const std::int64_t header = static_cast<std::int64_t>(kIssued.size());
    struct Failure {
        const char* name;
        std::string rest;
        std::int64_t failFrom;
        bool failed;
    } failures[] = {
        {"in the first half", body, header + 1000, true},
        {"in the second half", body, header + static_cast<std::int64_t>(body.size()) - 100, true},
        {"in the second half after a mark in the first", marked(100), header + static_cast<std::int64_t>(middle) + 10, false},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        OpenBytes file(kIssued + f.rest);
        ASSERT_TRUE(read_header_checksum(file.fd()).found);
        FailingReadsFrom failing(f.failFrom);
        ScopedEnv scoped(&failing);
        bool failed = !f.failed;
        std::uint16_t crc = crc_of_rest(file.fd(), &failed);
        EXPECT_EQ(failed, f.failed);
        if (!f.failed) {
            EXPECT_EQ(crc, crcOf(f.rest.substr(0, 100)));
        }
    }
}

}  // namespace
