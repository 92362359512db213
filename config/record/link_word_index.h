#pragma once
// The links that the plain address words of area lines name, remembered by the words' text: a
// hub's tens of thousands of lines name the same few thousand links again and again, and each
// word is then read and looked up once.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "config/record/config_record.h"
#include "config/record/link_address_index.h"

/// Plain address words (readPlainAddress) and the links they name, while `index` answers as it
/// did when they were remembered.
class LinkWordIndex {
public:
    /// For a plain address word, the links of `config` with that address
    /// (LinkAddressIndex::linksWith); none for any other word.
    std::optional<std::span<const std::size_t>> linksNamedBy(const ConfigRecord& config,
                                                             LinkAddressIndex& index,
                                                             std::string_view word);

private:
    static constexpr std::size_t kLongest = 24;  // longer words are read every time
    // A word of up to kLongest bytes, zero-padded, with its size (0: an empty entry).
    struct Key {
        std::uint64_t bytes[3] = {0, 0, 0};
        std::uint32_t size = 0;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        bool plain = false;
        std::span<const std::size_t> links;
    };
    static Key keyOf(std::string_view word);
    static std::uint64_t hash(const Key& key);
    Entry& entryFor(const Key& key);
    void grow();

    std::vector<Entry> entries_ = std::vector<Entry>(64);  // a power of two, at most half full
    std::size_t used_ = 0;
    std::uint64_t generation_ = 0;  // of the index the entries were found with
};
