#pragma once
// Lists for the nodediff maker's tests, and the round trip through ldiff and the real lpatch.

#include <string>
#include <vector>

#include "src/ldiff/ldiff_arguments.h"
#include "tests/support/nodelist_fixture.h"

namespace ldiff_fixture {

/// A list for `day` whose header line ends in `lineEnd` and carries the CRC of `body` up to its
/// first end mark; `tail` follows the body (the end mark, nothing, or more).
inline std::string listWith(int day, const std::string& body, const std::string& tail = "\x1A",
                            const std::string& lineEnd = "\r\n") {
    std::string content = body.substr(0, body.find('\x1A'));
    char header[128];
    std::snprintf(header, sizeof header, ";A Friday, September 17, 2021 -- Day number %03d : %u",
                  day, static_cast<unsigned>(nodelist_fixture::crcOf(content)));
    return header + lineEnd + body + tail;
}

/// What lpatch makes of a list: its bytes before the first end mark, then the mark.
inline std::string patchedForm(const std::string& list) { return list.substr(0, list.find('\x1A')) + "\x1A"; }

/// Runs the built ldiff in `dir` with `args`.
inline testing_support::RunResult runLdiff(const std::string& dir, std::vector<std::string> args) {
    args.insert(args.begin(), LDIFF_PATH);
    return testing_support::runProgram(args, dir);
}

/// ldiff from one list to another, then lpatch with the nodediff it wrote.
struct RoundTrip {
    testing_support::RunResult made;     ///< ldiff NODELIST.<old> NEWLIST.<new> NODEDIFF.<new>
    std::string diff;                    ///< the nodediff written
    testing_support::RunResult applied;  ///< lpatch NODELIST.<old> NODEDIFF.<new>
    std::string result;                  ///< NODELIST.<new> as lpatch wrote it ("<none>" when absent)
};

/// The round trip from `oldList` to `newList`, named for days `oldDay` and `newDay` (three digits).
inline RoundTrip roundTrip(const std::string& oldList, const std::string& newList,
                           const std::string& oldDay = "253", const std::string& newDay = "260") {
    testing_support::TempDir dir;
    testing_support::writeFile(dir.file("NODELIST." + oldDay), oldList);
    testing_support::writeFile(dir.file("NEWLIST." + newDay), newList);
    RoundTrip r;
    r.made = runLdiff(dir.path(), {"NODELIST." + oldDay, "NEWLIST." + newDay, "NODEDIFF." + newDay});
    r.diff = testing_support::readFile(dir.file("NODEDIFF." + newDay)).value_or("<none>");
    r.applied = nodelist_fixture::runLpatch(dir.path(), {"NODELIST." + oldDay, "NODEDIFF." + newDay});
    r.result = testing_support::readFile(dir.file("NODELIST." + newDay)).value_or("<none>");
    return r;
}

/// Writes NODELIST.253 and NEWLIST.260 into `dir` (lines 1 to 9, and 3 to 11) and returns the
/// arguments that make NODEDIFF.260 of them there, for runs in-process.
inline LdiffArguments smallPairIn(const testing_support::TempDir& dir) {
    testing_support::writeFile(dir.file("NODELIST.253"), listWith(253, nodelist_fixture::bodyLines(1, 9)));
    testing_support::writeFile(dir.file("NEWLIST.260"), listWith(260, nodelist_fixture::bodyLines(3, 9)));
    LdiffArguments args;
    args.oldName = dir.file("NODELIST.253");
    args.newName = dir.file("NEWLIST.260");
    args.diffName = dir.file("NODEDIFF.260");
    return args;
}

}  // namespace ldiff_fixture
