// The dry run's own copy of the list: a run that replaces the list while `lrenew --check` looks
// at it cannot make the check report a failure the run will not have.

#include <gtest/gtest.h>

#include "tests/support/nodelist_maker.h"
#include "nodelist/day_numbers.h"
#include "src/lrenew/update_driver.h"
#include "tests/support/fault_env.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::FaultEnv;

// The check finds the week-old list; as it starts to copy it, a run installs the list the week's
// nodediff makes and removes the old one, as lpatch -n does. The check looks again, copies the new
// list, and says what a run would now do: nothing, the list is current.
TEST(StagedLists, CheckCopiesTheListARunReplacedMeanwhile) {
    testing_support::TempDir root;
    std::string nodelistDir = root.path() + "/nl/", inbound = root.path() + "/in/", tmp = root.path() + "/tmp";
    for (const std::string& dir : {nodelistDir, inbound, tmp}) std::filesystem::create_directory(dir);
    std::int32_t today = date_to_daycount(2003, 9, 19), old = today - 7;
    std::string oldName = "NODELIST." + dayExtension(dayOfYear(old));
    std::string newName = "NODELIST." + dayExtension(dayOfYear(today));
    std::string oldList = nodelist_maker::makeNodelist("Test", old, nodelist_maker::makeBody(7, 60));
    nodelist_maker::Issue next = nodelist_maker::nextIssue(oldList, "Test", today, 101, 5);
    testing_support::writeFile(nodelistDir + oldName, oldList);
    testing_support::writeFile(inbound + "NODEDIFF." + dayExtension(dayOfYear(today)), next.diff);
    ConfigRecord config;
    config.nodelistDir = nodelistDir;
    config.nodelists.push_back(NodelistDef{"NODELIST", inbound + "NODEDIFF", {}, 0, 0});

    FaultEnv racing;
    racing.fixClock(static_cast<std::time_t>(today - 2440588) * 86400 + 12 * 3600).withVariable("TMPDIR", tmp);
    bool replaced = false;
    auto runReplacesTheList = [&] {
        if (replaced) return;
        replaced = true;
        testing_support::writeFile(nodelistDir + newName, next.list);
        std::filesystem::remove(nodelistDir + oldName);
    };
    // The first look at the list after it was found and its date read (two opens), whatever looks.
    racing.fail({.op = testing_support::Op::Status, .path = nodelistDir + oldName, .action = runReplacesTheList});
    racing.fail({.op = testing_support::Op::Open, .path = nodelistDir + oldName, .nth = 3, .action = runReplacesTheList});
    ScopedEnv scoped(&racing);
    testing::internal::CaptureStdout();
    int code = process(config, "lpatch", PassOptions{true, std::nullopt}).exitCode;
    std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(code, 0) << out;
    // It speaks of the list it could read: the one the run put in place.
    EXPECT_NE(out.find("NODELIST: now " + nodelistDir + newName), std::string::npos) << out;
    EXPECT_NE(out.find("a run would leave it: current, " + newName), std::string::npos) << out;
    EXPECT_TRUE(replaced);  // the run did come in between
    EXPECT_EQ(testing_support::listDir(tmp), std::vector<std::string>{});
}

// A check that cannot make its private directory, neither under TMPDIR nor under /tmp, cannot say
// what a run would do: it says so and answers 75, never a run's 4 or 8.
TEST(StagedLists, CheckThatCannotWorkAnswers75) {
    testing_support::TempDir root;
    std::string nodelistDir = root.path() + "/nl/";
    std::filesystem::create_directory(nodelistDir);
    ConfigRecord config;
    config.nodelistDir = nodelistDir;
    config.nodelists.push_back(NodelistDef{"NODELIST", {}, {}, 0, 0});
    FaultEnv noTemporaryDirectory;
    noTemporaryDirectory.fail({.op = testing_support::Op::MakeDirectory, .path = "lrenew-check.", .nth = 0,
                               .error = EACCES});
    ScopedEnv scoped(&noTemporaryDirectory);
    testing::internal::CaptureStdout();
    int code = process(config, "lpatch", PassOptions{true, std::nullopt}).exitCode;
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 75) << out;
    EXPECT_NE(out.find("lrenew: cannot check: cannot create a directory in /tmp/: Permission denied"), std::string::npos)
        << out;
}

}  // namespace
