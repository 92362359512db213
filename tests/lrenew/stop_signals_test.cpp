// A run told to stop (TERM from timeout(1) or a monitoring system, HUP, INT) ends its child's
// whole process group, removes what it unpacked, writes the end of its log and the monitoring
// file and exits with 8; `--check` removes its private directory and exits with 75. A closed
// standard error or a file size limit is an error said like any other, never a silent death.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "tests/support/updater_scene.h"

namespace {

using testing_support::BackgroundRun;
using testing_support::exists;
using testing_support::readFile;
using testing_support::RunResult;
using updater_scene::Scene;

// Waits up to ten seconds for `path` to exist.
bool appears(const std::string& path) {
    for (int i = 0; i < 1000 && !exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return exists(path);
}

// Whether a process of process group `group` runs: one that is not only waiting to be reaped.
bool anyRunsIn(pid_t group) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::string stat = readFile(entry.path().string() + "/stat").value_or("");
        std::size_t end = stat.rfind(')');
        if (end == std::string::npos) continue;
        std::istringstream fields(stat.substr(end + 2));
        char state = 0;
        long parent = 0, pgrp = 0;
        fields >> state >> parent >> pgrp;
        if (pgrp == group && state != 'Z') return true;
    }
    return false;
}

// Whether a process of the group whose leader's id `path` holds still runs a second later (what
// was killed is gone by then).
bool groupRuns(const std::string& path) {
    std::string pid = readFile(path).value_or("");
    if (pid.empty()) return false;
    pid_t group = std::stoi(pid);
    for (int i = 0; i < 100 && anyRunsIn(group); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return anyRunsIn(group);
}

TEST(StopSignals, RunAndCheckEndTheirUnpackerAndCleanUp) {
    struct Case {
        bool check;
        int signal;
        int exitCode;
        const char* said;
    };
    for (const Case& c : {Case{false, SIGTERM, 8, "lrenew: stopped by signal TERM"},
                          Case{false, SIGHUP, 8, "lrenew: stopped by signal HUP"},
                          Case{true, SIGINT, 75, "lrenew: stopped by signal INT"}}) {
        SCOPED_TRACE(c.said);
        Scene s;
        auto issues = s.putInstanceAndWeeks(7, 1);
        s.putPackedDiff("zip -q", "NODEDIFF.Z" + Scene::ext(s.today).substr(1), issues[1].diff);
        std::string pidFile = s.root.file("unpacker.pid"), tmpdir = s.root.path() + "/tmp";
        ::mkdir(tmpdir.c_str(), 0700);
        // An unpacker that takes its time, in a process group of its own (its shell leads it).
        s.configure("unpack \"echo $$ > " + pidFile + "; sleep 60; unzip -o -qq $a -d $p\" 0 504b0304\n"
                    "nodelist NODELIST\n" + s.diffUpdateLine());
        std::string metrics = s.root.file("lrenew.prom"), err = s.root.file("err");
        std::string args = c.check ? "--check" : "--metrics " + metrics;
        int status;
        {
            BackgroundRun run({"/bin/sh", "-c", "exec \"$0\" " + args + " 2>" + err + " >>" + err, LRENEW_PATH},
                              s.root.path(), s.environment({{"TMPDIR", tmpdir}}));
            ASSERT_TRUE(appears(pidFile));
            run.kill(c.signal, false);
            status = run.wait();
        }
        EXPECT_EQ(status, c.exitCode) << readFile(err).value_or("") << s.log();
        EXPECT_FALSE(groupRuns(pidFile));
        EXPECT_NE(readFile(err).value_or("").find(c.said), std::string::npos) << readFile(err).value_or("");
        EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{"NODELIST." + Scene::ext(s.today - 7)});
        EXPECT_EQ(testing_support::listDir(tmpdir), std::vector<std::string>{});
        if (!c.check) {
            EXPECT_NE(s.log().find("1 12.00.00  Done"), std::string::npos) << s.log();
            EXPECT_NE(readFile(metrics).value_or("").find("lrenew_exit_code 8\n"), std::string::npos);
        }
    }
}

// A failing run whose standard error is a pipe nobody reads any more, or that may write no file
// beyond a few kilobytes: it ends as it would, with its outcome, and leaves no lrenew.tmp.
TEST(StopSignals, ClosedStandardErrorAndFileSizeLimitAreNoDeath) {
    Scene s;
    auto issues = s.putInstanceAndWeeks(7, 1);
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today),
               updater_scene::withWrongNewCrc(issues[1].diff, issues[1].list));
    s.configure("nodelist NODELIST\n" + s.diffUpdateLine());

    // Standard error is a pipe whose reader has gone.
    RunResult closed = s.run({"/bin/bash", "-c", "exec 2> >(exit 0); sleep 0.3; exec \"$0\""});
    EXPECT_EQ(closed.exitCode, 8) << s.log();
    EXPECT_NE(s.log().find("1 12.00.00  Done"), std::string::npos) << s.log();

    // Files may not grow beyond 2 KB: the list of 60 lines fits, its log does not.
    Scene::put(s.root.path() + "/log/", "lkit.log", "");
    RunResult limited = s.run({"/bin/sh", "-c", "ulimit -f 2; exec \"$0\""});
    EXPECT_EQ(limited.exitCode, 8) << limited.err;
    EXPECT_NE(limited.err.find("lrenew: NODELIST: FAILED ("), std::string::npos) << limited.err;
    EXPECT_FALSE(exists(s.nodelistDir + "lrenew.tmp"));
    EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today - 7)), issues[0].list);
}

}  // namespace
