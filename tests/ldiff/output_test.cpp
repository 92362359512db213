// Where the nodediff goes: to standard output, or to DIFF, which appears only when complete; and
// how a failed write is reported.
#include <signal.h>
#include <sys/resource.h>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/ldiff/ldiff_fixture.h"

using namespace testing_support;
using namespace ldiff_fixture;

namespace {

// Fifty body lines; the new list puts a 5000-byte line before them, so the nodediff must carry
// that line and comes out well above the 1000-byte file limit set in FailedWriteLeavesNoFile.
const std::string kBody = nodelist_fixture::bodyLines(1, 50);

class LdiffOutput : public testing::Test {
protected:
    void SetUp() override {
        writeFile(dir.file("NODELIST.253"), listWith(253, kBody));
        writeFile(dir.file("NEWLIST.260"), listWith(260, "Added " + std::string(5000, 'x') + "\r\n" + kBody));
    }
    TempDir dir;
};

// A NODEDIFF.260 already exists, so the run that writes to the file must replace it; the run
// without DIFF must print exactly the same bytes and nothing on standard error.
TEST_F(LdiffOutput, StandardOutputGetsWhatTheFileGets) {
    writeFile(dir.file("NODEDIFF.260"), "an earlier nodediff\r\n");
    RunResult toFile = runLdiff(dir.path(), {"NODELIST.253", "NEWLIST.260", "NODEDIFF.260"});
    RunResult toOutput = runLdiff(dir.path(), {"NODELIST.253", "NEWLIST.260"});
    EXPECT_EQ(toFile.exitCode, 0);
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(toOutput.exitCode, 0);
    EXPECT_EQ(toOutput.err, "");
    EXPECT_EQ(readFile(dir.file("NODEDIFF.260")), toOutput.out);  // the earlier one replaced
    // Only the three names remain, so neither run left a temporary file behind.
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"NEWLIST.260", "NODEDIFF.260", "NODELIST.253"}));
}

TEST_F(LdiffOutput, FullStandardOutput) {
    // The lambda points standard output at /dev/full, where every write fails with ENOSPC.
    RunResult r = runProgram({LDIFF_PATH, "NODELIST.253", "NEWLIST.260"}, dir.path(), {}, [] {
        int full = open("/dev/full", O_WRONLY);
        dup2(full, STDOUT_FILENO);
    });
    // A failed write ends with exit code 8, the same code as every refusal.
    EXPECT_EQ(r.exitCode, 8);
    EXPECT_EQ(r.err, "Cannot write standard output: No space left on device.\n");
}

TEST_F(LdiffOutput, FailedWriteLeavesNoFile) {
    writeFile(dir.file("NODEDIFF.260"), "an earlier nodediff\r\n");
    // Writes beyond 1000 bytes fail with EFBIG; the nodediff is larger.
    RunResult r = runProgram({LDIFF_PATH, "NODELIST.253", "NEWLIST.260", "NODEDIFF.260"}, dir.path(), {}, [] {
        // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with EFBIG instead of killing the
        // process, so ldiff gets to report it.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(r.exitCode, 8);
    EXPECT_EQ(r.err, "Cannot write NODEDIFF.260: File too large.\n");
    // The failed run leaves the earlier nodediff intact and no partial or temporary file (still
    // three entries).
    EXPECT_EQ(readFile(dir.file("NODEDIFF.260")), "an earlier nodediff\r\n");
    EXPECT_EQ(listDir(dir.path()).size(), 3u);

    // The directory `missing` does not exist, so the output file cannot even be created.
    RunResult nowhere = runLdiff(dir.path(), {"NODELIST.253", "NEWLIST.260", "missing/NODEDIFF.260"});
    EXPECT_EQ(nowhere.exitCode, 8);
    EXPECT_EQ(nowhere.err, "Cannot create missing/NODEDIFF.260: No such file or directory.\n");
}

}  // namespace
