// Full lists: black-box runs of lrenew that create a first instance, replace one, copy the plain
// (not day-numbered) full update, and refuse unpacks that must not be trusted; and, in-process,
// the outcomes of try_full_update inside the weekly stepping and its day count cache.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "tests/support/nodelist_maker.h"
#include "helpers/env.h"
#include "nodelist/day_numbers.h"
#include "helpers/guarded_directory.h"
#include "src/lrenew/diff_update.h"
#include "src/lrenew/full_update.h"
#include "src/lrenew/list_place.h"
#include "src/lrenew/workspace.h"
#include "tests/support/updater_scene.h"
#include "tests/support/fault_env.h"
#include "tests/support/fault_sweep.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::exists;
using testing_support::FaultEnv;
using testing_support::Op;
using testing_support::readFile;
using updater_scene::countOf;
using updater_scene::Scene;

// One nodelist's turn run in this process on `config`'s first nodelist, as a run would, with
// `tempDir` (ending in '/') as the pass's work directory.
struct InProcessTurn {
    InProcessTurn(const ConfigRecord& config, const std::string& tempDir, std::int32_t today)
        : lists(*config.nodelistDir),
          directory(openGuardedDirectory(kNoDirectory, tempDir, tempDir, DirectoryRule::Private, 0).directory),
          work(*directory, UINT64_MAX),
          ctx{config, 0, today, differ, options, lists} {}
    std::string differ = "lpatch";
    PassOptions options;
    InstalledLists lists;
    std::optional<GuardedDirectory> directory;
    Workspace work;
    PassContext ctx;
};

std::string fullStem(const Scene& s) { return "fullupdate " + s.inboundDir + "NODELIST\n"; }

std::string packedName(std::int32_t day, char letter = 'A') {
    return "NODELIST." + std::string(1, letter) + Scene::ext(day).substr(1);
}

// Puts the list of `day` into the inbound directory ZIP-packed under `archive`, holding the list
// under a lower-case name as many archivers store it.
void putZippedList(const Scene& s, std::int32_t day, const std::string& archive, std::uint32_t seed = 7) {
    std::string inner = "nodelist." + Scene::ext(day);
    Scene::put(s.inboundDir, inner, Scene::list(day, seed));
    Scene::pack(s.inboundDir, "zip -q", archive, inner);
}

// No instance: the newest full list not after today becomes the first instance.
TEST(FullUpdates, NewestPackedFullListCreatesTheFirstInstance) {
    Scene s;
    putZippedList(s, s.today - 9, packedName(s.today - 9));
    putZippedList(s, s.today - 2, packedName(s.today - 2, 'B'));
    s.configure(std::string(updater_scene::kZipUnpack) + "nodelist NODELIST\n" + fullStem(s));

    auto r = s.run();

    std::string created = "NODELIST." + Scene::ext(s.today - 2);
    EXPECT_EQ(r.exitCode, 0) << s.log();
    EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{created});
    EXPECT_EQ(readFile(s.nodelistDir + created), Scene::list(s.today - 2));
    EXPECT_EQ(countOf(s.log(), "Creating '" + s.nodelistDir + created + "'"), 1u) << s.log();
    EXPECT_EQ(countOf(s.log(), "Executing '"), 1u);  // the older archive is never unpacked
}

// An archive no unpack definition knows is examined once and then skipped for every later day its
// extension matches; with nothing else, no instance is made within 3660 days, and because an
// archive could not be unpacked the run fails.
TEST(FullUpdates, UnknownArchiveIsExaminedOnce) {
    Scene s;
    Scene::put(s.inboundDir, packedName(s.today - 3, 'Q'), "not an archive at all\r\n");
    s.configure(std::string(updater_scene::kZipUnpack) + "nodelist NODELIST\n" + fullStem(s));

    auto r = s.run();

    std::string log = s.log();
    EXPECT_EQ(r.exitCode, 8);
    EXPECT_EQ(countOf(log, "Did not find an appropriate unpacker for"), 1u);
    EXPECT_GE(countOf(log, "try_full_update() failed (fulllist->julians[j]==-1)"), 30u);
    EXPECT_EQ(countOf(log, "no full update for nodelist NODELIST found."), 1u);
    EXPECT_NE(log.find("create_instance() rc=0"), std::string::npos);
}

