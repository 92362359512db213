// What an operator sets around the run: the age at which a waiting list is a warning
// (--stale-after), the replaced lists kept to go back to (--keep), the monitoring file as
// Prometheus's own parser reads it (--metrics), and the on-change command under the time limit of
// every child.

#include <gtest/gtest.h>
#include <sys/file.h>

#include <fcntl.h>
#include <unistd.h>

#include <sstream>

#include "tests/support/updater_scene.h"
#include "tests/support/requirements.h"

namespace {

using testing_support::exists;
using testing_support::readFile;
using testing_support::RunResult;
using updater_scene::checkedOutcome;
using updater_scene::loggedOutcome;
using updater_scene::Scene;

TEST(AroundTheRun, StaleAfterSetsTheAgeAtWhichAWaitingListIsAWarning) {
    struct Case {
        int age;
        std::vector<std::string> args;
        int exitCode;
        const char* words;  // in the outcome, or "" for none
    };
    for (const Case& c : {Case{20, {}, 4, " (more than two weeks old)"}, Case{20, {"--stale-after", "35"}, 0, ""},
                          Case{12, {}, 0, ""}, Case{12, {"--stale-after=10"}, 4, " (more than 10 days old)"},
                          Case{9, {"--stale-after", "1"}, 4, " (more than 1 day old)"}}) {
        SCOPED_TRACE(std::to_string(c.age) + " days");
        Scene s;
        s.putInstanceAndWeeks(c.age, 0);
        s.configure("nodelist NODELIST\n" + s.diffUpdateLine());

        RunResult check = s.check({}, c.args);
        RunResult run = s.run({}, {}, c.args);

        EXPECT_EQ(run.exitCode, c.exitCode) << s.log();
        EXPECT_EQ(check.exitCode, c.exitCode) << check.out;
        std::string outcome = loggedOutcome(s.log(), "NODELIST");
        EXPECT_EQ(checkedOutcome(check.out, "NODELIST"), outcome);
        if (*c.words)
            EXPECT_EQ(outcome.substr(outcome.size() - std::string(c.words).size()), c.words) << outcome;
        else
            EXPECT_EQ(outcome.find("old)"), std::string::npos) << outcome;
    }
}

// Three weeks applied in one run with --keep 2: the two newest of the three replaced lists are in
// lrenew.old/ as they were, the outcome says so, and a later run keeps no more than two.
TEST(AroundTheRun, KeepHoldsTheNewestReplacedLists) {
    Scene s;
    auto issues = s.putInstanceAndWeeks(21, 3);
    for (int w = 1; w <= 3; ++w)
        Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today - 21 + 7 * w), issues[static_cast<std::size_t>(w)].diff);
    s.configure("nodelist NODELIST\n" + s.diffUpdateLine());
    std::string old = s.nodelistDir + "lrenew.old/";

    RunResult check = s.check({}, {"--keep", "2"});
    RunResult r = s.run({}, {}, {"--keep", "2"});

    EXPECT_EQ(r.exitCode, 0) << r.err << s.log();
    EXPECT_EQ(checkedOutcome(check.out, "NODELIST"), loggedOutcome(s.log(), "NODELIST"));
    EXPECT_EQ(s.nodelistFiles(), (std::vector<std::string>{"NODELIST." + Scene::ext(s.today), "lrenew.old"}));
    EXPECT_EQ(testing_support::listDir(old), (std::vector<std::string>{"NODELIST." + Scene::ext(s.today - 14),
                                                                       "NODELIST." + Scene::ext(s.today - 7)}));
    EXPECT_EQ(readFile(old + "NODELIST." + Scene::ext(s.today - 14)), issues[1].list);
    EXPECT_EQ(readFile(old + "NODELIST." + Scene::ext(s.today - 7)), issues[2].list);
    EXPECT_NE(loggedOutcome(s.log(), "NODELIST").find("; kept NODELIST." + Scene::ext(s.today - 14) + ", NODELIST." +
                                                      Scene::ext(s.today - 7) + " in lrenew.old/"),
              std::string::npos)
        << s.log();

    // A week later: the list just replaced is kept, the oldest kept one goes.
    auto next = Scene::chain(issues[3].list, s.today, 1);
    s.today += 7;
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), next[1].diff);
    EXPECT_EQ(s.run({}, {}, {"--keep", "2"}).exitCode, 0) << s.log();
    EXPECT_EQ(testing_support::listDir(old), (std::vector<std::string>{"NODELIST." + Scene::ext(s.today - 14),
                                                                       "NODELIST." + Scene::ext(s.today - 7)}));
}

