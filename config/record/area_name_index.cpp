#include "config/record/area_name_index.h"

#include <utility>

#include "config/record/config_record.h"
#include "helpers/text.h"

// The tree's comparisons get only its records; each entry reaches the configuration through the
// index's context, which the index points at the record before every use of the tree.
struct AreaNameIndex::Context {
    const ConfigRecord* config = nullptr;
};

namespace {

template <typename Area>
std::string_view nameIn(const std::vector<Area>& areas, std::size_t index) {
    if (index >= areas.size() || !areas[index].areaName) return {};
    return *areas[index].areaName;
}

}  // namespace

std::string_view areaNameAt(const ConfigRecord& config, AreaPosition position) {
    switch (position.list) {
        case AreaList::Echo: return nameIn(config.echoAreas, position.index);
        case AreaList::Local: return nameIn(config.localAreas, position.index);
        case AreaList::File: return nameIn(config.fileAreas, position.index);
    }
    return {};
}

namespace {

template <typename Entry>
std::string_view entryName(const void* entry) {
    auto e = static_cast<const Entry*>(entry);
    return areaNameAt(*e->context->config, e->position);
}

template <typename Entry>
int compareEntries(const void* a, const void* b) {
    return caseCompare(entryName<Entry>(a), entryName<Entry>(b));
}

// Lookup order: the key is the name sought, the stored record an entry.
template <typename Entry>
int compareNameToEntry(const void* key, const void* entry) {
    return caseCompare(*static_cast<const std::string_view*>(key), entryName<Entry>(entry));
}

// The stored entry that the last insert of a name found in the tree replaced.
thread_local void* replacedEntry = nullptr;
void rememberReplaced(void* entry) { replacedEntry = entry; }

}  // namespace

AreaNameIndex::AreaNameIndex() : context_(std::make_unique<Context>()) {}

AreaNameIndex::~AreaNameIndex() { avlDestroy(tree_, nullptr); }

AreaNameIndex::AreaNameIndex(AreaNameIndex&& other) noexcept
    : tree_(std::exchange(other.tree_, nullptr)),
      entries_(std::move(other.entries_)),
      context_(std::exchange(other.context_, std::make_unique<Context>())),
      lastFound_(std::exchange(other.lastFound_, nullptr)) {}

AreaNameIndex& AreaNameIndex::operator=(AreaNameIndex&& other) noexcept {
    if (this != &other) {
        avlDestroy(tree_, nullptr);
        tree_ = std::exchange(other.tree_, nullptr);
        entries_ = std::move(other.entries_);
        other.entries_.clear();
        context_.swap(other.context_);
        lastFound_ = std::exchange(other.lastFound_, nullptr);
    }
    return *this;
}

void AreaNameIndex::clear() {
    avlDestroy(tree_, nullptr);
    entries_.clear();
    lastFound_ = nullptr;
}

bool AreaNameIndex::insert(const ConfigRecord& config, AreaPosition position) {
    context_->config = &config;
    if (!tree_) avlCreate(tree_, true);
    entries_.push_back(Entry{context_.get(), position});
    if (avlInsert(tree_, compareEntries<Entry>, &entries_.back(), rememberReplaced) != 0) return true;
    // The tree put the new entry in place of the stored one of the same name: put that back.
    avlInsert(tree_, compareEntries<Entry>, replacedEntry, nullptr);
    entries_.pop_back();
    return false;
}

std::optional<AreaPosition> AreaNameIndex::find(const ConfigRecord& config,
                                                std::string_view name) const {
    context_->config = &config;
    if (lastFound_ && caseCompare(areaNameAt(config, lastFound_->position), name) == 0)
        return lastFound_->position;
    auto found = static_cast<const Entry*>(avlFind(tree_, compareNameToEntry<Entry>, &name));
    if (!found) return std::nullopt;
    lastFound_ = found;
    return found->position;
}
