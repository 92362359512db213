// Overlapping runs on one nodelist directory: one pass at a time, the other waits or gives up
// and says why; the list is always whole and right.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "tests/lrenew/updater_scene.h"

namespace {

using testing_support::readFile;
using updater_scene::countOf;
using updater_scene::Scene;

TEST(PassLock, OverlappingRunsNeverBreakTheList) {
    Scene s;
    std::int32_t old = s.today - 7;
    std::string oldList = Scene::list(old, 5, 40000);  // about 3 MB: unpacking and copying take a while
    std::string newList = Scene::list(s.today, 6, 40000);
    std::string plain = "NODELIST." + Scene::ext(s.today);
    Scene::put(s.inboundDir, plain, newList);
    Scene::pack(s.inboundDir, "zip -q", "NODELIST.Z" + Scene::ext(s.today).substr(1), plain);
    s.configure(std::string(updater_scene::kZipUnpack) + "nodelist NODELIST\nfullupdate " + s.inboundDir +
                "NODELIST\n");

    std::size_t waits = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        for (const std::string& name : s.nodelistFiles()) std::remove((s.nodelistDir + name).c_str());
        Scene::put(s.nodelistDir, "NODELIST." + Scene::ext(old), oldList);

        // Both runs start together; the shell reports both exit codes.
        auto r = testing_support::runProgram(
            {"/bin/sh", "-c", "\"$0\" 2>err1 & a=$!; \"$0\" 2>err2 & b=$!; wait $a; x=$?; wait $b; echo $x $?",
             LRENEW_PATH},
            s.root.path(), {{"MESHRC", s.root.file("meshrc")}});

        EXPECT_EQ(r.out, "0 0\n") << s.log();
        EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{plain}) << s.log();
        EXPECT_EQ(readFile(s.nodelistDir + plain), newList);
        waits += countOf(s.log(), "Waiting for the lrenew run that works in " + s.nodelistDir);
    }
    EXPECT_GT(waits, 0u) << "the runs never overlapped";
}

TEST(PassLock, RunThatCannotGetTheLockGivesUpAndSaysWhy) {
    Scene s;
    auto issues = s.putInstanceAndWeeks(7, 1);
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
    s.configure("nodelist NODELIST\ndiffupdate " + s.inboundDir + "NODEDIFF\n");
    int held = ::open((s.nodelistDir + "lrenew.lock").c_str(), O_RDONLY | O_CREAT, 0600);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    auto r = s.run({}, {{"LRENEW_LOCK_WAIT", "1"}});

    EXPECT_EQ(r.exitCode, 8);
    EXPECT_NE(r.err.find("another run works in " + s.nodelistDir + "; gave up after 1 seconds"), std::string::npos)
        << r.err;
    EXPECT_NE(s.log().find("Another lrenew run works in " + s.nodelistDir), std::string::npos) << s.log();
    EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{"NODELIST." + Scene::ext(s.today - 7)});

    ::close(held);
    EXPECT_EQ(s.run().exitCode, 0) << s.log();
    EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[1].list);
}

}  // namespace
