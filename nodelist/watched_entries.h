#pragma once
// Looking up the entries of a few watched addresses in a list.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nodelist/nodelist_entries.h"

/// An entry kept beyond the list's bytes, for reporting: its kind, keyword and whole line.
struct ListedEntry {
    EntryKind kind = EntryKind::Node;
    std::string keyword;
    std::string line;

    bool operator==(const ListedEntry&) const = default;
};

/// The watched addresses sorted for lookup, and the entries of them found so far.
class WatchedIndex {
public:
    /// An index of `watched`; nothing found yet.
    explicit WatchedIndex(const std::vector<NodeAddress>& watched);
    /// Keeps `entry` when its address is watched and has no entry yet.
    void offer(const NodelistEntry& entry) {
        std::uint32_t bit = filterBit(entry.address);
        if (filter_[bit / 64] >> (bit % 64) & 1) keep(entry);
    }
    /// The entries found, in the order of the watched addresses; none for an address not found.
    std::vector<std::optional<ListedEntry>> take() { return std::move(found_); }

private:
    /// The bit of `filter_` for `address`.
    static std::uint32_t filterBit(const NodeAddress& a) {
        return (a.zone * 0x9E3779B1u ^ a.net * 0x85EBCA77u ^ a.node * 0xC2B2AE3Du ^ a.point * 0x27D4EB2Fu) >> 22;
    }
    /// offer() once the filter lets `entry` through: looks it up among the watched addresses.
    void keep(const NodelistEntry& entry);

    /// A bit set for each watched address: most entries of a list are passed over on one test.
    std::uint64_t filter_[1024 / 64] = {};
    std::vector<std::pair<NodeAddress, std::size_t>> index_;  ///< address, place in the list asked
    std::vector<std::optional<ListedEntry>> found_;
};

/// The entries that list bytes `text` holds for `watched`, in the order of `watched`: none where
/// the list does not hold the address, the first where it holds it more than once.
std::vector<std::optional<ListedEntry>> findWatchedEntries(std::string_view text,
                                                           const std::vector<NodeAddress>& watched);
