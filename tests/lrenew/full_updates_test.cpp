// Black-box runs of lrenew on full lists: creating a first instance, replacing one, the plain
// (not day-numbered) full update, and unpacks that must not be trusted.

#include <gtest/gtest.h>

#include "tests/lrenew/updater_scene.h"

namespace {

using testing_support::exists;
using testing_support::readFile;
using updater_scene::countOf;
using updater_scene::Scene;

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

// A full update named without day number is copied under the nodelist's bare name; without an
// instance that copy is no instance, with one the instance is left as it is; a stem naming nothing
// is a failure.
TEST(FullUpdates, PlainFullUpdate) {
    struct Case {
        bool instance;
        bool fileThere;
        int exitCode;
        const char* logged;
    };
    for (Case c : {Case{true, true, 0, "not an FTS5000 compatible"},
                   Case{false, true, 8, "Unpacked full update, but still no instance of nodelist NODELIST !?"},
                   Case{true, false, 8, "Full update '"}}) {
        SCOPED_TRACE(c.logged);
        Scene s;
        std::int32_t old = s.today - 8;
        if (c.instance) Scene::put(s.nodelistDir, "NODELIST." + Scene::ext(old), Scene::list(old));
        if (c.fileThere) Scene::put(s.inboundDir, "PNT.LST", "; a point list\r\n");
        s.configure("nodelist NODELIST\nfullupdate " + s.inboundDir + "PNT.LST\n");

        auto r = s.run();

        EXPECT_EQ(r.exitCode, c.exitCode) << s.log();
        EXPECT_NE(s.log().find(c.logged), std::string::npos) << s.log();
        EXPECT_EQ(exists(s.nodelistDir + "NODELIST"), c.fileThere);
        if (c.instance) {
            EXPECT_TRUE(exists(s.nodelistDir + "NODELIST." + Scene::ext(old)));
        }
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
    ::mkdir(tmp.c_str(), 0755);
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
