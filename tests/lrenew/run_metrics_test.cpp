// The monitoring file for any nodelist name (label values escaped as the format wants, bytes that
// are no UTF-8 written out), what carries over from the file as it was, read within a bound, and
// what a run that could not start keeps of it.

#include "src/lrenew/run_metrics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/test_support.h"

namespace {

using testing_support::readFile;

TEST(RunMetrics, LabelValuesAreEscapedAndInvalidBytesWrittenOut) {
    struct Case {
        std::string name, label;
    };
    for (const Case& c : {Case{"FIDONET", "FIDONET"}, Case{"a\"b\\c", "a\\\"b\\\\c"}, Case{"two\nlines", "two\\nlines"},
                          Case{"caf\xc3\xa9", "caf\xc3\xa9"},            // valid UTF-8 stays
                          Case{"bad\xff\xfe", "bad\\\\xff\\\\xfe"},      // no UTF-8 at all
                          Case{"cut\xe2\x82", "cut\\\\xe2\\\\x82"},      // half a character
                          Case{"over\xc0\xaf", "over\\\\xc0\\\\xaf"}}) {  // an overlong form
        SCOPED_TRACE(c.label);
        EXPECT_EQ(metricsLabelValue(c.name), c.label);
    }
}

TEST(RunMetrics, LastUpdateCarriesOverForEveryNameAndWhenNoRunStarted) {
    testing_support::TempDir dir;
    std::string path = dir.file("lrenew.prom");
    ListChange change;
    change.added = 3;
    change.removed = 1;
    RunMetrics updated;
    updated.ended = 1000;
    updated.today = 2461000;
    updated.lookedAtNodelists = true;
    for (const char* name : {"PLAIN", "with \"quote\"", "bad\xff"})
        updated.nodelists.push_back({name, 2460990, Finding::Ok, change});
    ASSERT_FALSE(writeRunMetrics(path, updated));
    std::string first = readFile(path).value();

    // The next run updates nothing: each nodelist keeps its last update.
    RunMetrics quiet = updated;
    quiet.ended = 2000;
    for (NodelistMetrics& n : quiet.nodelists) n.change.reset();
    ASSERT_FALSE(writeRunMetrics(path, quiet));
    std::string second = readFile(path).value();
    for (const char* label : {"PLAIN", "with \\\"quote\\\"", "bad\\\\xff"}) {
        SCOPED_TRACE(label);
        std::string when = "lrenew_nodelist_last_update_timestamp_seconds{nodelist=\"" + std::string(label) + "\"} 1000\n";
        std::string added = "lrenew_nodelist_last_update_nodes{nodelist=\"" + std::string(label) + "\",change=\"added\"} 3\n";
        EXPECT_NE(second.find(when), std::string::npos) << second;
        EXPECT_NE(second.find(added), std::string::npos) << second;
    }

    // A run that could not start (the lock held, the configuration refused) says so and keeps
    // every nodelist's samples.
    RunMetrics unstarted;
    unstarted.ended = 3000;
    unstarted.exitCode = 78;
    ASSERT_FALSE(writeRunMetrics(path, unstarted));
    std::string third = readFile(path).value();
    EXPECT_NE(third.find("lrenew_exit_code 78\n"), std::string::npos) << third;
    EXPECT_NE(third.find("lrenew_nodelists 0\n"), std::string::npos) << third;
    EXPECT_NE(third.find("lrenew_nodelist_age_days{nodelist=\"PLAIN\"} 10\n"), std::string::npos) << third;
    EXPECT_NE(third.find("lrenew_nodelist_last_update_timestamp_seconds{nodelist=\"bad\\\\xff\"} 1000\n"),
              std::string::npos)
        << third;
    EXPECT_EQ(testing_support::listDir(dir.path()), std::vector<std::string>{"lrenew.prom"});
}

// A previous file far larger than any the run writes (a sparse gigabyte) is read only so far:
// the run's own file replaces it.
TEST(RunMetrics, HugePreviousFileIsReadWithinABound) {
    testing_support::TempDir dir;
    std::string path = dir.file("lrenew.prom");
    testing_support::writeFile(path, "");
    ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 30), 0);
    RunMetrics metrics;
    metrics.ended = 1000;
    metrics.lookedAtNodelists = true;
    metrics.nodelists.push_back({"NODELIST", 2460990, Finding::Ok, std::nullopt});
    ASSERT_FALSE(writeRunMetrics(path, metrics));
    std::string text = readFile(path).value();
    EXPECT_LT(text.size(), 4096u);
    EXPECT_NE(text.find("lrenew_nodelist_finding{nodelist=\"NODELIST\"} 0\n"), std::string::npos) << text;
}

// A directory, or a link, where the file's directory should be: refused in plain words.
TEST(RunMetrics, FileThatIsADirectoryOrBehindALinkIsRefused) {
    testing_support::TempDir dir;
    EXPECT_EQ(metricsPathProblem(dir.path() + "/"), "needs a file, not a directory ('" + dir.path() + "/')");
    EXPECT_EQ(metricsPathProblem(dir.path()), "needs a file, not a directory ('" + dir.path() + "')");
    ASSERT_EQ(::symlink(dir.path().c_str(), dir.file("link").c_str()), 0);
    RunMetrics metrics;
    std::optional<std::string> refused = writeRunMetrics(dir.file("link") + "/lrenew.prom", metrics);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("Not a directory (a symbolic link)"), std::string::npos) << *refused;
}

}  // namespace
