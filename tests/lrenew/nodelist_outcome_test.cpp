// What a scheduler learns from lrenew's exit code: every failure that leaves a list behind gives 8
// with its reason in the log, a list waiting for this week's file gives 0, a list more than two
// weeks old gives 4; and the good list is never touched by a failure.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "tests/support/updater_scene.h"

namespace {

using testing_support::readFile;
using updater_scene::Scene;
using updater_scene::withWrongNewCrc;

// A copy of the built lrenew in a directory of its own: no lpatch beside it.
std::string lonelyLrenew(const Scene& s) {
    std::string bin = s.root.path() + "/lonely/";
    ::mkdir(bin.c_str(), 0755);
    testing_support::writeFile(bin + "lrenew", readFile(LRENEW_PATH).value());
    ::chmod((bin + "lrenew").c_str(), 0755);
    return bin + "lrenew";
}

struct Case {
    const char* name;
    int age;  // of the instance, in days
    // Lays out the update files and returns the configuration statements after "nodelist".
    std::function<std::string(Scene&, const std::vector<nodelist_maker::Issue>&)> arrange;
    int exitCode;
    std::vector<std::string> logged;
    bool lonely = false;  // run a copy of lrenew that has no lpatch beside it or on PATH
};

std::string todaysDiff(const Scene& s) { return "NODEDIFF." + Scene::ext(s.today); }

const Case kCases[] = {
    {"DiffRefusedByLpatch", 7,
     [](Scene& s, const auto& issues) {
         Scene::put(s.inboundDir, todaysDiff(s), withWrongNewCrc(issues[1].diff, issues[1].list));
         return s.diffUpdateLine();
     },
     8, {"> New file does not pass CRC test.", "Diff processor returned exit code '8'", ": FAILED ("}},
    {"TruncatedZip", 7,
     [](Scene& s, const auto& issues) {
         std::string archive = "NODEDIFF.Z" + Scene::ext(s.today).substr(1);
         s.putPackedDiff("zip -q", archive, issues[1].diff);
         std::string zipped = readFile(s.inboundDir + archive).value();
         Scene::put(s.inboundDir, archive, zipped.substr(0, zipped.size() / 2));
         return updater_scene::kZipUnpack + s.diffUpdateLine();
     },
     8, {"Unpacker returned exit code '", "the unpacker of "}},
    {"UnpackerNotInstalled", 7,
     [](Scene& s, const auto& issues) {
         s.putPackedDiff("zip -q", "NODEDIFF.Z" + Scene::ext(s.today).substr(1), issues[1].diff);
         return "unpack \"no-such-unzip $a $p\" 0 504b0304\n" + s.diffUpdateLine();
     },
     8, {"Unpacker returned exit code '127'", "no-such-unzip: not found"}},
    {"DirectoryNamedLikeADiff", 7,
     [](Scene& s, const auto&) {
         ::mkdir((s.inboundDir + todaysDiff(s)).c_str(), 0755);  // not taken, not even read
         return s.diffUpdateLine();
     },
     8, {"Not taking ", ": a directory, not a regular file", ": FAILED ("}},
    {"EmptyDiff", 7,
     [](Scene& s, const auto&) {
         Scene::put(s.inboundDir, todaysDiff(s), "");
         return s.diffUpdateLine();
     },
     8, {": the file is empty"}},
    {"MissingLpatch", 7,
     [](Scene& s, const auto& issues) {
         Scene::put(s.inboundDir, todaysDiff(s), issues[1].diff);
         return s.diffUpdateLine();
     },
     8, {"Diff processor returned exit code '127'"}, true},
    {"UnreadableUpdateDirectory", 8,
     [](Scene&, const auto&) { return std::string("diffupdate /nonexistent/inbound/NODEDIFF\n"); },
     8, {"Cannot read directory '/nonexistent/inbound/'", "FAILED (cannot read directory"}},
    {"WaitingForThisWeeksFile", 10, [](Scene& s, const auto&) { return s.diffUpdateLine(); },
     0, {": waiting for the list of day "}},
    {"MoreThanTwoWeeksOld", 15, [](Scene& s, const auto&) { return s.diffUpdateLine(); },
     4, {"more than two weeks old, but still no way to update it", "(more than two weeks old)"}},
};

class ExitCodes : public testing::TestWithParam<Case> {};

TEST_P(ExitCodes, FollowTheListsState) {
    const Case& c = GetParam();
    Scene s;
    auto issues = s.putInstanceAndWeeks(c.age, 1);
    std::string instance = "NODELIST." + Scene::ext(s.today - c.age);
    s.configure("nodelist NODELIST\n" + c.arrange(s, issues));

    auto r = c.lonely ? testing_support::runProgram({lonelyLrenew(s)}, s.root.path(),
                                                    s.environment({{"PATH", testing_support::toolPath()}}))
                      : s.run();

    std::string log = s.log();
    EXPECT_EQ(r.exitCode, c.exitCode) << log;
    for (const std::string& text : c.logged) EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
    // The outcome line is at level 1, which every default configuration logs.
    EXPECT_EQ(updater_scene::lineWith(log, "  NODELIST: ").substr(0, 2), "1 ") << log;
    EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{instance});
    EXPECT_EQ(readFile(s.nodelistDir + instance), issues[0].list);
    EXPECT_EQ(r.out, "");  // nothing for cron to mail: children's output went to the log
}

INSTANTIATE_TEST_SUITE_P(All, ExitCodes, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A failure on the way does not fail a list that ends current: the refused nodediff is followed
// by the full list of the same week.
TEST(ExitCodes, ListThatEndsCurrentKeepsZero) {
    Scene s;
    auto issues = s.putInstanceAndWeeks(7, 1);
    Scene::put(s.inboundDir, todaysDiff(s), withWrongNewCrc(issues[1].diff, issues[1].list));
    Scene::put(s.inboundDir, "NODELIST." + Scene::ext(s.today), issues[1].list);
    s.configure("nodelist NODELIST\n" + s.diffUpdateLine() + "fullupdate " + s.inboundDir + "NODELIST\n");

    auto r = s.run();

    EXPECT_EQ(r.exitCode, 0) << s.log();
    EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[1].list);
    EXPECT_NE(s.log().find(": current, NODELIST." + Scene::ext(s.today)), std::string::npos) << s.log();
    EXPECT_NE(s.log().find("; failed on the way: "), std::string::npos) << s.log();
}

}  // namespace
