// The programs' options: --help and --version on all three, lrenew's --check, and lrenew refusing
// any other argument without touching anything; MESHRC naming a missing file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/updater_scene.h"

namespace {

using testing_support::exists;
using updater_scene::Scene;

TEST(Options, HelpAndVersionOfEveryProgram) {
    struct Case {
        const char* program;
        const char* banner;      // what --version prints
        const char* usageLine;   // a line of --help
    };
    for (const Case& c : {Case{LRENEW_PATH, "lrenew/lnx 1.4.0-sta 18-09-03 - nodelist updater\n", "Usage: lrenew "},
                          Case{LPATCH_PATH, "lpatch/lnx 1.4.0-sta 18-09-03 - nodelist differ\n",
                               "   lpatch [-n] [-d] LISTNAME.DNR DIFFNAME.DNR\n"},
                          Case{LCHECK_PATH, "lcheck/lnx 1.4.0-sta 18-09-03 - nodelist CRC checker\n",
                               "Usage: lcheck <FILENAME>\n"}}) {
        SCOPED_TRACE(c.program);
        Scene s;  // an empty directory: no configuration, nothing to touch
        auto version = testing_support::runProgram({c.program, "--version"}, s.root.path(), {{"MESHRC", std::nullopt}});
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.out, c.banner);
        EXPECT_EQ(version.err, "");
        auto help = testing_support::runProgram({c.program, "--help"}, s.root.path(), {{"MESHRC", std::nullopt}});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_NE(help.out.find(c.usageLine), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("Exit codes:\n"), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "");
    }
}

// Any other argument is a usage error: two lines on standard error, exit 64, and no update.
TEST(Options, UnknownArgumentTouchesNothing) {
    Scene s;
    auto issues = s.putInstanceAndWeeks(7, 1);
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
    s.configure("nodelist NODELIST\ndiffupdate " + s.inboundDir + "NODEDIFF\n");
    struct Case {
        std::vector<std::string> arguments;
        const char* complaint;
    };
    for (const Case& c : {Case{{"--hlep"}, "unknown option '--hlep'"}, Case{{"check"}, "unknown option 'check'"},
                          Case{{"--check", "-x"}, "unknown option '-x'"},
                          Case{{"--on-change"}, "option '--on-change' needs a command"},
                          Case{{"--metrics", "/var/lib/prometheus/"},
                               "option '--metrics' needs a file, not a directory ('/var/lib/prometheus/')"}}) {
        SCOPED_TRACE(c.complaint);
        std::vector<std::string> argv{LRENEW_PATH};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        auto r = testing_support::runProgram(argv, s.root.path(), {{"MESHRC", s.root.file("meshrc")}});
        EXPECT_EQ(r.exitCode, 64);
        EXPECT_EQ(r.err, std::string("lrenew: ") + c.complaint + "\nTry 'lrenew --help'.\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{"NODELIST." + Scene::ext(s.today - 7)});
        EXPECT_FALSE(exists(s.root.path() + "/log/lkit.log"));
    }
    for (const char* shortOption : {"-h", "-V"}) {
        auto r = testing_support::runProgram({LRENEW_PATH, shortOption}, s.root.path(), {});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_NE(r.out.find(" - nodelist updater\n"), std::string::npos) << r.out;
    }
}

// --check walks the run's own steps without touching anything and exits as the run then does;
// the run prints only the outcome lines that raised its exit code.
TEST(Options, CheckIsADryRunOfThePass) {
    Scene s;
    s.today = date_to_daycount(2026, 12, 12);  // the run's clock too: the dates below are literal
    std::int32_t old = s.today - 10;
    auto issues = Scene::chain(Scene::list(old), old, 1);
    Scene::put(s.nodelistDir, "NODELIST." + Scene::ext(old), issues[0].list);
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(old + 7), issues[1].diff);
    Scene::put(s.nodelistDir, "CURRENT." + Scene::ext(s.today - 2), Scene::list(s.today - 2));
    s.configure("nodelist NODELIST\ndiffupdate " + s.inboundDir + "NODEDIFF\nnodelist CURRENT\ndiffupdate " +
                s.inboundDir + "CURDIFF\nnodelist MISSING\n");
    std::vector<std::string> before = s.nodelistFiles();
    std::string tmp = s.root.path() + "/tmp";
    ::mkdir(tmp.c_str(), 0755);

    auto checkEnvironment = s.environment({{"TMPDIR", tmp}});
    auto check = testing_support::runProgram({LRENEW_PATH, "--check"}, s.root.path(), checkEnvironment);

    EXPECT_EQ(check.exitCode, 4) << check.out << check.err;
    EXPECT_EQ(check.err, "");
    for (const std::string& expected :
         {"Configuration file " + s.root.file("meshrc") + " is good.",
          std::string("Today is 2026-12-12 (day 346)."),
          "NODELIST: now " + s.nodelistDir + "NODELIST.336 of 2026-12-02 (day 336), 10 days old\n"
              "  a run would leave it: current, NODELIST.343 of 2026-12-09; updated",
          "MISSING: no list in " + s.nodelistDir + "\n  a run would leave it: no list, and no fullupdate",
          std::string("A run would exit with 4.\n")})
        EXPECT_NE(check.out.find(expected), std::string::npos) << expected << "\n" << check.out;
    EXPECT_EQ(s.nodelistFiles(), before);
    EXPECT_EQ(testing_support::listDir(tmp), std::vector<std::string>{});
    EXPECT_FALSE(exists(s.root.path() + "/log/lkit.log"));

    // A TMPDIR that cannot be used leaves the check to /tmp: it answers as the run will.
    auto elsewhere = testing_support::runProgram({LRENEW_PATH, "--check"}, s.root.path(),
                                                 s.environment({{"TMPDIR", "/nonexistent"}}));
    EXPECT_EQ(elsewhere.exitCode, check.exitCode) << elsewhere.out;

    auto run = s.run();
    EXPECT_EQ(run.exitCode, check.exitCode);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "lrenew: MISSING: no list, and no fullupdate configured to create one\n");
    EXPECT_EQ(testing_support::readFile(s.nodelistDir + "NODELIST." + Scene::ext(old + 7)), issues[1].list);
}

