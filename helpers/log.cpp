/*
 * Keeps the one process-wide log state and formats each line as a level character, the local time
 * and the message with control characters escaped. writeLog decides for each line whether it
 * reaches the file, the screen or both; closeLog ends the file and returns the first write error
 * noted along the way.
 */
#include "helpers/log.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "helpers/env.h"
#include "helpers/text.h"

namespace {
std::unique_ptr<LogState> theLog;

bool contains(const std::string& set, char level) {
    return std::memchr(set.data(), level, set.size()) != nullptr;
}
}  // namespace

LogState* currentLog() { return theLog.get(); }

void installLog(std::unique_ptr<LogState> state) { theLog = std::move(state); }

void writeLog(char level, const char* format, ...) {
    LogState* log = theLog.get();
    bool toFile = log && log->isOpen && log->file && contains(log->keysAllowed, level);
    // With no log installed every line goes to the screen; with one, only levels in keysPrinted,
    // and only while logEcho is set.
    bool toScreen = !log || (log->logEcho && log->keysPrinted && contains(*log->keysPrinted, level));
    if (!toFile && !toScreen) return;

    struct tm t = env().localTime(env().now());
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%c %02u.%02u.%02u  ", level, unsigned(t.tm_hour),
                  unsigned(t.tm_min), unsigned(t.tm_sec));
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // This pass only measures the message; the copy of the argument list is needed because this
    // call consumes args.
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string message(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // size() + 1 lets vsnprintf write its terminating null into the byte std::string keeps after
    // its contents.
    std::vsnprintf(message.data(), message.size() + 1, format, again);
    va_end(again);
    // One message is one line, whatever the names in it hold.
    std::string line = prefix + escapeControls(message) + "\n";
    if (toFile && (std::fputs(line.c_str(), log->file) == EOF || std::fflush(log->file) != 0)) {
        noteLogWriteError(*log, errno);
        std::clearerr(log->file);
    }
    if (toScreen) {
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
    }
}

void noteLogWriteError(LogState& log, int error) {
    if (log.writeError == 0) log.writeError = error != 0 ? error : EIO;
}

int closeLog() {
    if (!theLog) return 0;
    if (theLog->isOpen && theLog->file) {
        if (std::fputc('\n', theLog->file) == EOF) noteLogWriteError(*theLog, errno);
        if (std::fclose(theLog->file) != 0) noteLogWriteError(*theLog, errno);
    }
    int error = theLog->writeError;
    theLog.reset();
    return error;
}
