#pragma once
// Where the distinct lines of a stretch of the old list occur, there and in the new list.

#include <cstdint>
#include <span>
#include <vector>

/// A hash table over the old lines [oldBegin, oldEnd): for each distinct line, where it stands
/// among them and among the new lines [newBegin, newEnd).
class LineTable {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;  ///< the line does not occur
    static constexpr std::uint32_t kMany = 0xFFFFFFFE;  ///< the line occurs more than once

    /// Where one distinct line occurs: its position, kNone or kMany on each side.
    struct Entry {
        std::uint64_t hash = 0;
        std::uint32_t oldLine = kNone;  ///< kNone marks an unused slot
        std::uint32_t newLine = kNone;
    };

    LineTable(std::span<const std::uint64_t> oldHashes, std::uint32_t oldBegin, std::uint32_t oldEnd,
              std::span<const std::uint64_t> newHashes, std::uint32_t newBegin, std::uint32_t newEnd);

    /// The entry of the line with `hash`, nullptr when no old line of the stretch has it.
    const Entry* find(std::uint64_t hash) const;

    /// The old and the new lines of the stretch that have an equal line on the other side, in order.
    void linesOnBothSides(std::vector<std::uint32_t>& oldLines, std::vector<std::uint32_t>& newLines) const;

private:
    /// The slot of `hash`: its entry, or the free slot where it would go.
    std::size_t probe(std::uint64_t hash) const;
    /// Asks the processor to fetch the slot where `hash` starts its search.
    void prefetch(std::uint64_t hash) const;

    std::span<const std::uint64_t> oldHashes_, newHashes_;
    std::uint32_t oldBegin_, oldEnd_, newBegin_, newEnd_;
    std::vector<Entry> slots_;
};
