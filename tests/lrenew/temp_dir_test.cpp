// The pass's temporary directory: never one it does not own, always emptied at the end (whatever
// an unpacker left there), the reason of a failure as the system gave it; and the children it runs
// read nothing from our standard input.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "helpers/env.h"
#include "helpers/log.h"
#include "src/lrenew/temp_dir.h"
#include "tests/support/updater_scene.h"
#include "tests/support/fault_env.h"

namespace {

using testing_support::exists;
using testing_support::readFile;
using updater_scene::Scene;

// A symbolic link named lrenew.tmp is not followed: the directory it points to keeps its files.
TEST(TempDir, SymbolicLinkIsRefused) {
    Scene s;
    std::string elsewhere = s.root.path() + "/elsewhere/";
    ::mkdir(elsewhere.c_str(), 0755);
    Scene::put(elsewhere, "precious", "keep me\n");
    ASSERT_EQ(::symlink(elsewhere.c_str(), (s.nodelistDir + "lrenew.tmp").c_str()), 0);
    s.putInstanceAndWeeks(7, 0);
    s.configure("nodelist NODELIST\ndiffupdate " + s.inboundDir + "NODEDIFF\n");

    auto r = s.run();

    EXPECT_EQ(r.exitCode, 8);
    EXPECT_NE(s.log().find("Cannot create/access temporary directory (" + s.nodelistDir +
                           "lrenew.tmp): Not a directory (a symbolic link)"),
              std::string::npos)
        << s.log();
    EXPECT_EQ(readFile(elsewhere + "precious"), "keep me\n");
}

// A lrenew.tmp that is not the running user's alone is never used: another user's (who could have
// put a link where the pass writes) or one that others may enter. Nothing it points to is
// touched, and the run ends with 8 before it looks at a list.
TEST(TempDir, DirectoryOfAnotherUserOrOpenToOthersIsRefused) {
    struct Case {
        const char* name;
        bool needsRoot;
        unsigned owner;
        unsigned mode;
        const char* reason;
    };
    for (const Case& c : {Case{"another user's", true, 65534, 0777, "owned by user 65534, not by user 0"},
                          Case{"open to others", false, ::geteuid(), 0777, "mode 0777, not 0700"}}) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) continue;  // only root can give a directory away
        Scene s;
        s.putInstanceAndWeeks(7, 0);
        s.configure("nodelist NODELIST\ndiffupdate " + s.inboundDir + "NODEDIFF\n");
        std::string tmp = s.nodelistDir + "lrenew.tmp", target = s.root.path() + "/precious";
        Scene::put(s.root.path() + "/", "precious", "keep me\n");
        ASSERT_EQ(::mkdir(tmp.c_str(), 0700), 0);
        ASSERT_EQ(::symlink(target.c_str(), (tmp + "/lrenew.flg").c_str()), 0);
        ASSERT_EQ(::chmod(tmp.c_str(), c.mode), 0);
        ASSERT_EQ(::lchown(tmp.c_str(), c.owner, c.owner), 0);

        auto r = s.run();

        EXPECT_EQ(r.exitCode, 8);
        EXPECT_NE(s.log().find("Cannot create/access temporary directory (" + tmp + "): " + c.reason), std::string::npos)
            << s.log();
        EXPECT_EQ(readFile(target), "keep me\n");
        EXPECT_TRUE(exists(tmp + "/lrenew.flg"));  // not even removed: nothing in it is ours to touch
    }
}

// A lrenew.tmp of our own that no one else may write in, left with another mode (by hand, or a
// umask), is made private again and used; nothing in it needs to be given up.
TEST(TempDir, OwnDirectoryOfAnotherModeIsMadePrivate) {
    for (unsigned mode : {0755u, 0500u}) {
        SCOPED_TRACE(mode);
        Scene s;
        auto issues = s.putInstanceAndWeeks(7, 1);
        Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
        s.configure("nodelist NODELIST\ndiffupdate " + s.inboundDir + "NODEDIFF\n");
        std::string tmp = s.nodelistDir + "lrenew.tmp";
        ASSERT_EQ(::mkdir(tmp.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(tmp.c_str(), mode), 0);

        s.expectSilentRunLeaving(s.run(), issues[1].list);
        EXPECT_NE(s.log().find("Temporary directory '" + tmp + "' was not private: mode set to 0700"), std::string::npos)
            << s.log();
        EXPECT_FALSE(exists(tmp));
    }
}

// An archive that holds a subdirectory: the unpacked tree is removed at the end of the pass.
TEST(TempDir, SubdirectoriesAnUnpackerLeftAreRemoved) {
    Scene s;
    auto issues = s.putInstanceAndWeeks(7, 1);
    std::string plain = "NODEDIFF." + Scene::ext(s.today);
    Scene::put(s.inboundDir, plain, issues[1].diff);
    ::mkdir((s.inboundDir + "docs").c_str(), 0755);
    Scene::put(s.inboundDir + "docs/", "readme.txt", "about this week\n");
    std::string archive = "NODEDIFF.Z" + Scene::ext(s.today).substr(1);
    ASSERT_EQ(testing_support::runProgram({"zip", "-q", "-r", "-m", archive, plain, "docs"}, s.inboundDir).exitCode, 0);
    s.configure(std::string(updater_scene::kZipUnpack) + "nodelist NODELIST\ndiffupdate " + s.inboundDir +
                "NODEDIFF\n");

    auto r = s.run();

    EXPECT_EQ(r.exitCode, 0) << s.log();
    EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[1].list);
    EXPECT_FALSE(exists(s.nodelistDir + "lrenew.tmp")) << s.log();
    std::string removed = updater_scene::lineWith(s.log(), "/docs/readme.txt' removed");
    EXPECT_NE(removed.find("File '" + s.nodelistDir + "lrenew.tmp/unpack."), std::string::npos) << s.log();
}

// Children get /dev/null as standard input even when ours is a file or a terminal: an unzip that
// asks "Continue? (y/n/^C)" must never wait for an answer.
TEST(TempDir, ChildrenReadNothingFromOurStandardInput) {
    Scene s;
    auto issues = s.putInstanceAndWeeks(7, 1);
    s.putPackedDiff("zip -q", "NODEDIFF.Z" + Scene::ext(s.today).substr(1), issues[1].diff);
    s.configure("unpack \"test $(readlink /proc/$$/fd/0) = /dev/null && unzip -o -qq $a -d $p\" 0 504b0304\n"
                "nodelist NODELIST\ndiffupdate " + s.inboundDir + "NODEDIFF\n");

    auto r = s.run({"/bin/sh", "-c", "exec \"$0\" < \"$MESHRC\""});

    EXPECT_EQ(r.exitCode, 0) << s.log();
    EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[1].list);
}

// The reason given is the one of the call that failed, not that of a later call it doomed.
TEST(TempDir, ReasonOfAnUnwritableNodelistDirectory) {
    testing_support::TempDir dir;
    testing_support::FaultEnv unwritable;  // root may create anywhere: the platform refuses
    unwritable.fail({.op = testing_support::Op::MakeDirectory, .nth = 0, .error = EACCES});
    ScopedEnv scoped(&unwritable);
    testing::internal::CaptureStdout();  // no log is open: its lines go to the screen
    testing::internal::CaptureStderr();
    std::optional<GuardedDirectory> tempDir = create_tempdir(dir.path() + "/");
    std::string log = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(tempDir);
    EXPECT_NE(log.find("Cannot create/access temporary directory (" + dir.path() + "/lrenew.tmp): Permission denied"),
              std::string::npos)
        << log;
}

}  // namespace
