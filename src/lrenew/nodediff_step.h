#pragma once
// One nodediff applied: the new list is made in a work directory of its own, checked, and only
// then installed in place of the current list, which no nodediff can cost.

#include <cstdint>
#include <optional>
#include <string>

#include "src/lrenew/update_pass.h"

/// Applies `nodediff` (a private copy of update file `file`) to the pass's list `instance`, of day
/// count `current`: the differ (in a dry run, the differ's own code) makes the new list beside a
/// copy of `instance` in a work directory; it is installed, replacing `instance`, only when its
/// header states a CRC that it passes and a date later than `current` and not in the future.
/// The list installed, or none; a refusal is logged and recorded with its reason.
std::optional<DatedList> applyNodediffStep(UpdatePass& pass, const std::string& instance, std::int32_t current,
                                               const std::string& nodediff, const std::string& file);
