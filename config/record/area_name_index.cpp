#include "config/record/area_name_index.h"

#include <cstdint>
#include <utility>

#include "config/record/config_record.h"
#include "helpers/text.h"

namespace {

template <typename Area>
std::string_view nameIn(const std::vector<Area>& areas, std::size_t index) {
    if (index >= areas.size() || !areas[index].areaName) return {};
    return *areas[index].areaName;
}

// The tree's records are the positions themselves, packed into the record word: the index above
// two bits of list, plus one so that no position packs to nullptr (the tree's "not found"). The
// tree never follows a record, so nothing needs storing beside its nodes.
constexpr unsigned kListBits = 2;

void* packPosition(AreaPosition position) {
    std::uintptr_t word = ((static_cast<std::uintptr_t>(position.index) + 1) << kListBits) |
                          static_cast<std::uintptr_t>(position.list);
    return reinterpret_cast<void*>(word);
}

AreaPosition unpackPosition(const void* record) {
    auto word = reinterpret_cast<std::uintptr_t>(record);
    return AreaPosition{static_cast<AreaList>(word & ((1u << kListBits) - 1)),
                        static_cast<std::size_t>((word >> kListBits) - 1)};
}

// The record whose areas the tree's comparisons name: an index sets it before each use of its
// tree (the comparisons get only the tree's records).
thread_local const ConfigRecord* comparedConfig = nullptr;

std::string_view recordName(const void* record) {
    return areaNameAt(*comparedConfig, unpackPosition(record));
}

int compareRecords(const void* a, const void* b) {
    return caseCompare(recordName(a), recordName(b));
}

// Lookup order: the key is the name sought, the stored record a position.
int compareNameToRecord(const void* key, const void* record) {
    return caseCompare(*static_cast<const std::string_view*>(key), recordName(record));
}

// The stored record that the last insert of a name found in the tree replaced.
thread_local void* replacedRecord = nullptr;
void rememberReplaced(void* record) { replacedRecord = record; }

}  // namespace

std::string_view areaNameAt(const ConfigRecord& config, AreaPosition position) {
    switch (position.list) {
        case AreaList::Echo: return nameIn(config.echoAreas, position.index);
        case AreaList::Local: return nameIn(config.localAreas, position.index);
        case AreaList::File: return nameIn(config.fileAreas, position.index);
    }
    return {};
}

AreaNameIndex::AreaNameIndex() = default;

AreaNameIndex::~AreaNameIndex() { avlDestroy(tree_, nullptr); }

AreaNameIndex::AreaNameIndex(AreaNameIndex&& other) noexcept
    : tree_(std::exchange(other.tree_, nullptr)),
      greatest_(std::exchange(other.greatest_, nullptr)),
      lastFound_(std::exchange(other.lastFound_, nullptr)) {}

AreaNameIndex& AreaNameIndex::operator=(AreaNameIndex&& other) noexcept {
    if (this != &other) {
        avlDestroy(tree_, nullptr);
        tree_ = std::exchange(other.tree_, nullptr);
        greatest_ = std::exchange(other.greatest_, nullptr);
        lastFound_ = std::exchange(other.lastFound_, nullptr);
    }
    return *this;
}

void AreaNameIndex::clear() {
    avlDestroy(tree_, nullptr);
    greatest_ = nullptr;
    lastFound_ = nullptr;
}

bool AreaNameIndex::insert(const ConfigRecord& config, AreaPosition position) {
    comparedConfig = &config;
    if (!tree_) avlCreate(tree_, true);
    void* record = packPosition(position);
    // Area lists are often kept sorted: a name after the greatest one goes to the right end
    // without a comparison on the way down.
    if (greatest_ && compareRecords(record, greatest_) > 0) {
        avlInsertGreatest(tree_, record);
        greatest_ = record;
        return true;
    }
    if (avlInsert(tree_, compareRecords, record, rememberReplaced) != 0) {
        if (!greatest_) greatest_ = record;  // the first: a greater one later goes the fast way
        return true;
    }
    // The tree put the new record in place of the stored one of the same name: put that back.
    avlInsert(tree_, compareRecords, replacedRecord, nullptr);
    return false;
}

std::optional<AreaPosition> AreaNameIndex::find(const ConfigRecord& config,
                                                std::string_view name) const {
    comparedConfig = &config;
    if (lastFound_ && caseCompare(recordName(lastFound_), name) == 0)
        return unpackPosition(lastFound_);
    const void* found = avlFind(tree_, compareNameToRecord, &name);
    if (!found) return std::nullopt;
    lastFound_ = found;
    return unpackPosition(found);
}
