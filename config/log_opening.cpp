#include "config/log_opening.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "helpers/env.h"

namespace {

const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Writes the line that opens each run: hyphens, the local date now and the banner.
void writeRunHeader(std::FILE* file, const std::string& appName) {
    struct tm t = env().localTime(env().now());
    std::fprintf(file, "----------  %3s %02u %3s %02u, %s\n", kWeekdays[(t.tm_wday % 7 + 7) % 7],
                 unsigned(t.tm_mday), kMonths[(t.tm_mon % 12 + 12) % 12],
                 unsigned(((t.tm_year + 1900) % 100 + 100) % 100), appName.c_str());
    std::fflush(file);
}

}  // namespace

LogState* openLog(const char* fileName, const char* appName, const ConfigRecord& config) {
    if (!fileName || !*fileName) {
        std::fputs("Logfile not defined, log into screen instead\n", stderr);
        return nullptr;
    }
    std::string path;
    if (std::strchr(fileName, '\\') || std::strchr(fileName, '/')) {
        path = fileName;
    } else {
        if (!config.logFileDir || config.logFileDir->empty()) {
            std::fputs("LogFileDir not defined in meshrc, log into screen instead\n", stderr);
            return nullptr;
        }
        path = *config.logFileDir + fileName;
    }

    installLog(std::make_unique<LogState>());
    LogState* log = currentLog();
    // The log is appended to as the user who runs the program (root, from cron): a symbolic link
    // in its place is followed only when that user made it (an operator's own redirection);
    // one that somebody else put in a shared log directory could aim the lines at any file.
    std::optional<FileStatus> named = env().linkStatus(path);
    bool ownLink = named && named->kind == FileStatus::Kind::SymbolicLink && named->owner == env().effectiveUser();
    log->file = env().appendStream(path, ownLink);
    if (!log->file) {
        int error = errno;
        std::fprintf(stderr, "Cannot open log '%s': %s\n", fileName, std::strerror(error));
        if (path != fileName) std::fprintf(stderr, "(the log is %s)\n", path.c_str());
        installLog(nullptr);
        return nullptr;
    }
    log->isOpen = true;
    log->appName = appName ? appName : "";
    log->keysAllowed = config.logLevels ? *config.logLevels : kDefaultLogLevels;
    if (config.logEchoToScreen) {
        log->keysPrinted = config.screenLogLevels ? *config.screenLogLevels : kDefaultLogLevels;
    }
    log->logEcho = config.logEchoToScreen;
    log->path = path;
    writeRunHeader(log->file, log->appName);
    if (std::ferror(log->file)) {
        noteLogWriteError(*log, errno);
        std::clearerr(log->file);
    }
    return log;
}
