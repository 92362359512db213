#pragma once
// The pass's work directory (lrenew.tmp, or a dry run's own) as the steps use it: fresh private
// directories for copies, unpacks and nodediff steps, the size budget of all they copy and unpack,
// and what one nodelist's turn has taken and unpacked already.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "helpers/guarded_directory.h"
#include "src/lrenew/update_events.h"

/// The work directory of a pass and its size budget.
class Workspace {
public:
    /// Works in `dir` (which must outlive the workspace); the pass may copy and unpack `budget`
    /// bytes in all (UINT64_MAX: no bound).
    Workspace(const GuardedDirectory& dir, std::uint64_t budget) : dir_(dir), budgetLeft_(budget) {}

    /// The work directory's path, ending in '/'.
    const std::string& path() const { return dir_.path(); }

    /// A new, empty directory `kind`.N in the work directory, mode 0700 (its path, ending in '/'),
    /// or why it cannot be made.
    Made<std::string> makeDirectory(const std::string& kind);

    /// Bytes the pass may still copy or unpack.
    std::uint64_t budgetLeft() const { return budgetLeft_; }
    /// Takes `bytes` from the budget.
    void spend(std::uint64_t bytes);
    /// Gives back `bytes` of a copy that was removed.
    void giveBack(std::uint64_t bytes);

    /// Starts a nodelist's turn: nothing taken, unpacked or judged yet.
    void beginTurn();

    /// Update files taken in this turn: the path in the update directory -> its private copy.
    std::map<std::string, std::string> taken;
    /// Archives unpacked in this turn: the private copy -> the directory it was unpacked into.
    std::map<std::string, std::string> unpacked;
    /// Files whose "does not contain nodelist for day" was said in this turn (once a file).
    std::set<std::string> saidOtherDay;

private:
    const GuardedDirectory& dir_;
    std::uint64_t budgetLeft_;
    unsigned made_ = 0;  ///< directories made so far, for their numbers
};
