#pragma once
// A laid-out updater run for black-box tests: a nodelist directory, an inbound directory, a
// configuration naming them, lists and nodediffs dated relative to a chosen "today", and the
// real lrenew (with the real lpatch beside it) run on it.

#include <glob.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/nodelist_maker.h"
#include "nodelist/day_numbers.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

namespace updater_scene {

using testing_support::RunResult;

/// The unpack statements of the archivers the tests use.
inline const char* const kZipUnpack = "unpack \"unzip -o -qq $a -d $p\" 0 504b0304\n";
inline const char* const kArcUnpack = "unpack \"cd $p && arc x $a\" 0 1a0?\n";
inline const char* const kArjUnpack = "unpack \"arj e -y $a $p\" 0 60ea\n";

/// The day count of `isoDate` (YYYY-MM-DD).
inline std::int32_t dayCountOf(const std::string& isoDate) {
    return date_to_daycount(std::stoi(isoDate.substr(0, 4)), std::stoi(isoDate.substr(5, 2)),
                            std::stoi(isoDate.substr(8, 2)));
}

/// The libfaketime library that fixes the clock of the programs a scene runs; "" when faketime is
/// not installed.
inline const std::string& fakeTimeLibrary() {
    static const std::string library = [] {
        std::string found;
        for (const char* pattern : {"/usr/lib/*/faketime/libfaketimeMT.so.1", "/usr/lib/faketime/libfaketimeMT.so.1",
                                    "/usr/local/lib/faketime/libfaketimeMT.so.1"}) {
            glob_t matches{};
            if (found.empty() && ::glob(pattern, 0, nullptr, &matches) == 0 && matches.gl_pathc > 0)
                found = matches.gl_pathv[0];
            ::globfree(&matches);
        }
        return found;
    }();
    return library;
}

/// `diff` with the CRC of the new header it adds changed, so lpatch refuses the list it makes.
inline std::string withWrongNewCrc(const std::string& diff, const std::string& newList) {
    std::string good = nodelist_maker::firstLine(newList);
    std::string bad = good;
    char& digit = bad[bad.size() - 3];
    digit = digit == '0' ? '1' : '0';
    std::string result = diff;
    result.replace(result.find(good), good.size(), bad);
    return result;
}

/// The most bytes of a line on standard error (a mail line).
inline constexpr std::size_t kMostLoudLineBytes = 998;

/// Counts the occurrences of `needle` in `text`.
inline std::size_t countOf(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t pos = text.find(needle); pos != std::string::npos; pos = text.find(needle, pos + 1)) ++n;
    return n;
}

/// The first line of `log` that holds `text` (without its line end), or "" when none does.
inline std::string lineWith(const std::string& log, const std::string& text) {
    std::size_t at = log.find(text);
    if (at == std::string::npos) return std::string();
    std::size_t begin = log.rfind('\n', at);
    begin = begin == std::string::npos ? 0 : begin + 1;
    return log.substr(begin, log.find('\n', at) - begin);
}

/// What `lrenew --check` printed that a run of `nodelist` would leave (its outcome line without
/// the name), or "" when it printed none.
inline std::string checkedOutcome(const std::string& checkOut, const std::string& nodelist) {
    std::size_t at = checkOut.find(nodelist + ": ");
    if (at == std::string::npos) return std::string();
    const std::string mark = "  a run would leave it: ";
    std::size_t begin = checkOut.find(mark, at);
    if (begin == std::string::npos) return std::string();
    begin += mark.size();
    return checkOut.substr(begin, checkOut.find('\n', begin) - begin);
}

/// The outcome line a run logged last for `nodelist` without the name, or "" when it logged none.
inline std::string loggedOutcome(const std::string& log, const std::string& nodelist) {
    const std::string mark = "  " + nodelist + ": ";
    std::size_t at = log.rfind(mark);
    if (at == std::string::npos) return std::string();
    std::size_t begin = at + mark.size();
    return log.substr(begin, log.find('\n', begin) - begin);
}

/// A temporary tree with "nodelist" and "inbound" directories (names may be chosen) and helpers to
/// fill them, write the configuration and run lrenew.
class Scene {
public:
    explicit Scene(std::string nodelistName = "nodelist", std::string inboundName = "inbound")
        : nodelistDir(root.path() + "/" + nodelistName + "/"),
          inboundDir(root.path() + "/" + inboundName + "/"),
          today(today_daycount()) {
        if (fakeTimeLibrary().empty() && testing_support::required("tools"))
            ADD_FAILURE() << "faketime is not installed: the scene's runs cannot have a fixed date";
        ::mkdir(nodelistDir.c_str(), 0755);
        ::mkdir(inboundDir.c_str(), 0755);
        ::mkdir((root.path() + "/log").c_str(), 0755);
    }

    testing_support::TempDir root;
    std::string nodelistDir;  ///< ends in '/'
    std::string inboundDir;   ///< ends in '/'
    std::int32_t today;       ///< the day count the run will see as today (at noon, through faketime)

    /// The statement that takes nodediffs named NODEDIFF.* from the inbound directory.
    std::string diffUpdateLine() const { return "diffupdate " + inboundDir + "NODEDIFF\n"; }

    /// The three-digit extension of day count `daycount`.
    static std::string ext(std::int32_t daycount) { return dayExtension(dayOfYear(daycount)); }

    /// The list of day count `daycount` (the same body for the same seed).
    static std::string list(std::int32_t daycount, std::uint32_t seed = 7, std::size_t lines = 60) {
        return nodelist_maker::makeNodelist("Test", daycount, nodelist_maker::makeBody(seed, lines));
    }

