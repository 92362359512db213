#pragma once
// The remap, route and carbon-copy records of the configuration.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "config/record/address.h"

/// Netmail to a person or address redirected to another address.
struct RemapRecord {
    Address oldAddress;
    Address newAddress;
    std::optional<std::string> toName;
};

/// The statement a route record comes from (RouteRecord::routeKind).
enum RouteKind : std::int32_t { kRouteAll = 0, kRouteMail = 1, kRouteFile = 2 };

/// The link and flavour through which mail or files for one address pattern travel.
struct RouteRecord {
    std::int32_t flavour = 0;
    std::optional<std::size_t> target;  ///< index into ConfigRecord::links
    std::int32_t routeVia = 0;
    std::optional<std::string> pattern;
    std::optional<std::string> targetText;  ///< the target as written; dropped after loading
    std::int32_t routeKind = kRouteAll;
};

/// What a carbon rule tests (CarbonRule::conditionType), one value per condition statement.
enum CarbonCondition : std::int32_t {
    kCarbonTo = 0, kCarbonFrom = 1, kCarbonKludge = 2, kCarbonSubj = 3, kCarbonGroups = 4,
    kCarbonFromArea = 5, kCarbonText = 6, kCarbonAddr = 7,
};

/// What is done with a message its group of rules matches (CarbonRule::action).
enum CarbonAction : std::int32_t { kCarbonCopy = 0, kCarbonMove = 1, kCarbonDelete = 2 };

/// CarbonRule::rule: the condition is joined by AND to the next one and takes its action from
/// the last rule of its group.
inline constexpr std::uint8_t kRuleJoinedByAnd = 1;
/// CarbonRule::rule: the condition is negated.
inline constexpr std::uint8_t kRuleNegated = 2;

/// Which part of the configuration a carbon rule's area was found in.
enum class CarbonAreaKind { None, Echo, Local, Netmail, Bad };

/// One carbon-copy condition with the action of its group.
struct CarbonRule {
    std::int32_t conditionType = kCarbonTo;
    std::optional<std::string> conditionText;
    std::optional<std::string> reason;
    CarbonAreaKind areaKind = CarbonAreaKind::None;  ///< list the `area` index refers to
    std::optional<std::size_t> area;                 ///< index into that list
    Address conditionAddress;
    std::optional<std::string> areaName;
    std::int32_t export_ = 0;
    std::int32_t netMail = 0;
    std::int32_t action = kCarbonCopy;
    std::int32_t extSpawn = 0;
    std::uint8_t rule = 0;
};
