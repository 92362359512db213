#pragma once
// Finding links and areas in a configuration record.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_record.h"

/// True when `areaName` is present and equals `name` without regard to case.
bool isAreaNamed(const std::optional<std::string>& areaName, std::string_view name);

/// The index of the first area of `areas` named `name` (without regard to case), or none.
std::optional<std::size_t> areaByNameIn(const std::vector<AreaRecord>& areas, std::string_view name);

/// The index of the first link whose address equals `address` (the domain not compared), or none.
std::optional<std::size_t> linkByAddress(const ConfigRecord& config, const Address& address);
