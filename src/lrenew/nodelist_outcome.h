#pragma once
// How one nodelist's turn in the pass ended: its exit finding and its outcome line in the log.

#include <optional>

#include "src/lrenew/update_pass.h"

/// Raises `finding` (from the steps' own results) by what the report shows: to 8 when
/// the list is still not current and a differ, unpacker, copy, full-list check or update
/// directory failed for it; to 4 when the two-weeks warning was logged or a watched address was
/// dropped or marked Down or Hold. A list that ended current keeps its finding even if a
/// candidate file failed on the way.
Finding raiseFinding(const UpdatePass& pass, Finding finding);

/// The outcome line of the pass's nodelist for `finding`: what it was updated from and to, or
/// that it is current, waiting for which day since when, or failed and why; an update names the
/// count of the change and what became of the watched addresses.
std::string outcomeLine(const UpdatePass& pass, Finding finding);
