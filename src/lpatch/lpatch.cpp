#include "src/lpatch/lpatch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "helpers/atomic_file.h"
#include "helpers/env.h"
#include "helpers/file_handle.h"
#include "helpers/file_helpers.h"
#include "src/lpatch/diff_command.h"
#include "src/lpatch/list_names.h"
#include "src/lpatch/list_writer.h"
#include "src/lpatch/lpatch_arguments.h"
#include "src/lpatch/piece_reader.h"
#include "src/nodelist/crc16.h"
#include "src/nodelist/nodelist_header.h"

namespace {

constexpr int kFailed = 8;
// The sizes of the pieces in which lines and command lines have always been read; they decide
// how a command line longer than 63 bytes is taken (as several command lines).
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

/// Ends a run that failed after the files were opened: the message, then the abort notice.
int aborted() {
    std::fputs("Processing aborted.\n", stderr);
    return kFailed;
}

/// Ends a run whose new list could not be written (a full disk, an I/O error) with the system's
/// reason; never reported as an invalid list.
int writeFailed(const std::string& newName, int error) {
    std::fprintf(stderr, "Cannot write %s: %s.\n", newName.c_str(), std::strerror(error));
    return aborted();
}

/// Opens the files, writes and verifies the new list and moves it into place; the exit code.
int applyNodediff(const LpatchArguments& args, const std::string& newName, std::uint16_t newDay) {
    FileHandle listFile(env().openFile(args.listName, OpenMode::Read));
    if (!listFile.isOpen()) {
        std::fprintf(stderr, "Cannot open %s.\n", args.listName.c_str());
        return aborted();
    }
    FileHandle diffFile(env().openFile(args.diffName, OpenMode::Read));
    if (!diffFile.isOpen()) {
        std::fprintf(stderr, "Cannot open %s.\n", args.diffName.c_str());
        return aborted();
    }
    // Writing the new list over the nodediff or the old list would destroy the input.
    // Written under a hidden temporary name: the updater must never take a half-written file
    // for a nodelist instance or an update file.
    AtomicFile newList(newName, "lpatch");
    if (sameFile(newName, args.diffName) || sameFile(newName, args.listName) ||
        !newList.create()) {
        std::fprintf(stderr, "Cannot create %s.\n", newName.c_str());
        return aborted();
    }

    PieceReader list(listFile.fd(), blockSizeFor(args.listName));
    PieceReader diff(diffFile.fd(), blockSizeFor(args.diffName));
    switch (compareFirstLines(list, diff)) {
        case FirstLines::Equal: break;
        case FirstLines::Differ:
            std::fprintf(stderr, "%s does not seem to apply to %s.\n", args.diffName.c_str(),
                         args.listName.c_str());
            return aborted();
        case FirstLines::ReadError:
            std::fputs("I/O error.\n", stderr);
            return aborted();
    }
    if (!list.rewind()) {
        std::fputs("File seek error.\n", stderr);
        return aborted();
    }

    ListWriter writer(newList.fd(), blockSizeFor(args.listName));
    for (;;) {
        std::optional<std::string_view> line = diff.readPiece(kCommandPiece);
        if (!line) break;
        DiffCommand command = parseDiffCommand(*line);
        if (command.kind == DiffCommand::Kind::End) break;
        int done = 0;
        const char* failure = nullptr;
        switch (command.kind) {
            case DiffCommand::Kind::Add:
                done = diff.forwardLines(command.count, &writer);
                failure = "Add failed (%d / %d)\n";
                break;
            case DiffCommand::Kind::Copy:
                done = list.forwardLines(command.count, &writer);
                failure = "Copy failed (%d / %d)\n";
                break;
            case DiffCommand::Kind::Delete:
                done = list.forwardLines(command.count, nullptr);
                failure = "Delete failed (%d / %d)\n";
                break;
            default:
                std::fputs("Illegal command encountered.\n", stderr);
                return aborted();
        }
        if (done < command.count) {
            if (writer.writeError()) return writeFailed(newName, writer.writeError());
            std::fprintf(stderr, failure, done, command.count);
            return aborted();
        }
    }

    // A read error looks like the end of the diff or of the list; a list cut short that way
    // could still pass when its header carries no CRC, so it is never accepted.
    if (list.readFailed() || diff.readFailed()) {
        std::fputs("I/O error.\n", stderr);
        return aborted();
    }

    // The end mark is written but not covered by the CRC.
    if (!writer.writeEndMark() || !writer.flush()) return writeFailed(newName, writer.writeError());
    if (env().seekFile(newList.fd(), 0, SEEK_SET) != 0) {
        std::fputs("New file is not a valid nodelist.\n", stderr);
        return aborted();
    }
    NodelistHeader header = read_nodelist_header(newList.fd());
    if (!header.ok) {
        std::fputs("New file is not a valid nodelist.\n", stderr);
        return aborted();
    }
    std::uint16_t crc = writer.crc();
    crc16_finish(crc);
    if (header.has_crc && header.crc != crc) {
        std::fputs("New file does not pass CRC test.\n", stderr);
        return aborted();
    }
    if (header.day != newDay) {
        std::fputs("New day number and diff file name do not match.\n", stderr);
        return aborted();
    }
    // The deletions follow the new name at once, before the directory is synced: a crash
    // between the two would leave the old list behind for good.
    int code = 0;
    auto deleteInputs = [&] {
        listFile.close();
        diffFile.close();
        if (args.deleteList && !env().removeFile(args.listName)) {
            std::fprintf(stderr, "Cannot remove old nodelist file %s.\n", args.listName.c_str());
            code = kFailed;
        }
        if (args.deleteDiff && !env().removeFile(args.diffName)) {
            std::fprintf(stderr, "Cannot remove old nodediff file %s.\n", args.diffName.c_str());
            code = kFailed;
        }
    };
    switch (newList.commit(true, deleteInputs)) {
        case AtomicFile::Commit::Done: return code;
        case AtomicFile::Commit::WriteFailed: return writeFailed(newName, errno);
        case AtomicFile::Commit::RenameFailed:
            std::fprintf(stderr, "Cannot create %s.\n", newName.c_str());
            return aborted();
        case AtomicFile::Commit::NotDurable:
            // The list is in place, but a power loss could still take it back.
            std::fprintf(stderr, "Cannot write %s: %s.\n", newName.c_str(), std::strerror(errno));
            return kFailed;
    }
    return code;
}

}  // namespace

