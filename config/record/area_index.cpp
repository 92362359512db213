#include "config/record/area_index.h"

#include <cstdio>
#include <functional>

namespace {

// Part of the output format, the leading line feed and the two blanks included: keep it as it is.
constexpr char kDefinedTwice[] = "\n%s [%s]  defined twice\n";

// Adds every area of `areas` (list `list`); false after the message naming the first name used
// twice.
template <typename Area>
bool indexAll(const ConfigRecord& config, AreaNameIndex& index, const std::vector<Area>& areas,
              AreaList list, const char* label) {
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (!index.insert(config, AreaPosition{list, i})) {
            std::fprintf(stderr, kDefinedTwice, label, areas[i].areaName.value_or("").c_str());
            return false;
        }
    }
    return true;
}

// The index of `area` in `areas`, or none when it is not one of its elements.
template <typename Area>
std::optional<std::size_t> elementIndex(const std::vector<Area>& areas, const Area& area) {
    std::less<const Area*> before;
    if (areas.empty() || before(&area, areas.data()) || !before(&area, areas.data() + areas.size()))
        return std::nullopt;
    return static_cast<std::size_t>(&area - areas.data());
}

}  // namespace

bool rebuildAreaIndexes(ConfigRecord& config) {
    config.echoAreaIndex.clear();
    config.fileAreaIndex.clear();
    return indexAll(config, config.echoAreaIndex, config.echoAreas, AreaList::Echo, "Area") &&
           indexAll(config, config.echoAreaIndex, config.localAreas, AreaList::Local, "Area") &&
           indexAll(config, config.fileAreaIndex, config.fileAreas, AreaList::File, "FileArea");
}

bool indexEchoArea(ConfigRecord& config, const AreaRecord& area) {
    if (std::optional<std::size_t> i = elementIndex(config.echoAreas, area))
        return config.echoAreaIndex.insert(config, AreaPosition{AreaList::Echo, *i});
    if (std::optional<std::size_t> i = elementIndex(config.localAreas, area))
        return config.echoAreaIndex.insert(config, AreaPosition{AreaList::Local, *i});
    return false;
}

bool indexFileArea(ConfigRecord& config, const FileAreaRecord& area) {
    std::optional<std::size_t> i = elementIndex(config.fileAreas, area);
    return i && config.fileAreaIndex.insert(config, AreaPosition{AreaList::File, *i});
}

void releaseAreaIndexes(ConfigRecord& config) {
    config.echoAreaIndex.clear();
    config.fileAreaIndex.clear();
}
