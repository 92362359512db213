// Failures only the platform can cause, run in-process with an Env that makes one operation fail:
// deletions after success, and seeks, writes, reads and flushes during the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <iostream>
#include <map>

#include "helpers/env.h"
#include "nodelist/nodediff_application.h"
#include "tests/support/fault_env.h"
#include "tests/support/fault_sweep.h"
#include "tests/support/nodelist_fixture.h"

using namespace testing_support;
using namespace nodelist_fixture;

namespace {

const std::string kShortBody = bodyLines(1, 4);
const std::string kShortDiff = headerFor(253, kShortBody) + "D1\r\nA1\r\n" + headerFor(260, kShortBody) + "C4\r\n";

struct Outcome {
    int code;
    std::string err;
};

/// Applies NODEDIFF.260 to NODELIST.253 in `dir`, deleting both after success, on `failing`.
Outcome applyDeletingBoth(TempDir& dir, FaultEnv& failing) {
    writeFile(dir.file("NODELIST.253"), listFor(253, kShortBody));
    writeFile(dir.file("NODEDIFF.260"), kShortDiff);
    ScopedEnv scoped(&failing);
    NodediffResult result = applyNodediff({dir.file("NODELIST.253"), dir.file("NODEDIFF.260"), true, true});
    return Outcome{result.ok ? 0 : 8, result.messages};
}

TEST(NodediffDeletion, AFailedDeletionKeepsTheNewListAndTheOtherDeletionStillHappens) {
    struct Case {
        const char* undeletable;
        const char* message;
    } cases[] = {{"NODELIST.253", "Cannot remove old nodelist file "},
                 {"NODEDIFF.260", "Cannot remove old nodediff file "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.undeletable);
        TempDir dir;
        FaultEnv failing;
        failing.fail({Op::Remove, dir.file(c.undeletable)});
        Outcome o = applyDeletingBoth(dir, failing);
        EXPECT_EQ(o.code, 8);
        EXPECT_EQ(o.err, c.message + dir.file(c.undeletable) + ".\n");
        // Only the file that could not be deleted is left beside the new list.
        EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{c.undeletable, "NODELIST.260"}));
        EXPECT_EQ(readFile(dir.file("NODELIST.260")), listFor(260, kShortBody));
    }
}

struct PlatformCase {
    const char* name;
    std::function<void(FaultEnv&, const TempDir&)> arrange;
    std::string expectedErr;
};

class NodediffPlatformFailures : public testing::TestWithParam<PlatformCase> {};

TEST_P(NodediffPlatformFailures, AbortsAndLeavesNoFileBehind) {
    const PlatformCase& c = GetParam();
    TempDir dir;
    FaultEnv failing;
    c.arrange(failing, dir);
    Outcome o = applyDeletingBoth(dir, failing);
    EXPECT_EQ(o.code, 8);
    std::string expected = c.expectedErr;
    if (std::size_t at = expected.find("NEWNAME"); at != std::string::npos)
        expected.replace(at, 7, dir.file("NODELIST.260"));
    EXPECT_EQ(o.err, expected + "Processing aborted.\n");
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"NODEDIFF.260", "NODELIST.253"}));
    EXPECT_EQ(readFile(dir.file("NODELIST.253")), listFor(253, kShortBody));
    EXPECT_EQ(readFile(dir.file("NODEDIFF.260")), kShortDiff);
}

