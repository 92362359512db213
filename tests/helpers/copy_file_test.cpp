/*
 * Tests copy_file on real files in a fresh temporary directory, with the fixture sending the
 * copy's trace log to a file in that same directory so the trace text can be checked and the file
 * kept out of the listings. FaultEnv objects are installed with ScopedEnv, or with setEnv in a
 * forked child, to fail chosen writes, run actions during a write, or kill the process partway
 * through. The checks then show that the destination holds either its old bytes or the whole copy,
 * and that no temporary file is left beside it. sweepEveryFailure makes each platform call of one
 * copy fail in turn and checks the same outcome after every run.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "helpers/env.h"
#include "helpers/copy_file.h"
#include "helpers/file_helpers.h"
#include "helpers/log.h"
#include "tests/support/fault_env.h"
#include "tests/support/fault_sweep.h"
#include "tests/support/test_support.h"

using testing_support::exists;
using testing_support::Fault;
using testing_support::FaultEnv;
using testing_support::Op;
using testing_support::listDir;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Fills `size` bytes with letters repeating every 23 positions, so a shifted, truncated or doubled
// block changes the content. For example, position 25 holds 'A' + 2 = 'C'.
std::string pattern(std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('A' + i % 23);
    return s;
}

// On a failed stat the failure is recorded, but the zero-initialized time is still returned, so
// the caller's own check fails instead of the test stopping.
struct timespec modifyTime(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mtim;
}

/// Each test collects the copy traces in a log file of its own.
class CopyFile : public testing::Test {
protected:
    // isOpen follows the result of fopen, so a failed open leaves a log that writes no file
    // (compare LogTest.LogThatIsNotOpenWritesNoFile), not one holding a null stream.
    void SetUp() override {
        auto log = std::make_unique<LogState>();
        log->keysAllowed = "y";
        log->file = std::fopen(dir.file("trace.log").c_str(), "w");
        log->isOpen = log->file != nullptr;
        installLog(std::move(log));
    }
    // closeLog with no log installed does nothing, so TearDown is harmless after takeTrace has
    // already closed the log.
    void TearDown() override { closeLog(); }
    /// The log lines written so far; the log file itself is left out of directory listings.
    std::string takeTrace() {
        // The log is ended before its file is read, so every line written so far is in the file.
        // Removing the file afterwards means a second takeTrace finds nothing and returns "".
        closeLog();
        std::string text = readFile(dir.file("trace.log")).value_or("");
        std::remove(dir.file("trace.log").c_str());
        return text;
    }
    std::vector<std::string> names() {
        std::vector<std::string> all = listDir(dir.path());
        std::erase(all, "trace.log");
        return all;
    }
    TempDir dir;
};

}  // namespace

// The copy gets the source's times but the mode of a new file, not the source's (a list unpacked
// with 0600 must still be readable by the other users of the system).
TEST_F(CopyFile, CopiesDataTimesAndNewFileMode) {
    // The source is made 0600 and given old, distinct access and modification times, so any mode
    // or time carried over from it can be told apart from new ones.
    std::string data = pattern(300000);  // more than one buffer
    writeFile(dir.file("src"), data);
    ASSERT_EQ(chmod(dir.file("src").c_str(), 0600), 0);
    // For utimensat, element 0 is the access time and element 1 the modification time. The 500
    // nanoseconds check that sub-second precision is copied.
    struct timespec old[2] = {{1000000000, 0}, {1200000000, 500}};
    ASSERT_EQ(utimensat(AT_FDCWD, dir.file("src").c_str(), old, 0), 0);

    // A new file made with mode 0666 under umask 027 gets 0666 & ~027 = 0640, the value checked
    // below. The source's 0600 would give a different result. The mask is restored at once so
    // later tests see the usual one.
    mode_t previousMask = umask(027);
    int copied = copy_file(dir.file("src"), dir.file("dst"), false);
    umask(previousMask);
    ASSERT_EQ(copied, 0);
    struct stat st {};
    ASSERT_EQ(stat(dir.file("dst").c_str(), &st), 0);  // before reading changes the access time
    EXPECT_EQ(readFile(dir.file("dst")), data);
    EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 500);
    EXPECT_EQ(st.st_atim.tv_sec, 1000000000);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(names(), (std::vector<std::string>{"dst", "src"}));
    std::string log = takeTrace();
    // The entry and exit lines are matched with their leading two blanks and trailing newline, as
    // writeLog sends them to this fixture's file.
    EXPECT_NE(log.find("  common:852:copy_file()\n"), std::string::npos) << log;
    EXPECT_NE(log.find("  common:927:copy_file() OK\n"), std::string::npos) << log;
}

TEST_F(CopyFile, EmptySource) {
    writeFile(dir.file("src"), "");
    ASSERT_EQ(copy_file(dir.file("src"), dir.file("dst"), false), 0);
    EXPECT_EQ(readFile(dir.file("dst")), "");
}

TEST_F(CopyFile, SameFileUnderAnotherNameIsLeftAlone) {
    writeFile(dir.file("list"), "content");
    ASSERT_EQ(link(dir.file("list").c_str(), dir.file("hard").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("list").c_str(), dir.file("soft").c_str()), 0);
    // "./list" names the same file through a different path. Both directions return 0 even with
    // overwrite false, so a destination that is the source itself is not refused with EEXIST.
    for (std::string other : {"hard", "soft", "./list"}) {
        EXPECT_EQ(copy_file(dir.file("list"), dir.file(other), true), 0) << other;
        EXPECT_EQ(copy_file(dir.file(other), dir.file("list"), false), 0) << other;
        EXPECT_EQ(readFile(dir.file("list")), "content");
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"hard", "list", "soft"}));
    // No trace line at all means each call returned before copy_file logged anything.
    EXPECT_EQ(takeTrace().find("copy_file"), std::string::npos) << "nothing was copied";
}

TEST_F(CopyFile, ExistingDestinationWithoutOverwriteIsRefused) {
    writeFile(dir.file("src"), "new");
    writeFile(dir.file("dst"), "old");
    // errno is reset so that the check sees the value set by this call, not one left over from
    // setup.
    errno = 0;
    EXPECT_EQ(copy_file(dir.file("src"), dir.file("dst"), false), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(readFile(dir.file("src")), "new");
    EXPECT_EQ(readFile(dir.file("dst")), "old");
    EXPECT_EQ(names(), (std::vector<std::string>{"dst", "src"}));
}

TEST_F(CopyFile, DestinationAppearingDuringTheCopyIsNotReplaced) {
    // The destination is created by someone else while the data is being written.
    FaultEnv racing;
    // The action runs at the first write and creates the destination. With overwrite false, the
    // copy must still end with EEXIST and leave the other file untouched, so existence is checked
    // again when the copy is put in place, not only at the start.
    racing.fail({.op = Op::Write, .nth = 0, .action = [this] { writeFile(dir.file("dst"), "theirs"); }});
    writeFile(dir.file("src"), "mine");
    {
        // Scoping the fault environment to the copy means the reads and listings below use the
        // real platform calls.
        ScopedEnv scoped(&racing);
        EXPECT_EQ(copy_file(dir.file("src"), dir.file("dst"), false), -1);
        EXPECT_EQ(errno, EEXIST);
    }
    EXPECT_EQ(readFile(dir.file("dst")), "theirs");
    EXPECT_EQ(names(), (std::vector<std::string>{"dst", "src"}));
}

TEST_F(CopyFile, OverwriteReplacesAndKeepsTheSourceTime) {
    writeFile(dir.file("src"), "new content");
    writeFile(dir.file("dst"), "old");
    struct timespec old[2] = {{1100000000, 0}, {1100000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, dir.file("src").c_str(), old, 0), 0);
    ASSERT_EQ(copy_file(dir.file("src"), dir.file("dst"), true), 0);
    EXPECT_EQ(readFile(dir.file("dst")), "new content");
    EXPECT_EQ(modifyTime(dir.file("dst")).tv_sec, 1100000000);
}

TEST_F(CopyFile, MissingSourceCreatesNothing) {
    errno = 0;
    EXPECT_EQ(copy_file(dir.file("missing"), dir.file("dst"), true), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(names().empty());
}

TEST_F(CopyFile, FullDiskLeavesNothingAndKeepsTheWriteError) {
    writeFile(dir.file("src"), pattern(300000));
    // The outcome must be the same whether or not overwriting is allowed, because there is no
    // destination in either run.
    for (bool overwrite : {false, true}) {
        FaultEnv full;
        // Writes fail with ENOSPC once about 200000 bytes are written, partway through the
        // 300000-byte source.
        full.fail({Op::Write, "", 0, 200000, ENOSPC});  // a disk that fills up
        ScopedEnv scoped(&full);
        errno = 0;
        EXPECT_EQ(copy_file(dir.file("src"), dir.file("dst"), overwrite), -1);
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_EQ(names(), std::vector<std::string>{"src"}) << "no temporary file left";
    }
    EXPECT_NE(takeTrace().find("  common:862:copy_file() failed\n"), std::string::npos);
}

TEST_F(CopyFile, FullDiskKeepsAnOldDestination) {
    writeFile(dir.file("src"), pattern(300000));
    writeFile(dir.file("dst"), "old list");
    FaultEnv full;
    // Failing after about 1000 bytes stops the copy early, and the old destination must still be
    // there, unchanged.
    full.fail({Op::Write, "", 0, 1000, ENOSPC});
    ScopedEnv scoped(&full);
    EXPECT_EQ(copy_file(dir.file("src"), dir.file("dst"), true), -1);
    EXPECT_EQ(readFile(dir.file("dst")), "old list");
    EXPECT_EQ(names(), (std::vector<std::string>{"dst", "src"}));
}

TEST_F(CopyFile, KilledHalfWayLeavesNothingUnderTheDestinationName) {
    std::string data = pattern(1000000);
    writeFile(dir.file("src"), data);
    struct Case {
        const char* what;
        std::optional<std::string> before;  // the destination before the copy
    } cases[] = {{"new destination", std::nullopt}, {"replaced destination", "old list"}};
    for (const Case& c : cases) {
        if (c.before) writeFile(dir.file("dst"), *c.before);
        // Flushing every stream before fork keeps buffered output from being written twice, once
        // by the parent and once by the child.
        std::fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child installs the killing environment with setEnv and no scope, because the
            // process dies inside copy_file.
            FaultEnv killing;  // killed once 500000 bytes of the copy are written
            killing.fail({.op = Op::Write, .afterBytes = 500000, .action = [] { raise(SIGKILL); }});
            setEnv(&killing);
            copy_file(dir.file("src"), dir.file("dst"), true);
            // This line is reached only if the kill did not happen. _exit skips the test
            // framework's shutdown in the child, and the parent's WIFSIGNALED check then fails.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << c.what;
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        // readFile gives nullopt for a missing file, so the "new destination" case requires that
        // no destination file exists at all.
        EXPECT_EQ(readFile(dir.file("dst")), c.before) << c.what;
    }
}

// Every platform call of one copy over an old destination fails in turn: each time the copy
// reports failure or absorbs the fault, the destination holds either the old bytes or the whole
// copy (a failure after the rename, e.g. of the directory sync, is reported with the copy in
// place), never a part, and no temporary file is left.
TEST_F(CopyFile, EveryFailingCallKeepsTheOldDestinationAndLeavesNothing) {
    // Each sweep run first calls arrange, then run with one more call made to fail, then the check
    // with the result of run.
    const std::string data = pattern(300000);
    auto arrange = [&] {
        writeFile(dir.file("src"), data);
        writeFile(dir.file("dst"), "old list");
    };
    auto run = [&] { return copy_file(dir.file("src"), dir.file("dst"), true) == 0; };
    int failedAfterRename = 0;
    testing_support::SweepCounts counts =
        testing_support::sweepEveryFailure("copy_file", arrange, run, [&](bool ok, const FaultEnv&) {
            EXPECT_EQ(names(), (std::vector<std::string>{"dst", "src"}));
            EXPECT_TRUE(readFile(dir.file("src")) == data);
            std::optional<std::string> dst = readFile(dir.file("dst"));
            // Success requires the whole copy. Failure may leave either the old bytes or the whole
            // copy.
            EXPECT_TRUE(dst == data || (!ok && dst == "old list"))
                << (ok ? "success" : "failure") << ", destination of " << (dst ? dst->size() : 0) << " bytes";
            if (!ok && dst == data) ++failedAfterRename;
        });
    // The count of failures reported with the copy in place is printed, not asserted.
    // RecordProperty stores the number of failure points in the test's report.
    std::cout << "copy_file: " << failedAfterRename << " failures reported with the copy in place\n";
    RecordProperty("failure_points", static_cast<int>(counts.points));
}
