#pragma once
// The process-wide log: dated lines tagged with a level character, written to the log file
// and/or the screen (standard output) according to the level sets.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

/// The one log of the process; absent while no log exists.
struct LogState {
    std::string keysAllowed;                 ///< levels whose lines reach the file
    std::optional<std::string> keysPrinted;  ///< levels whose lines are echoed to the screen
    std::string appName;                     ///< banner of the run header
    std::FILE* file = nullptr;               ///< the log file, opened for appending
    bool isOpen = false;                     ///< the file is open
    int logEcho = 0;                         ///< echo to the screen is enabled
    std::string path;                        ///< the log file's path, for messages
    int writeError = 0;                      ///< errno of the first line the file did not take
};

/// The level set used when the configuration names none.
inline constexpr const char* kDefaultLogLevels = "1234567890ABCDEF";

/// Writes one line "L HH.MM.SS  message" to the file and/or the screen as the level sets decide.
void writeLog(char level, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Closes the log (ending its run with an empty line); later lines go to the screen. Returns the
/// errno of the first line the file did not take (a full disk), 0 when it took every one.
int closeLog();

/// Notes that the log file did not take a line (errno `error`), unless an earlier line failed.
void noteLogWriteError(LogState& log, int error);

/// The process-wide log, or nullptr when none exists.
LogState* currentLog();

/// Makes `state` the process-wide log (nullptr: no log), discarding any earlier one unclosed.
void installLog(std::unique_ptr<LogState> state);
