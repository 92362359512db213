// Every way the differ refuses: its exact messages and exit code, and that nothing in the
// directory changed (no new or temporary file, inputs and an earlier file of the new name intact).
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/nodelist_fixture.h"

using namespace testing_support;
using namespace nodelist_fixture;

namespace {

const std::string kUsage =
    "lpatch/lnx 1.4.0-sta 18-09-03 - nodelist differ\n"
    "Usage:\n"
    "   lpatch [-n] [-d] LISTNAME.DNR DIFFNAME.DNR\n"
    "\n"
    "   The -n option causes the original Nodelist to be deleted if the new\n"
    "   nodelist could be successfully generated.\n"
    "   The -d option causes the Nodediff file to be deleted if the new\n"
    "   nodelist could be successfully generated.\n"
    "\n"
    "Example:\n"
    "   lpatch -n NODELIST.253 NODEDIFF.260\n"
    "\n"
    "Remarks:\n"
    "   If you want a tool that automatically updates your nodelist\n"
    "   without you having to manually specify the day number file\n"
    "   extensions, use \"lrenew\". It will call lpatch internally.\n";
const std::string kAborted = "Processing aborted.\n";

const std::string kBody = bodyLines(1, 6);
const std::string kList = listFor(253, kBody);
const std::string kHeader = headerFor(253, kBody);
const std::string kNewHeader = headerFor(260, kBody);
const std::string kLongFirst = ";A " + std::string(200, 'q') + " -- Day number 253 : 0\r\n";
const std::string kCrc = std::to_string(crcOf(kBody));
const std::string kConverted =
    ": its CRC matches with CR LF line ends: the line ends were converted on the way, the content is intact.\n";

// `text` with its line ends converted to LF, as a text-mode transfer leaves it.
std::string lfOnly(std::string text) {
    std::erase(text, '\r');
    return text;
}

// A first line that is a data line, yet holds day number 260 and the CRC of the body by the
// landmarks a header is read by.
const std::string kDataLineHeader = "Hub,260,Ham-260,Hamburg,Sysop,49-40-555 x: " + kCrc + "\r\n";

struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    std::string diff;  // NODEDIFF.260
    std::string expectedErr;
    std::string list = kList;  // NODELIST.253
    bool newNameIsDirectory = false;
    bool newNameLinksToList = false;
};

const std::vector<std::string> kArgs = {"-n", "-d", "NODELIST.253", "NODEDIFF.260"};

FailureCase diffCase(const char* name, std::string diff, std::string err) {
    return FailureCase{name, kArgs, std::move(diff), std::move(err)};
}

class LpatchFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(LpatchFailures, ReportsAndLeavesEverythingAsItWas) {
    const FailureCase& c = GetParam();
    TempDir dir;
    writeFile(dir.file("NODELIST.253"), c.list);
    writeFile(dir.file("NODEDIFF.260"), c.diff);
    writeFile(dir.file("NODELIST.255"), kList);
    writeFile(dir.file("NODELIST.262"), kHeader + "C7\r\n");
    if (c.newNameIsDirectory)
        std::filesystem::create_directory(dir.file("NODELIST.260"));
    else if (c.newNameLinksToList)
        ASSERT_EQ(link(dir.file("NODELIST.253").c_str(), dir.file("NODELIST.260").c_str()), 0);
    else
        writeFile(dir.file("NODELIST.260"), "previous list\r\n");
    std::map<std::string, std::string> before = snapshot(dir.path());

