// Black-box runs of lrenew on nodediffs: the real unpackers and the real lpatch.

#include <gtest/gtest.h>

#include "tests/support/updater_scene.h"

namespace {

using testing_support::exists;
using testing_support::readFile;
using updater_scene::countOf;
using updater_scene::Scene;

const char* const kNodelistBlock = "nodelist NODELIST\n";

// The worked week: a packed nodediff is unpacked by the configured unzip, applied by lpatch, and
// the old list is removed.
TEST(DiffUpdating, PackedNodediffOfTheWeekIsUnpackedAndApplied) {
    Scene s;
    std::int32_t old = s.today - 7;
    auto issues = s.putInstanceAndWeeks(7, 1);
    std::string plainName = "NODEDIFF." + Scene::ext(s.today);
    std::string archive = "NODEDIFF.Z" + Scene::ext(s.today).substr(1);
    s.putPackedDiff("zip -q", archive, issues[1].diff);
    s.configure(std::string(updater_scene::kZipUnpack) + kNodelistBlock + s.diffUpdateLine());

    auto r = s.run();

    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{"NODELIST." + Scene::ext(s.today)});
    EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[1].list);
    std::string log = s.log();
    EXPECT_NE(log.find("File '" + archive + "' is compressed"), std::string::npos) << log;
    // The archive is taken as a private copy (in.1) and unpacked (unpack.2); lpatch works on a
    // further name of the list in a directory of its own (step.3), so its -n cannot cost the list.
    std::string tmp = s.nodelistDir + "lrenew.tmp/";
    EXPECT_NE(log.find("Executing diff processor (" + std::string(LPATCH_PATH) + " -n " + tmp + "step.3/NODELIST." +
                       Scene::ext(old) + " " + tmp + "unpack.2/" + plainName + ")"),
              std::string::npos)
        << log;
    EXPECT_TRUE(exists(s.inboundDir + archive));  // update files are never touched
    EXPECT_FALSE(exists(s.nodelistDir + "lrenew.tmp"));
}

// Each archiver is recognised by its own signature and runs its own command.
TEST(DiffUpdating, ArchivesAreRecognisedBySignature) {
    struct Case {
        const char* pack;
        char letter;
    };
    for (Case c : {Case{"arc a", 'A'}, Case{"arj a", 'J'}, Case{"zip -q", 'Z'}}) {
        SCOPED_TRACE(c.pack);
        Scene s;
        auto issues = s.putInstanceAndWeeks(7, 1);
        std::string archive = "NODEDIFF." + std::string(1, c.letter) + Scene::ext(s.today).substr(1);
        s.putPackedDiff(c.pack, archive, issues[1].diff);
        // All three definitions: only the matching signature may pick the command.
        s.configure(std::string(updater_scene::kArcUnpack) + updater_scene::kArjUnpack +
                    updater_scene::kZipUnpack + kNodelistBlock + s.diffUpdateLine());

        auto r = s.run();

        EXPECT_EQ(r.exitCode, 0) << r.out << r.err << s.log();
        EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[1].list) << s.log();
        EXPECT_EQ(countOf(s.log(), "Executing '"), 1u);
        EXPECT_EQ(r.out, "");  // an archiver's chatter goes to the log, not to cron's mail
        EXPECT_EQ(r.err, "");
    }
}

// A list 6 days old is left alone; one 7 days old tries exactly one week, today.
TEST(DiffUpdating, AgeThresholdOfOneWeek) {
    for (int age : {6, 7}) {
        SCOPED_TRACE(age);
        Scene s;
        std::int32_t old = s.today - age;
        auto issues = s.putInstanceAndWeeks(age, 1);
        Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(old + 7), issues[1].diff);
        s.configure(std::string(kNodelistBlock) + s.diffUpdateLine());

        auto r = s.run();

        EXPECT_EQ(r.exitCode, 0);
        std::string newest = "NODELIST." + Scene::ext(age == 6 ? old : old + 7);
        EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{newest}) << s.log();
        EXPECT_EQ(countOf(s.log(), "younger than 7 days, no update necessary"), age == 6 ? 1u : 0u);
    }
}

