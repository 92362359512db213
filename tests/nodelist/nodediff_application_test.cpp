// Failures only the platform can cause, run in-process with an Env that makes one operation fail:
// deletions after success, and seeks, writes, reads and flushes during the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>

#include "helpers/env.h"
#include "nodelist/nodediff_application.h"
#include "tests/support/nodelist_fixture.h"

using namespace testing_support;
using namespace nodelist_fixture;

namespace {

/// A PosixEnv whose operations fail as the test says, by path or by the descriptor opened for it.
class FailingEnv : public PosixEnv {
public:
    std::string failRemoveOf;      // removeFile of this path fails
    std::string failSeekOf;        // seekFile on the descriptor of this path fails
    std::string failReadOf;        // readFile on the descriptor of this path fails
    std::size_t failReadAfter = 0; // ...once this many bytes of it have been read
    bool failNewListWrite = false; // writeFile fails
    bool failSync = false;         // syncFile fails

    int openFile(const std::string& path, OpenMode how, unsigned mode) override {
        int fd = PosixEnv::openFile(path, how, mode);
        if (fd >= 0) pathOf[fd] = path;
        return fd;
    }
    int openUnnamedFile(const std::string& directory, unsigned mode) override {
        int fd = PosixEnv::openUnnamedFile(directory, mode);
        if (fd >= 0) pathOf[fd] = directory + "/(unnamed).lpatch-";
        return fd;
    }
    long readFile(int fd, void* buffer, std::size_t count) override {
        if (failReadOf.empty() || pathOf[fd] != failReadOf) return PosixEnv::readFile(fd, buffer, count);
        std::size_t allowed = failReadAfter - std::min(readSoFar, failReadAfter);
        if (allowed == 0) return -1;
        long n = PosixEnv::readFile(fd, buffer, std::min(count, allowed));
        if (n > 0) readSoFar += static_cast<std::size_t>(n);
        return n;
    }
    bool writeFile(int fd, const void* buffer, std::size_t count) override {
        if (failNewListWrite) {
            errno = ENOSPC;
            return false;
        }
        return PosixEnv::writeFile(fd, buffer, count);
    }
    std::int64_t seekFile(int fd, std::int64_t offset, int whence) override {
        if (pathOf[fd] == failSeekOf || (failSeekOf == "NEW" && isTemporary(pathOf[fd]))) return -1;
        return PosixEnv::seekFile(fd, offset, whence);
    }
    bool syncFile(int fd) override {
        if (!failSync) return PosixEnv::syncFile(fd);
        errno = EIO;
        return false;
    }
    bool removeFile(const std::string& path) override {
        if (path == failRemoveOf) return false;
        return PosixEnv::removeFile(path);
    }

private:
    static bool isTemporary(const std::string& path) { return path.find(".lpatch-") != std::string::npos; }
    std::map<int, std::string> pathOf;
    std::size_t readSoFar = 0;
};

const std::string kShortBody = bodyLines(1, 4);
const std::string kShortDiff = headerFor(253, kShortBody) + "D1\r\nA1\r\n" + headerFor(260, kShortBody) + "C4\r\n";

struct Outcome {
    int code;
    std::string err;
};

/// Applies NODEDIFF.260 to NODELIST.253 in `dir`, deleting both after success, on `failing`.
Outcome applyDeletingBoth(TempDir& dir, FailingEnv& failing) {
    writeFile(dir.file("NODELIST.253"), listFor(253, kShortBody));
    writeFile(dir.file("NODEDIFF.260"), kShortDiff);
    ScopedEnv scoped(&failing);
    NodediffResult result = applyNodediff({dir.file("NODELIST.253"), dir.file("NODEDIFF.260"), true, true});
    return Outcome{result.ok ? 0 : 8, result.messages};
}

TEST(NodediffDeletion, AFailedDeletionKeepsTheNewListAndTheOtherDeletionStillHappens) {
    struct Case {
        const char* undeletable;
        const char* message;
    } cases[] = {{"NODELIST.253", "Cannot remove old nodelist file "},
                 {"NODEDIFF.260", "Cannot remove old nodediff file "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.undeletable);
        TempDir dir;
        FailingEnv failing;
        failing.failRemoveOf = dir.file(c.undeletable);
        Outcome o = applyDeletingBoth(dir, failing);
        EXPECT_EQ(o.code, 8);
        EXPECT_EQ(o.err, c.message + dir.file(c.undeletable) + ".\n");
        // Only the file that could not be deleted is left beside the new list.
        EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{c.undeletable, "NODELIST.260"}));
        EXPECT_EQ(readFile(dir.file("NODELIST.260")), listFor(260, kShortBody));
    }
}

