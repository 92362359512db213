#include "src/lrenew/future_date.h"

#include <cerrno>
#include <optional>

#include "helpers/env.h"
#include "helpers/file_handle.h"
#include "helpers/log.h"
#include "nodelist/day_numbers.h"
#include "nodelist/diff_command.h"
#include "src/lrenew/nodelist_discovery.h"

namespace {

// The most of a line that is kept; the header reader and a command need far less.
constexpr std::size_t kKeptChars = 300;
// Command lines are read as the differ reads them: at most 63 bytes.
constexpr std::size_t kCommandChars = 63;

// Reads an open file line by line, keeping the first kKeptChars characters of each line.
class LineSource {
public:
    explicit LineSource(int fd) : fd_(fd) {}
    /// The next line (through its LF, or to the end of the file), none at the end or on failure.
    std::optional<std::string> next() {
        std::string line;
        bool any = false;
        for (;;) {
            if (pos_ == size_ && !fill()) return any ? std::optional<std::string>(line) : std::nullopt;
            char c = buffer_[pos_++];
            any = true;
            if (line.size() < kKeptChars) line.push_back(c);
            if (c == '\n') return line;
        }
    }

private:
    bool fill() {
        long n = env().readFile(fd_, buffer_, sizeof buffer_);
        pos_ = 0;
        size_ = n > 0 ? static_cast<std::size_t>(n) : 0;
        return size_ > 0;
    }
    int fd_;
    char buffer_[8192];
    std::size_t pos_ = 0, size_ = 0;
};

}  // namespace

std::int32_t nodediffNewDate(const std::string& list, const std::string& nodediff) {
    FileHandle listFile(env().openWithoutWaiting(list, OpenMode::Read, true));
    FileHandle diffFile(env().openWithoutWaiting(nodediff, OpenMode::Read, true));
    if (!listFile.isOpen() || !diffFile.isOpen()) return -1;
    LineSource oldLines(listFile.fd()), diffLines(diffFile.fd());
    if (!diffLines.next()) return -1;  // the nodediff's own first line, the old list's header
    for (;;) {
        std::optional<std::string> commandLine = diffLines.next();
        if (!commandLine) return -1;
        DiffCommand command = parseDiffCommand(std::string_view(*commandLine).substr(0, kCommandChars));
        std::optional<std::string> first;
        switch (command.kind) {
            case DiffCommand::Kind::Add: first = diffLines.next(); break;
            case DiffCommand::Kind::Copy: first = oldLines.next(); break;
            case DiffCommand::Kind::Delete:
                for (int i = 0; i < command.count; ++i)
                    if (!oldLines.next()) return -1;
                continue;
            default: return -1;
        }
        return first ? headerLineDaycount(*first) : -1;
    }
}

bool refuseFutureList(UpdatePass& pass, const std::string& file, std::int32_t date) {
    if (date == -1 || date - pass.today <= kFutureDaysAllowed) return false;
    std::string dated = isoDate(date), today = isoDate(pass.today);
    writeLog('A', "%s would install a list dated %s, more than %d days after today (%s): not taken",
             file.c_str(), dated.c_str(), int(kFutureDaysAllowed), today.c_str());
    pass.fail(file + " would install a list dated " + dated + ", after today " + today);
    return true;
}
