/*
 * Hands out numbered private directories in the pass's work directory, keeps the pass's byte
 * budget, and clears the per-turn records between nodelists.
 */
#include "src/lrenew/workspace.h"

#include <cerrno>
#include <cstdint>

Made<std::string> Workspace::makeDirectory(const std::string& kind) {
    for (;;) {
        // One counter serves all kinds, so each try uses a number not tried before.
        std::string name = kind + "." + std::to_string(++made_);
        GuardedOpen opened = openGuardedDirectory(dir_.fd(), name, path() + name + "/", DirectoryRule::Private, 0700);
        if (opened.directory && opened.created) return opened.directory->path();
        if (opened.directory || opened.error == EEXIST) continue;  // left by a run that was killed
        return Failure{"Cannot create directory '" + path() + name + "': " + opened.refusal,
                       "cannot create " + path() + name + ": " + opened.refusal};
    }
}

void Workspace::spend(std::uint64_t bytes) {
    // UINT64_MAX means no bound and is never spent from; a bounded budget stops at 0 instead of
    // wrapping.
    if (budgetLeft_ != UINT64_MAX) budgetLeft_ = bytes < budgetLeft_ ? budgetLeft_ - bytes : 0;
}

void Workspace::giveBack(std::uint64_t bytes) {
    // Stops at UINT64_MAX - 1, so giving bytes back never turns a bounded budget into no bound.
    if (budgetLeft_ != UINT64_MAX) budgetLeft_ = bytes < UINT64_MAX - budgetLeft_ ? budgetLeft_ + bytes : UINT64_MAX - 1;
}

void Workspace::beginTurn() {
    taken.clear();
    unpacked.clear();
    saidOtherDay.clear();
}
