// lrenew killed at any instant of a multi-week update of a large list (plain and ZIP-packed
// nodediffs, a same-date re-issue that the next nodediff needs, a packed full list, every replaced
// list kept): lpatch, the unpacker, the copy and the keeping are all hit. Whatever the instant,
// every file the updater takes for a list passes its CRC check and one is left, every kept list is
// whole, and the next run completes the update with the right bytes and leaves nothing of the
// killed run behind.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <thread>

#include "helpers/env.h"
#include "nodelist/nodelist_header.h"
#include "tests/support/updater_scene.h"

namespace {

using testing_support::BackgroundRun;
using testing_support::readFile;
using updater_scene::Scene;

// Kill instants tried; LKIT_KILL_INSTANTS asks for more (or fewer).
int instants() {
    const char* asked = std::getenv("LKIT_KILL_INSTANTS");
    return asked && std::atoi(asked) > 0 ? std::atoi(asked) : 16;
}

bool passesCrc(const std::string& path) {
    int fd = env().openFile(path, OpenMode::Read);
    if (fd < 0) return false;
    ListCrcCheck check = checkListCrc(fd);
    env().closeFile(fd);
    return check.hasCrc && check.passes();
}

// Waits until nothing holds the pass lock of `nodelistDir` (returns at once when it has none).
void waitForThePassLock(const std::string& nodelistDir) {
    int fd = ::open((nodelistDir + "lrenew.lock").c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return;
    ::flock(fd, LOCK_EX);
    ::close(fd);
}

TEST(Kill, AtAnyInstantNothingIsLostOrLeftBehind) {
    Scene s;
    const int weeks = 4;
    std::int32_t old = s.today - 7 * weeks;
    auto issues = Scene::chain(Scene::list(old, 3, 20000), old, weeks);
    auto ext = [&](int week) { return Scene::ext(old + 7 * week); };
    // Week 1 plain, its list re-issued under its date and week 2 ZIP-packed against the re-issue,
    // week 3 only a ZIP-packed full list, week 4 plain again.
    std::string reissue = Scene::list(old + 7, 4, 20000);
    Scene::put(s.inboundDir, "NODELIST." + ext(1), reissue);
    issues[2] = nodelist_maker::nextIssue(reissue, "Test", old + 14, 102, 5);
    issues[3] = nodelist_maker::nextIssue(issues[2].list, "Test", old + 21, 103, 5);
    issues[4] = nodelist_maker::nextIssue(issues[3].list, "Test", old + 28, 104, 5);
    Scene::put(s.inboundDir, "NODEDIFF." + ext(1), issues[1].diff);
    Scene::put(s.inboundDir, "NODEDIFF." + ext(2), issues[2].diff);
    Scene::pack(s.inboundDir, "zip -q", "NODEDIFF.Z" + ext(2).substr(1), "NODEDIFF." + ext(2));
    Scene::put(s.inboundDir, "NODELIST." + ext(3), issues[3].list);
    Scene::pack(s.inboundDir, "zip -q", "NODELIST.Z" + ext(3).substr(1), "NODELIST." + ext(3));
    Scene::put(s.inboundDir, "NODEDIFF." + ext(4), issues[4].diff);
    s.configure(std::string(updater_scene::kZipUnpack) + "nodelist NODELIST\ndiffupdate " + s.inboundDir +
                "NODEDIFF\nfullupdate " + s.inboundDir + "NODELIST\n");
    const std::string first = "NODELIST." + ext(0), last = "NODELIST." + ext(weeks);
    const std::vector<std::string> keep{"--keep", "2"};
    const std::vector<std::string> afterARun{last, "lrenew.old"};
    auto reset = [&] {
        std::filesystem::remove_all(s.nodelistDir);
        std::filesystem::create_directory(s.nodelistDir);
        Scene::put(s.nodelistDir, first, issues[0].list);
    };
    auto vars = s.environment();

    // How long a whole run takes (the shorter of two, so the kills do not overshoot a run that
    // found a warm cache); the kills are spread over it.
    auto whole = std::chrono::steady_clock::duration::max();
    for (int round = 0; round < 2; ++round) {
        reset();
        auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(s.run({}, {}, keep).exitCode, 0) << s.log();
        whole = std::min(whole, std::chrono::steady_clock::now() - start);
        ASSERT_EQ(s.nodelistFiles(), afterARun);
        ASSERT_NE(s.log().find("; taken the re-issued list " + s.inboundDir + "NODELIST." + ext(1)), std::string::npos)
            << s.log();
    }

    // A kill that lands mid-update ends a run that has not finished and leaves a list of some week
    // before the last; the weeks reached show the kills spread over the update.
    const int n = instants();
    int midUpdate = 0;
    std::set<int> weeksReached;
    std::string landings;  // exit status / newest week after each kill
    for (int i = 0; i < n; ++i) {
        bool wholeGroup = i % 2 == 1;
        SCOPED_TRACE("instant " + std::to_string(i) + (wholeGroup ? ", process group" : ", lrenew alone"));
        reset();
        int status;
        {
            BackgroundRun run({LRENEW_PATH, keep[0], keep[1]}, s.root.path(), vars);
            std::this_thread::sleep_for(whole * (i + 0.5) / n);
            run.kill(SIGKILL, wholeGroup);
            status = run.wait();
        }
        // Unpackers and lpatch run in process groups of their own and hold the pass lock too: one
        // that outlives the killed run finishes first, as the next run waits for it. Look at the
        // lists once it has.
        waitForThePassLock(s.nodelistDir);
        std::size_t lists = 0;
        int newestWeek = -1;
        for (const std::string& name : s.nodelistFiles()) {
            if (!belongsToBaseName(name, "NODELIST", false)) continue;
            ++lists;
            EXPECT_TRUE(passesCrc(s.nodelistDir + name)) << name;
            for (int week = 0; week <= weeks; ++week)
                if (name == "NODELIST." + ext(week)) newestWeek = std::max(newestWeek, week);
        }
        EXPECT_GE(lists, 1u);
        if (testing_support::exists(s.nodelistDir + "lrenew.old")) {
            for (const std::string& kept : testing_support::listDir(s.nodelistDir + "lrenew.old"))
                EXPECT_TRUE(passesCrc(s.nodelistDir + "lrenew.old/" + kept)) << kept;
        }
        landings += " " + std::to_string(status) + "/" + std::to_string(newestWeek);
        if (status == 128 + SIGKILL && newestWeek < weeks) {
            ++midUpdate;
            weeksReached.insert(newestWeek);
        }

        auto r = s.run({}, {}, keep);
        EXPECT_EQ(r.exitCode, 0) << s.log();
        EXPECT_EQ(s.nodelistFiles(), afterARun) << s.log();
        EXPECT_EQ(readFile(s.nodelistDir + last), issues[weeks].list);
    }
    std::cout << midUpdate << " of " << n << " kills landed mid-update, at " << weeksReached.size()
              << " different weeks\n";
    EXPECT_GE(midUpdate, n / 2) << "the kills mostly missed the update:" << landings;
    if (n >= 4) {
        EXPECT_GE(weeksReached.size(), 2u) << "every kill landed at the same stage:" << landings;
    }
}

}  // namespace
