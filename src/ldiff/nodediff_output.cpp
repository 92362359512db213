/*
 * Replays a nodediff's edit commands against the lists, reading them again from the start.
 * checkCopies walks the old and new lists side by side: delete commands advance only the old list,
 * add commands only the new one, and copy commands compare one line of each. writeNodediff walks
 * only the new list, writing each add command's lines after its command line. Both rewind their
 * descriptors first, so either may run after the other on the same files.
 */
#include "src/ldiff/nodediff_output.h"

#include <cstdio>
#include <limits>

#include "helpers/env.h"
#include "nodelist/list_writer.h"
#include "nodelist/piece_reader.h"

namespace {

// The largest size there is, passed to readPiece as the piece limit so that no line is cut into
// pieces.
constexpr std::size_t kWholeLine = std::numeric_limits<std::size_t>::max();

bool rewound(int fd) { return env().seekFile(fd, 0, SEEK_SET) == 0; }

}  // namespace

CopyCheck checkCopies(int oldFd, int newFd, const std::vector<EditCommand>& commands) {
    if (!rewound(oldFd) || !rewound(newFd)) return CopyCheck::ReadFailed;
    PieceReader oldList(oldFd), newList(newFd);
    for (const EditCommand& command : commands) {
        int count = static_cast<int>(command.count);
        switch (command.letter) {
            case 'D':
                // A list that ends before the command's count is a read failure, not a difference.
                if (oldList.forwardLines(count, nullptr) != count) return CopyCheck::ReadFailed;
                break;
            case 'A':
                if (newList.forwardLines(count, nullptr) != count) return CopyCheck::ReadFailed;
                break;
            default:
                for (int i = 0; i < count; ++i) {
                    std::optional<std::string_view> oldLine = oldList.readPiece(kWholeLine);
                    std::optional<std::string_view> newLine = newList.readPiece(kWholeLine);
                    if (!oldLine || !newLine) return CopyCheck::ReadFailed;
                    // The first unequal pair ends the check; later commands are not looked at.
                    if (*oldLine != *newLine) return CopyCheck::Differ;
                }
        }
    }
    return CopyCheck::Hold;
}

WriteOutcome writeNodediff(int outFd, int newFd, const std::string& firstLine, std::string_view lineEnd,
                           const std::vector<EditCommand>& commands, int& error) {
    if (!rewound(newFd)) return WriteOutcome::ReadFailed;
    PieceReader newList(newFd);
    ListWriter out(outFd);  // a failed write makes every later one fail too
    out.write(firstLine.data(), firstLine.size());
    for (const EditCommand& command : commands) {
        std::string line = commandLine(command, lineEnd);
        out.write(line.data(), line.size());
        // The new list is read along: the lines an add command names follow its line.
        int count = static_cast<int>(command.count);
        // Copy commands forward the new list with no sink so that its position stays in step with
        // the commands; delete commands leave it alone.
        ListWriter* sink = command.letter == 'A' ? &out : nullptr;
        // A short count while the writer has already failed is not a read failure: the loop breaks
        // just below and the write error is reported instead.
        if (command.letter != 'D' && newList.forwardLines(count, sink) != count && !out.writeError())
            return WriteOutcome::ReadFailed;
        // Stops at the first write error, since every later write would fail too.
        if (out.writeError()) break;
    }
    if (out.flush()) return WriteOutcome::Written;
    // error is set only here, on WriteFailed; on the other outcomes it is left as it was.
    error = out.writeError();
    return WriteOutcome::WriteFailed;
}
