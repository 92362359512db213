// The replaced lists kept in lrenew.old/ (--keep): never a place the run was not meant to write
// (a link, a plain file, another user's directory), never a claim of a list kept that was not,
// never one kept list overwritten by another of the same name; and a same-date re-issue that a
// nodediff needs never takes the list's name.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/support/updater_scene.h"

namespace {

using testing_support::exists;
using testing_support::readFile;
using testing_support::RunResult;
using updater_scene::loggedOutcome;
using updater_scene::Scene;

// A lrenew.old/ that is not a directory of the running user's own: the list is still replaced by
// its good successor, nothing is written or removed through it, and the run says it could not
// keep the list (4, on standard error, in the outcome and in --check).
TEST(KeptLists, UnusableDirectoryIsNamedAndNothingIsWrittenThroughIt) {
    struct Case {
        const char* name;
        bool needsRoot;
        const char* reason;
    };
    for (const Case& c : {Case{"a link to the nodelist directory", false, "Not a directory (a symbolic link)"},
                          Case{"a link to the inbound", false, "Not a directory (a symbolic link)"},
                          Case{"a plain file", false, "Not a directory (a regular file)"},
                          Case{"another user's directory", true, "owned by user 65534, not by user 0"}}) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) continue;  // only root can give a directory away
        Scene s;
        auto issues = s.putInstanceAndWeeks(7, 1);
        std::string diff = Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
        std::string other = Scene::put(s.inboundDir, "NODEDIFF.001", "another update\r\n");
        std::string old = s.nodelistDir + "lrenew.old", replaced = "NODELIST." + Scene::ext(s.today - 7);
        if (std::string(c.name) == "a link to the nodelist directory") {
            ASSERT_EQ(::symlink(".", old.c_str()), 0);
        }
        if (std::string(c.name) == "a link to the inbound") {
            ASSERT_EQ(::symlink(s.inboundDir.c_str(), old.c_str()), 0);
        }
        if (std::string(c.name) == "a plain file") Scene::put(s.nodelistDir, "lrenew.old", "not a directory\n");
        if (c.needsRoot) {
            ASSERT_EQ(::mkdir(old.c_str(), 0755), 0);
            ASSERT_EQ(::chown(old.c_str(), 65534, 65534), 0);
        }
        s.configure("nodelist NODELIST\n" + s.diffUpdateLine());

        RunResult check = s.check({}, {"--keep", "2"});
        RunResult r = s.run({}, {}, {"--keep", "2"});

        std::string outcome = loggedOutcome(s.log(), "NODELIST");
        EXPECT_EQ(r.exitCode, 4) << s.log();
        EXPECT_EQ(check.exitCode, 4) << check.out;
        std::string words = "could not keep " + replaced + ": " + old + ": " + c.reason;
        EXPECT_NE(outcome.find(words), std::string::npos) << outcome;
        EXPECT_EQ(outcome.find("; kept "), std::string::npos) << outcome;
        EXPECT_NE(r.err.find("lrenew: NODELIST: current, NODELIST." + Scene::ext(s.today)), std::string::npos) << r.err;
        EXPECT_EQ(updater_scene::checkedOutcome(check.out, "NODELIST"), outcome);
        EXPECT_NE(updater_scene::lineWith(s.log(), "Cannot keep '").rfind("B ", 0), std::string::npos) << s.log();
        EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[1].list);
        EXPECT_FALSE(exists(s.nodelistDir + replaced));
        EXPECT_EQ(readFile(diff), issues[1].diff);
        EXPECT_EQ(readFile(other), "another update\r\n");
        EXPECT_FALSE(exists(s.inboundDir + replaced));
    }
}

