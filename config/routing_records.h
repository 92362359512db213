#pragma once
// The remap, route and carbon-copy records of the configuration.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "config/address.h"

/// Netmail to a person or address redirected to another address.
struct RemapRecord {
    Address oldAddress;
    Address newAddress;
    std::optional<std::string> toName;
};

/// The link and flavour through which mail or files for one address pattern travel.
struct RouteRecord {
    std::int32_t flavour = 0;
    std::optional<std::size_t> target;  ///< index into ConfigRecord::links
    std::int32_t routeVia = 0;
    std::optional<std::string> pattern;
    std::optional<std::string> targetText;
    std::int32_t routeKind = 0;
};

/// Which part of the configuration a carbon rule's area was found in.
enum class CarbonAreaKind { None, Echo, Local, Netmail, Bad };

/// One carbon-copy condition with the action of its group.
struct CarbonRule {
    std::int32_t conditionType = 0;
    std::optional<std::string> conditionText;
    std::optional<std::string> reason;
    CarbonAreaKind areaKind = CarbonAreaKind::None;  ///< list the `area` index refers to
    std::optional<std::size_t> area;                 ///< index into that list
    Address conditionAddress;
    std::optional<std::string> areaName;
    std::int32_t export_ = 0;
    std::int32_t netMail = 0;
    std::int32_t action = 0;
    std::int32_t extSpawn = 0;
    std::uint8_t rule = 0;
};