struct PlatformCase {
    const char* name;
    std::function<void(FailingEnv&, const TempDir&)> arrange;
    std::string expectedErr;
};

class NodediffPlatformFailures : public testing::TestWithParam<PlatformCase> {};

TEST_P(NodediffPlatformFailures, AbortsAndLeavesNoFileBehind) {
    const PlatformCase& c = GetParam();
    TempDir dir;
    FailingEnv failing;
    c.arrange(failing, dir);
    Outcome o = applyDeletingBoth(dir, failing);
    EXPECT_EQ(o.code, 8);
    std::string expected = c.expectedErr;
    if (std::size_t at = expected.find("NEWNAME"); at != std::string::npos)
        expected.replace(at, 7, dir.file("NODELIST.260"));
    EXPECT_EQ(o.err, expected + "Processing aborted.\n");
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"NODEDIFF.260", "NODELIST.253"}));
    EXPECT_EQ(readFile(dir.file("NODELIST.253")), listFor(253, kShortBody));
    EXPECT_EQ(readFile(dir.file("NODEDIFF.260")), kShortDiff);
}

INSTANTIATE_TEST_SUITE_P(
    All, NodediffPlatformFailures,
    testing::Values(
        PlatformCase{"ListCannotBeRewound",
                     [](FailingEnv& e, const TempDir& d) { e.failSeekOf = d.file("NODELIST.253"); },
                     "File seek error.\n"},
        PlatformCase{"NewListCannotBeRewound", [](FailingEnv& e, const TempDir&) { e.failSeekOf = "NEW"; },
                     "New file is not a valid nodelist.\n"},
        PlatformCase{"ListCannotBeRead",
                     [](FailingEnv& e, const TempDir& d) { e.failReadOf = d.file("NODELIST.253"); },
                     "I/O error.\n"},
        // A full disk or an I/O error is reported with the system's reason, never as an invalid list.
        PlatformCase{"NewListCannotBeWritten", [](FailingEnv& e, const TempDir&) { e.failNewListWrite = true; },
                     "Cannot write NEWNAME: No space left on device.\n"},
        PlatformCase{"NewListCannotBeFlushedToDisk", [](FailingEnv& e, const TempDir&) { e.failSync = true; },
                     "Cannot write NEWNAME: Input/output error.\n"}),
    [](const testing::TestParamInfo<PlatformCase>& info) { return std::string(info.param.name); });

// A read error in the middle of the diff must not pass for its end: with a new header that
// carries no CRC, the list cut short there would otherwise be accepted and the old one deleted.
TEST(NodediffReadError, InTheMiddleOfTheDiffAbortsTheRun) {
    TempDir dir;
    const std::string list = listFor(253, kShortBody);
    const std::string firstLine = list.substr(0, list.find('\n') + 1);
    const std::string beforeError = firstLine + "D1\r\nA1\r\n;A Friday, September 17, 2003 -- Day number 260\r\n";
    const std::string diff = beforeError + "C4\r\n";
    writeFile(dir.file("NODELIST.253"), list);
    writeFile(dir.file("NODEDIFF.260"), diff);
    FailingEnv failing;
    failing.failReadOf = dir.file("NODEDIFF.260");
    failing.failReadAfter = beforeError.size();
    ScopedEnv scoped(&failing);
    NodediffResult result = applyNodediff({dir.file("NODELIST.253"), dir.file("NODEDIFF.260"), true, false});
    EXPECT_EQ(result.messages, "I/O error.\nProcessing aborted.\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"NODEDIFF.260", "NODELIST.253"}));
    EXPECT_EQ(readFile(dir.file("NODELIST.253")), list);
}

}  // namespace