INSTANTIATE_TEST_SUITE_P(
    All, NodediffPlatformFailures,
    testing::Values(
        PlatformCase{"ListCannotBeRewound",
                     [](FaultEnv& e, const TempDir& d) { e.fail({Op::Seek, d.file("NODELIST.253"), 0}); },
                     "File seek error.\n"},
        PlatformCase{"NewListCannotBeRewound", [](FaultEnv& e, const TempDir&) { e.fail({Op::Seek, kUnnamed, 0}); },
                     "New file is not a valid nodelist.\n"},
        PlatformCase{"ListCannotBeRead",
                     [](FaultEnv& e, const TempDir& d) { e.fail({Op::Read, d.file("NODELIST.253"), 0}); },
                     "I/O error.\n"},
        // A full disk or an I/O error is reported with the system's reason, never as an invalid list.
        PlatformCase{"NewListCannotBeWritten", [](FaultEnv& e, const TempDir&) { e.fail({Op::Write, "", 0, kNoByteLimit, ENOSPC}); },
                     "Cannot write NEWNAME: No space left on device.\n"},
        PlatformCase{"NewListCannotBeFlushedToDisk", [](FaultEnv& e, const TempDir&) { e.fail({Op::Sync, "", 0}); },
                     "Cannot write NEWNAME: Input/output error.\n"}),
    [](const testing::TestParamInfo<PlatformCase>& info) { return std::string(info.param.name); });

// A read error in the middle of the diff must not pass for its end: with a new header that
// carries no CRC, the list cut short there would otherwise be accepted and the old one deleted.
TEST(NodediffReadError, InTheMiddleOfTheDiffAbortsTheRun) {
    TempDir dir;
    const std::string list = listFor(253, kShortBody);
    const std::string firstLine = list.substr(0, list.find('\n') + 1);
    const std::string beforeError = firstLine + "D1\r\nA1\r\n;A Friday, September 17, 2003 -- Day number 260\r\n";
    const std::string diff = beforeError + "C4\r\n";
    writeFile(dir.file("NODELIST.253"), list);
    writeFile(dir.file("NODEDIFF.260"), diff);
    FaultEnv failing;
    failing.fail({Op::Read, dir.file("NODEDIFF.260"), 0, beforeError.size()});
    ScopedEnv scoped(&failing);
    NodediffResult result = applyNodediff({dir.file("NODELIST.253"), dir.file("NODEDIFF.260"), true, false});
    EXPECT_EQ(result.messages, "I/O error.\nProcessing aborted.\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"NODEDIFF.260", "NODELIST.253"}));
    EXPECT_EQ(readFile(dir.file("NODELIST.253")), list);
}

// Every platform call of one application fails in turn: each time the old list and the nodediff
// stay intact, the new list is either absent or whole (a failure after its rename, e.g. of the
// directory sync, is reported with the list in place), and nothing else is left in the directory.
TEST(NodediffFaultSweep, EveryFailingCallLeavesTheOldListAndNothingElse) {
    TempDir dir;
    const std::string oldList = listFor(253, kShortBody), newList = listFor(260, kShortBody);
    auto arrange = [&] {
        for (const std::string& name : listDir(dir.path())) std::remove(dir.file(name).c_str());
        writeFile(dir.file("NODELIST.253"), oldList);
        writeFile(dir.file("NODEDIFF.260"), kShortDiff);
    };
    NodediffResult result;
    auto run = [&] {
        result = applyNodediff({dir.file("NODELIST.253"), dir.file("NODEDIFF.260"), false, false});
        return result.ok;
    };
    int failedAfterRename = 0;
    SweepCounts counts = sweepEveryFailure("applyNodediff", arrange, run, [&](bool ok, const FaultEnv&) {
        EXPECT_EQ(readFile(dir.file("NODELIST.253")), oldList);
        EXPECT_EQ(readFile(dir.file("NODEDIFF.260")), kShortDiff);
        bool named = exists(dir.file("NODELIST.260"));
        EXPECT_TRUE(!named || readFile(dir.file("NODELIST.260")) == newList);
        EXPECT_TRUE(ok ? named : result.messages != "");
        std::vector<std::string> expected = {"NODEDIFF.260", "NODELIST.253"};
        if (named) expected.push_back("NODELIST.260");
        EXPECT_EQ(listDir(dir.path()), expected);
        if (!ok && named) ++failedAfterRename;
    });
    std::cout << "applyNodediff: " << failedAfterRename << " failures reported with the new list in place\n";
    RecordProperty("failure_points", static_cast<int>(counts.points));
}

}  // namespace
