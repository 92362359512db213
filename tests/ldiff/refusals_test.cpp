// Every way ldiff refuses: its message and exit code 8, and that nothing in the directory changed
// (no nodediff or temporary file; an earlier nodediff of the name intact).
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/ldiff/ldiff_fixture.h"

using namespace testing_support;
using namespace ldiff_fixture;
using nodelist_fixture::crcOf;

namespace {

// Written on standard error for every wrong use of the arguments (too few, too many, an option);
// HelpAndVersionGoToStandardOutput also expects it at the start of the --help text.
const std::string kUsage =
    "ldiff/lnx 1.4.0-sta 18-09-03 - nodediff maker\n"
    "Usage:\n"
    "   ldiff OLDLIST NEWLIST [DIFF]\n"
    "\n"
    "   Writes the nodediff that turns OLDLIST into NEWLIST to the file DIFF,\n"
    "   or to standard output. NEWLIST's name must end in its day number\n"
    "   (NODELIST.260); give DIFF the same day number, as lpatch expects.\n"
    "\n"
    "Example:\n"
    "   ldiff NODELIST.253 NODELIST.260 NODEDIFF.260\n";

const std::string kShortBody = nodelist_fixture::bodyLines(1, 4);
const std::vector<std::string> kArgs = {"NODELIST.253", "NEWLIST.260", "NODEDIFF.260"};

// The default lists are a valid pair in which the new list adds one line. A case written with
// three fields keeps both defaults, so it fails only on its arguments; a case with four fields
// replaces only the old list.
struct Refusal {
    const char* name;
    std::vector<std::string> args;
    std::string expectedErr;
    std::string oldList = listWith(253, kShortBody);  // NODELIST.253
    std::string newList = listWith(260, kShortBody + "Added\r\n");  // NEWLIST.260
};

/// `list` with `line` inserted after its header line.
std::string afterHeader(std::string list, const std::string& line) {
    // The insertion point is just past the first '\n', the end of the header line. In the CRC case
    // this moves "Added\r\n" ahead of the body, so the header still carries crcOf(kShortBody)
    // while the list gives crcOf("Added\r\n" + kShortBody).
    list.insert(list.find('\n') + 1, line);
    return list;
}

/// `text` with its line ends converted to LF.
std::string lfOnly(std::string text) {
    // Every CR is removed, so each CR LF becomes LF (a lone CR would vanish as well).
    std::erase(text, '\r');
    return text;
}

// Keeps kArgs and the default old list and replaces only the new list, for the refusals that
// concern the new list alone.
Refusal newListCase(const char* name, std::string newList, std::string err) {
    return Refusal{name, kArgs, std::move(err), listWith(253, kShortBody), std::move(newList)};
}

TEST(LdiffRefusals, ReportAndLeaveEverythingAsItWas) {
    // The last case names a data line that ends in ": <CRC>", like a header does, and it is still
    // refused as a header.
    const Refusal cases[] = {
        {"no arguments", {}, kUsage},
        {"one name", {"NODELIST.253"}, kUsage},
        {"four names", {"NODELIST.253", "NEWLIST.260", "NODEDIFF.260", "MORE"}, kUsage},
        {"an option", {"-n", "NODELIST.253", "NEWLIST.260"}, kUsage},
        {"old list missing", {"NODELIST.250", "NEWLIST.260", "NODEDIFF.260"},
         "Cannot open NODELIST.250: No such file or directory.\n"},
        {"new list missing", {"NODELIST.253", "NEWLIST.267", "NODEDIFF.260"},
         "Cannot open NEWLIST.267: No such file or directory.\n"},
        {"old list no nodelist", kArgs, "NODELIST.253 is not a nodelist: its first line is no nodelist header.\n",
         "just some text\r\n"},
        {"old list empty", kArgs, "NODELIST.253 is not a nodelist: its first line is no nodelist header.\n", ""},
        // The header reader reads past the mark; the list itself ends there, inside its first line.
        {"old first line cut by the end mark", kArgs,
         "NODELIST.253 is not a nodelist: its first line is no nodelist header.\n",
         ";A Friday -- Day number 253\x1A : 0\r\n" + kShortBody},
        newListCase("new list no nodelist", "\x1A",
                    "NEWLIST.260 is not a nodelist: its first line is no nodelist header.\n"),
        {"new name without day number", {"NODELIST.253", "NEWLIST.TXT", "NODEDIFF.260"},
         "NEWLIST.TXT has no day number: the name of the new list must end in a dot and three digits.\n"},
        {"the same file twice", {"NODELIST.253", "SAME.260"}, "NODELIST.253 and SAME.260 are the same file.\n"},
        {"the nodediff is the old list", {"NODELIST.253", "NEWLIST.260", "NODELIST.253"},
         "NODELIST.253 and NODELIST.253 are the same file.\n"},
        {"the nodediff is the new list", {"NODELIST.253", "NEWLIST.260", "./NEWLIST.260"},
         "./NEWLIST.260 and NEWLIST.260 are the same file.\n"},
        {"the same day number", {"NODELIST.260", "NEWLIST.260", "NODEDIFF.260"},
         "NODELIST.260 and NEWLIST.260 carry the same day number; lpatch cannot apply a nodediff between them.\n"},
        // lpatch ends each line it writes with the line end it read; it cannot end a list without one.
        newListCase("new last line without line end", listWith(260, kShortBody + "Added"),
                    "The last line of NEWLIST.260 has no line end; lpatch cannot make such a list.\n"),
        newListCase("new list cut inside a line by its mark", listWith(260, kShortBody + "Add\x1A" "ed\r\n", ""),
                    "The last line of NEWLIST.260 has no line end; lpatch cannot make such a list.\n"),
        newListCase("new header of another day", listWith(262, kShortBody),
                    "The header of NEWLIST.260 gives day number 262, its name 260; lpatch would refuse the list.\n"),
        newListCase("new list fails its CRC", afterHeader(listWith(260, kShortBody), "Added\r\n"),
                    "NEWLIST.260 does not pass its CRC test (the header says " + std::to_string(crcOf(kShortBody)) +
                        ", the list gives " + std::to_string(crcOf("Added\r\n" + kShortBody)) +
                        "); lpatch would refuse the list.\n"),
        // A new list whose line ends were converted: refused, with the reason.
        newListCase("new list with converted line ends",
                    ";A Friday, September 17, 2021 -- Day number 260 : " + std::to_string(crcOf(kShortBody)) + "\n" +
                        lfOnly(kShortBody) + "\x1A",
                    "NEWLIST.260 does not pass its CRC test (the header says " + std::to_string(crcOf(kShortBody)) +
                        ", the list gives " + std::to_string(crcOf(lfOnly(kShortBody))) +
                        "); lpatch would refuse the list.\nNodelist NEWLIST.260: its CRC matches with CR LF line "
                        "ends: the line ends were converted on the way, the content is intact.\n"),
        // A first line that is no comment line is no header, whatever it holds.
        {"old list begins with a data line", kArgs,
         "NODELIST.253 is not a nodelist: its first line is no nodelist header.\n",
         "Hub,253,Ham-253,Hamburg,Sysop,49-40-555 x: " + std::to_string(crcOf(kShortBody)) + "\r\n" + kShortBody},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh directory holding every name that any case passes. NODELIST.260
        // serves the same-day case, NEWLIST.TXT the case without a day number, and NODEDIFF.260 is
        // an earlier nodediff that must survive.
        TempDir dir;
        writeFile(dir.file("NODELIST.253"), c.oldList);
        writeFile(dir.file("NODELIST.260"), c.oldList);
        writeFile(dir.file("NEWLIST.260"), c.newList);
        writeFile(dir.file("NEWLIST.TXT"), c.newList);
        writeFile(dir.file("NODEDIFF.260"), "an earlier nodediff\r\n");
        // The relative link resolves inside the directory to NODELIST.253, so "the same file
        // twice" gives two names for one file.
        ASSERT_EQ(symlink("NODELIST.253", dir.file("SAME.260").c_str()), 0);
        // The directory as it was before the run; after any refusal it must compare equal, with no
        // file added, removed or changed.
        std::map<std::string, std::string> before = nodelist_fixture::snapshot(dir.path());

        RunResult r = runLdiff(dir.path(), c.args);

        EXPECT_EQ(r.err, c.expectedErr);
        EXPECT_EQ(r.exitCode, 8);
        // Refusals print nothing on standard output; only standard error carries the message.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(nodelist_fixture::snapshot(dir.path()), before);
    }
}

TEST(LdiffRefusals, HelpAndVersionGoToStandardOutput) {
    // --version is honoured even after a list name: it prints the version line on standard output
    // and exits 0.
    RunResult version = runLdiff("", {"NODELIST.253", "--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "ldiff/lnx 1.4.0-sta 18-09-03 - nodediff maker\n");
    RunResult help = runLdiff("", {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The help text starts with the usage text and continues beyond it, with a section that lists
    // the exit codes.
    EXPECT_EQ(help.out.substr(0, kUsage.size()), kUsage);
    EXPECT_NE(help.out.find("Exit codes:\n   0   the nodediff was written\n"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

}  // namespace
