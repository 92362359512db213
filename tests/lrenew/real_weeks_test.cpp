// lrenew replaying the real network's weeks as it issued them: its nodediffs, its same-date
// re-issues of lists (plain and ARC-packed), its ZIP-packed weekly lists, each arriving in the
// inbound on its day, with a run every Saturday and `--check` before every run.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "helpers/path_parts.h"
#include "tests/support/updater_scene.h"
#include "tests/support/real_world_pairs.h"

namespace {

using testing_support::readFile;
using updater_scene::checkedOutcome;
using updater_scene::dayCountOf;
using updater_scene::loggedOutcome;
using updater_scene::Scene;

std::string resultDate(const std::string& diffPath) {
    std::string name = splitPath(diffPath).name;
    return name.substr(14, 10);  // FROM_to_TO_HASH.DDD
}

// One file the network put out, arriving in the inbound as `name` on day count `on`.
struct Arrival {
    std::int32_t on;
    std::string source;
    std::string name;
};

// The weekly nodediffs from the list of 2025-01-17 on. Where the network issued a nodediff for a
// week twice under one name, the inbound holds the later issue: the one the next nodediff was made
// against (a replaced nodediff of a list since deleted cannot be undone by any updater).
std::vector<testing_support::RealWorldPair> weeklyNodediffs(const std::vector<testing_support::RealWorldPair>& pairs) {
    std::set<std::string> bases;
    for (const auto& p : pairs) bases.insert(splitPath(p.base).name);
    std::map<std::string, testing_support::RealWorldPair> byDate;
    for (const auto& p : pairs) {
        std::string date = resultDate(p.diff);
        if (date < "2025-02") continue;
        auto [at, added] = byDate.emplace(date, p);
        if (!added && bases.count(splitPath(p.result).name)) at->second = p;
    }
    std::vector<testing_support::RealWorldPair> chain;
    for (auto& [date, p] : byDate) chain.push_back(p);
    return chain;
}

TEST(RealWeeks, EveryWeekTheNetworksListAndCheckSaysWhatTheRunDoes) {
    std::optional<std::string> data = testing_support::realWorldDir();
    if (!data) LKIT_SKIP_UNLESS_REQUIRED("realdata", "real-world data absent");
    if (updater_scene::fakeTimeLibrary().empty()) LKIT_SKIP_UNLESS_REQUIRED("tools", "faketime absent");
    std::string tqwnet = *data + "/tqwnet/";
    std::vector<testing_support::RealWorldPair> diffs = weeklyNodediffs(*testing_support::realWorldPairs());

    std::vector<Arrival> arrivals{
        // The first list, plain, from which a first run creates the list.
        {dayCountOf("2025-01-17"), tqwnet + "lists/2025-01-17_f6fea804.017", "TQWNET.017"},
        // Re-issued under the same date after that week's nodediff; the next nodediff was made
        // against the re-issue. The first plain; of the date's two further issues, the third
        // (ARC-packed) is the one the next nodediff needs, so it arrives after the second.
        {dayCountOf("2025-11-09"), tqwnet + "lists/2025-11-07_e35f744e.311", "TQWNET.311"},
        {dayCountOf("2026-01-04"), tqwnet + "lists/2026-01-02_23d508f6.002", "TQWNET.002"},
        {dayCountOf("2026-01-05"), tqwnet + "packed/tqwnet.A02-fbd4eab9", "TQWNET.A02"},
    };
    // Expected after a run: the list of the latest issue not after the run's day (its day count,
    // which names it, and its file); a re-issue counts from the day it arrived.
    std::map<std::int32_t, std::pair<std::int32_t, std::string>> listOf{
        {dayCountOf("2025-01-17"), {dayCountOf("2025-01-17"), tqwnet + "lists/2025-01-17_f6fea804.017"}},
        {dayCountOf("2025-11-09"), {dayCountOf("2025-11-07"), tqwnet + "lists/2025-11-07_e35f744e.311"}},
        {dayCountOf("2026-01-05"), {dayCountOf("2026-01-02"), tqwnet + "lists/2026-01-02_1073d48a.002"}}};
    for (const auto& d : diffs) {
        std::int32_t on = dayCountOf(resultDate(d.diff));
        arrivals.push_back({on, d.diff, "NODEDIFF." + testing_support::dayOf(d.diff)});
        listOf[on] = {on, d.result};
    }
    // The ZIP-packed weekly lists of 2026, each on its Friday: of the days its two digits may
    // name, the Friday of 2026 (day 2 was one). Several repeat an earlier week's list.
    for (const auto& entry : std::filesystem::directory_iterator(tqwnet + "packed")) {
        std::string name = entry.path().filename();
        if (name.rfind("TQWNET.Z", 0) != 0) continue;
        for (int day = std::stoi(name.substr(8)); day <= 365; day += 100)
            if (day % 7 == 2) arrivals.push_back({date_to_daycount(2026, 0, day), entry.path(), name});
    }

    Scene s;
    s.configure(std::string(updater_scene::kZipUnpack) + updater_scene::kArcUnpack + "nodelist TQWNET\n" +
                "diffupdate " + s.inboundDir + "NODEDIFF\nfullupdate " + s.inboundDir + "TQWNET\n");
    int weeks = 0, warnings = 0, warningsPatient = 0;
    for (std::int32_t today = dayCountOf("2025-01-18"); today <= dayCountOf("2026-08-22"); today += 7) {
        s.today = today;
        SCOPED_TRACE(isoDate(today));
        for (const Arrival& a : arrivals)
            if (a.on <= today && !testing_support::exists(s.inboundDir + a.name)) {
                // Each file arrives after what came before it (a file system's clock ticks
                // coarsely).
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                Scene::put(s.inboundDir, a.name, readFile(a.source).value());
            }

        auto check = s.check();
        auto patient = s.check({}, {"--stale-after", "35"});
        auto run = s.run();

        ++weeks;
        std::string log = s.log();
        EXPECT_NE(run.exitCode, 8) << run.err << log;
        if (run.exitCode == 4) ++warnings;
        if (patient.exitCode == 4) ++warningsPatient;
        EXPECT_EQ(check.exitCode, run.exitCode) << check.out;
        EXPECT_EQ(checkedOutcome(check.out, "TQWNET"), loggedOutcome(log, "TQWNET")) << check.out;
        auto expected = std::prev(listOf.upper_bound(today))->second;
        std::string listName = "TQWNET." + Scene::ext(expected.first);
        ASSERT_EQ(s.nodelistFiles(), std::vector<std::string>{listName}) << log;
        ASSERT_EQ(readFile(s.nodelistDir + listName), readFile(expected.second)) << log;
    }
    std::string log = s.log();
    EXPECT_EQ(weeks, 84);
    // Each re-issue is taken by the first run after it arrived, before the nodediff that needs it.
    EXPECT_EQ(updater_scene::countOf(log, "; taken the re-issued list " + s.inboundDir +
                                              "TQWNET.311 (CRC 43772) in place of CRC 35679"),
              1u);
    EXPECT_EQ(updater_scene::countOf(log, "; taken the re-issued list " + s.inboundDir +
                                              "TQWNET.A02 (CRC 02348) in place of CRC 22045"),
              1u);
    EXPECT_EQ(updater_scene::countOf(log, "Did not find an appropriate unpacker"), 0u);
    // The weekly re-issues of the current list are what the network does, not files left unused.
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        EXPECT_FALSE(line.rfind("B ", 0) == 0 && line.find("does not contain nodelist") != std::string::npos) << line;
    // Of the warnings, those for a list that waits longer than two weeks are what a network that
    // skips weeks does; with a threshold of five weeks they are gone.
    std::fprintf(stderr, "weeks %d, exit 4: %d by default, %d with --stale-after 35\n", weeks, warnings, warningsPatient);
    EXPECT_LT(warningsPatient, warnings);
    RecordProperty("weeks_with_exit_4", warnings);
    RecordProperty("weeks_with_exit_4_stale_after_35", warningsPatient);
}

// Every real list, delivered as a full-list network delivers its lists: the first issue of a
// date on its day, each re-issue of that date a day after the one before under the same name (the
// issue a later nodediff was made against last, the others in the order of their names), the
// inbound never cleaned, a run on every day a file arrives and, where the network skipped weeks,
// three weeks after a date.
// Every run leaves the latest issue installed; re-issues are taken the day they arrive; old lists
// in the inbound make no noise.
TEST(RealWeeks, FullListNetworkTakesEveryReissue) {
    std::optional<std::string> data = testing_support::realWorldDir();
    if (!data) LKIT_SKIP_UNLESS_REQUIRED("realdata", "real-world data absent");
    if (updater_scene::fakeTimeLibrary().empty()) LKIT_SKIP_UNLESS_REQUIRED("tools", "faketime absent");
    std::string tqwnet = *data + "/tqwnet/";
    std::set<std::string> needed;  // the issues a nodediff was made against
    std::vector<testing_support::RealWorldPair> pairs = *testing_support::realWorldPairs();
    for (const auto& p : pairs) needed.insert(splitPath(p.base).name);
    std::map<std::string, std::vector<std::string>> issuesOf;  // date -> its lists, in order of issue
    for (const auto& entry : std::filesystem::directory_iterator(tqwnet + "lists"))
        issuesOf[entry.path().filename().string().substr(0, 10)].push_back(entry.path().filename());
    for (auto& [date, issues] : issuesOf)
        std::sort(issues.begin(), issues.end(), [&](const std::string& a, const std::string& b) {
            return std::pair(needed.count(a), a) < std::pair(needed.count(b), b);
        });
    std::map<std::int32_t, std::vector<std::string>> arriving;  // day -> lists arriving
    std::set<std::int32_t> runDays;
    for (auto at = issuesOf.begin(); at != issuesOf.end(); ++at) {
        const auto& [date, issues] = *at;
        for (std::size_t k = 0; k < issues.size(); ++k) {
            arriving[dayCountOf(date) + std::int32_t(k)].push_back(issues[k]);
            runDays.insert(dayCountOf(date) + std::int32_t(k));
        }
        // Where the network skipped weeks, a run three weeks on: the list is overdue.
        auto next = std::next(at);
        if (next != issuesOf.end() && dayCountOf(next->first) > dayCountOf(date) + 22) runDays.insert(dayCountOf(date) + 22);
    }

    Scene s;
    s.configure("nodelist TQWNET\nfullupdate " + s.inboundDir + "TQWNET\n");
    std::string latest;  // the last list arrived
    int runs = 0, reissues = 0, failures = 0, warnings = 0;
    std::size_t mostLinesB = 0, longestErr = 0;
    for (std::int32_t today : runDays) {
        s.today = today;
        SCOPED_TRACE(isoDate(today));
        for (const std::string& list : arriving[today]) {
            // Each arrives after what came before it (a file system's clock ticks coarsely).
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Scene::put(s.inboundDir, "TQWNET." + list.substr(list.size() - 3), readFile(tqwnet + "lists/" + list).value());
            reissues += latest.substr(0, 10) == list.substr(0, 10);
            latest = list;
        }
        std::size_t logBefore = s.log().size();
        auto run = s.run();
        ++runs;
        std::string log = s.log().substr(logBefore);
        failures += run.exitCode == 8;
        warnings += run.exitCode == 4;
        EXPECT_NE(run.exitCode, 8) << run.err << log;
        std::string name = "TQWNET." + latest.substr(latest.size() - 3);
        EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{name}) << log;
        EXPECT_EQ(readFile(s.nodelistDir + name), readFile(tqwnet + "lists/" + latest)) << log;
        std::size_t linesB = 0;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) linesB += line.rfind("B ", 0) == 0;
        mostLinesB = std::max(mostLinesB, linesB);
        std::istringstream err(run.err);
        for (std::string line; std::getline(err, line);) longestErr = std::max(longestErr, line.size());
    }
    std::string log = s.log();
    std::size_t taken = updater_scene::countOf(log, "; taken the re-issued list ");
    std::fprintf(stderr, "%d runs, %zu dates, %d re-issues met, %zu taken, %d runs with 8, %d with 4, at most %zu 'B' "
                 "lines in a run, longest line on standard error %zu bytes\n",
                 runs, issuesOf.size(), reissues, taken, failures, warnings, mostLinesB, longestErr);
    EXPECT_EQ(taken, std::size_t(reissues));
    EXPECT_LE(longestErr, updater_scene::kMostLoudLineBytes);
    // Last year's lists under this year's day numbers are leftovers: details of the log only.
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        EXPECT_FALSE(line.rfind("B ", 0) == 0 && line.find("does not contain nodelist") != std::string::npos) << line;
    RecordProperty("reissues_taken", static_cast<int>(taken));
}

