#include "nodelist/nodediff_application.h"

#include <cerrno>
#include <optional>

#include "helpers/atomic_file.h"
#include "helpers/env.h"
#include "helpers/file_handle.h"
#include "helpers/file_helpers.h"
#include "nodelist/list_names.h"
#include "nodelist/new_list.h"
#include "nodelist/nodediff_mismatch.h"

namespace {

/// A run that failed before anything was opened: only its message.
NodediffResult refused(std::string message) { return {false, std::move(message)}; }

/// A run that failed after the files were opened: the message, then the abort notice.
NodediffResult aborted(std::string message) { return {false, message + "Processing aborted.\n"}; }

/// Opens the files, writes and verifies the new list and moves it into place.
NodediffResult writeAndInstall(const NodediffRequest& request, const std::string& newName,
                               std::uint16_t newDay) {
    FileHandle listFile(env().openFile(request.listName, OpenMode::Read));
    if (!listFile.isOpen()) return aborted("Cannot open " + request.listName + ".\n");
    FileHandle diffFile(env().openFile(request.diffName, OpenMode::Read));
    if (!diffFile.isOpen()) return aborted("Cannot open " + request.diffName + ".\n");
    // Writing the new list over the nodediff or the old list would destroy the input.
    // Written under a hidden temporary name: the updater must never take a half-written file
    // for a nodelist instance or an update file.
    AtomicFile newList(newName, "lpatch");
    if (sameFile(newName, request.diffName) || sameFile(newName, request.listName) ||
        !newList.create())
        return aborted("Cannot create " + newName + ".\n");

    NodediffFiles files{request.listName, listFile.fd(), request.diffName, diffFile.fd(),
                        newName,          newList.fd()};
    if (std::optional<std::string> failure = writeNewList(files, newDay))
        return aborted(std::move(*failure));

    // The deletions follow the new name at once, before the directory is synced: a crash
    // between the two would leave the old list behind for good.
    NodediffResult result{true, {}};
    auto deleteInputs = [&] {
        listFile.close();
        diffFile.close();
        if (request.deleteList && !env().removeFile(request.listName)) {
            result.messages += "Cannot remove old nodelist file " + request.listName + ".\n";
            result.ok = false;
        }
        if (request.deleteDiff && !env().removeFile(request.diffName)) {
            result.messages += "Cannot remove old nodediff file " + request.diffName + ".\n";
            result.ok = false;
        }
    };
    AtomicFile::Commit commit = newList.commit(true, deleteInputs);
    int error = errno;
    switch (commit) {
        case AtomicFile::Commit::Done: return result;
        case AtomicFile::Commit::WriteFailed: return aborted(cannotWrite(newName, error));
        case AtomicFile::Commit::RenameFailed: return aborted("Cannot create " + newName + ".\n");
        case AtomicFile::Commit::NotDurable:
            // The list is in place, but a power loss could still take it back.
            result.messages += cannotWrite(newName, error);
            result.ok = false;
            return result;
    }
    return result;
}

}  // namespace

NodediffResult applyNodediff(const NodediffRequest& request) {
    const std::string& list = request.listName;
    const std::string& diff = request.diffName;
    if (!isDayNumberedName(list)) return refused(list + " is not a valid nodelist filename.\n");
    if (!isDayNumberedName(diff)) return refused(diff + " is not a valid nodediff filename.\n");
    if (list.compare(list.size() - 3, 3, diff, diff.size() - 3, 3) == 0)
        return refused(diff + " does not seem to apply to " + list + ".\n" + nodediffMismatchDetails(diff, list));
    std::string newName = newListName(list, diff);
    return writeAndInstall(request, newName, dayNumberOfName(newName));
}
