// What an update file can make the updater spend is bounded: a tree an unpacker leaves of any mode
// or depth is removed within a few descriptors, and files that match no unpack signature are
// identified before anything is copied, so they cost nothing of the pass's size budget.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/updater_scene.h"

namespace {

using testing_support::exists;
using testing_support::readFile;
using testing_support::RunResult;
using updater_scene::Scene;

// The week's nodediff ZIP-packed with a folder its owner may not change and a folder three
// hundred levels deep; the run, allowed 64 descriptors, applies it and leaves nothing behind.
TEST(WorkBounds, TreesOfAnyModeAndDepthAreRemoved) {
    Scene s;
    auto issues = s.putInstanceAndWeeks(7, 1);
    std::string stage = s.root.path() + "/stage/", plain = "NODEDIFF." + Scene::ext(s.today);
    ::mkdir(stage.c_str(), 0755);
    Scene::put(stage, plain, issues[1].diff);
    std::string deep;
    for (int level = 0; level < 300; ++level) deep += "d/";
    RunResult made = testing_support::runProgram(
        {"/bin/sh", "-c",
         "mkdir -p locked/inner '" + deep + "' && echo x > locked/inner/f && echo y > '" + deep +
             "f' && chmod 0500 locked/inner locked && zip -qr '" + s.inboundDir + "NODEDIFF.Z" +
             Scene::ext(s.today).substr(1) + "' " + plain + " locked d && chmod -R u+w locked"},
        stage);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    s.configure(std::string(updater_scene::kZipUnpack) + "nodelist NODELIST\n" + s.diffUpdateLine());

    std::vector<std::string> prefix{"/bin/sh", "-c", "ulimit -n 64; exec \"$0\""};
    const std::vector<std::string> asAnotherUser{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    std::vector<std::string> canRun = asAnotherUser;
    canRun.insert(canRun.end(), {"test", "-x", LRENEW_PATH});
    if (::geteuid() == 0 && testing_support::runProgram(canRun).exitCode == 0) {
        // Mode bits stop nobody but root's own programs: the run is made as another user, as the
        // packaged service runs.
        ASSERT_EQ(testing_support::runProgram({"chown", "-R", "65534:65534", s.root.path()}).exitCode, 0);
        prefix.insert(prefix.begin(), {"env", "PATH=/usr/bin:/bin"});  // the tests' own PATH is root's alone
        prefix.insert(prefix.begin(), asAnotherUser.begin(), asAnotherUser.end());
    }

    // Without the fixed clock, whose shared memory is root's: the list is dated by today's date.
    RunResult r = s.run(prefix, {{"LD_PRELOAD", std::nullopt}});

    EXPECT_EQ(r.exitCode, 0) << r.err << s.log();
    EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[1].list);
    EXPECT_FALSE(exists(s.nodelistDir + "lrenew.tmp")) << s.log();
    EXPECT_EQ(s.log().find("A "), std::string::npos) << s.log();
}

// Eight files as large as the pass's whole budget, named as the week's packed nodediff, that no
// unpack signature matches, beside the week's plain nodediff: they are not copied, so the nodediff
// is still within the budget.
TEST(WorkBounds, FilesThatMatchNothingCostNothingOfTheBudget) {
    Scene s;
    auto issues = s.putInstanceAndWeeks(7, 1);
    std::string digits = Scene::ext(s.today).substr(1);
    for (char letter = 'A'; letter <= 'H'; ++letter) {
        std::string junk = Scene::put(s.inboundDir, "NODEDIFF." + std::string(1, letter) + digits, "");
        ASSERT_EQ(::truncate(junk.c_str(), 1 << 20), 0);  // sparse: nearly nothing on the disk
    }
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
    s.configure(std::string(updater_scene::kZipUnpack) + "nodelist NODELIST\n" + s.diffUpdateLine());

    RunResult r = s.run({}, {{"LRENEW_SIZE_LIMIT", "1M"}});

    EXPECT_EQ(r.exitCode, 0) << r.err << s.log();
    EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[1].list);
    EXPECT_GE(updater_scene::countOf(s.log(), "Did not find an appropriate unpacker for "), 1u) << s.log();
}

}  // namespace
