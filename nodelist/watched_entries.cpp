/*
 * Finds the entries of watched addresses in one pass over a list. WatchedIndex tests each entry
 * against a bit filter and, only when it passes, binary-searches the sorted address pairs.
 * findWatchedEntries offers every entry and takes the results.
 */
#include "nodelist/watched_entries.h"

#include <algorithm>

WatchedIndex::WatchedIndex(const std::vector<NodeAddress>& watched) : found_(watched.size()) {
    index_.reserve(watched.size());
    for (std::size_t i = 0; i < watched.size(); ++i) {
        index_.emplace_back(watched[i], i);
        std::uint32_t bit = filterBit(watched[i]);
        filter_[bit / 64] |= std::uint64_t(1) << (bit % 64);
    }
    std::sort(index_.begin(), index_.end());
}

void WatchedIndex::keep(const NodelistEntry& entry) {
    auto it = std::lower_bound(index_.begin(), index_.end(), entry.address,
                               [](const auto& item, const NodeAddress& a) { return item.first < a; });
    // Duplicate watched addresses each get the entry; an address already found keeps its first
    // entry.
    for (; it != index_.end() && it->first == entry.address; ++it)
        if (!found_[it->second])
            found_[it->second] = ListedEntry{entry.kind, std::string(entry.keyword), std::string(entry.line)};
}

std::vector<std::optional<ListedEntry>> findWatchedEntries(std::string_view text,
                                                           const std::vector<NodeAddress>& watched) {
    WatchedIndex index(watched);
    NodelistEntryReader reader(text);
    NodelistEntry entry;
    while (reader.next(entry)) index.offer(entry);
    return index.take();
}
