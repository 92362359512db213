// The outcomes of a full update inside the weekly stepping: a copy that fails ends the stepping
// after its week, an old list that cannot be removed fails the update but the stepping goes on.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "examples/nodelist_maker.h"
#include "helpers/env.h"
#include "src/lrenew/day_numbers.h"
#include "src/lrenew/diff_update.h"
#include "src/lrenew/full_update.h"
#include "tests/lrenew/updater_scene.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::exists;
using updater_scene::countOf;
using updater_scene::Scene;

// Fails the creation of copies in one directory, or the deletion of one file.
class FailingEnv : public PosixEnv {
public:
    std::string refuseCopiesIn;  // copies into this directory cannot be created
    std::string refuseRemoving;  // this file cannot be deleted

    int openFile(const std::string& path, OpenMode how, unsigned mode) override {
        if (how == OpenMode::CreateExclusive && !refuseCopiesIn.empty() &&
            path.rfind(refuseCopiesIn + ".", 0) == 0) {
            errno = ENOSPC;
            return -1;
        }
        return PosixEnv::openFile(path, how, mode);
    }
    bool removeFile(const std::string& path) override {
        if (path == refuseRemoving) {
            errno = EACCES;
            return false;
        }
        return PosixEnv::removeFile(path);
    }
};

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

        FailingEnv failing;
        if (c.fault == Fault::Copy) failing.refuseCopiesIn = nodelistDir;
        if (c.fault == Fault::Remove) failing.refuseRemoving = instance;
        ScopedEnv scoped(&failing);
        testing::internal::CaptureStdout();  // no log is open: its lines go to the screen
        std::string tempDir = nodelistDir + "lrenew.tmp/";
        UpdatePass pass{config, 0, tempDir, today, {}};
        int result = do_update(pass, instance);
        std::string log = testing::internal::GetCapturedStdout();

        EXPECT_EQ(result, c.result) << log;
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
    for (const Case& c : {Case{"NODELIST.262", Scene::list(day), FullUpdateOutcome::Applied, day},
                          Case{"NODELIST.262", Scene::list(yearBefore), FullUpdateOutcome::NotApplied, yearBefore},
                          Case{"NODELIST.262", "no header\r\n", FullUpdateOutcome::NotApplied, -1},
                          Case{"NODELIST.Q62", "no archive\r\n", FullUpdateOutcome::NotApplied, -1},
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

        UpdatePass pass{config, 0, dir, day, {}};
        testing::internal::CaptureStdout();
        EXPECT_EQ(try_full_update(pass, nullptr, dir, fulllist, 0, day), c.outcome);
        EXPECT_EQ(fulllist.julians[0], c.cached);
        EXPECT_EQ(try_full_update(pass, nullptr, dir, fulllist, 0, day),
                  c.cached == -1 ? FullUpdateOutcome::NotApplied : c.outcome);
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(countOf(log, "try_full_update() failed (fulllist->julians[j]==-1)"), c.cached == -1 ? 1u : 0u)
            << log;
    }
}

}  // namespace
