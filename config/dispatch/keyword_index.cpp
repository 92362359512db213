#include "config/dispatch/keyword_index.h"

#include <cstring>
#include <string>

namespace {

constexpr char foldByte(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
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
    std::string longWord;  // for a table with names longer than the buffer
    char* folded = buffer;
    if (word.size() > sizeof buffer) {
        longWord.resize(word.size());
        folded = longWord.data();
    }
    for (std::size_t i = 0; i < word.size(); ++i) folded[i] = foldByte(word[i]);
    return find(std::string_view(folded, word.size()));
}

const KeywordEntry* KeywordIndex::findExact(std::string_view lowerName) const {
    return lowerName.size() > longest_ ? nullptr : find(lowerName);
}
