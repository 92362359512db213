#pragma once
// Lists dated far in the future are not taken: such a list would stay "younger than 7 days" for
// good, and no later issue would ever be applied.

#include <cstdint>
#include <string>

#include "src/lrenew/update_pass.h"

/// Days after today up to which a list's date is still taken (an issue published early).
inline constexpr std::int32_t kFutureDaysAllowed = 14;

/// The day count of the header line of the list that `nodediff` makes of `list` (found by
/// following its commands only as far as the new list's first line), -1 when it cannot tell.
std::int32_t nodediffNewDate(const std::string& list, const std::string& nodediff);

/// True when `date`, the date of the list `file` would install, lies more than
/// kFutureDaysAllowed days after the pass's date: logged at 'A' with both dates and recorded as
/// the failure of `file`.
bool refuseFutureList(UpdatePass& pass, const std::string& file, std::int32_t date);
