#pragma once
// What a query asks for: addresses and address patterns (any part '*'), a text to search for in
// the sysop, system and location fields, and flags an entry must carry.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "nodelist/node_address.h"
#include "src/lnode/node_fields.h"

/// zone:net/node[.point] where each part is a number or '*' (any); no point part means point 0.
struct AddressPattern {
    std::optional<unsigned> zone, net, node, point;

    /// True when `address` fits.
    bool matches(const NodeAddress& address) const;
    /// True when no part is '*'.
    bool exact() const { return zone && net && node && point; }
};

/// Reads a pattern ("2:5020/*", "*:*/1", "2:5020/1.*", an "@domain" after it is ignored);
/// nullopt when the text is no address.
std::optional<AddressPattern> parseAddressPattern(std::string_view text);

/// The addresses a query asks for, looked up for each entry in constant time (exact ones by a
/// hash table, patterns one by one), each remembering whether anything matched it.
class AddressQueries {
public:
    /// Adds query `text`, read as `pattern`.
    void add(std::string text, const AddressPattern& pattern);
    /// True when no address was asked for (every entry is wanted).
    bool empty() const { return texts_.empty(); }
    /// True when `address` fits any query.
    bool fits(const NodeAddress& address) { return visit(address, false); }
    /// Marks the queries `address` fits as matched.
    void markMatched(const NodeAddress& address) { visit(address, true); }
    /// The queries that nothing matched, as written.
    std::vector<std::string> unmatched() const;

private:
    /// True when `address` fits any query; marks those it fits when `mark`.
    bool visit(const NodeAddress& address, bool mark);
    /// The bit of `filter_` for a key: most entries are passed over on one test.
    static std::size_t filterBit(std::uint64_t key) { return std::size_t((key * 0x9E3779B97F4A7C15u) >> 48); }

    std::vector<std::uint64_t> filter_ = std::vector<std::uint64_t>(65536 / 64);
    std::vector<std::string> texts_;
    std::vector<bool> matched_;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> exact_;
    std::vector<std::pair<AddressPattern, std::size_t>> patterns_;
};

/// The filters of a query beyond its addresses.
struct EntryFilter {
    std::string search;               ///< folded (lower case, '_' a blank); empty: none
    std::vector<std::string> flags;   ///< each must be carried

    /// A filter for `search` (may be absent) and `flags`.
    static EntryFilter of(const std::optional<std::string>& search, const std::vector<std::string>& flags);
    /// True when nothing is filtered.
    bool empty() const { return search.empty() && flags.empty(); }
    /// True when `fields` pass.
    bool passes(const NodeFields& fields) const;
};
