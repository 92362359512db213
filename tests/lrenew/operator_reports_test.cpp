// What the operator is told, run by run: a list the network issued again is current as issued
// (and --check says the same); --on-change runs once after a pass that changed a list; the outcome
// line names the failure that left the list stale, not an earlier one; a log that cannot be opened
// is named with its path; and nothing arrived yet is no failure.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "tests/support/updater_scene.h"

namespace {

using testing_support::readFile;
using testing_support::RunResult;
using updater_scene::Scene;
using updater_scene::withWrongNewCrc;

// lrenew --check on the scene's configuration, unpacking under a directory of the scene's.
RunResult dryRunOf(const Scene& s) {
    std::string tmp = s.root.path() + "/check-tmp";
    ::mkdir(tmp.c_str(), 0700);
    return testing_support::runProgram({LRENEW_PATH, "--check"}, s.root.path(),
                                       {{"MESHRC", s.root.file("meshrc")}, {"TMPDIR", tmp}});
}

// "NAME.DDD of YYYY-MM-DD", as outcome lines name a list of day count `day`.
std::string listOf(const std::string& name, std::int32_t day) {
    return name + "." + Scene::ext(day) + " of " + isoDate(day);
}

// `list` packed into the inbound directory as archive `archive`, holding it as nodelist.DDD.
void putZippedAs(const Scene& s, const std::string& archive, std::int32_t day, const std::string& list) {
    std::string inner = "nodelist." + Scene::ext(day);
    Scene::put(s.inboundDir, inner, list);
    Scene::pack(s.inboundDir, "zip -q", archive, inner);
}

std::string zipName(const std::string& stem, std::int32_t day) { return stem + ".Z" + Scene::ext(day).substr(1); }

// The list of day D issued again, unchanged, under later day numbers: it counts from the latest
// of them. The run and --check (before it) agree on exit code and words; the list is never touched.
TEST(OperatorReports, ReissuedListCountsFromItsLatestIssue) {
    struct ReissueCase {
        const char* name;
        int age;                     // of the list, in days
        std::vector<int> reissues;   // days after the list's date it was issued again
        bool packed;                 // the issues are zip archives, as networks send them
        int exitCode;
        bool warned;                 // the two-weeks warning
    };
    for (const ReissueCase& c :
         {ReissueCase{"issued again yesterday", 15, {14}, false, 0, false},
          ReissueCase{"issued again three weeks in a row, packed", 22, {7, 14, 21}, true, 0, false},
          ReissueCase{"issued again, but that too is over two weeks ago", 22, {7}, false, 4, true}}) {
        SCOPED_TRACE(c.name);
        Scene s;
        std::int32_t day = s.today - c.age;
        std::string list = Scene::list(day);
        std::string instance = "NODELIST." + Scene::ext(day);
        Scene::put(s.nodelistDir, instance, list);
        std::string latest;
        for (int after : c.reissues) {
            latest = c.packed ? zipName("NODELIST", day + after) : "NODELIST." + Scene::ext(day + after);
            if (c.packed)
                putZippedAs(s, latest, day + after, list);
            else
                Scene::put(s.inboundDir, latest, list);
        }
        s.configure(std::string(updater_scene::kZipUnpack) + "nodelist NODELIST\nfullupdate " + s.inboundDir +
                    "NODELIST\n");
        std::int32_t issued = day + c.reissues.back();
        std::string asIssued = "issued again as " + s.inboundDir + latest + " (day " + Scene::ext(issued) + ")";
        std::string words = c.exitCode == 0
                                ? "current as issued, " + listOf("NODELIST", day) + ", " + asIssued
                                : "waiting for the list of day " + Scene::ext(issued + 7) + ", due since " +
                                      isoDate(issued + 7) + ", the list is " + listOf("NODELIST", day) + ", " +
                                      asIssued + " (more than two weeks old)";

        RunResult check = dryRunOf(s);
        RunResult r = s.run();

        std::string log = s.log();
        EXPECT_EQ(r.exitCode, c.exitCode) << log;
        EXPECT_EQ(check.exitCode, c.exitCode) << check.out;
        EXPECT_NE(log.find("NODELIST: " + words + "\n"), std::string::npos) << words << "\n" << log;
        EXPECT_NE(check.out.find("  a run would leave it: " + words + "\n"), std::string::npos) << check.out;
        EXPECT_EQ(log.find("more than two weeks old") != std::string::npos, c.warned) << log;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.exitCode == 0 ? std::string() : "lrenew: NODELIST: " + words + "\n");
        EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{instance});
        EXPECT_EQ(readFile(s.nodelistDir + instance), list);
    }
}

