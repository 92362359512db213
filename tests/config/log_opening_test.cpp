/*
 * These tests cover opening the log from a configuration record. They check where the file goes
 * (logFileDir unless the name has its own directory), the header written at each opening, the
 * fallback to the screen when no file can be used, and the level sets and echo copied into the log
 * state. Every test runs on a fixed clock, so header dates and line times are constants. Within a
 * test, openLog comes before writeLog and closeLog, and TearDown closes any log still current.
 */
#include "config/log_opening.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "helpers/env.h"
#include "tests/support/fault_env.h"
#include "tests/support/test_support.h"

using testing_support::readFile;
using testing_support::TempDir;

namespace {

class OpenLogTest : public testing::Test {
protected:
    void TearDown() override { closeLog(); }
    testing_support::FaultEnv clock;
    // 14 December 2026 (a Monday), 10:11:12, with local time taken as UTC.
    ScopedEnv scoped{&clock.fixClock(1797243072)};
    TempDir dir;
};

// The header is ten dashes, two blanks, the short weekday, day, month and two-digit year, then the
// banner given to openLog.
const char* kHeader = "----------  Mon 14 Dec 26, lrenew/lnx 1.0\n";

}  // namespace

TEST_F(OpenLogTest, FileInLogDirectoryIsCreatedThenAppended) {
    auto owned = std::make_unique<ConfigRecord>();
    ConfigRecord& config = *owned;
    config.logFileDir = dir.path() + "/";
    // The second run appends to the same file, so it ends with both headers. Each closeLog adds an
    // empty line, and each entry is the level letter, the time and two blanks before the text.
    for (int run = 0; run < 2; ++run) {
        testing::internal::CaptureStderr();
        LogState* log = openLog("lkit.log", "lrenew/lnx 1.0", config);
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(log, currentLog());
        writeLog('1', "run %d", run);
        closeLog();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    std::string run0 = std::string(kHeader) + "1 10.11.12  run 0\n\n";
    std::string run1 = std::string(kHeader) + "1 10.11.12  run 1\n\n";
    EXPECT_EQ(readFile(dir.file("lkit.log")), run0 + run1);
}

TEST_F(OpenLogTest, NameWithDirectoryIsUsedAsItIs) {
    auto owned = std::make_unique<ConfigRecord>();
    ConfigRecord& config = *owned;
    // A directory that does not exist shows logFileDir is not consulted when the name already
    // holds a directory.
    config.logFileDir.emplace("/nonexistent/elsewhere/");
    ASSERT_NE(openLog(dir.file("own.log").c_str(), "banner", config), nullptr);
    closeLog();
    EXPECT_EQ(readFile(dir.file("own.log")), "----------  Mon 14 Dec 26, banner\n\n");
    // Without logFileDir as well.
    config.logFileDir.reset();
    ASSERT_NE(openLog(dir.file("other.log").c_str(), "banner", config), nullptr);
    closeLog();
    EXPECT_TRUE(readFile(dir.file("other.log")).has_value());
}

// A null or empty name gives one message. A bare name with logFileDir unset or empty gives
// another. A path that cannot be opened reports the system's error text for that path.
TEST_F(OpenLogTest, FallsBackToTheScreen) {
    struct Case {
        const char* name;
        std::optional<std::string> logFileDir;
        std::string expectedStderr;
    } cases[] = {
        {nullptr, std::nullopt, "Logfile not defined, log into screen instead\n"},
        {"", std::string("/tmp/"), "Logfile not defined, log into screen instead\n"},
        {"lkit.log", std::nullopt, "LogFileDir not defined in meshrc, log into screen instead\n"},
        {"lkit.log", std::string(""), "LogFileDir not defined in meshrc, log into screen instead\n"},
        {"/nonexistent/dir/lkit.log", std::nullopt,
         std::string("Cannot open log '/nonexistent/dir/lkit.log': ") + std::strerror(ENOENT) + "\n"},
    };
    for (const Case& c : cases) {
        auto owned = std::make_unique<ConfigRecord>();
        ConfigRecord& config = *owned;
        config.logFileDir = c.logFileDir;
        testing::internal::CaptureStderr();
        EXPECT_EQ(openLog(c.name, "banner", config), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expectedStderr);
        EXPECT_EQ(currentLog(), nullptr);
        // Every later line, at any level, goes to standard output.
        testing::internal::CaptureStdout();
        // With no log open, even level 'U' reaches standard output, with the same time prefix.
        writeLog('U', "trace");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "U 10.11.12  trace\n");
    }
}

TEST_F(OpenLogTest, LevelSetsAndEchoComeFromTheConfiguration) {
    struct Case {
        std::optional<std::string> logLevels, screenLogLevels;
        int echo;
        std::string keysAllowed;
        std::optional<std::string> keysPrinted;
    } cases[] = {
        {std::nullopt, std::nullopt, 0, "1234567890ABCDEF", std::nullopt},
        {std::string("AU"), std::string("1"), 0, "AU", std::nullopt},
        {std::nullopt, std::nullopt, 1, "1234567890ABCDEF", std::string("1234567890ABCDEF")},
        {std::string("1"), std::string("BU"), 1, "1", std::string("BU")},
    };
    // When logLevels is unset, keysAllowed defaults to "1234567890ABCDEF". keysPrinted is set only
    // when echo is on: it is screenLogLevels, or that same default string when screenLogLevels is
    // unset.
    for (const Case& c : cases) {
        auto owned = std::make_unique<ConfigRecord>();
        ConfigRecord& config = *owned;
        config.logFileDir = dir.path() + "/";
        config.logLevels = c.logLevels;
        config.screenLogLevels = c.screenLogLevels;
        config.logEchoToScreen = c.echo;
        LogState* log = openLog("levels.log", "b", config);
        ASSERT_NE(log, nullptr);
        EXPECT_TRUE(log->isOpen);
        EXPECT_EQ(log->appName, "b");
        EXPECT_EQ(log->keysAllowed, c.keysAllowed);
        EXPECT_EQ(log->keysPrinted, c.keysPrinted);
        EXPECT_EQ(log->logEcho, c.echo);
        closeLog();
    }
}

TEST_F(OpenLogTest, DefaultLevelsFilterFileAndScreen) {
    auto owned = std::make_unique<ConfigRecord>();
    ConfigRecord& config = *owned;
    config.logFileDir = dir.path() + "/";
    config.screenLogLevels = "AU";  // ignored: echo is off
    ASSERT_NE(openLog("f.log", "b", config), nullptr);
    testing::internal::CaptureStdout();
    writeLog('A', "error line");
    // 'U' is outside the default file levels, so only the 'A' line reaches f.log.
    writeLog('U', "trace line");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    closeLog();
    EXPECT_EQ(readFile(dir.file("f.log")),
              "----------  Mon 14 Dec 26, b\nA 10.11.12  error line\n\n");

    config.logEchoToScreen = 1;
    config.screenLogLevels.reset();
    // g.log stays open here and is closed by TearDown.
    ASSERT_NE(openLog("g.log", "b", config), nullptr);
    testing::internal::CaptureStdout();
    writeLog('F', "echoed");
    // Lower-case 'a' is not in the default screen set, so only the 'F' line is echoed.
    writeLog('a', "not echoed");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "F 10.11.12  echoed\n");
}
