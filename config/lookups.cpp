/*
 * Finds areas by name and links by address with linear scans, returning the index of the first
 * match, or none.
 */
#include "config/lookups.h"

#include "helpers/text.h"

bool isAreaNamed(const std::optional<std::string>& areaName, std::string_view name) {
    // An absent name never matches.
    return areaName && caseCompare(*areaName, name) == 0;
}

std::optional<std::size_t> areaByNameIn(const std::vector<AreaRecord>& areas, std::string_view name) {
    for (std::size_t i = 0; i < areas.size(); ++i)
        if (isAreaNamed(areas[i].areaName, name)) return i;
    return std::nullopt;
}

std::optional<std::size_t> linkByAddress(const ConfigRecord& config, const Address& address) {
    for (std::size_t i = 0; i < config.links.size(); ++i)
        if (sameNode(config.links[i].aka, address)) return i;
    return std::nullopt;
}