// A broken chain: the list of 2025-10-24, and the network's nodediff from the list of 2025-11-07
// (the one between is missing). With --stale-after 35 the list is not yet overdue, but the run says
// at once, on standard error, which file it cannot use and what that file needs.
TEST(RealWeeks, BrokenChainIsNewsAtOnce) {
    std::optional<std::string> data = testing_support::realWorldDir();
    if (!data) LKIT_SKIP_UNLESS_REQUIRED("realdata", "real-world data absent");
    if (updater_scene::fakeTimeLibrary().empty()) LKIT_SKIP_UNLESS_REQUIRED("tools", "faketime absent");
    std::string tqwnet = *data + "/tqwnet/";
    Scene s;
    s.today = dayCountOf("2025-11-22");
    Scene::put(s.nodelistDir, "TQWNET.297", readFile(tqwnet + "lists/2025-10-24_a356a817.297").value());
    Scene::put(s.inboundDir, "NODEDIFF.325", readFile(tqwnet + "diffs/2025-11-07_to_2025-11-21_97c7b9ab.325").value());
    s.configure("nodelist TQWNET\ndiffupdate " + s.inboundDir + "NODEDIFF\n");
    const std::vector<std::string> patient{"--stale-after", "35"};

    auto check = s.check({}, patient);
    auto run = s.run({}, {}, patient);

    EXPECT_EQ(run.exitCode, 4) << run.err << s.log();
    EXPECT_EQ(check.exitCode, 4) << check.out;
    EXPECT_NE(run.err.find("lrenew: TQWNET: waiting for the list of day 304, due since 2025-10-31, the list is "
                           "TQWNET.297 of 2025-10-24; not used: " + s.inboundDir +
                           "NODEDIFF.325 (a nodediff for the list of 2025-11-07, not for TQWNET.297 of 2025-10-24)"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{"TQWNET.297"});
}

// The re-issue of November 2025 that a run needs but the inbound does not hold: the run says which
// list the nodediff needs and where a re-issue of it would be taken from, --check says the same,
// nothing changes; once the re-issue arrives, the next run takes it and applies the nodediff.
TEST(RealWeeks, NodediffMadeAgainstAReissueSaysWhatItNeeds) {
    std::optional<std::string> data = testing_support::realWorldDir();
    if (!data) LKIT_SKIP_UNLESS_REQUIRED("realdata", "real-world data absent");
    if (updater_scene::fakeTimeLibrary().empty()) LKIT_SKIP_UNLESS_REQUIRED("tools", "faketime absent");
    std::string tqwnet = *data + "/tqwnet/";
    Scene s;
    s.today = dayCountOf("2025-11-22");
    std::string first = readFile(tqwnet + "lists/2025-11-07_a77936cf.311").value();
    Scene::put(s.nodelistDir, "TQWNET.311", first);
    Scene::put(s.inboundDir, "NODEDIFF.325", readFile(tqwnet + "diffs/2025-11-07_to_2025-11-21_97c7b9ab.325").value());
    s.configure("nodelist TQWNET\ndiffupdate " + s.inboundDir + "NODEDIFF\nfullupdate " + s.inboundDir + "TQWNET\n");

    auto check = s.check();
    auto run = s.run();

    EXPECT_EQ(run.exitCode, 8);
    EXPECT_EQ(check.exitCode, 8);
    std::string needs = s.inboundDir + "NODEDIFF.325 was made against the list of 2025-11-07 with CRC 43772, "
                        "not against TQWNET.311 (CRC 35679); a re-issue of that list among the full updates (" +
                        s.inboundDir + "TQWNET.311, plain or packed) would let the run go on";
    EXPECT_EQ(run.err, "lrenew: TQWNET: FAILED (" + needs + "), the list is TQWNET.311 of 2025-11-07\n");
    EXPECT_EQ(checkedOutcome(check.out, "TQWNET"), loggedOutcome(s.log(), "TQWNET"));
    EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{"TQWNET.311"});
    EXPECT_EQ(readFile(s.nodelistDir + "TQWNET.311"), first);

    Scene::put(s.inboundDir, "TQWNET.311", readFile(tqwnet + "lists/2025-11-07_e35f744e.311").value());
    run = s.run();

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{"TQWNET.325"});
    EXPECT_EQ(readFile(s.nodelistDir + "TQWNET.325"), readFile(tqwnet + "lists/2025-11-21_c133dcbf.325"));
}

