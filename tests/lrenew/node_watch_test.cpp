// Black-box runs of lrenew watching the system's own node and its links in the lists it updates,
// and counting what each update changed.

#include <gtest/gtest.h>

#include "tests/support/updater_scene.h"

namespace {

using updater_scene::countOf;
using updater_scene::lineWith;
using updater_scene::Scene;

// The nodediff that turns list `oldList` into `newList` by replacing its whole body.
std::string wholeBodyDiff(const std::string& oldList, const std::string& newList) {
    std::vector<std::string> oldBody = nodelist_maker::bodyOf(oldList);
    std::vector<std::string> newBody = nodelist_maker::bodyOf(newList);
    std::string diff = nodelist_maker::firstLine(oldList) + "D1\r\nA1\r\n" + nodelist_maker::firstLine(newList);
    diff += "D" + std::to_string(oldBody.size()) + "\r\nA" + std::to_string(newBody.size()) + "\r\n";
    for (const std::string& line : newBody) diff += line;
    return diff + "\x1A";
}

// The zone 2 segment the watch tests update: the uplink hub 2:5020/100, the own node 2:5020/1, a
// link 2:5020/2 and two other nodes.
const std::vector<std::string> kWeekBefore = {
    "Zone,2,Europe,Somewhere,Zone_Coordinator,-Unpublished-,300\r\n",
    "Host,5020,Moscow,Moscow,Net_Coordinator,-Unpublished-,300\r\n",
    "Hub,100,Uplink_Hub,Moscow,Hub_Sysop,-Unpublished-,33600,CM\r\n",
    ",1,Own_Station,Moscow,The_Operator,-Unpublished-,33600,CM\r\n",
    ",2,Link_Station,Moscow,Link_Sysop,-Unpublished-,33600\r\n",
    ",3,Other_Station,Moscow,Other_Sysop,-Unpublished-,300\r\n",
    "Pvt,4,Private_Station,Moscow,Private_Sysop,-Unpublished-,300\r\n",
};

// The coordinator's week: the own node dropped, the link Down, the hub on Hold, 2:5020/3 edited,
// 2:5020/5 new, 2:5020/4 unchanged.
const std::vector<std::string> kWeekAfter = {
    "Zone,2,Europe,Somewhere,Zone_Coordinator,-Unpublished-,300\r\n",
    "Host,5020,Moscow,Moscow,Net_Coordinator,-Unpublished-,300\r\n",
    "Hold,100,Uplink_Hub,Moscow,Hub_Sysop,-Unpublished-,33600,CM\r\n",
    "Down,2,Link_Station,Moscow,Link_Sysop,-Unpublished-,33600\r\n",
    ",3,Other_Station,Tver,Other_Sysop,-Unpublished-,300\r\n",
    "Pvt,4,Private_Station,Moscow,Private_Sysop,-Unpublished-,300\r\n",
    ",5,New_Station,Moscow,New_Sysop,-Unpublished-,300\r\n",
};

// The addresses of this system (one of another network, 21:1/100, which the list never held)
// and its links, one of them also in that other network.
const char* const kWatchingConfig =
    "address 2:5020/1\n"
    "address 21:1/100@othernet\n"
    "link Link Station\naka 2:5020/2\n"
    "link Uplink Hub\naka 2:5020/100@fidonet\n"
    "link Other Network Hub\naka 21:1/0\n"
    "nodelist NODELIST\n";

// Puts the list of a week ago with `before` and today's nodediff to the list with `after`;
// returns the new list's text.
std::string putWeek(Scene& s, const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::string oldList = nodelist_maker::makeNodelist("Test", s.today - 7, before);
    std::string newList = nodelist_maker::makeNodelist("Test", s.today, after);
    Scene::put(s.nodelistDir, "NODELIST." + Scene::ext(s.today - 7), oldList);
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), wholeBodyDiff(oldList, newList));
    return newList;
}