// --on-change runs its command once after a pass that created or updated a list, with the new
// lists' paths in LRENEW_CHANGED and its output in the log; never after a pass that changed
// nothing; and its failure is said at 'A' and on standard error, and makes the result 8.
TEST(OperatorReports, OnChangeCommandRunsOnceAfterAChange) {
    struct OnChangeCase {
        const char* name;
        int age;             // of NODELIST, in days
        bool createOther;    // a second nodelist, OTHER, is created from a full list
        const char* ending;  // appended to the command
        int exitCode;
    };
    for (const OnChangeCase& c : {OnChangeCase{"one list updated", 7, false, "", 0},
                                  OnChangeCase{"one list updated, one created", 7, true, "", 0},
                                  OnChangeCase{"nothing changed", 3, false, "", 0},
                                  OnChangeCase{"the command fails", 7, false, "; exit 3", 8}}) {
        SCOPED_TRACE(c.name);
        Scene s;
        auto issues = s.putInstanceAndWeeks(c.age, 1);
        std::string statements = "nodelist NODELIST\n" + s.diffUpdateLine();
        std::vector<std::string> changed;
        if (c.age >= 7) {
            Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
            changed.push_back(s.nodelistDir + "NODELIST." + Scene::ext(s.today));
        }
        if (c.createOther) {
            Scene::put(s.inboundDir, "OTHER." + Scene::ext(s.today - 2), Scene::list(s.today - 2, 9));
            statements += "nodelist OTHER\nfullupdate " + s.inboundDir + "OTHER\n";
            changed.push_back(s.nodelistDir + "OTHER." + Scene::ext(s.today - 2));
        }
        s.configure(statements);
        std::string runs = s.root.file("runs"), seen = s.root.file("changed");
        std::string command = "echo ran >> '" + runs + "'; printf %s \"$LRENEW_CHANGED\" > '" + seen +
                              "'; echo said by the command >&2" + c.ending;

        RunResult r = testing_support::runProgram({LRENEW_PATH, "--on-change", command}, s.root.path(),
                                                  {{"MESHRC", s.root.file("meshrc")}});

        std::string log = s.log();
        bool ran = !changed.empty();
        std::string expectedSeen;
        for (const std::string& path : changed) expectedSeen += path + "\n";
        EXPECT_EQ(r.exitCode, c.exitCode) << log;
        EXPECT_EQ(readFile(runs), ran ? std::optional<std::string>("ran\n") : std::nullopt);
        EXPECT_EQ(readFile(seen), ran ? std::optional<std::string>(expectedSeen) : std::nullopt);
        EXPECT_EQ(log.find("> said by the command\n") != std::string::npos, ran) << log;
        EXPECT_EQ(r.out, "");
        if (c.exitCode == 0) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_EQ(r.err, "lrenew: the on-change command '" + command + "' returned exit code 3\n");
            EXPECT_EQ(updater_scene::lineWith(log, "On-change command returned exit code '3'").substr(0, 2), "A ")
                << log;
        }
    }
}

// Writes beyond `bytes` fail with EFBIG in the child (SIGXFSZ ignored), as on a full disk.
std::function<void()> writesLimitedTo(rlim_t bytes) {
    return [bytes] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}

// A two-week-old list: in the first week a re-issued archive cannot be unpacked, in the second a
// nodediff spanning both weeks fails in lpatch. The outcome line on standard error names lpatch's
// reason, the one that left the list stale; the unpacker's failure stays in the log.
TEST(OperatorReports, OutcomeNamesTheFailureThatLeftTheListStale) {
    enum class Fault { CrcRefused, FileTooLarge };
    for (Fault fault : {Fault::CrcRefused, Fault::FileTooLarge}) {
        SCOPED_TRACE(fault == Fault::CrcRefused ? "lpatch refuses the new list" : "the new list cannot be written");
        Scene s;
        std::int32_t day = s.today - 14;
        std::string list = Scene::list(day, 1, 1300);  // about 100 KB
        std::string instance = "NODELIST." + Scene::ext(day);
        Scene::put(s.nodelistDir, instance, list);
        // The re-issued list of the first week, its archive cut short.
        std::string archive = zipName("NODELIST", day + 7);
        putZippedAs(s, archive, day + 7, list);
        std::string zipped = readFile(s.inboundDir + archive).value();
        Scene::put(s.inboundDir, archive, zipped.substr(0, zipped.size() / 2));
        nodelist_maker::Issue next = nodelist_maker::nextIssue(list, "Test", s.today, 211, 5);
        std::string diffName = "NODEDIFF." + Scene::ext(s.today);
        Scene::put(s.inboundDir, diffName, fault == Fault::CrcRefused ? withWrongNewCrc(next.diff, next.list) : next.diff);
        s.configure(std::string(updater_scene::kZipUnpack) + "nodelist NODELIST\n" + s.diffUpdateLine() +
                    "fullupdate " + s.inboundDir + "NODELIST\n");

        RunResult r = testing_support::runProgram({LRENEW_PATH}, s.root.path(), {{"MESHRC", s.root.file("meshrc")}},
                                                  fault == Fault::FileTooLarge ? writesLimitedTo(50000) : nullptr);

        std::string log = s.log();
        EXPECT_EQ(r.exitCode, 8) << log;
        std::string said = "lrenew: NODELIST: FAILED (" + std::string(LPATCH_PATH) + " returned exit code 8 for " +
                           s.inboundDir + diffName + ": ";
        std::string end = "), the list is " + listOf("NODELIST", day) + "\n";
        if (fault == Fault::CrcRefused) {
            EXPECT_EQ(r.err, said + "New file does not pass CRC test." + end) << log;
        } else {  // lpatch writes the new list in a work directory of its own
            EXPECT_EQ(r.err.rfind(said + "Cannot write " + s.nodelistDir + "lrenew.tmp/step.", 0), 0u) << r.err;
            EXPECT_NE(r.err.find("/NODELIST." + Scene::ext(s.today) + ": File too large." + end), std::string::npos)
                << r.err;
        }
        EXPECT_NE(log.find("Unpacker returned exit code '"), std::string::npos) << log;
        EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{instance});
        EXPECT_EQ(readFile(s.nodelistDir + instance), list);
    }
}