// Lists of one name are kept side by side (a same-date re-issue replaces the list of its own
// name), a plain full update's predecessors are kept too, numbered, and pruning takes the oldest
// by header date whatever their names.
TEST(KeptLists, ListsOfOneNameAndPlainListsAreKeptSideBySide) {
    Scene s;
    std::int32_t day = s.today - 3;
    std::string name = "NODELIST." + Scene::ext(day);
    std::string first = Scene::list(day, 1), second = Scene::list(day, 2), third = Scene::list(day, 3);
    Scene::put(s.nodelistDir, name, first);
    s.configure("nodelist NODELIST\nfullupdate " + s.inboundDir + "NODELIST\n");
    std::string old = s.nodelistDir + "lrenew.old/";
    // Two re-issues of the list's date, each arriving after the list before it was installed.
    for (const std::string* issue : {&second, &third}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // arrives after the list was installed
        Scene::put(s.inboundDir, name, *issue);
        RunResult r = s.run({}, {}, {"--keep", "3"});
        EXPECT_EQ(r.exitCode, 0) << r.err << s.log();
        EXPECT_EQ(readFile(s.nodelistDir + name), *issue) << s.log();
    }
    EXPECT_EQ(readFile(old + name), first);
    EXPECT_EQ(readFile(old + name + ".2"), second);
    EXPECT_NE(loggedOutcome(s.log(), "NODELIST").find("; kept " + name + ".2 in lrenew.old/"), std::string::npos)
        << s.log();

    // A point list without a day number: each replaced version is kept under a number.
    Scene p;
    p.configure("nodelist POINTS\nfullupdate " + p.inboundDir + "PNT.LST\n");
    for (const char* version : {"version 1\r\n", "version 2\r\n", "version 3\r\n"}) {
        Scene::put(p.inboundDir, "PNT.LST", version);
        EXPECT_EQ(p.run({}, {}, {"--keep", "1"}).exitCode, 0) << p.log();
    }
    EXPECT_EQ(readFile(p.nodelistDir + "POINTS"), "version 3\r\n");
    EXPECT_EQ(testing_support::listDir(p.nodelistDir + "lrenew.old"), std::vector<std::string>{"POINTS.2"});
    EXPECT_EQ(readFile(p.nodelistDir + "lrenew.old/POINTS.2"), "version 2\r\n");
}

// A same-date re-issue in the inbound and a nodediff made against it that fails: the re-issue was
// staged with the nodediff, so the operator's list stays as it was, byte for byte, kept lists or
// none; with the good nodediff the list the nodediff makes replaces it, and the operator's own
// list is what is kept.
TEST(KeptLists, ReissueTakesNoNameUnlessItsNodediffSucceeds) {
    for (bool nodediffGood : {false, true}) {
        for (const char* keep : {"0", "2"}) {
            SCOPED_TRACE(std::string(nodediffGood ? "good" : "failing") + " nodediff, --keep " + keep);
            Scene s;
            std::int32_t day = s.today - 7;
            std::string name = "NODELIST." + Scene::ext(day);
            std::string mine = Scene::list(day, 1), reissue = Scene::list(day, 2);
            Scene::put(s.nodelistDir, name, mine);
            Scene::put(s.inboundDir, name, reissue);
            nodelist_maker::Issue next = nodelist_maker::nextIssue(reissue, "Test", s.today, 5, 5);
            Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today),
                       nodediffGood ? next.diff : updater_scene::withWrongNewCrc(next.diff, next.list));
            s.configure("nodelist NODELIST\n" + s.diffUpdateLine() + "fullupdate " + s.inboundDir + "NODELIST\n");

            RunResult r = s.run({}, {}, {"--keep", keep});

            if (nodediffGood) {
                EXPECT_EQ(r.exitCode, 0) << r.err << s.log();
                EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), next.list);
                if (std::string(keep) != "0") {
                    EXPECT_EQ(readFile(s.nodelistDir + "lrenew.old/" + name), mine);
                }
            } else {
                EXPECT_EQ(r.exitCode, 8) << s.log();
                EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{name});
                EXPECT_EQ(readFile(s.nodelistDir + name), mine);
            }
            EXPECT_EQ(r.err.find("lrenew.tmp/"), std::string::npos) << r.err;
        }
    }
}

}  // namespace
