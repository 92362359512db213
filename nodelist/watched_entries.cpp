#include "nodelist/watched_entries.h"

#include <algorithm>
#include <utility>

std::vector<std::optional<ListedEntry>> findWatchedEntries(std::string_view text,
                                                           const std::vector<NodeAddress>& watched) {
    std::vector<std::optional<ListedEntry>> found(watched.size());
    // The index: watched addresses sorted, each with its place in `watched`.
    std::vector<std::pair<NodeAddress, std::size_t>> index;
    index.reserve(watched.size());
    for (std::size_t i = 0; i < watched.size(); ++i) index.emplace_back(watched[i], i);
    std::sort(index.begin(), index.end());

    NodelistEntryReader reader(text);
    NodelistEntry entry;
    while (reader.next(entry)) {
        auto it = std::lower_bound(index.begin(), index.end(), entry.address,
                                   [](const auto& item, const NodeAddress& a) { return item.first < a; });
        for (; it != index.end() && it->first == entry.address; ++it)
            if (!found[it->second])
                found[it->second] = ListedEntry{entry.kind, std::string(entry.keyword), std::string(entry.line)};
    }
    return found;
}