// A week-old instance is replaced by the plain full list of today, the old one removed.
TEST(FullUpdates, FullListReplacesTheInstance) {
    Scene s;
    std::int32_t old = s.today - 7;
    Scene::put(s.nodelistDir, "NODELIST." + Scene::ext(old), Scene::list(old));
    Scene::put(s.inboundDir, "NODELIST." + Scene::ext(s.today), Scene::list(s.today, 3));
    s.configure("nodelist NODELIST\n" + fullStem(s));

    auto r = s.run();

    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{"NODELIST." + Scene::ext(s.today)});
    EXPECT_EQ(countOf(s.log(), "Replacing '"), 1u);
    EXPECT_TRUE(exists(s.inboundDir + "NODELIST." + Scene::ext(s.today)));
}

// An old instance whose name already is the new one (its header says a week earlier): the copy
// replaces it, and the new list must not be deleted as "the old instance".
TEST(FullUpdates, NewListUnderTheOldInstancesNameIsKept) {
    Scene s;
    std::string name = "NODELIST." + Scene::ext(s.today);
    Scene::put(s.nodelistDir, name, Scene::list(s.today - 7));
    Scene::put(s.inboundDir, name, Scene::list(s.today, 3));
    s.configure("nodelist NODELIST\n" + fullStem(s));

    auto r = s.run();

    EXPECT_EQ(r.exitCode, 0) << s.log();
    EXPECT_EQ(readFile(s.nodelistDir + name), Scene::list(s.today, 3));
}

// A full update named without day number is copied under the nodelist's bare name, and that is
// a success with or without a day-numbered instance (which is left as it is). A stem naming
// nothing, with no update file at all, is nothing arrived yet: the list's age decides.
TEST(FullUpdates, PlainFullUpdate) {
    struct Case {
        int age;  // of the instance in days, -1 for none
        bool fileThere;
        int exitCode;
        const char* logged;
    };
    for (Case c : {Case{8, true, 0, "not an FTS5000 compatible"},
                   Case{-1, true, 0, ": created/updated from the plain full update " },
                   Case{8, false, 0, "Full update '"},
                   Case{20, false, 4, "(more than two weeks old)"}}) {
        SCOPED_TRACE(c.logged);
        Scene s;
        std::int32_t old = s.today - c.age;
        if (c.age >= 0) Scene::put(s.nodelistDir, "NODELIST." + Scene::ext(old), Scene::list(old));
        if (c.fileThere) Scene::put(s.inboundDir, "PNT.LST", "; a point list\r\n");
        s.configure("nodelist NODELIST\nfullupdate " + s.inboundDir + "PNT.LST\n");

        auto r = s.run();

        EXPECT_EQ(r.exitCode, c.exitCode) << s.log();
        EXPECT_NE(s.log().find(c.logged), std::string::npos) << s.log();
        EXPECT_EQ(r.err.empty(), c.exitCode == 0) << r.err;
        EXPECT_EQ(exists(s.nodelistDir + "NODELIST"), c.fileThere);
        if (c.age >= 0) {
            EXPECT_TRUE(exists(s.nodelistDir + "NODELIST." + Scene::ext(old)));
        }
    }
}

