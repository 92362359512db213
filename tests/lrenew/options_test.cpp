// The programs' options: --help and --version on all three, lrenew's --check, and lrenew refusing
// any other argument without touching anything.

#include <gtest/gtest.h>

#include "tests/lrenew/updater_scene.h"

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

// Any other argument: the usage on standard error, exit 8, and no update (the list stays).
TEST(Options, UnknownArgumentTouchesNothing) {
    Scene s;
    auto issues = s.putInstanceAndWeeks(7, 1);
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
    s.configure("nodelist NODELIST\ndiffupdate " + s.inboundDir + "NODEDIFF\n");
    for (const char* argument : {"-h", "--hlep", "check"}) {
        SCOPED_TRACE(argument);
        auto r = testing_support::runProgram({LRENEW_PATH, argument}, s.root.path(),
                                             s.environment());
        EXPECT_EQ(r.exitCode, 8);
        EXPECT_NE(r.err.find("Usage: lrenew "), std::string::npos);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{"NODELIST." + Scene::ext(s.today - 7)});
        EXPECT_FALSE(exists(s.root.path() + "/log/lkit.log"));
    }
}

TEST(Options, CheckShowsWhatARunWouldDoAndChangesNothing) {
    Scene s;
    s.today = date_to_daycount(2026, 12, 12);  // the run's clock too: the dates below are literal
    std::int32_t old = s.today - 10;
    Scene::put(s.nodelistDir, "NODELIST." + Scene::ext(old), Scene::list(old));
    Scene::put(s.nodelistDir, "CURRENT." + Scene::ext(s.today - 2), Scene::list(s.today - 2));
    std::string diff = Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(old + 7), "a nodediff\r\n");
    std::string packed = Scene::put(s.inboundDir, "NODELIST.Z" + Scene::ext(old + 7).substr(1), "an archive");
    s.configure("nodelist NODELIST\ndiffupdate " + s.inboundDir + "NODEDIFF\nfullupdate " + s.inboundDir +
                "NODELIST\nnodelist CURRENT\ndiffupdate " + s.inboundDir + "CURDIFF\nnodelist MISSING\n");
    std::vector<std::string> before = s.nodelistFiles();

    auto r = testing_support::runProgram({LRENEW_PATH, "--check"}, s.root.path(), s.environment());

    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Today is 2026-12-12 (day 346)."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("NODELIST: " + s.nodelistDir + "NODELIST.336 of 2026-12-02 (day 336), 10 days old\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("    " + diff + " (nodediff of day " + Scene::ext(old + 7) + ")\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("    " + packed + " (full list of day " + Scene::ext(old + 7) + ", packed)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  current; the next list is due 2026-12-17 (day 351)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("MISSING: no list in " + s.nodelistDir + "\n  no fullupdate configured to create one\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(s.nodelistFiles(), before);
    EXPECT_FALSE(exists(s.root.path() + "/log/lkit.log"));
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
