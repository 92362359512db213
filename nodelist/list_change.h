#pragma once
// Counting the change between two issues of a list (entries added, removed and changed), from
// one pass over each list that also finds the entries of the watched addresses.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/watched_entries.h"

/// An entry reduced to what the comparison needs: its address packed into 64 bits, its
/// occurrence (for an address listed more than once, counted in list order) and a hash of its line.
struct EntryPrint {
    std::uint64_t address;
    std::uint64_t lineHash;
    std::uint32_t occurrence;
    std::uint32_t nextSame = 0;  ///< index in the prints of the address's next occurrence, 0 when none
};

/// What an update keeps of one issue of a list: the prints of its entries in list order with a
/// hash table over their addresses (sized once), the entries of the watched addresses, and the
/// number of malformed lines. An address listed many times takes one slot, its occurrences
/// chained in list order, so building and asking the table costs time linear in the entries
/// whatever their addresses.
struct ListSnapshot {
    std::vector<EntryPrint> prints;
    /// Open addressing by address, one slot per address: 1 + index in `prints` of its first
    /// occurrence, 0 free.
    std::vector<std::uint32_t> slots;
    std::vector<std::optional<ListedEntry>> watched;  ///< in the order of the watched addresses
    std::size_t malformed = 0;
};

/// One pass over list bytes `text`: its entries' prints and the entries of `watched`; `zone` is
/// the zone of the entries before the list's first Zone line.
ListSnapshot snapshotList(std::string_view text, const std::vector<NodeAddress>& watched = {}, unsigned zone = 0);

/// How a list's entries changed from one issue to the next, by address: an entry is changed when
/// its line differs in any byte (line ends aside). An address held several times pairs its
/// occurrences in list order: its k-th entry in the old list is compared with its k-th entry in
/// the new one; occurrences beyond the other list's number of them are added or removed. (An
/// address listed 3 times before and 5 times after: the first 3 pairs compared, 2 added.)
struct ListChange {
    std::size_t added = 0;
    std::size_t removed = 0;
    std::size_t changed = 0;
    std::size_t oldMalformed = 0;  ///< lines of the old list skipped as malformed
    std::size_t newMalformed = 0;  ///< lines of the new list skipped as malformed
    /// The first kChangeSample addresses of each kind, in list order (the new list's for added
    /// and changed, the old list's for removed).
    std::vector<NodeAddress> addedSample, removedSample, changedSample;

    bool operator==(const ListChange&) const = default;
};

/// How many addresses of each kind of change a ListChange names.
inline constexpr std::size_t kChangeSample = 50;

/// The change from the issue `before` to the issue `after`.
ListChange countListChange(const ListSnapshot& before, const ListSnapshot& after);

/// The change from list bytes `oldText` to list bytes `newText`.
ListChange countListChange(std::string_view oldText, std::string_view newText);

/// The counts as the outcome line gives them: "3 added, 1 removed, 12 changed".
std::string listChangeText(const ListChange& change);
