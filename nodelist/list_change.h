#pragma once
// Counting the change between two issues of a list: entries added, removed and changed.

#include <cstddef>
#include <string>
#include <string_view>

/// How a list's entries changed from one issue to the next, by address: an entry is changed when
/// its line differs in any byte (line ends aside). An address held several times pairs its
/// occurrences in list order.
struct ListChange {
    std::size_t added = 0;
    std::size_t removed = 0;
    std::size_t changed = 0;
    std::size_t oldMalformed = 0;  ///< lines of the old list skipped as malformed
    std::size_t newMalformed = 0;  ///< lines of the new list skipped as malformed

    bool operator==(const ListChange&) const = default;
};

/// The change from list bytes `oldText` to list bytes `newText`.
ListChange countListChange(std::string_view oldText, std::string_view newText);

/// The counts as the outcome line gives them: "3 added, 1 removed, 12 changed".
std::string listChangeText(const ListChange& change);
