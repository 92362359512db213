// AtomicFile: nothing under the final name until the commit, nothing at all left without one, the
// directory synced once the name is there; with unnamed files and with the named fallback.

#include "helpers/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "helpers/env.h"
#include "tests/support/fault_env.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::listDir;
using testing_support::FaultEnv;
using testing_support::Op;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// A platform without unnamed files (when `unnamed` is false) that records, at each directory
// sync, what the directory `dir` held then.
void recordingPlatform(FaultEnv& env, bool unnamed, const TempDir& dir,
                       std::vector<std::vector<std::string>>& syncedWith) {
    if (!unnamed) env.fail({.op = Op::OpenUnnamed, .nth = 0, .error = EOPNOTSUPP});
    env.fail({.op = Op::SyncDirectory, .nth = 0, .action = [&] { syncedWith.push_back(listDir(dir.path())); }});
}

bool write(AtomicFile& file, const std::string& bytes) { return env().writeFile(file.fd(), bytes.data(), bytes.size()); }

TEST(AtomicFile, NothingUnderTheNameBeforeTheCommitAndNothingLeftWithoutIt) {
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named fallback");
        TempDir dir;
        FaultEnv recording;
        std::vector<std::vector<std::string>> syncedWith;
        recordingPlatform(recording, unnamed, dir, syncedWith);
        ScopedEnv scoped(&recording);
        {
            AtomicFile file(dir.file("NODELIST.262"), "copy");
            ASSERT_TRUE(file.create());
            ASSERT_TRUE(write(file, "half a list"));
            EXPECT_FALSE(testing_support::exists(dir.file("NODELIST.262")));
            EXPECT_EQ(listDir(dir.path()).size(), unnamed ? 0u : 1u);  // a hidden name, at most
        }
        EXPECT_TRUE(listDir(dir.path()).empty());

        AtomicFile file(dir.file("NODELIST.262"), "copy");
        ASSERT_TRUE(file.create());
        ASSERT_TRUE(write(file, "the whole list"));
        ASSERT_EQ(file.commit(), AtomicFile::Commit::Done);
        EXPECT_EQ(readFile(dir.file("NODELIST.262")), "the whole list");
        EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"NODELIST.262"});
        // The directory was synced after the name was in place.
        ASSERT_EQ(syncedWith.size(), 1u);
        EXPECT_EQ(syncedWith[0], std::vector<std::string>{"NODELIST.262"});
    }
}

TEST(AtomicFile, CommitWithoutReplacingKeepsAnExistingFile) {
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named fallback");
        TempDir dir;
        writeFile(dir.file("NODELIST.262"), "already here");
        FaultEnv recording;
        std::vector<std::vector<std::string>> syncedWith;
        recordingPlatform(recording, unnamed, dir, syncedWith);
        ScopedEnv scoped(&recording);
        {
            AtomicFile file(dir.file("NODELIST.262"), "copy");
            ASSERT_TRUE(file.create());
            ASSERT_TRUE(write(file, "newcomer"));
            EXPECT_EQ(file.commit(false), AtomicFile::Commit::RenameFailed);
        }
        EXPECT_EQ(readFile(dir.file("NODELIST.262")), "already here");
        EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"NODELIST.262"});
    }
}

// A process id that no process has: one that has just ended.
long endedProcess() {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST(AtomicFile, StaleTemporaryFilesOfEndedWritersAreRemoved) {
    TempDir dir;
    std::string dead = std::to_string(endedProcess()), alive = std::to_string(getpid());
    for (const std::string& name : {".NODELIST.262.lpatch-" + dead + "-0", ".NODELIST.262.copy-" + dead + "-3",
                                    ".NODELIST.262.lpatch-" + alive + "-0", ".NODELIST.262.other-" + dead + "-0",
                                    std::string("NODELIST.262"), std::string(".profile"), ".x.copy-" + dead})
        writeFile(dir.file(name), "x");

    std::vector<std::string> removed = removeStaleTemporaryFiles(dir.path() + "/");

    EXPECT_EQ(removed.size(), 2u);
    EXPECT_EQ(listDir(dir.path()),
              (std::vector<std::string>{".NODELIST.262.lpatch-" + alive + "-0", ".NODELIST.262.other-" + dead + "-0",
                                        ".profile", ".x.copy-" + dead, "NODELIST.262"}));
}

}  // namespace
