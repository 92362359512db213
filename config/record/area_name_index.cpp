#include "config/record/area_name_index.h"

#include "config/record/config_record.h"
#include "helpers/text.h"

namespace {

template <typename Area>
std::string_view nameIn(const std::vector<Area>& areas, std::size_t index) {
    if (index >= areas.size() || !areas[index].areaName) return {};
    return *areas[index].areaName;
}

// The order of the tree: the names of the areas at two positions of `config`, without regard to
// case.
struct ByAreaName {
    const ConfigRecord& config;

    int operator()(AreaPosition a, AreaPosition b) const {
        return caseCompare(areaNameAt(config, a), areaNameAt(config, b));
    }
    // A search: the name sought against the name at a stored position.
    int operator()(std::string_view name, AreaPosition stored) const {
        return caseCompare(name, areaNameAt(config, stored));
    }
};

}  // namespace

std::string_view areaNameAt(const ConfigRecord& config, AreaPosition position) {
    switch (position.list) {
        case AreaList::Echo: return nameIn(config.echoAreas, position.index);
        case AreaList::Local: return nameIn(config.localAreas, position.index);
        case AreaList::File: return nameIn(config.fileAreas, position.index);
    }
    return {};
}

AreaNameIndex& AreaNameIndex::operator=(AreaNameIndex&& other) noexcept {
    if (this != &other) {
        tree_ = std::move(other.tree_);
        greatest_ = std::exchange(other.greatest_, std::nullopt);
        lastFound_ = std::exchange(other.lastFound_, std::nullopt);
    }
    return *this;
}

void AreaNameIndex::clear() {
    tree_.clear();
    greatest_.reset();
    lastFound_.reset();
}

bool AreaNameIndex::insert(const ConfigRecord& config, AreaPosition position) {
    const ByAreaName byName{config};
    // Area lists are often kept sorted: a name after the greatest one goes to the right end
    // without a comparison on the way down.
    if (greatest_ && byName(position, *greatest_) > 0) {
        avlInsertGreatest(tree_, position);
        greatest_ = position;
        return true;
    }
    AreaPosition stored{};
    if (avlInsert(tree_, byName, position, [&stored](AreaPosition replaced) { stored = replaced; })) {
        if (!greatest_) greatest_ = position;  // the first: a greater one later goes the fast way
        return true;
    }
    // The tree put the new position in place of the stored one of the same name: put that back.
    avlInsert(tree_, byName, stored, [](AreaPosition) {});
    return false;
}

std::optional<AreaPosition> AreaNameIndex::find(const ConfigRecord& config,
                                                std::string_view name) const {
    if (lastFound_ && caseCompare(areaNameAt(config, *lastFound_), name) == 0) return lastFound_;
    const AreaPosition* found = avlFind(tree_, ByAreaName{config}, name);
    if (!found) return std::nullopt;
    lastFound_ = *found;
    return lastFound_;
}