    /// Writes `bytes` to `dir` + `name` and returns the path.
    static std::string put(const std::string& dir, const std::string& name, const std::string& bytes) {
        testing_support::writeFile(dir + name, bytes);
        return dir + name;
    }

    /// Makes a chain of weekly issues from `first` (a list text) for `weeks` weeks; element 0 is
    /// `first` with an empty diff.
    static std::vector<nodelist_maker::Issue> chain(const std::string& first, std::int32_t firstDay,
                                                    int weeks) {
        std::vector<nodelist_maker::Issue> issues{{first, std::string()}};
        for (int w = 1; w <= weeks; ++w)
            issues.push_back(nodelist_maker::nextIssue(issues.back().list, "Test", firstDay + 7 * w,
                                                       std::uint32_t(100 + w), 5));
        return issues;
    }

    /// Puts the list of day `today - age` as the instance NODELIST.DDD and returns it (element 0)
    /// with the `weeks` weekly issues after it.
    std::vector<nodelist_maker::Issue> putInstanceAndWeeks(int age, int weeks) {
        std::int32_t old = today - age;
        auto issues = chain(list(old), old, weeks);
        put(nodelistDir, "NODELIST." + ext(old), issues[0].list);
        return issues;
    }

    /// Packs `dir` + `file` into `dir` + `archive` with `packCommand` (run in `dir`), removing the file.
    static void pack(const std::string& dir, const std::string& packCommand, const std::string& archive,
                     const std::string& file) {
        RunResult r = testing_support::runProgram({"/bin/sh", "-c", packCommand + " '" + archive + "' '" + file +
                                                   "' >/dev/null && rm -f '" + file + "'"},
                                                  dir);
        if (r.exitCode != 0) throw std::runtime_error("packing failed: " + r.err);
    }

    /// Puts `diff` into the inbound directory as today's NODEDIFF.DDD packed by `packCommand`
    /// into `archive`.
    void putPackedDiff(const std::string& packCommand, const std::string& archive, const std::string& diff) {
        std::string plainName = "NODEDIFF." + ext(today);
        put(inboundDir, plainName, diff);
        pack(inboundDir, packCommand, archive, plainName);
    }

    /// Writes the configuration: log, levels, directories, then `statements`.
    void configure(const std::string& statements) {
        config = "logfiledir " + root.path() + "/log\n"
                 "loglevels 0-9A-Za-z\n"
                 "tempdir " + root.path() + "\n"
                 "nodelistdir " + nodelistDir + "\n" + statements;
        testing_support::writeFile(root.file("meshrc"), config);
    }

    /// The environment of a run: MESHRC naming the configuration and, where faketime is installed,
    /// the clock fixed at noon of `today` (a run that crosses midnight sees the same day); `vars`
    /// added.
    std::map<std::string, std::optional<std::string>> environment(
        std::map<std::string, std::optional<std::string>> vars = {}) const {
        vars.try_emplace("MESHRC", root.file("meshrc"));
        if (!fakeTimeLibrary().empty()) {
            vars.try_emplace("LD_PRELOAD", fakeTimeLibrary());
            vars.try_emplace("FAKETIME", "@" + isoDate(today) + " 12:00:00");
            vars.try_emplace("FAKETIME_DONT_FAKE_MONOTONIC", "1");
            // AddressSanitizer refuses a preloaded library unless told otherwise.
            const char* asan = std::getenv("ASAN_OPTIONS");
            vars.try_emplace("ASAN_OPTIONS", std::string(asan && *asan ? asan : "") + (asan && *asan ? ":" : "") +
                                                 "verify_asan_link_order=0");
        }
        return vars;
    }

    /// Runs lrenew with `args` (through `prefix`, e.g. a shell that sets the umask) in the scene's
    /// environment.
    RunResult run(std::vector<std::string> prefix = {}, std::map<std::string, std::optional<std::string>> vars = {},
                  const std::vector<std::string>& args = {}) {
        std::vector<std::string> argv = std::move(prefix);
        argv.push_back(LRENEW_PATH);
        argv.insert(argv.end(), args.begin(), args.end());
        return testing_support::runProgram(argv, root.path(), environment(std::move(vars)));
    }

    /// Runs `lrenew --check` with `args` in the scene's environment.
    RunResult check(std::map<std::string, std::optional<std::string>> vars = {},
                    const std::vector<std::string>& args = {}) const {
        std::vector<std::string> argv{LRENEW_PATH, "--check"};
        argv.insert(argv.end(), args.begin(), args.end());
        return testing_support::runProgram(argv, root.path(), environment(std::move(vars)));
    }

    /// The log written so far.
    std::string log() const { return testing_support::readFile(root.path() + "/log/lkit.log").value_or(""); }

    /// Expects run `r` to have printed nothing, ended with 0 and left `list` as today's list, alone.
    void expectSilentRunLeaving(const RunResult& r, const std::string& list) const {
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(nodelistFiles(), std::vector<std::string>{"NODELIST." + ext(today)});
        EXPECT_EQ(testing_support::readFile(nodelistDir + "NODELIST." + ext(today)), list);
    }

    /// The names in the nodelist directory, but the pass's lock file.
    std::vector<std::string> nodelistFiles() const {
        std::vector<std::string> names = testing_support::listDir(nodelistDir);
        std::erase(names, std::string("lrenew.lock"));
        return names;
    }

    std::string config;
};

}  // namespace updater_scene
