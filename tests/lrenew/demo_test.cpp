// The README's demo, laid out by its own script and run with the default log levels: the log
// tells at a glance what happened to each nodelist.

#include <gtest/gtest.h>

#include "tests/support/updater_scene.h"

namespace {

TEST(Demo, LogShowsTheOutcomeOfEachNodelist) {
    testing_support::TempDir dir;
    // The demo's list generator is a tool of this build; the lrenew run is of the programs tested.
    auto laid = testing_support::runProgram(
        {testing_support::sourceDir() + "/examples/make_demo.sh", LKIT_PROGRAM_BUILD_DIR, dir.path()});
    ASSERT_EQ(laid.exitCode, 0) << laid.err;

    auto r = testing_support::runProgram({LRENEW_PATH}, dir.path(), {{"MESHRC", dir.file("meshrc")}});

    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string log = testing_support::readFile(dir.file("log/lkit.log")).value_or("");
    for (const char* outcome : {"  NODELIST: current, NODELIST.", "  REGION: current, REGION."}) {
        std::string line = updater_scene::lineWith(log, outcome);
        EXPECT_EQ(line.substr(0, 2), "1 ") << log;
    }
    EXPECT_NE(log.find("; updated NODELIST."), std::string::npos) << log;
    EXPECT_NE(log.find("; created from "), std::string::npos) << log;
}

}  // namespace
