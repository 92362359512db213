#include "nodelist/nodediff_mismatch.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "helpers/env.h"
#include "helpers/file_handle.h"
#include "nodelist/converted_line_ends.h"
#include "nodelist/day_numbers.h"
#include "nodelist/header_date.h"
#include "nodelist/nodelist_header.h"

namespace {

// "the list of 2003-09-12 with CRC 12345" for the header of the open file `fd`, as the updater
// reads its date and the checker its CRC; none when its first line is no header with a date.
std::optional<std::string> listOfHeader(int fd) {
    if (fd < 0) return std::nullopt;
    std::int32_t date = headerDateOfFile(fd);
    if (date == -1 || env().seekFile(fd, 0, SEEK_SET) != 0) return std::nullopt;
    HeaderChecksum crc = read_header_checksum(fd);
    return "the list of " + isoDate(date) + (crc.found ? " with CRC " + std::to_string(crc.crc) : " without a CRC");
}

// True when the two lines are one line with different line ends (CR LF and LF).
bool differInLineEndOnly(const std::string& a, const std::string& b) {
    auto body = [](const std::string& line) {
        std::string_view text = line;
        if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        return text;
    };
    return a != b && body(a) == body(b);
}

}  // namespace

std::string nodediffMismatchDetails(const std::string& diffName, int diff, const std::string& listName, int list) {
    if (diff < 0) return "";
    std::optional<std::string> wanted = listOfHeader(diff), have = listOfHeader(list);
    if (!wanted && !have && list >= 0)
        return "Neither " + diffName + " nor " + listName + " gives a list date in its first line.\n";
    std::string details = wanted ? diffName + " was made against " + *wanted
                                 : diffName + " gives no list date in its first line";
    if (list < 0) return details + ".\n";
    if (!have) return details + "; " + listName + " gives none in its first line.\n";
    if (have != wanted) return details + "; " + listName + " is " + *have + ".\n";
    std::optional<std::string> diffLine = firstLineOfFile(diff), listLine = firstLineOfFile(list);
    if (diffLine == listLine) return details + "; " + listName + " is that list.\n";

    // Same date and CRC but another first line: most likely the line ends of one of the two files
    // were converted on the way.
    details += "; " + listName + " has that date and CRC, but another first line";
    ListCrcCheck crc = checkListCrc(list);
    if (crc.matchesWithCrLf) return details + ".\n" + convertedLineEndsNote(listName);
    if (crc.hasCrc && crc.passes() && diffLine && listLine && differInLineEndOnly(*diffLine, *listLine))
        return details + " (only its line end differs: the line ends of " + diffName + " were converted on the way).\n";
    return details + ".\n";
}

std::string nodediffMismatchDetails(const std::string& diffName, const std::string& listName) {
    FileHandle diff(env().openFile(diffName, OpenMode::Read));
    FileHandle list(env().openFile(listName, OpenMode::Read));
    return nodediffMismatchDetails(diffName, diff.isOpen() ? diff.fd() : -1, listName, list.isOpen() ? list.fd() : -1);
}
