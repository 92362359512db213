// The driver: black-box runs of lrenew for exit codes, the temporary directory, several nodelists
// and where the differ is found; and, in-process, a configuration that cannot be opened or has
// errors.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "helpers/env.h"
#include "src/lrenew/lrenew_main.h"
#include "tests/support/updater_scene.h"
#include "tests/support/fault_env.h"

namespace {

using testing_support::exists;
using testing_support::readFile;
using updater_scene::countOf;
using updater_scene::Scene;

TEST(UpdateDriver, NoConfigurationFileAnywhere) {
    Scene s;
    auto r = testing_support::runProgram({LRENEW_PATH}, s.root.path(), {{"MESHRC", std::nullopt}});
    EXPECT_EQ(r.exitCode, 69);
    EXPECT_NE(r.out.find("Could not find Config-file"), std::string::npos);
}

TEST(UpdateDriver, ConfigurationWithErrors) {
    Scene s;
    s.configure("nodelist NODELIST\nnosuchkeyword here\n");
    auto r = s.run();
    EXPECT_EQ(r.exitCode, 78);
    EXPECT_FALSE(exists(s.root.path() + "/log/lkit.log"));
}

// Nothing to work on: exit 8 with the reason, and no temporary directory is made.
TEST(UpdateDriver, NothingConfigured) {
    struct Case {
        std::string config;
        const char* message;
    };
    Scene s;
    for (const Case& c : {Case{"logfiledir " + s.root.path() + "/log\nnodelist NODELIST\n",
                               "No nodelist directory configured in meshrc"},
                          Case{"logfiledir " + s.root.path() + "/log\nnodelistdir " + s.nodelistDir + "\n",
                               "No nodelist configured in meshrc"}}) {
        SCOPED_TRACE(c.message);
        testing_support::writeFile(s.root.file("meshrc"), c.config);
        auto r = s.run();
        EXPECT_EQ(r.exitCode, 8);
        EXPECT_NE(s.log().find(c.message), std::string::npos);
        EXPECT_FALSE(exists(s.nodelistDir + "lrenew.tmp"));
    }
}

// A temporary directory that cannot be used ends the pass before any nodelist, with exit 8.
TEST(UpdateDriver, UnusableTemporaryDirectory) {
    Scene s;
    Scene::put(s.nodelistDir, "lrenew.tmp", "a file where the directory should be\n");
    s.configure("nodelist NODELIST\n");
    auto r = s.run();
    EXPECT_EQ(r.exitCode, 8);
    EXPECT_NE(r.err.find(s.nodelistDir + "lrenew.tmp/lrenew.flg\n"), std::string::npos);
    EXPECT_NE(s.log().find("Cannot create/access temporary directory (" + s.nodelistDir + "lrenew.tmp): "),
              std::string::npos);
    EXPECT_EQ(countOf(s.log(), "No instance of nodelist"), 0u);
}

// Each nodelist is handled on its own; the highest finding is the exit code.
TEST(UpdateDriver, SeveralNodelists) {
    struct Case {
        const char* second;  // statements after the second "nodelist" line
        bool secondHasInstance;
        int exitCode;
        const char* logged;
    };
    for (Case c : {Case{"", false, 4, "(no full update configured)"},
                   Case{"", true, 4, "Don't know how to update nodelist SECOND"},
                   Case{"fullupdate /nonexistent/SECOND\n", true, 8, "Full update '/nonexistent/SECOND' not found"}}) {
        SCOPED_TRACE(c.logged);
        Scene s;
        std::int32_t old = s.today - 7;
        auto issues = s.putInstanceAndWeeks(7, 1);
        Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
        if (c.secondHasInstance) Scene::put(s.nodelistDir, "SECOND." + Scene::ext(old - 1), Scene::list(old - 1));
        s.configure("nodelist SECOND\n" + std::string(c.second) + "nodelist NODELIST\ndiffupdate " +
                    s.inboundDir + "NODEDIFF\n");

        auto r = s.run();

        EXPECT_EQ(r.exitCode, c.exitCode) << s.log();
        EXPECT_NE(s.log().find(c.logged), std::string::npos) << s.log();
        EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[1].list);
    }
}

