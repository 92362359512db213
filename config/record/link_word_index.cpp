/*
 * Remembers, for each word of up to kLongest bytes, whether readPlainAddress accepts it and which
 * links LinkAddressIndex returns for it. The words live in an open-addressed table keyed by the
 * zero-padded bytes and the size. The whole table is emptied whenever the index's generation
 * changes, because the stored spans point into the storage of one building.
 */
#include "config/record/link_word_index.h"

#include <cstring>

#include "config/record/address.h"

namespace {

// What a word names, read every time.
std::optional<std::span<const std::size_t>> readWord(const ConfigRecord& config,
                                                     LinkAddressIndex& index, std::string_view word) {
    Address address;
    if (!readPlainAddress(word, address)) return std::nullopt;
    return index.linksWith(config, address);
}

}  // namespace

LinkWordIndex::Key LinkWordIndex::keyOf(std::string_view word) {
    Key key;
    // Key's bytes start at zero, so a 5-byte word leaves the rest padded with zeros. The caller
    // keeps words within 24 bytes, three 64-bit words.
    std::memcpy(key.bytes, word.data(), word.size());
    // Empty words never reach here, so a stored size is never 0, the mark of an empty entry.
    key.size = static_cast<std::uint32_t>(word.size());
    return key;
}

std::uint64_t LinkWordIndex::hash(const Key& key) {
    // The three words spread by odd multipliers before one mix, so equal bytes in different
    // words do not cancel.
    return mixBits(key.bytes[0] ^ key.bytes[1] * 0x9E3779B97F4A7C15ULL ^
                   key.bytes[2] * 0xC2B2AE3D27D4EB4FULL ^ key.size);
}

LinkWordIndex::Entry& LinkWordIndex::entryFor(const Key& key) {
    const std::size_t mask = entries_.size() - 1;
    // The table is kept at most half full, so probing always finds an empty or equal entry.
    for (std::size_t i = hash(key) & mask;; i = (i + 1) & mask)
        if (entries_[i].key.size == 0 || entries_[i].key == key) return entries_[i];
}

void LinkWordIndex::grow() {
    // Doubling keeps the size a power of two. Every occupied entry is reinserted because its
    // position depends on the mask.
    std::vector<Entry> old(entries_.size() * 2);
    old.swap(entries_);
    for (const Entry& entry : old)
        if (entry.key.size != 0) entryFor(entry.key) = entry;
}

std::optional<std::span<const std::size_t>> LinkWordIndex::linksNamedBy(
    const ConfigRecord& config, LinkAddressIndex& index, std::string_view word) {
    // An empty word would look like an empty entry, and a longer word does not fit a Key, so both
    // are read directly each time.
    if (word.empty() || word.size() > kLongest) return readWord(config, index, word);
    // A new building of the index may give other answers (and its old ones are gone).
    if (std::uint64_t generation = index.generation(config); generation != generation_) {
        // Same size, all entries emptied; the capacity grown so far is kept.
        entries_.assign(entries_.size(), Entry{});
        used_ = 0;
        generation_ = generation;
    }
    const Key key = keyOf(word);
    Entry* entry = &entryFor(key);
    if (entry->key.size == 0) {
        // With 64 entries, used_ 31 gives 64, which is not over, so the word is inserted; used_ 32
        // gives 66, which grows the table to 128. After growing, the entry is found again because
        // the old reference points into the replaced vector.
        if (2 * (used_ + 1) > entries_.size()) {
            grow();
            entry = &entryFor(key);
        }
        std::optional<std::span<const std::size_t>> links = readWord(config, index, word);
        *entry = Entry{key, links.has_value(), links.value_or(std::span<const std::size_t>())};
        ++used_;
    }
    if (!entry->plain) return std::nullopt;
    return entry->links;
}
