#pragma once
// Replaced lists kept in NODELISTDIR/lrenew.old/, so that an operator can go back a week after a
// bad one (lrenew --keep N).

#include <string>

#include "src/lrenew/update_pass.h"

/// The directory under the nodelist directory that holds the kept lists.
inline constexpr const char* kKeptDirectoryName = "lrenew.old";

/// Keeps list `instance`, about to be replaced, in lrenew.old/ under its own name (a further name
/// of it, or a copy where it cannot have one) and removes the kept lists of the same nodelist
/// beyond the newest `pass.options.keep` by header date; a dry run only records what a run would
/// keep. A list that cannot be kept is logged at 'A' and recorded as a failure; the update goes on.
void keepReplacedList(UpdatePass& pass, const std::string& instance);