// A plain full update is copied only when it differs from the list installed: one that arrives
// unchanged replaces nothing and runs no --on-change command.
TEST(FullUpdates, UnchangedPlainFullUpdateIsNoChange) {
    Scene s;
    s.configure("nodelist PNTLIST\nfullupdate " + s.inboundDir + "PNT.LST\n");
    std::string runs = s.root.file("runs");
    auto runWithOnChange = [&] {
        return testing_support::runProgram({LRENEW_PATH, "--on-change", "echo ran >> '" + runs + "'"},
                                           s.root.path(), s.environment());
    };
    struct Step {
        const char* pointList;
        const char* outcome;
        const char* runs;
    };
    for (const Step& step : {Step{"; points, week 1\r\n", "created/updated from the plain full update ", "ran\n"},
                             Step{"; points, week 1\r\n", "unchanged, ", "ran\n"},
                             Step{"; points, week 2\r\n", "created/updated from the plain full update ", "ran\nran\n"}}) {
        SCOPED_TRACE(step.pointList);
        Scene::put(s.inboundDir, "PNT.LST", step.pointList);

        auto r = runWithOnChange();

        EXPECT_EQ(r.exitCode, 0) << s.log();
        EXPECT_EQ(updater_scene::loggedOutcome(s.log(), "PNTLIST").rfind(step.outcome, 0), 0u) << s.log();
        EXPECT_EQ(readFile(s.nodelistDir + "PNTLIST"), step.pointList);
        EXPECT_EQ(readFile(runs), step.runs);
    }
}

// An unpacker killed by a signal has failed, whatever it left behind: nothing is installed.
TEST(FullUpdates, UnpackerEndedBySignalIsAFailedUnpack) {
    Scene s;
    putZippedList(s, s.today - 1, packedName(s.today - 1));
    std::string script = Scene::put(s.root.path() + "/", "unzip-then-die",
                                    "#!/bin/sh\nunzip -o -qq \"$1\" -d \"$2\"\nkill -KILL $$\n");
    ::chmod(script.c_str(), 0755);
    s.configure("unpack \"" + script + " $a $p\" 0 504b0304\nnodelist NODELIST\n" + fullStem(s));

    auto r = s.run();

    EXPECT_EQ(r.exitCode, 8) << s.log();
    EXPECT_NE(s.log().find("Unpacker returned exit code '137'"), std::string::npos) << s.log();
    EXPECT_TRUE(s.nodelistFiles().empty());
}

// A temporary directory left by an earlier run is reused and emptied; a stale file in it under
// the expected name (in another case) is removed before the unpacker runs, never installed.
TEST(FullUpdates, LeftoverTemporaryDirectoryAndStaleUnpackedFile) {
    Scene s;
    std::int32_t day = s.today - 1;
    putZippedList(s, day, packedName(day));
    std::string tmp = s.nodelistDir + "lrenew.tmp/";
    ::mkdir(tmp.c_str(), 0700);  // as a run makes it
    Scene::put(tmp, "NODELIST." + Scene::ext(day), Scene::list(day, 99));  // stale, another list
    Scene::put(tmp, "junk.txt", "left over\n");
    s.configure(std::string(updater_scene::kZipUnpack) + "nodelist NODELIST\n" + fullStem(s));

    auto r = s.run();

    EXPECT_EQ(r.exitCode, 0) << s.log();
    EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(day)), Scene::list(day)) << s.log();
    EXPECT_FALSE(exists(tmp));
    EXPECT_NE(s.log().find("File '" + tmp + "junk.txt' removed"), std::string::npos) << s.log();
}

}  // namespace

