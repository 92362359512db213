#pragma once
// Bringing one nodelist instance up to date week by week from nodediffs (applied by the differ)
// and full lists.

#include <string>

#include "src/lrenew/update_pass.h"

/// How an update ended: whether it failed (the report tells why, and where the list ended).
enum class UpdateResult { Succeeded, Failed };

/// Steps instance `instance` of the pass's nodelist, of day count `current` (read from its
/// header; -1 when it could not be), forward a week at a time up to today. Each step hands back
/// the list it made; the report tells where the list ended and what was used or failed.
UpdateResult do_update(UpdatePass& pass, std::string instance, std::int32_t current);
