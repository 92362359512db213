#include "nodelist/header_date.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "helpers/env.h"
#include "helpers/file_handle.h"
#include "helpers/log.h"
#include "helpers/text.h"
#include "nodelist/day_numbers.h"
#include "nodelist/header_bytes.h"

namespace {

// The header reader looks at no more than this many characters of the first line.
constexpr std::size_t kHeaderChars = 299;
// The most of a first line that is read to compare it with another.
constexpr std::size_t kFirstLineBytes = 4096;

// The first line of a file through its LF, or its first characters.
struct FirstLine {
    std::string text;        ///< at most the characters asked for
    bool endedEarly = false; ///< the file ended before the line's LF
    int readErrno = 0;       ///< errno of a failed read, 0 when none failed
};

// Reads the first line of `fd` from its position, at most `most` characters of it.
FirstLine readFirstLine(int fd, std::size_t most = kHeaderChars) {
    FirstLine line;
    char buffer[512];
    while (line.text.size() < most) {
        long n = env().readFile(fd, buffer, std::min(sizeof buffer, most - line.text.size()));
        if (n < 0) {
            line.readErrno = errno ? errno : EIO;
            return line;
        }
        if (n == 0) {
            line.endedEarly = true;
            return line;
        }
        const char* end = static_cast<const char*>(std::memchr(buffer, '\n', static_cast<std::size_t>(n)));
        line.text.append(buffer, end ? static_cast<std::size_t>(end - buffer) + 1 : static_cast<std::size_t>(n));
        if (end) return line;
    }
    return line;
}

// The value of the digit run [begin, end), saturated far above any valid year or day number.
long digitRunValue(const std::string& text, std::size_t begin, std::size_t end) {
    long value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 1000000) return 1000000;
    }
    return value;
}

// The day count of a header line, or -1 when its landmarks are not there.
std::int32_t headerDaycount(const std::string& line) {
    if (line.empty() || !beginsHeader(static_cast<unsigned char>(line[0]))) return -1;
    std::size_t mark = line.find(" -- ");
    if (mark == std::string::npos) return -1;

    std::size_t yearEnd = mark;
    while (yearEnd > 0 && !isDigit(line[yearEnd - 1])) --yearEnd;
    if (yearEnd == 0) return -1;
    std::size_t yearBegin = yearEnd;
    while (yearBegin > 0 && isDigit(line[yearBegin - 1])) --yearBegin;
    long year = digitRunValue(line, yearBegin, yearEnd);
    if (year < 1980 || year > 9999) return -1;

    std::size_t dayBegin = mark;
    while (dayBegin < line.size() && line[dayBegin] != '\n' && !isDigit(line[dayBegin])) ++dayBegin;
    if (dayBegin >= line.size() || !isDigit(line[dayBegin])) return -1;
    std::size_t dayEnd = dayBegin;
    while (dayEnd < line.size() && isDigit(line[dayEnd])) ++dayEnd;
    long day = digitRunValue(line, dayBegin, dayEnd);
    if (day < 1 || day > 366) return -1;

    return date_to_daycount(static_cast<int>(year), 0, static_cast<int>(day));
}

}  // namespace

std::int32_t headerLineDaycount(const std::string& line) {
    return headerDaycount(line.substr(0, kHeaderChars));
}

std::int32_t headerDateOfFile(int fd) {
    if (env().seekFile(fd, 0, SEEK_SET) != 0) return -1;
    FirstLine line = readFirstLine(fd);
    if (line.readErrno || line.text.empty() || line.endedEarly) return -1;
    return headerDaycount(line.text);
}

std::optional<std::string> firstLineOf(const std::string& path) {
    FileHandle file(env().openWithoutWaiting(path, OpenMode::Read, false));
    if (!file.isOpen()) return std::nullopt;
    FirstLine line = readFirstLine(file.fd(), kFirstLineBytes);
    if (line.text.empty()) return std::nullopt;
    return std::move(line.text);
}

std::optional<std::string> firstLineOfFile(int fd) {
    if (env().seekFile(fd, 0, SEEK_SET) != 0) return std::nullopt;
    FirstLine line = readFirstLine(fd, kFirstLineBytes);
    if (line.text.empty() || line.readErrno) return std::nullopt;
    return std::move(line.text);
}

std::int32_t read_header_date(const std::string& path, std::string* problem) {
    // Never waits: a FIFO named like a list or an update reads as empty instead of holding the
    // pass; and never follows a link, which could make another file this week's list.
    int file = env().openWithoutWaiting(path, OpenMode::Read, false);
    if (file < 0) {
        std::string reason = std::strerror(errno);
        writeLog('A', "Cannot open '%s': %s", path.c_str(), reason.c_str());
        if (problem) *problem = "cannot open " + path + ": " + reason;
        return -1;
    }
    errno = 0;
    FirstLine line = readFirstLine(file);
    env().closeFile(file);
    // A file that is empty, or ends inside its first line, is no list or diff yet (perhaps one
    // still being received); say so rather than give the meaningless "Success" of a read at end.
    const char* reason = line.readErrno          ? std::strerror(line.readErrno)
                         : line.text.empty()     ? "the file is empty"
                         : line.endedEarly       ? "the file ends inside its first line"
                                                 : nullptr;
    if (reason) {
        writeLog('A', "I/O error reading %s: %s", path.c_str(), reason);
        if (problem) *problem = "cannot read " + path + ": " + reason;
        return -1;
    }
    std::int32_t daycount = headerDaycount(line.text);
    if (daycount == -1) {
        writeLog('A', "Invalid header in %s", path.c_str());
        if (problem) *problem = "invalid header in " + path;
    }
    return daycount;
}