    RunResult r = runLpatch(dir.path(), c.args);
    EXPECT_EQ(r.err, c.expectedErr);
    EXPECT_EQ(r.exitCode, 8);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    All, LpatchFailures,
    testing::Values(
        FailureCase{"NoArguments", {}, "", kUsage},
        FailureCase{"OneName", {"-n", "NODELIST.253"}, "", kUsage},
        FailureCase{"CombinedOptions", {"-nd", "NODELIST.253", "NODEDIFF.260"}, "", kUsage},
        FailureCase{"UpperCaseOption", {"NODELIST.253", "NODEDIFF.260", "-N"}, "", kUsage},
        FailureCase{"LoneHyphen", {"NODELIST.253", "-", "NODEDIFF.260"}, "", kUsage},
        FailureCase{"ListWithoutDayNumber", {"NODELIST.TXT", "NODEDIFF.TXT"}, "",
                    "NODELIST.TXT is not a valid nodelist filename.\n"},
        FailureCase{"ListNameTooShort", {".253", "NODEDIFF.260"}, "",
                    ".253 is not a valid nodelist filename.\n"},
        FailureCase{"DiffWithoutDayNumber", {"NODELIST.253", "NODEDIFF.2a0"}, "",
                    "NODEDIFF.2a0 is not a valid nodediff filename.\n"},
        FailureCase{"SameDayNumber", {"NODELIST.253", "NODEDIFF.253"}, "",
                    "NODEDIFF.253 does not seem to apply to NODELIST.253.\n"},
        FailureCase{"SameDayNumberNamesTheList", {"NODELIST.253", "./NODELIST.253"}, "",
                    "./NODELIST.253 does not seem to apply to NODELIST.253.\n"
                    "./NODELIST.253 was made against the list of 2021-09-10 with CRC " + kCrc +
                        "; NODELIST.253 is that list.\n"},
        FailureCase{"ListMissing", {"NODELIST.250", "NODEDIFF.260"}, "",
                    "Cannot open NODELIST.250.\n" + kAborted},
        FailureCase{"DiffMissing", {"NODELIST.253", "NODEDIFF.267"}, "",
                    "Cannot open NODEDIFF.267.\n" + kAborted},
        // The new name NODELIST.262 is the nodediff itself: refused before anything is written.
        FailureCase{"NewNameIsTheDiff", {"-n", "-d", "NODELIST.255", "NODELIST.262"}, "",
                    "Cannot create NODELIST.262.\n" + kAborted},
        FailureCase{"NewNameIsTheOldList", kArgs, kHeader + "C7\r\n",
                    "Cannot create NODELIST.260.\n" + kAborted, kList, false, true},
        // Only the final rename can fail here: the temporary file goes, the directory stays.
        FailureCase{"NewNameCannotBeReplaced", kArgs, kHeader + "D1\r\nA1\r\n" + kNewHeader + "C6\r\n",
                    "Cannot create NODELIST.260.\n" + kAborted, kList, true},
        diffCase("FirstLineMissesCR", kHeader.substr(0, kHeader.size() - 2) + "\n",
                 "NODEDIFF.260 does not seem to apply to NODELIST.253.\n"
                 "NODEDIFF.260 was made against the list of 2021-09-10 with CRC " + kCrc +
                     "; NODELIST.253 has that date and CRC, but another first line (only its line end differs: the "
                     "line ends of NODEDIFF.260 were converted on the way).\n" + kAborted),
        diffCase("MadeAgainstAnotherList", headerFor(246, "x") + "C7\r\n",
                 "NODEDIFF.260 does not seem to apply to NODELIST.253.\n"
                 "NODEDIFF.260 was made against the list of 2021-09-03 with CRC " + std::to_string(crcOf("x")) +
                     "; NODELIST.253 is the list of 2021-09-10 with CRC " + kCrc + ".\n" + kAborted),
        FailureCase{"ListLineEndsConverted", kArgs, kHeader + "D1\r\nA1\r\n" + kNewHeader + "C6\r\n",
                    "NODEDIFF.260 does not seem to apply to NODELIST.253.\n"
                    "NODEDIFF.260 was made against the list of 2021-09-10 with CRC " + kCrc +
                        "; NODELIST.253 has that date and CRC, but another first line.\n"
                        "Nodelist NODELIST.253" + kConverted + kAborted,
                    lfOnly(kList)},
        FailureCase{"ListAndDiffLineEndsConverted", kArgs, lfOnly(kHeader + "D1\r\nA1\r\n" + kNewHeader + "C6\r\n"),
                    "New file does not pass CRC test.\nNodelist NODELIST.260" + kConverted + kAborted, lfOnly(kList)},
        diffCase("EmptyDiff", "", "I/O error.\n" + kAborted),
        FailureCase{"EmptyList", kArgs, kHeader, "I/O error.\n" + kAborted, ""},
        FailureCase{"ListFirstLineWithoutLF", kArgs, kHeader, "I/O error.\n" + kAborted,
                    kHeader.substr(0, kHeader.size() - 2)},
        // A long first line is compared in 127-byte pieces: a diff that ends after the first
        // piece cannot be read on; one whose second piece is shorter than the list's differs.
        FailureCase{"LongFirstLineDiffEndsAfterOnePiece", kArgs, kLongFirst.substr(0, 127),
                    "I/O error.\n" + kAborted, kLongFirst + kBody},
        FailureCase{"LongFirstLineDiffPieceShorter", kArgs, kLongFirst.substr(0, 130) + "\n",
                    "NODEDIFF.260 does not seem to apply to NODELIST.253.\n"
                    "Neither NODEDIFF.260 nor NODELIST.253 gives a list date in its first line.\n" + kAborted,
                    kLongFirst + kBody},
        diffCase("CountZero", kHeader + "C0\r\n", "Illegal command encountered.\n" + kAborted),
        diffCase("NegativeCount", kHeader + "D-1\r\n", "Illegal command encountered.\n" + kAborted),
        diffCase("LowerCaseCommand", kHeader + "c5\r\n", "Illegal command encountered.\n" + kAborted),
        // A count the int cannot hold is refused, not wrapped (it would act as C10).
        diffCase("CountBeyondInt", kHeader + "C4294967306\r\n", "Illegal command encountered.\n" + kAborted),
        diffCase("BlankLine", kHeader + "D1\r\n\r\n", "Illegal command encountered.\n" + kAborted),
        // A 64-byte command line is two command lines: C2 and then a bare line end.
        diffCase("LongCommandLineTail", kHeader + "C2" + std::string(61, ' ') + "\r\n",
                 "Illegal command encountered.\n" + kAborted),
        // The count behind the 63rd byte is not part of the command.
        diffCase("CountBeyondFirstPiece", kHeader + "C" + std::string(62, ' ') + "3\r\n",
                 "Illegal command encountered.\n" + kAborted),
        diffCase("CopyPastEnd", kHeader + "D1\r\nA1\r\n" + kNewHeader + "C9\r\n",
                 "Copy failed (6 / 9)\n" + kAborted),
        diffCase("DeletePastEnd", kHeader + "D9\r\n", "Delete failed (7 / 9)\n" + kAborted),
        diffCase("AddPastEnd", kHeader + "D7\r\nA3\r\n" + kNewHeader, "Add failed (1 / 3)\n" + kAborted),
        diffCase("AddedLastLineWithoutLF", kHeader + "D7\r\nA2\r\n" + kNewHeader + "x",
                 "Add failed (1 / 2)\n" + kAborted),
        diffCase("NoCommands", kHeader, "New file is not a valid nodelist.\n" + kAborted),
        diffCase("HeaderWithoutDayNumber", kHeader + "D7\r\nA1\r\n;A no day number\r\n",
                 "New file is not a valid nodelist.\n" + kAborted),
        // A header is a comment line; a new list that begins with a data line has none.
        diffCase("HeaderIsADataLine", kHeader + "D1\r\nA1\r\n" + kDataLineHeader + "C6\r\n",
                 "New file is not a valid nodelist.\n" + kAborted),
        diffCase("WrongCrc", kHeader + "D1\r\nA1\r\n" + kNewHeader + "C5\r\n",
                 "New file does not pass CRC test.\n" + kAborted),
        diffCase("WrongDay", kHeader + "D1\r\nA1\r\n" + headerFor(261, kBody) + "C6\r\n",
                 "New day number and diff file name do not match.\n" + kAborted)),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