// A list in the inbound is the list of its own day only. A plain one of 2025-01-17, 101 days
// later: its last two digits name the day of the year, but it is no archive of that day. A
// ZIP-packed one of 2026-08-21 (TQWNET.Z33), 102 days later: it is met at day 333 first and holds
// no list of that day. Neither is a failure nor unusable for its own day, so the backward search
// still finds it and makes it the first list.
TEST(RealWeeks, OldListsStillMakeTheFirstList) {
    std::optional<std::string> data = testing_support::realWorldDir();
    if (!data) LKIT_SKIP_UNLESS_REQUIRED("realdata", "real-world data absent");
    if (updater_scene::fakeTimeLibrary().empty()) LKIT_SKIP_UNLESS_REQUIRED("tools", "faketime absent");
    std::string tqwnet = *data + "/tqwnet/";
    struct Case {
        const char* today;
        const char* file;
        const char* as;
        const char* list;
        const char* made;
    };
    for (const Case& c : {Case{"2025-04-28", "lists/2025-01-17_f6fea804.017", "TQWNET.017", "lists/2025-01-17_f6fea804.017", "TQWNET.017"},
                          Case{"2026-12-01", "packed/TQWNET.Z33", "TQWNET.Z33", "lists/2026-08-21_5b94bf54.233", "TQWNET.233"}}) {
        SCOPED_TRACE(c.as);
        Scene s;
        s.today = dayCountOf(c.today);
        Scene::put(s.inboundDir, c.as, readFile(tqwnet + c.file).value());
        s.configure(std::string(updater_scene::kZipUnpack) + "nodelist TQWNET\nfullupdate " + s.inboundDir + "TQWNET\n");

        auto r = s.run();

        EXPECT_EQ(r.exitCode, 4) << r.err << s.log();  // created, but more than two weeks old
        EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{c.made}) << s.log();
        EXPECT_EQ(readFile(s.nodelistDir + c.made), readFile(tqwnet + c.list));
        EXPECT_EQ(s.log().find("A "), std::string::npos) << s.log();
    }
}

}  // namespace