namespace {

// The outcomes of a full update inside the weekly stepping: a copy that fails ends the stepping
// after its week, an old list that cannot be removed fails the update but the stepping goes on.

TEST(FullUpdateOutcomes, StepsOnOrStopsAsTheOutcomeSays) {
    enum class Fault { None, Copy, Remove };
    struct Case {
        Fault fault;
        int result;
        std::size_t fullUpdatesFound;  // weeks in which a full list was found
        const char* logged;
        std::size_t loggedTimes;
        bool oldKept;
        bool newest;  // the list of the second week is in place
    };
    for (Case c : {Case{Fault::None, 1, 2, "Replacing '", 2, false, true},
                   Case{Fault::Copy, 0, 1, "Error copying '", 1, true, false},
                   Case{Fault::Remove, 0, 2, "Cannot remove '", 1, true, true}}) {
        SCOPED_TRACE(c.logged);
        testing_support::TempDir root;
        std::string nodelistDir = root.path() + "/nl/", inbound = root.path() + "/in/";
        ::mkdir(nodelistDir.c_str(), 0755);
        ::mkdir(inbound.c_str(), 0755);
        ::mkdir((nodelistDir + "lrenew.tmp").c_str(), 0700);
        std::int32_t today = date_to_daycount(2003, 9, 19);
        std::int32_t old = today - 14;
        std::string instance = Scene::put(nodelistDir, "NODELIST." + Scene::ext(old), Scene::list(old));
        for (std::int32_t day : {old + 7, today})
            Scene::put(inbound, "NODELIST." + Scene::ext(day), Scene::list(day, std::uint32_t(day)));
        ConfigRecord config;
        config.nodelistDir = nodelistDir;
        config.nodelists.push_back(NodelistDef{"NODELIST", {}, inbound + "NODELIST", 0, 0});

        FaultEnv failing;
        if (c.fault == Fault::Copy) {  // copies into the nodelist directory cannot be created
            failing.fail({Op::OpenUnnamed, nodelistDir, 0, testing_support::kNoByteLimit, ENOSPC});
            failing.fail({Op::Open, nodelistDir + ".", 0, testing_support::kNoByteLimit, ENOSPC});
        }
        if (c.fault == Fault::Remove) failing.fail({Op::Remove, instance, 0, testing_support::kNoByteLimit, EACCES});
        ScopedEnv scoped(&failing);
        testing::internal::CaptureStdout();  // no log is open: its lines go to the screen
        InProcessTurn turn(config, nodelistDir + "lrenew.tmp/", today);
        ListWatch watch(turn.ctx);
        UpdateRun run = do_update(turn.ctx, turn.work, DatedList{instance, old}, timespec{}, watch);
        std::string log = testing::internal::GetCapturedStdout();

        EXPECT_EQ(!run.failed ? 1 : 0, c.result) << log;
        EXPECT_EQ(countOf(log, "Found full update: "), c.fullUpdatesFound) << log;
        EXPECT_EQ(countOf(log, c.logged), c.loggedTimes) << log;
        EXPECT_EQ(exists(instance), c.oldKept);
        EXPECT_EQ(exists(nodelistDir + "NODELIST." + Scene::ext(today)), c.newest);
        EXPECT_FALSE(exists(nodelistDir + "NODELIST." + Scene::ext(old + 7)));
    }
}

// What try_full_update leaves in the cache: the header's day count of a file it read, -1 for a file
// found unusable (never examined again), nothing for a file whose extension names another day.
TEST(FullUpdateOutcomes, DayCountCache) {
    std::int32_t day = date_to_daycount(2003, 0, 262);
    std::int32_t yearBefore = date_to_daycount(2002, 0, 262);
    struct Case {
        const char* name;
        std::string content;
        FullUpdateOutcome outcome;
        std::int32_t cached;
    };
    std::int32_t day162 = date_to_daycount(2003, 0, 162);
    for (const Case& c : {Case{"NODELIST.262", Scene::list(day), FullUpdateOutcome::Applied, day},
                          Case{"NODELIST.262", Scene::list(yearBefore), FullUpdateOutcome::OtherDay, yearBefore},
                          Case{"NODELIST.262", "no header\r\n", FullUpdateOutcome::NotApplied, -1},
                          Case{"NODELIST.Q62", "no archive\r\n", FullUpdateOutcome::NotApplied, -1},
                          // A plain list under an archive's name is taken as it stands.
                          Case{"NODELIST.Q62", Scene::list(day), FullUpdateOutcome::Applied, day},
                          // A plain list of day 162 ends in the digits of 262, but is no archive of
                          // day 262: not unusable, and what it holds is known.
                          Case{"NODELIST.162", Scene::list(day162), FullUpdateOutcome::OtherDay, day162},
                          Case{"NODELIST.255", Scene::list(day), FullUpdateOutcome::NotApplied, 0}}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.cached));
        testing_support::TempDir root;
        std::string dir = root.path() + "/";
        Scene::put(dir, c.name, c.content);
        ConfigRecord config;
        config.nodelistDir = dir;
        config.nodelists.push_back(NodelistDef{"NL", {}, dir + "NODELIST", 0, 0});
        FileList fulllist;
        filelist_add(fulllist, c.name);

