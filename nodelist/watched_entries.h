#pragma once
// Looking up the entries of a few watched addresses in a list.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/nodelist_entries.h"

/// An entry kept beyond the list's bytes, for reporting: its kind, keyword and whole line.
struct ListedEntry {
    EntryKind kind = EntryKind::Node;
    std::string keyword;
    std::string line;

    bool operator==(const ListedEntry&) const = default;
};

/// The entries that list bytes `text` holds for `watched`, in the order of `watched`: none where
/// the list does not hold the address, the first where it holds it more than once.
std::vector<std::optional<ListedEntry>> findWatchedEntries(std::string_view text,
                                                           const std::vector<NodeAddress>& watched);