// The monitoring file as Prometheus's Python client parses it: "name{labels} value" a line.
std::string parsedMetrics(const std::string& path) {
    const char* program =
        "import sys\n"
        "from prometheus_client.parser import text_string_to_metric_families\n"
        "for family in text_string_to_metric_families(open(sys.argv[1]).read()):\n"
        "    for s in family.samples:\n"
        "        labels = ','.join(k + '=' + v for k, v in sorted(s.labels.items()))\n"
        "        print(s.name + '{' + labels + '} ' + repr(s.value))\n";
    RunResult r = testing_support::runProgram({"/usr/bin/python3", "-c", program, path});
    if (r.exitCode != 0) ADD_FAILURE() << "the parser refused " << path << ": " << r.err;
    return r.out;
}

// The value of sample `sample` ("name{labels}") in parsed metrics, or "" when it is not there.
std::string sampleValue(const std::string& parsed, const std::string& sample) {
    std::istringstream lines(parsed);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(sample + " ", 0) == 0) return line.substr(sample.size() + 1);
    return "";
}

// The monitoring file after a good run, a failed one and one that could not start: what each
// found, written whole each time, and the last update's counts carried over a run that made none.
TEST(AroundTheRun, MetricsFileIsWhatAParserReadsAfterEveryRun) {
    if (::access("/usr/bin/python3", X_OK) != 0 ||
        testing_support::runProgram({"/usr/bin/python3", "-c", "import prometheus_client"}).exitCode != 0)
        LKIT_SKIP_UNLESS_REQUIRED("tools", "python3-prometheus-client not installed");
    Scene s;
    auto issues = s.putInstanceAndWeeks(7, 1);
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
    s.configure("nodelist NODELIST\n" + s.diffUpdateLine());
    std::string metrics = s.root.file("lrenew.prom");
    const std::vector<std::string> args{"--metrics", metrics};
    const std::string nodelist = "{nodelist=NODELIST}";
    auto midnight = [](std::int32_t day) { return std::to_string((day - 2440588) * 86400LL) + ".0"; };

    // --check says it would write the file, and does not.
    EXPECT_NE(s.check({}, args).out.find("A run would write the monitoring file " + metrics + ".\n"), std::string::npos);
    EXPECT_FALSE(exists(metrics));

    ASSERT_EQ(s.run({}, {}, args).exitCode, 0) << s.log();
    std::string good = parsedMetrics(metrics);
    EXPECT_EQ(sampleValue(good, "lrenew_exit_code{}"), "0.0") << good;
    EXPECT_EQ(sampleValue(good, "lrenew_nodelists{}"), "1.0") << good;
    EXPECT_EQ(sampleValue(good, "lrenew_nodelist_date_timestamp_seconds" + nodelist), midnight(s.today)) << good;
    EXPECT_EQ(sampleValue(good, "lrenew_nodelist_age_days" + nodelist), "0.0") << good;
    EXPECT_EQ(sampleValue(good, "lrenew_nodelist_finding" + nodelist), "0.0") << good;
    std::string added = sampleValue(good, "lrenew_nodelist_last_update_nodes{change=added,nodelist=NODELIST}");
    EXPECT_NE(added, "") << good;
    std::string updatedAt = sampleValue(good, "lrenew_nodelist_last_update_timestamp_seconds" + nodelist);
    // The run's clock is noon of its day (faketime).
    EXPECT_EQ(sampleValue(good, "lrenew_last_run_timestamp_seconds{}"), updatedAt);

    // A week later the nodediff fails its CRC: the run fails, the list stays, the last update's
    // figures stay what they were.
    s.today += 7;
    auto next = Scene::chain(issues[1].list, s.today - 7, 1);
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), updater_scene::withWrongNewCrc(next[1].diff, next[1].list));
    ASSERT_EQ(s.run({}, {}, args).exitCode, 8) << s.log();
    std::string failed = parsedMetrics(metrics);
    EXPECT_EQ(sampleValue(failed, "lrenew_exit_code{}"), "8.0") << failed;
    EXPECT_EQ(sampleValue(failed, "lrenew_nodelist_finding" + nodelist), "8.0") << failed;
    EXPECT_EQ(sampleValue(failed, "lrenew_nodelist_age_days" + nodelist), "7.0") << failed;
    EXPECT_EQ(sampleValue(failed, "lrenew_nodelist_last_update_nodes{change=added,nodelist=NODELIST}"), added);
    EXPECT_EQ(sampleValue(failed, "lrenew_nodelist_last_update_timestamp_seconds" + nodelist), updatedAt);

    // A run that cannot start (another holds the lock) still says that it failed.
    int held = ::open((s.nodelistDir + "lrenew.lock").c_str(), O_RDONLY | O_CREAT, 0600);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    s.today += 1;
    EXPECT_EQ(s.run({}, {{"LRENEW_LOCK_WAIT", "1"}}, args).exitCode, 8);
    ::close(held);
    std::string locked = parsedMetrics(metrics);
    EXPECT_EQ(sampleValue(locked, "lrenew_exit_code{}"), "8.0") << locked;
    EXPECT_EQ(sampleValue(locked, "lrenew_nodelists{}"), "0.0") << locked;
    EXPECT_NE(sampleValue(locked, "lrenew_last_run_timestamp_seconds{}"), sampleValue(failed, "lrenew_last_run_timestamp_seconds{}"));
    // What it knew of the nodelists is carried over, for the next run to carry on.
    EXPECT_EQ(sampleValue(locked, "lrenew_nodelist_last_update_nodes{change=added,nodelist=NODELIST}"), added) << locked;
    EXPECT_EQ(sampleValue(locked, "lrenew_nodelist_finding" + nodelist), "8.0") << locked;

    // A configuration the operator broke: the exit code reaches monitoring, the rest stays.
    testing_support::writeFile(s.root.file("meshrc"), s.config + "nosuchkeyword here\n");
    EXPECT_EQ(s.run({}, {}, args).exitCode, 78);
    std::string refused = parsedMetrics(metrics);
    EXPECT_EQ(sampleValue(refused, "lrenew_exit_code{}"), "78.0") << refused;
    EXPECT_EQ(sampleValue(refused, "lrenew_nodelist_last_update_timestamp_seconds" + nodelist), updatedAt) << refused;
    // Written by renaming a whole file into place: nothing else is left beside it.
    EXPECT_EQ(testing_support::listDir(s.root.path()),
              (std::vector<std::string>{"inbound", "log", "lrenew.prom", "meshrc", "nodelist"}));
}

// The on-change command is a child like the others: past the time limit it is stopped, and the
// run says so and fails.
TEST(AroundTheRun, OnChangeCommandIsStoppedAtTheTimeLimit) {
    Scene s;
    auto issues = s.putInstanceAndWeeks(7, 1);
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
    s.configure("nodelist NODELIST\n" + s.diffUpdateLine());

    RunResult r = s.run({}, {{"LRENEW_CHILD_TIMEOUT", "1"}}, {"--on-change", "sleep 30"});

    EXPECT_EQ(r.exitCode, 8) << s.log();
    EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[1].list);
    EXPECT_NE(r.err.find("lrenew: the on-change command 'sleep 30' "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("1 s"), std::string::npos) << r.err;
}

}  // namespace