// The week that drops the own node, sets a link Down and the uplink hub Hold: each is said (a link
// with its name in the configuration) in the log at 'B' with its old and new entry, in the
// outcome line and on standard error, and the run ends with 4 although the list was updated; the
// addresses of the other network are not named. The log lists the addresses of the change at 'C'.
TEST(NodeWatching, OwnNodeGoneLinkDownHubHoldAreReported) {
    Scene s;
    std::string newList = putWeek(s, kWeekBefore, kWeekAfter);
    s.configure(std::string(kWatchingConfig) + s.diffUpdateLine());

    auto r = s.run();

    EXPECT_EQ(r.exitCode, 4) << r.out << r.err << s.log();
    EXPECT_EQ(testing_support::readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), newList);
    const std::string owned = "own node 2:5020/1 is no longer listed (was: ,1,Own_Station,Moscow,The_Operator,-Unpublished-,33600,CM)";
    const std::string down = "link 2:5020/2 (Link Station) is marked Down (was: ,2,Link_Station,Moscow,Link_Sysop,-Unpublished-,33600; "
                             "now: Down,2,Link_Station,Moscow,Link_Sysop,-Unpublished-,33600)";
    const std::string hold = "link 2:5020/100 (Uplink Hub) is marked Hold (was: Hub,100,Uplink_Hub,Moscow,Hub_Sysop,-Unpublished-,33600,CM; "
                             "now: Hold,100,Uplink_Hub,Moscow,Hub_Sysop,-Unpublished-,33600,CM)";
    std::string log = s.log();
    std::string newName = "NODELIST." + Scene::ext(s.today);
    for (const std::string& message : {owned, down, hold}) {
        SCOPED_TRACE(message);
        std::string logged = lineWith(log, message);
        EXPECT_EQ(logged.substr(0, 2), "B ") << log;
        EXPECT_NE(logged.find(newName + ": " + message), std::string::npos) << logged;
        EXPECT_NE(lineWith(log, "NODELIST: current, ").find("; " + message), std::string::npos) << log;
        EXPECT_EQ(countOf(r.err, message), 1u) << r.err;
    }
    // Standard error holds the outcome line and nothing else.
    std::string outcome = lineWith(log, "NODELIST: current, ");
    EXPECT_EQ(r.err, "lrenew: " + outcome.substr(outcome.find("NODELIST: ")) + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(log.find("21:1/"), std::string::npos) << log;
    EXPECT_EQ(countOf(log, "is marked"), 4u);  // two lines at 'B' and the outcome line
    EXPECT_NE(lineWith(log, newName + ": added ").rfind("C ", 0), std::string::npos) << log;
}

// Every update's outcome line counts the change from the list before to the list after; a list
// with nothing watched in it is no trouble, and `--check` counts the same change.
TEST(NodeWatching, OutcomeLineCountsTheChange) {
    Scene s;
    std::vector<std::string> after = kWeekBefore;
    after.erase(after.begin() + 5);                                      // 2:5020/3 removed
    after[4] = ",2,Link_Station,Moscow,Link_Sysop,-Unpublished-,9600\r\n";  // changed
    after.push_back(",6,Station_Six,Moscow,Six,-Unpublished-,300\r\n");     // added
    after.push_back(",7,Station_Seven,Moscow,Seven,-Unpublished-,300\r\n"); // added
    putWeek(s, kWeekBefore, after);
    s.configure(std::string(kWatchingConfig) + s.diffUpdateLine());

    auto dry = testing_support::runProgram({LRENEW_PATH, "--check"}, s.root.path(), {{"MESHRC", s.root.file("meshrc")}});
    auto r = s.run();

    const std::string counted = "by " + s.inboundDir + "NODEDIFF." + Scene::ext(s.today) + " (2 added, 1 removed, 1 changed)";
    EXPECT_EQ(r.exitCode, 0) << r.err << s.log();
    EXPECT_NE(lineWith(s.log(), "NODELIST: current, ").find(counted), std::string::npos) << s.log();
    EXPECT_EQ(dry.exitCode, 0) << dry.out << dry.err;
    EXPECT_NE(dry.out.find(counted), std::string::npos) << dry.out;
}

}  // namespace