// LRENEW_* values that cannot be read or do not fit are refused before anything is touched,
// never wrapped into another value (17592186044416M would be no limit at all).
TEST(Options, SettingsThatDoNotFitAreRefused) {
    Scene s;
    s.putInstanceAndWeeks(7, 1);
    s.configure("nodelist NODELIST\n" + s.diffUpdateLine());
    struct Case {
        const char* variable;
        const char* value;
        const char* said;
    };
    for (const Case& c : {Case{"LRENEW_SIZE_LIMIT", "17592186044416M", "does not fit (at most 18446744073709551615 bytes)"},
                          Case{"LRENEW_SIZE_LIMIT", "99999999999999999999", "does not fit"},
                          Case{"LRENEW_SIZE_LIMIT", "12T", "is not a whole number of bytes (with K, M or G)"},
                          Case{"LRENEW_CHILD_TIMEOUT", "10m", "is not a whole number of seconds"},
                          Case{"LRENEW_LOCK_WAIT", "4294967296", "does not fit (at most 1000000 seconds)"}}) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        for (bool check : {false, true}) {
            auto vars = s.environment({{c.variable, c.value}});
            auto r = check ? testing_support::runProgram({LRENEW_PATH, "--check"}, s.root.path(), vars)
                           : testing_support::runProgram({LRENEW_PATH}, s.root.path(), vars);
            EXPECT_EQ(r.exitCode, 64);
            EXPECT_EQ(r.err.rfind(std::string("lrenew: ") + c.variable + "='" + c.value + "' " + c.said, 0), 0u) << r.err;
            EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{"NODELIST." + Scene::ext(s.today - 7)});
            EXPECT_FALSE(exists(s.root.path() + "/log/lkit.log"));
        }
    }
}

// A MESHRC naming a file that cannot be opened is said before the fall-back is used.
TEST(Options, MistypedMeshrcIsNamed) {
    Scene s;
    s.configure("nodelist NODELIST\n");
    std::string typo = s.root.file("meshrcTYPO");
    auto r = testing_support::runProgram({LRENEW_PATH, "--check"}, s.root.path(), {{"MESHRC", typo}});
    EXPECT_EQ(r.exitCode, 69);
    EXPECT_EQ(r.err, "MESHRC names " + typo + ": No such file or directory; looking for \"config\" instead\n");
}

// A faulty configuration is refused with the loader's own messages and exit code.
TEST(Options, CheckRefusesAFaultyConfiguration) {
    Scene s;
    s.configure("nodelist NODELIST\nnosuchkeyword here\n");
    auto r = testing_support::runProgram({LRENEW_PATH, "--check"}, s.root.path(), s.environment());
    EXPECT_EQ(r.exitCode, 78);
    EXPECT_NE(r.out.find("unrecognized: nosuchkeyword here"), std::string::npos) << r.out;
    EXPECT_FALSE(exists(s.root.path() + "/log/lkit.log"));
}

}  // namespace
