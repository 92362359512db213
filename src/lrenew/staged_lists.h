#pragma once
// The steps' effects on the nodelist directory, which a dry run (`lrenew --check`) stages in a
// private directory instead: finding the newest list, removing a replaced list. The steps
// themselves are the same in both modes.

#include <optional>
#include <string>

#include "src/lrenew/temp_dir.h"
#include "src/lrenew/update_pass.h"

/// The pass's newest list: in a dry run the list staged in the private directory for this
/// nodelist when there is one (it stands for the list a run would have installed), otherwise the
/// newest instance in the nodelist directory.
std::optional<std::string> newestInstance(const UpdatePass& pass);

/// For a dry run: copies list `instance` of the nodelist directory into the private directory
/// and returns the copy, which every later step reads instead, so that a run working in the
/// nodelist directory meanwhile cannot make the dry run fail; when `instance` vanished before it
/// could be copied (that run replaced it), the newest instance is looked for again. None when no
/// instance is left.
std::optional<std::string> snapshotInstance(const UpdatePass& pass, std::string instance);

/// Removes the replaced list `instance`; in a dry run only a list the dry run staged itself is
/// removed, and the nodelist directory is never touched. False when the removal failed.
bool removeReplacedList(const UpdatePass& pass, const std::string& instance);

/// A new private directory for a dry run under TMPDIR (or /tmp), mode 0700, with a name no one
/// can foresee; none with the reason in `problem` when it cannot be made.
std::optional<WorkDirectory> makePrivateDirectory(std::string& problem);