// Fourteen days behind: both weekly diffs apply in turn; with only the second week's diff nothing
// applies (a diff must follow the list directly), the list stays, and the broken chain is a
// warning at once.
TEST(DiffUpdating, TwoWeeksBehind) {
    for (bool firstPresent : {true, false}) {
        SCOPED_TRACE(firstPresent);
        Scene s;
        std::int32_t old = s.today - 14;
        auto issues = s.putInstanceAndWeeks(14, 2);
        if (firstPresent) Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(old + 7), issues[1].diff);
        Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(old + 14), issues[2].diff);
        s.configure(std::string(kNodelistBlock) + s.diffUpdateLine());

        auto r = s.run();

        EXPECT_EQ(r.exitCode, firstPresent ? 0 : 4);
        if (firstPresent) {
            EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[2].list) << s.log();
            EXPECT_EQ(s.nodelistFiles().size(), 1u);
        } else {
            EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{"NODELIST." + Scene::ext(old)});
            EXPECT_NE(s.log().find("does not match exp day"), std::string::npos);
            EXPECT_EQ(countOf(s.log(), "more than two weeks old"), 0u);  // exactly 14 days
        }
    }
}

// A diff made for another list and a packed diff no unpacker knows are skipped, and the full list
// of the same week is then used; the list is not current at the end, so the archive nobody could
// unpack fails the run.
TEST(DiffUpdating, DiffsThatDoNotApply) {
    Scene s;
    std::int32_t old = s.today - 21;
    auto issues = s.putInstanceAndWeeks(21, 3);
    // Week 1: the header says it follows the list of the week before.
    auto foreign = Scene::chain(Scene::list(old - 7, 9), old - 7, 1);
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(old + 7), foreign[1].diff);
    // Week 1 again: named as packed, but no unpacker knows it, and it is no list either.
    std::string broken = std::string("\x60\xEA\x01garbage\r\n", 12);
    Scene::put(s.inboundDir, "NODEDIFF.B" + Scene::ext(old + 7).substr(1), broken);
    s.configure(std::string(updater_scene::kZipUnpack) + kNodelistBlock + s.diffUpdateLine() +
                "fullupdate " + s.inboundDir + "NODELIST\n");
    // The full list of week 1, so the run can go on from there.
    Scene::put(s.inboundDir, "NODELIST." + Scene::ext(old + 7), issues[1].list);

    auto r = s.run();

    std::string log = s.log();
    EXPECT_EQ(r.exitCode, 8) << log;
    EXPECT_NE(log.find("is not applicable to"), std::string::npos) << log;
    EXPECT_NE(log.find("Did not find an appropriate unpacker for " + s.inboundDir + "NODEDIFF.B"),
              std::string::npos);
    EXPECT_NE(log.find("Found full update: " + s.inboundDir + "NODELIST." + Scene::ext(old + 7)),
              std::string::npos);
    // After week 1 came from the full list, weeks 2 and 3 have no update: the list is 14 days old.
    EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{"NODELIST." + Scene::ext(old + 7)}) << log;
}

