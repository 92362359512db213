#include "helpers/log.h"

#include <cstdarg>
#include <cstring>

#include "helpers/env.h"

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
    bool toScreen = !log || (log->logEcho && log->keysPrinted && contains(*log->keysPrinted, level));
    if (!toFile && !toScreen) return;

    struct tm t = env().localTime(env().now());
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%c %02u.%02u.%02u  ", level, unsigned(t.tm_hour),
                  unsigned(t.tm_min), unsigned(t.tm_sec));
    if (toFile) {
        std::fputs(prefix, log->file);
        va_list args;
        va_start(args, format);
        std::vfprintf(log->file, format, args);
        va_end(args);
        std::fputc('\n', log->file);
        std::fflush(log->file);
    }
    if (toScreen) {
        std::fputs(prefix, stdout);
        va_list args;
        va_start(args, format);
        std::vfprintf(stdout, format, args);
        va_end(args);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

void closeLog() {
    if (!theLog) return;
    if (theLog->isOpen && theLog->file) {
        std::fputc('\n', theLog->file);
        std::fclose(theLog->file);
    }
    theLog.reset();
}
