#include "nodelist/new_list.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "helpers/env.h"
#include "nodelist/converted_line_ends.h"
#include "nodelist/crc16.h"
#include "nodelist/diff_command.h"
#include "nodelist/list_writer.h"
#include "nodelist/nodediff_mismatch.h"
#include "nodelist/nodelist_header.h"
#include "nodelist/piece_reader.h"

namespace {

// The sizes of the pieces in which lines and command lines are read, as they are specified; they
// decide how a command line longer than 63 bytes is taken (as several command lines).
constexpr std::size_t kLinePiece = 127;
constexpr std::size_t kCommandPiece = 63;

enum class FirstLines { Equal, Differ, ReadError };

/// Compares the first lines piece by piece: each list piece must equal the start of the diff
/// piece read beside it, until a list piece ends with LF.
FirstLines compareFirstLines(PieceReader& list, PieceReader& diff) {
    for (;;) {
        std::optional<std::string_view> listPiece = list.readPiece(kLinePiece);
        std::optional<std::string_view> diffPiece = diff.readPiece(kLinePiece);
        if (!listPiece || !diffPiece || listPiece->empty()) return FirstLines::ReadError;
        if (diffPiece->substr(0, listPiece->size()) != *listPiece) return FirstLines::Differ;
        if (listPiece->back() == '\n') return FirstLines::Equal;
    }
}

/// The block size for reading or writing a list the size of `path`: large blocks for large
/// lists, no more than a small one needs.
std::size_t blockSizeFor(const std::string& path) {
    constexpr std::size_t kLargest = std::size_t{1} << 20, kSmallest = 4096;
    std::optional<FileStatus> st = env().status(path);
    std::size_t size = st ? static_cast<std::size_t>(st->size) + 1 : kLargest;
    return size < kSmallest ? kSmallest : size > kLargest ? kLargest : size;
}

/// "Add failed (2 / 5)\n" and its kin: the command's line that failed after `done` lines.
std::string commandFailed(const char* command, int done, int count) {
    return std::string(command) + " failed (" + std::to_string(done) + " / " +
           std::to_string(count) + ")\n";
}

}  // namespace

std::string cannotWrite(const std::string& newName, int error) {
    return "Cannot write " + newName + ": " + std::strerror(error) + ".\n";
}

std::optional<std::string> writeNewList(const NodediffFiles& files, std::uint16_t newDay) {
    PieceReader list(files.list, blockSizeFor(files.listName));
    PieceReader diff(files.diff, blockSizeFor(files.diffName));
    switch (compareFirstLines(list, diff)) {
        case FirstLines::Equal: break;
        case FirstLines::Differ:
            return files.diffName + " does not seem to apply to " + files.listName + ".\n" +
                   nodediffMismatchDetails(files.diffName, files.diff, files.listName, files.list);
        case FirstLines::ReadError: return "I/O error.\n";
    }
    if (!list.rewind()) return "File seek error.\n";

    ListWriter writer(files.newList, blockSizeFor(files.listName));
    for (;;) {
        std::optional<std::string_view> line = diff.readPiece(kCommandPiece);
        if (!line) break;
        DiffCommand command = parseDiffCommand(*line);
        if (command.kind == DiffCommand::Kind::End) break;
        int done = 0;
        const char* failed = nullptr;
        switch (command.kind) {
            case DiffCommand::Kind::Add:
                done = diff.forwardLines(command.count, &writer);
                failed = "Add";
                break;
            case DiffCommand::Kind::Copy:
                done = list.forwardLines(command.count, &writer);
                failed = "Copy";
                break;
            case DiffCommand::Kind::Delete:
                done = list.forwardLines(command.count, nullptr);
                failed = "Delete";
                break;
            default: return "Illegal command encountered.\n";
        }
        if (done < command.count) {
            if (writer.writeError()) return cannotWrite(files.newName, writer.writeError());
            return commandFailed(failed, done, command.count);
        }
    }

    // A read error looks like the end of the diff or of the list; a list cut short that way
    // could still pass when its header carries no CRC, so it is never accepted.
    if (list.readFailed() || diff.readFailed()) return "I/O error.\n";

    // The end mark is written but not covered by the CRC.
    if (!writer.writeEndMark() || !writer.flush())
        return cannotWrite(files.newName, writer.writeError());
    if (env().seekFile(files.newList, 0, SEEK_SET) != 0) return "New file is not a valid nodelist.\n";
    NodelistHeader header = read_nodelist_header(files.newList);
    if (!header.ok) return "New file is not a valid nodelist.\n";
    std::uint16_t crc = writer.crc();
    crc16_finish(crc);
    if (header.has_crc && header.crc != crc) {
        // A list and nodediff whose line ends were both converted make a list that is intact but
        // for them.
        std::int64_t body = env().seekFile(files.newList, 0, SEEK_CUR);
        return std::string("New file does not pass CRC test.\n") +
               (matchesWithCrLfLineEnds(files.newList, body, header.crc) ? convertedLineEndsNote(files.newName) : "");
    }
    if (header.day != newDay) return "New day number and diff file name do not match.\n";
    return std::nullopt;
}
