#include "src/ldiff/line_table.h"

namespace {

// Maps a hash onto [0, size) by its high bits, for a table of any size.
std::size_t home(std::uint64_t hash, std::size_t size) {
    return static_cast<std::size_t>((static_cast<unsigned __int128>(hash) * size) >> 64);
}

std::uint32_t occurrence(std::uint32_t seen, std::uint32_t line) {
    return seen == LineTable::kNone ? line : LineTable::kMany;
}

}  // namespace

LineTable::LineTable(std::span<const std::uint64_t> oldHashes, std::uint32_t oldBegin, std::uint32_t oldEnd,
                     std::span<const std::uint64_t> newHashes, std::uint32_t newBegin, std::uint32_t newEnd)
    : slots_(2 * std::size_t{oldEnd - oldBegin} + 1) {  // at most half full: short probe runs
    for (std::uint32_t a = oldBegin; a < oldEnd; ++a) {
        Entry& entry = slot(oldHashes[a]);
        entry.hash = oldHashes[a];
        entry.oldLine = occurrence(entry.oldLine, a);
    }
    for (std::uint32_t b = newBegin; b < newEnd; ++b) {
        Entry& entry = slot(newHashes[b]);
        if (entry.oldLine != kNone) entry.newLine = occurrence(entry.newLine, b);
    }
}

std::size_t LineTable::probe(std::uint64_t hash) const {
    std::size_t i = home(hash, slots_.size());
    while (slots_[i].oldLine != kNone && slots_[i].hash != hash)
        if (++i == slots_.size()) i = 0;
    return i;
}

LineTable::Entry& LineTable::slot(std::uint64_t hash) { return slots_[probe(hash)]; }

const LineTable::Entry* LineTable::find(std::uint64_t hash) const {
    const Entry& entry = slots_[probe(hash)];
    return entry.oldLine == kNone ? nullptr : &entry;
}