// Every file named for the week that is not taken gets its reason at 'B', in --check and, as the
// list is left waiting, in the outcome line; an archive without the week's nodediff breaks the
// chain of updates, a warning at once. A leftover (a nodediff for a list older than the one
// installed) is only a detail of the log, and a plain nodediff of another day whose last two
// digits name this week is no archive and no reason at all.
TEST(DiffUpdating, WhyTheWeeksFilesWereNotUsed) {
    Scene s;
    std::int32_t old = s.today - 7;
    s.putInstanceAndWeeks(7, 1);
    std::string ext = Scene::ext(s.today), packedDigits = ext.substr(1);
    // A nodediff for the list of the week before.
    auto foreign = Scene::chain(Scene::list(old - 7, 9), old - 7, 1);
    Scene::put(s.inboundDir, "NODEDIFF." + ext, foreign[1].diff);
    // An archive named as the week's nodediff that holds the week's full list, and one of the week
    // without the week's nodediff in it (packed beside the inbound, then moved in).
    std::string stage = s.root.path() + "/stage/";
    ::mkdir(stage.c_str(), 0755);
    Scene::put(stage, "NODEDIFF." + ext, Scene::list(s.today, 3));
    Scene::pack(stage, "zip -q", s.inboundDir + "NODEDIFF.Z" + packedDigits, "NODEDIFF." + ext);
    Scene::put(stage, "README.TXT", "nothing here\r\n");
    Scene::pack(stage, "zip -q", s.inboundDir + "NODEDIFF.Y" + packedDigits, "README.TXT");
    // A stale plain nodediff of a day 100 days off, ending in the same two digits.
    int day = std::stoi(ext);
    std::string otherDay = std::to_string(day > 100 ? day - 100 : day + 100);
    Scene::put(s.inboundDir, "NODEDIFF." + std::string(3 - otherDay.size(), '0') + otherDay, foreign[1].diff);
    s.configure(std::string(updater_scene::kZipUnpack) + kNodelistBlock + s.diffUpdateLine());

    auto check = s.check();
    auto r = s.run();

    std::string log = s.log();
    EXPECT_EQ(r.exitCode, 4) << log;
    EXPECT_EQ(check.exitCode, 4) << check.out;
    EXPECT_EQ(log.find("A "), std::string::npos) << log;
    std::string outcome = updater_scene::loggedOutcome(log, "NODELIST");
    for (const std::string& reason :
         {s.inboundDir + "NODEDIFF.Z" + packedDigits + " (a full list of " + isoDate(s.today) + ", not a nodediff)",
          s.inboundDir + "NODEDIFF.Y" + packedDigits + " (the archive holds no NODEDIFF." + ext +
              " (it holds README.TXT))"}) {
        EXPECT_NE(outcome.find(reason), std::string::npos) << reason << "\n" << outcome;
        std::string file = reason.substr(0, reason.find(" ("));
        EXPECT_NE(updater_scene::lineWith(log, file + " not used: ").rfind("B ", 0), std::string::npos) << log;
        EXPECT_NE(check.out.find("  not used: " + file + ": "), std::string::npos) << check.out;
    }
    // The leftover: logged, not reported.
    std::string leftover = s.inboundDir + "NODEDIFF." + ext;
    EXPECT_NE(updater_scene::lineWith(log, leftover + " not used: a nodediff for the list of " + isoDate(old - 7))
                  .rfind("a ", 0),
              std::string::npos)
        << log;
    EXPECT_EQ(outcome.find(leftover + " ("), std::string::npos) << outcome;
    EXPECT_EQ(countOf(outcome, " (a "), 1u) << outcome;  // the stale nodediff of another day is not among them
    EXPECT_NE(r.err.find("lrenew: NODELIST: waiting for the list of day"), std::string::npos) << r.err;
    EXPECT_EQ(updater_scene::checkedOutcome(check.out, "NODELIST"), outcome);
}

// A nodediff lpatch refuses: its exit code and its reason reach the log, and the run fails.
TEST(DiffUpdating, DifferFailureIsLoggedWithItsExitCode) {
    Scene s;
    std::int32_t old = s.today - 7;
    std::string list = Scene::list(old);
    Scene::put(s.nodelistDir, "NODELIST." + Scene::ext(old), list);
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), nodelist_maker::firstLine(list) + "C0\r\n");
    s.configure(std::string(kNodelistBlock) + s.diffUpdateLine());

    auto r = s.run();

    EXPECT_EQ(r.exitCode, 8);
    EXPECT_NE(s.log().find("Diff processor returned exit code '8'"), std::string::npos) << s.log();
    EXPECT_NE(s.log().find("> Illegal command encountered."), std::string::npos) << s.log();
    EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(old)), list);
    EXPECT_EQ(s.nodelistFiles().size(), 1u);
}

// A list more than two weeks behind with nothing to update it is reported with a warning.
TEST(DiffUpdating, NothingToApplyForWeeks) {
    Scene s;
    std::int32_t old = s.today - 15;
    Scene::put(s.nodelistDir, "NODELIST." + Scene::ext(old), Scene::list(old));
    s.configure(std::string(kNodelistBlock) + s.diffUpdateLine());

    auto r = s.run();

    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(countOf(s.log(), "is more than two weeks old, but still no way to update it"), 1u) << s.log();
}

}  // namespace

// Networks issue nodediffs that span several weeks: one made three weeks after the list applies
// in the third week, its header naming the list's date.
TEST(DiffUpdating, NodediffSpanningSeveralWeeks) {
    Scene s;
    std::int32_t old = s.today - 21;
    std::string list = Scene::list(old);
    Scene::put(s.nodelistDir, "NODELIST." + Scene::ext(old), list);
    auto issue = nodelist_maker::nextIssue(list, "Test", s.today, 77, 5);
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issue.diff);
    s.configure(std::string(kNodelistBlock) + s.diffUpdateLine());

    auto r = s.run();

    EXPECT_EQ(r.exitCode, 0) << s.log();
    EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{"NODELIST." + Scene::ext(s.today)}) << s.log();
    EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issue.list);
}