        InProcessTurn turn(config, dir, day);
        testing::internal::CaptureStdout();
        EXPECT_EQ(try_full_update(turn.ctx, turn.work, nullptr, dir, fulllist, 0, day).outcome, c.outcome);
        EXPECT_EQ(fulllist.julians[0], c.cached);
        EXPECT_EQ(try_full_update(turn.ctx, turn.work, nullptr, dir, fulllist, 0, day).outcome,
                  c.cached == -1 ? FullUpdateOutcome::NotApplied : c.outcome);
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(countOf(log, "try_full_update() failed (fulllist->julians[j]==-1)"), c.cached == -1 ? 1u : 0u)
            << log;
    }
}

}  // namespace

namespace {

// Every platform call of one full update (a full list replacing a week-old instance) fails in
// turn: each time the update reports failure (its result, or a failure recorded for the driver's
// exit code) with a good list in place (the old one intact, or the new one whole when only the old
// could not be removed), or absorbs the fault and ends with the new list alone; no temporary file
// is left.
TEST(FullUpdateFaultSweep, EveryFailingCallKeepsAGoodListAndLeavesNothing) {
    testing_support::TempDir root;
    std::string nodelistDir = root.path() + "/nl/", inbound = root.path() + "/in/";
    std::string tempDir = nodelistDir + "lrenew.tmp/";
    std::int32_t today = date_to_daycount(2003, 9, 19), old = today - 7;
    std::string oldName = "NODELIST." + Scene::ext(old), newName = "NODELIST." + Scene::ext(today);
    std::string oldList = Scene::list(old), newList = Scene::list(today, 11);
    ConfigRecord config;
    config.nodelistDir = nodelistDir;
    config.nodelists.push_back(NodelistDef{"NODELIST", {}, inbound + "NODELIST", 0, 0});
    auto arrange = [&] {
        std::filesystem::remove_all(nodelistDir);
        std::filesystem::remove_all(inbound);
        ::mkdir(nodelistDir.c_str(), 0755);
        ::mkdir(inbound.c_str(), 0755);
        ::mkdir(tempDir.c_str(), 0700);
        Scene::put(nodelistDir, oldName, oldList);
        Scene::put(inbound, newName, newList);
    };
    auto run = [&] {
        testing::internal::CaptureStdout();  // no log is open: its lines go to the screen
        InProcessTurn turn(config, tempDir, today);
        ListWatch watch(turn.ctx);
        UpdateRun run = do_update(turn.ctx, turn.work, DatedList{nodelistDir + oldName, today - 7}, timespec{}, watch);
        testing::internal::GetCapturedStdout();
        // Success as the driver sees it: the stepping succeeded and no failure was recorded.
        return !run.failed && !run.step.failed();
    };
    testing_support::SweepCounts counts =
        testing_support::sweepEveryFailure("full update", arrange, run, [&](bool ok, const FaultEnv&) {
            std::vector<std::string> names = testing_support::listDir(nodelistDir);
            std::erase(names, "lrenew.tmp");
            EXPECT_EQ(testing_support::listDir(tempDir), std::vector<std::string>{});
            EXPECT_EQ(readFile(inbound + newName), newList);
            bool oldIntact = readFile(nodelistDir + oldName) == oldList;
            bool newWhole = readFile(nodelistDir + newName) == newList;
            if (ok) {
                EXPECT_EQ(names, std::vector<std::string>{newName});
                EXPECT_TRUE(newWhole);
            } else {
                EXPECT_TRUE(oldIntact || newWhole);
                for (const std::string& name : names) EXPECT_TRUE(name == oldName || name == newName) << name;
                EXPECT_TRUE(!exists(nodelistDir + oldName) || oldIntact);
                EXPECT_TRUE(!exists(nodelistDir + newName) || newWhole);
            }
        });
    RecordProperty("failure_points", static_cast<int>(counts.points));
}

}  // namespace