int lpatchMain(int argc, char** argv) {
    std::optional<LpatchArguments> args = parseLpatchArguments(argc, argv);
    if (!args) {
        printLpatchUsage(stderr, false);
        return kFailed;
    }
    if (args->request == LpatchArguments::Request::Help) {
        printLpatchUsage(stdout, true);
        return 0;
    }
    if (args->request == LpatchArguments::Request::Version) {
        std::printf("%s\n", lpatchVersionLine().c_str());
        return 0;
    }
    if (!isDayNumberedName(args->listName)) {
        std::fprintf(stderr, "%s is not a valid nodelist filename.\n", args->listName.c_str());
        return kFailed;
    }
    if (!isDayNumberedName(args->diffName)) {
        std::fprintf(stderr, "%s is not a valid nodediff filename.\n", args->diffName.c_str());
        return kFailed;
    }
    if (args->listName.compare(args->listName.size() - 3, 3, args->diffName,
                               args->diffName.size() - 3, 3) == 0) {
        std::fprintf(stderr, "%s does not seem to apply to %s.\n", args->diffName.c_str(),
                     args->listName.c_str());
        return kFailed;
    }
    std::string newName = newListName(args->listName, args->diffName);
    return applyNodediff(*args, newName, dayNumberOfName(newName));
}
