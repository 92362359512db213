#include "src/ldiff/line_table.h"

namespace {

// How many lines ahead the slots are fetched: a table of a long list is far larger than the
// processor's caches, and fetching ahead hides most of the wait for its slots.
constexpr std::uint32_t kAhead = 16;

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
    : oldHashes_(oldHashes), newHashes_(newHashes), oldBegin_(oldBegin), oldEnd_(oldEnd), newBegin_(newBegin),
      newEnd_(newEnd), slots_(2 * std::size_t{oldEnd - oldBegin} + 1) {  // at most half full: short probe runs
    for (std::uint32_t a = oldBegin; a < oldEnd; ++a) {
        if (oldEnd - a > kAhead) prefetch(oldHashes[a + kAhead]);
        Entry& entry = slots_[probe(oldHashes[a])];
        entry.hash = oldHashes[a];
        entry.oldLine = occurrence(entry.oldLine, a);
    }
    for (std::uint32_t b = newBegin; b < newEnd; ++b) {
        if (newEnd - b > kAhead) prefetch(newHashes[b + kAhead]);
        Entry& entry = slots_[probe(newHashes[b])];
        if (entry.oldLine != kNone) entry.newLine = occurrence(entry.newLine, b);
    }
}

std::size_t LineTable::probe(std::uint64_t hash) const {
    std::size_t i = home(hash, slots_.size());
    while (slots_[i].oldLine != kNone && slots_[i].hash != hash)
        if (++i == slots_.size()) i = 0;
    return i;
}

void LineTable::prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[home(hash, slots_.size())]); }

const LineTable::Entry* LineTable::find(std::uint64_t hash) const {
    const Entry& entry = slots_[probe(hash)];
    return entry.oldLine == kNone ? nullptr : &entry;
}

void LineTable::linesOnBothSides(std::vector<std::uint32_t>& oldLines, std::vector<std::uint32_t>& newLines) const {
    for (std::uint32_t a = oldBegin_; a < oldEnd_; ++a) {
        if (oldEnd_ - a > kAhead) prefetch(oldHashes_[a + kAhead]);
        if (slots_[probe(oldHashes_[a])].newLine != kNone) oldLines.push_back(a);
    }
    for (std::uint32_t b = newBegin_; b < newEnd_; ++b) {
        if (newEnd_ - b > kAhead) prefetch(newHashes_[b + kAhead]);
        if (slots_[probe(newHashes_[b])].oldLine != kNone) newLines.push_back(b);
    }
}
