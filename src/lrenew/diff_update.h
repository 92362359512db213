#pragma once
// Bringing one nodelist instance up to date week by week from nodediffs (applied by the differ)
// and full lists.

#include <string>

#include "src/lrenew/update_pass.h"

/// Steps instance `instance` of the pass's nodelist forward a week at a time up to today; 1 for
/// success, 0 for failure. The report tells where the list ended and what was used or failed.
int do_update(UpdatePass& pass, std::string instance);
