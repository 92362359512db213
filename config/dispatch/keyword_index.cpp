#include "config/dispatch/keyword_index.h"

#include <cstring>
#include <string>

namespace {

/// The eight bytes of `w` with A to Z turned into a to z and every other byte kept.
constexpr std::uint64_t foldEight(std::uint64_t w) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu, kHighs = 0x8080808080808080u;
    std::uint64_t low = w & kLow7;  // no carry crosses a byte below
    std::uint64_t atLeastA = low + 0x3F3F3F3F3F3F3F3Fu;  // high bit: byte >= 'A'
    std::uint64_t beyondZ = low + 0x2525252525252525u;   // high bit: byte > 'Z'
    std::uint64_t upper = atLeastA & ~beyondZ & ~w & kHighs;
    return w | (upper >> 2);
}

/// A hash of a name from its length and three of its bytes: enough to spread 263 names, and a
/// lookup need not read the whole word twice.
std::size_t hashName(std::string_view name) {
    std::size_t n = name.size();
    auto byte = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(name[i])); };
    std::size_t hash = n * 0x9E3779B1u;
    if (n > 0) hash ^= byte(0) * 0x85EBCA77u ^ byte(n - 1) * 0xC2B2AE3Du ^ byte(n / 2) * 0x27D4EB2Fu;
    return hash ^ (hash >> 15);
}

}  // namespace

KeywordIndex::KeywordIndex(std::span<const KeywordEntry> table) : table_(table) {
    // At most a quarter full: a lookup rarely meets more than one name.
    std::size_t size = 16;
    while (size < table.size() * 4) size *= 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::string_view name = table[i].name;
        if (name.size() > longest_) longest_ = name.size();
        if (find(name)) continue;
        std::size_t slot = hashName(name) & mask_;
        while (slots_[slot].entry != 0) slot = (slot + 1) & mask_;
        slots_[slot] = {static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(name.size())};
    }
}

const KeywordEntry* KeywordIndex::find(std::string_view name) const {
    for (std::size_t slot = hashName(name) & mask_; slots_[slot].entry != 0; slot = (slot + 1) & mask_) {
        const Slot& s = slots_[slot];
        const KeywordEntry& entry = table_[s.entry - 1];
        if (s.length == name.size() && std::memcmp(entry.name, name.data(), name.size()) == 0)
            return &entry;
    }
    return nullptr;
}

const KeywordEntry* KeywordIndex::findFolded(std::string_view word) const {
    if (word.size() > longest_) return nullptr;
    char buffer[64];
    if (word.size() + 8 > sizeof buffer) {
        // Only a table with names longer than the buffer gets here.
        std::string folded(word);
        for (char& c : folded)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
        return find(folded);
    }
    // Folded eight bytes at a time; the bytes behind the word in its last eight are zeros.
    std::memcpy(buffer, word.data(), word.size());
    std::memset(buffer + word.size(), 0, 8);
    for (std::size_t i = 0; i < word.size(); i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, buffer + i, 8);
        eight = foldEight(eight);
        std::memcpy(buffer + i, &eight, 8);
    }
    return find(std::string_view(buffer, word.size()));
}

const KeywordEntry* KeywordIndex::findExact(std::string_view lowerName) const {
    return lowerName.size() > longest_ ? nullptr : find(lowerName);
}
