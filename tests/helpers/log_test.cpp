/*
 * Tests writeLog, closeLog and the out-of-memory handler under a FaultEnv whose clock is fixed, so
 * every line carries 09.05.07 and clock reads can be counted. Each line has the form "<level>
 * <hh.mm.ss>  <text>". The fixture's openLog installs a log appending to a file in a temporary
 * directory, and TearDown installs no log, so each test starts with none.
 */
#include "helpers/log.h"

#include <gtest/gtest.h>

#include <new>

#include "helpers/env.h"
#include "helpers/out_of_memory.h"
#include "tests/support/fault_env.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::TempDir;

// Every reading of the clock says 09:05:07.
constexpr std::time_t kFiveAfterNine = 9 * 3600 + 5 * 60 + 7;

class LogTest : public testing::Test {
protected:
    void TearDown() override { installLog(nullptr); }

    // Opens a log on `path` with the default file levels.
    void openLog(bool echo, std::optional<std::string> printed) {
        auto state = std::make_unique<LogState>();
        state->keysAllowed = kDefaultLogLevels;
        state->keysPrinted = std::move(printed);
        state->appName = "test";
        // The stream is opened through env(), so the installed fault environment applies. Mode "a"
        // appends, which is why the table test removes the file before each case.
        state->file = env().openStream(path, "a");
        ASSERT_NE(state->file, nullptr);
        state->isOpen = true;
        state->logEcho = echo ? 1 : 0;
        installLog(std::move(state));
    }
    std::string fileText() { return testing_support::readFile(path).value_or("<none>"); }

    // Members are initialized in declaration order: clock must come before scoped, which installs
    // it, and dir before path, which is built from it.
    testing_support::FaultEnv clock;
    ScopedEnv scoped{&clock.fixClock(kFiveAfterNine)};
    TempDir dir;
    std::string path = dir.file("lkit.log");
};

TEST_F(LogTest, WithoutLogEveryLineGoesToTheScreen) {
    testing::internal::CaptureStdout();
    writeLog('U', "entry %s() %d", "find", 5);
    writeLog('A', "error");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "U 09.05.07  entry find() 5\nA 09.05.07  error\n");
}

// The file takes levels from the default set ('A' and '1' but not 'U'). The screen gets a line
// only when echo is on and the level is in the printed set. A printed set of nullopt shows nothing
// even with echo on.
TEST_F(LogTest, LevelsDecideFileAndScreen) {
    struct Case {
        bool echo;
        std::optional<std::string> printed;
        char level;
        bool toFile, toScreen;
    } cases[] = {
        {false, "AU", 'A', true, false},  // echo off: nothing on the screen whatever is listed
        {false, "AU", 'U', false, false},
        {true, "AU", 'A', true, true},
        {true, "AU", 'U', false, true},
        {true, "AU", '1', true, false},
        {true, std::nullopt, 'A', true, false},
    };
    for (const Case& c : cases) {
        std::remove(path.c_str());
        openLog(c.echo, c.printed);
        int readsBefore = clock.clockReads();
        testing::internal::CaptureStdout();
        writeLog(c.level, "line %d", 1);
        std::string screen = testing::internal::GetCapturedStdout();
        std::string line = std::string(1, c.level) + " 09.05.07  line 1\n";
        EXPECT_EQ(fileText(), c.toFile ? line : "") << c.level << " echo " << c.echo;
        EXPECT_EQ(screen, c.toScreen ? line : "") << c.level << " echo " << c.echo;
        EXPECT_EQ(clock.clockReads() - readsBefore, c.toFile || c.toScreen ? 1 : 0);  // no time read for no output
        // Drops the log before the next case removes and reopens the file.
        installLog(nullptr);
    }
}

TEST_F(LogTest, ClosingEndsTheRunWithAnEmptyLine) {
    openLog(false, std::nullopt);
    writeLog('1', "Done");
    closeLog();
    EXPECT_EQ(currentLog(), nullptr);
    // Closing appends an empty line and removes the log, after which writeLog falls back to
    // standard output and closeLog does nothing.
    EXPECT_EQ(fileText(), "1 09.05.07  Done\n\n");
    testing::internal::CaptureStdout();
    writeLog('A', "after");
    closeLog();  // no log: nothing happens
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "A 09.05.07  after\n");
    EXPECT_EQ(fileText(), "1 09.05.07  Done\n\n");
}

// A log that is installed but not open prints nothing even for 'A', unlike the case with no log at
// all, where every line goes to the screen.
TEST_F(LogTest, LogThatIsNotOpenWritesNoFile) {
    auto state = std::make_unique<LogState>();
    state->keysAllowed = kDefaultLogLevels;
    installLog(std::move(state));
    testing::internal::CaptureStdout();
    writeLog('A', "x");
    closeLog();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(testing_support::exists(path));
}

// The handler is called directly rather than by exhausting memory. CatchProcessEnd turns the end
// of the process into a ProcessEnded exception, so the test can see that the end was abnormal. The
// previous handler is restored afterwards.
TEST_F(LogTest, OutOfMemoryLogsAndAborts) {
    std::new_handler before = std::get_new_handler();
    installOutOfMemoryPolicy();
    std::new_handler policy = std::get_new_handler();
    ASSERT_NE(policy, nullptr);
    testing_support::CatchProcessEnd catcher;
    testing::internal::CaptureStdout();
    bool abnormal = false;
    try {
        policy();
    } catch (const testing_support::ProcessEnded& end) {
        abnormal = end.abnormal;
    }
    // With no log installed, the out-of-memory line at level '9' goes to the screen.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "9 09.05.07  out of memory\n");
    EXPECT_TRUE(abnormal);
    std::set_new_handler(before);
}

}  // namespace
