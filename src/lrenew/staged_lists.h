#pragma once
// The steps' effects on the nodelist directory, which a dry run (`lrenew --check`) stages in a
// private directory instead: the list it starts from, removing a replaced list. The steps
// themselves are the same in both modes.

#include <optional>
#include <string>

#include "src/lrenew/temp_dir.h"
#include "src/lrenew/update_pass.h"

/// A list of the nodelist directory and the private copy a dry run reads instead.
struct Snapshot {
    DatedList list;    ///< the list in the nodelist directory
    std::string copy;  ///< its copy in the private directory
};

/// For a dry run: copies list `instance` of the nodelist directory into the private directory,
/// so that a run working in the nodelist directory meanwhile cannot make the dry run fail; when
/// `instance` vanished before it could be copied (that run replaced it), the newest instance is
/// looked for again. None when no instance is left.
std::optional<Snapshot> snapshotInstance(const UpdatePass& pass, DatedList instance);

/// Removes the replaced list `instance`, kept first when the operator asked for kept lists; in a
/// dry run only a list the dry run staged itself is removed, and the nodelist directory is never
/// touched. False when the removal failed.
bool removeReplacedList(UpdatePass& pass, const std::string& instance);

/// A new private directory for a dry run under TMPDIR (or /tmp), mode 0700, with a name no one
/// can foresee; none with the reason in `problem` when it cannot be made.
std::optional<WorkDirectory> makePrivateDirectory(std::string& problem);