// A log that cannot be opened is named as configured and then with its full path; the run goes on
// with its lines on standard output.
TEST(OperatorReports, LogThatCannotBeOpenedIsNamedWithItsPath) {
    Scene s;
    auto issues = s.putInstanceAndWeeks(7, 1);
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
    s.configure("nodelist NODELIST\n" + s.diffUpdateLine());
    ::mkdir((s.root.path() + "/log/lkit.log").c_str(), 0755);  // cannot be opened, even by root

    RunResult r = s.run();

    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "Cannot open log 'lkit.log': Is a directory\n(the log is " + s.root.path() +
                         "/log/lkit.log)\n");
    EXPECT_NE(r.out.find("NODELIST: current, " + listOf("NODELIST", s.today)), std::string::npos) << r.out;
    EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[1].list);
}

// A log that does not take its lines (a full disk: here the operator's own link to /dev/full) is
// said once on standard error, and the run, which did its work, ends with 4: its record is lost.
TEST(OperatorReports, LogThatCannotBeWrittenIsSaidOnce) {
    Scene s;
    auto issues = s.putInstanceAndWeeks(7, 1);
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
    s.configure("nodelist NODELIST\n" + s.diffUpdateLine());
    std::string log = s.root.path() + "/log/lkit.log";
    ASSERT_EQ(::symlink("/dev/full", log.c_str()), 0);

    RunResult r = s.run();

    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_EQ(r.err, "lrenew: cannot write the log " + log + ": No space left on device\n");
    EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[1].list);
}

// With nodediffs and full lists configured and nothing in the inbound yet (the normal state before
// a weekly issue arrives), the list's age alone decides; an inbound that cannot be read is a
// failure. --check, before the run, gives the same exit code.
TEST(OperatorReports, NothingArrivedYetIsNoFailure) {
    struct ArrivalCase {
        const char* name;
        int age;  // of the list, in days
        bool inboundThere;
        int exitCode;
        const char* words;  // in the outcome line
    };
    for (const ArrivalCase& c :
         {ArrivalCase{"a list ten days old", 10, true, 0, ": waiting for the list of day "},
          ArrivalCase{"a list over two weeks old", 15, true, 4, " (more than two weeks old)"},
          ArrivalCase{"no inbound directory", 10, false, 8, ": FAILED (cannot read directory"}}) {
        SCOPED_TRACE(c.name);
        Scene s;
        Scene::put(s.nodelistDir, "NODELIST." + Scene::ext(s.today - c.age), Scene::list(s.today - c.age));
        if (!c.inboundThere) ::rmdir(s.inboundDir.c_str());
        s.configure(std::string(updater_scene::kZipUnpack) + "nodelist NODELIST\n" + s.diffUpdateLine() +
                    "fullupdate " + s.inboundDir + "NODELIST\n");

        RunResult check = dryRunOf(s);
        RunResult r = s.run();

        std::string outcome = updater_scene::lineWith(s.log(), "NODELIST: ");
        EXPECT_EQ(r.exitCode, c.exitCode) << s.log();
        EXPECT_EQ(check.exitCode, c.exitCode) << check.out;
        EXPECT_NE(outcome.find(c.words), std::string::npos) << outcome;
        EXPECT_EQ(r.err, c.exitCode == 0 ? std::string() : "lrenew: " + outcome.substr(outcome.find("NODELIST: ")) + "\n");
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