// A differ that claims success but writes no new list, or removes the list it was given, fails
// the update and cannot lose the list: it works on a further name of it in a directory of its own.
// The list, more than two weeks behind, is reported.
TEST(UpdateDriver, DifferWithoutANewerList) {
    for (const char* script : {"#!/bin/sh\nexit 0\n", "#!/bin/sh\nrm -f \"$2\"\nexit 0\n"}) {
        SCOPED_TRACE(script);
        Scene s;
        // lrenew runs the differ beside itself: a directory with lrenew and this differ.
        std::string bin = s.root.path() + "/bin/";
        ::mkdir(bin.c_str(), 0755);
        ASSERT_EQ(::symlink(LRENEW_PATH, (bin + "lrenew").c_str()), 0);
        ::chmod(Scene::put(bin, "lpatch", script).c_str(), 0755);
        auto issues = s.putInstanceAndWeeks(15, 1);
        std::string diffName = "NODEDIFF." + Scene::ext(s.today - 8), instance = "NODELIST." + Scene::ext(s.today - 15);
        Scene::put(s.inboundDir, diffName, issues[1].diff);
        s.configure("nodelist NODELIST\ndiffupdate " + s.inboundDir + "NODEDIFF\n");

        auto r = testing_support::runProgram({bin + "lrenew"}, s.root.path(), s.environment());

        EXPECT_EQ(r.exitCode, 8) << s.log();
        EXPECT_NE(s.log().find(s.inboundDir + diffName + ": the diff processor ended with 0 but wrote no new list"),
                  std::string::npos)
            << s.log();
        EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{instance});
        EXPECT_EQ(readFile(s.nodelistDir + instance), issues[0].list);
        EXPECT_NE(s.log().find(s.nodelistDir + instance + " is more than two weeks old, but still no way to update it"),
                  std::string::npos)
            << s.log();
        EXPECT_NE(s.log().find("Executing diff processor (" + bin + "lpatch -n "), std::string::npos);
    }
}

// Started by a bare name, lrenew finds the differ on PATH.
TEST(UpdateDriver, BareInvocationNameFindsTheDifferOnPath) {
    Scene s;
    std::string bin = s.root.path() + "/bin/";
    ::mkdir(bin.c_str(), 0755);
    ASSERT_EQ(::symlink(LRENEW_PATH, (bin + "lrenew").c_str()), 0);
    ASSERT_EQ(::symlink(LPATCH_PATH, (bin + "lpatch").c_str()), 0);
    auto issues = s.putInstanceAndWeeks(7, 1);
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
    s.configure("nodelist NODELIST\ndiffupdate " + s.inboundDir + "NODEDIFF\n");

    auto r = testing_support::runProgram({"lrenew"}, s.root.path(),
                                         s.environment({{"PATH", bin + ":" + testing_support::toolPath()}}));

    EXPECT_EQ(r.exitCode, 0) << s.log();
    EXPECT_NE(s.log().find("Executing diff processor (lpatch -n "), std::string::npos) << s.log();
    EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[1].list);
}

}  // namespace

namespace {

// A configuration file that is found but cannot be opened when it is read: lrenew reports it on
// standard error, opens no log and ends with 8. As root every file opens, so the second open of
// the file is made to fail through the platform layer.

TEST(UpdateDriver, ConfigurationFoundButNotOpenable) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir.file("meshrc"), "logfiledir " + dir.path() + "\n");
    const std::string path = dir.file("meshrc");
    testing_support::FaultEnv failing;
    failing.withVariable("MESHRC", path).fail({.op = testing_support::Op::Open, .path = path, .nth = 2, .error = EACCES});
    ScopedEnv scoped(&failing);
    char name[] = "lrenew";
    char* argv[] = {name, nullptr};
    testing::internal::CaptureStderr();
    int code = lrenewMain(1, argv);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 8);
    EXPECT_EQ(err, "Can't open config file " + path + ": Permission denied!\n"
                   "Fatal: Cannot open meshrc.\n");
    EXPECT_FALSE(testing_support::exists(dir.file("lkit.log")));
}

// A configuration with errors: the driver returns the loader's 78 itself, the process goes on.
TEST(UpdateDriver, ConfigurationWithErrorsEndsWithTheLoadersStatus) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir.file("meshrc"), "logfiledir " + dir.path() + "\nnosuchkeyword here\n");
    testing_support::FaultEnv naming;
    ScopedEnv scoped(&naming.withVariable("MESHRC", dir.file("meshrc")));
    char name[] = "lrenew";
    char* argv[] = {name, nullptr};
    testing::internal::CaptureStdout();
    int code = lrenewMain(1, argv);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 78);
    EXPECT_NE(out.find("nosuchkeyword"), std::string::npos) << out;
    EXPECT_FALSE(testing_support::exists(dir.file("lkit.log")));
}

}  // namespace
