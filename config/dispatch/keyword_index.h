#pragma once
// Finding a keyword as written in a line: a hash table over the keyword table's names, so that
// a lookup folds the word once and compares it with one name or two.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "config/dispatch/keyword_table.h"

/// The names of a keyword table by their hash; the table must outlive the index.
class KeywordIndex {
public:
    /// Indexes every name of `table`; of two equal names the first is kept.
    explicit KeywordIndex(std::span<const KeywordEntry> table);

    /// The entry whose name equals `word` with A to Z folded to a to z, or nullptr.
    const KeywordEntry* findFolded(std::string_view word) const;

    /// The entry whose name equals `lowerName` exactly, or nullptr.
    const KeywordEntry* findExact(std::string_view lowerName) const;

private:
    struct Slot {
        std::uint16_t entry = 0;  ///< entry number + 1, 0 for an empty slot
        std::uint16_t length = 0;
    };

    const KeywordEntry* find(std::string_view name) const;

    std::span<const KeywordEntry> table_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t longest_ = 0;
};
