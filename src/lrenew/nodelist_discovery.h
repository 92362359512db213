#pragma once
// The newest list of a configured nodelist, found in the nodelist directory by the date in its
// header.

#include <cstddef>
#include <optional>

#include "config/record/config_record.h"
#include "nodelist/list_discovery.h"

/// The instance of nodelist `index` whose header carries the latest date (its full path), or none.
std::optional<DatedList> findNodelist(const ConfigRecord& config, std::size_t index);
