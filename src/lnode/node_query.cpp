/*
 * Matches entries against a query. Address texts are parsed into patterns and collected in
 * AddressQueries: exact ones in a hash table behind a 65536-bit filter, wildcard ones in a list.
 * Each query remembers whether an entry matched it. EntryFilter folds the search text once, then
 * checks sysop, system, location and the required flags. The intended order is to add every query,
 * then call fits or markMatched per entry, then read unmatched.
 */
#include "src/lnode/node_query.h"

namespace {

/// A byte as a search compares it: ASCII letters in lower case, '_' a blank.
char folded(char c) {
    if (c >= 'A' && c <= 'Z') return char(c - 'A' + 'a');
    return c == '_' ? ' ' : c;
}

/// True when `field` holds `needle` (already folded), compared folded.
bool holds(std::string_view field, std::string_view needle) {
    // A substring search: the field is folded byte by byte, while the needle arrives already
    // folded.
    if (needle.size() > field.size()) return false;
    for (std::size_t at = 0; at + needle.size() <= field.size(); ++at) {
        std::size_t i = 0;
        while (i < needle.size() && folded(field[at + i]) == needle[i]) ++i;
        if (i == needle.size()) return true;
    }
    return false;
}

/// A part of a pattern: '*' (nullopt in `part`) or digits up to 65535; false for anything else.
bool readPart(std::string_view text, std::size_t& pos, std::optional<unsigned>& part) {
    // '*' leaves the part empty (nullopt), which matches anything.
    if (pos < text.size() && text[pos] == '*') {
        ++pos;
        part.reset();
        return true;
    }
    std::size_t start = pos;
    unsigned value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + unsigned(text[pos++] - '0');
        // The check after each digit keeps the value from overflowing: "65536" fails on its last
        // digit.
        if (value > 65535) return false;
    }
    part = value;
    // No digits at all is a failure, even though part was set to 0.
    return pos > start;
}

}  // namespace

bool AddressPattern::matches(const NodeAddress& a) const {
    return (!zone || *zone == a.zone) && (!net || *net == a.net) && (!node || *node == a.node) &&
           (!point || *point == a.point);
}

std::optional<AddressPattern> parseAddressPattern(std::string_view text) {
    AddressPattern pattern;
    std::size_t pos = 0;
    auto expect = [&](char c) { return pos < text.size() && text[pos++] == c; };
    // The zone, ':', net, '/' and node must come in that order. Any part missing or out of range
    // gives nullopt.
    if (!readPart(text, pos, pattern.zone) || !expect(':') || !readPart(text, pos, pattern.net) ||
        !expect('/') || !readPart(text, pos, pattern.node))
        return std::nullopt;
    // With no ".point", the point is 0, so "2:5020/1" is exact and does not match the node's
    // points.
    pattern.point = 0u;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        if (!readPart(text, pos, pattern.point)) return std::nullopt;
    }
    // Only '@' may follow, so "2:5020/1@fidonet" is read and "2:5020/1x" is rejected.
    if (pos < text.size() && text[pos] != '@') return std::nullopt;
    return pattern;
}

// The index ties the text to its matched_ slot. The same exact address added twice lists both
// indices under one key.
void AddressQueries::add(std::string text, const AddressPattern& pattern) {
    std::size_t index = texts_.size();
    texts_.push_back(std::move(text));
    matched_.push_back(false);
    if (pattern.exact()) {
        std::uint64_t k = packAddress({*pattern.zone, *pattern.net, *pattern.node, *pattern.point});
        exact_[k].push_back(index);
        // Sets the filter bit for this key so visit can skip the hash lookup for addresses no
        // exact query has.
        filter_[filterBit(k) / 64] |= std::uint64_t(1) << (filterBit(k) % 64);
    }
    else
        patterns_.emplace_back(pattern, index);
}

bool AddressQueries::visit(const NodeAddress& address, bool mark) {
    bool any = false;
    std::uint64_t k = packAddress(address);
    // A clear bit proves no exact query has this key. A set bit may be shared by another key, so
    // find still decides.
    if (filter_[filterBit(k) / 64] >> (filterBit(k) % 64) & 1)
        if (auto found = exact_.find(k); found != exact_.end()) {
            any = true;
            if (mark)
                for (std::size_t index : found->second) matched_[index] = true;
        }
    for (const auto& [pattern, index] : patterns_) {
        if (!pattern.matches(address)) continue;
        any = true;
        // A test only needs one fitting pattern. Marking goes on to mark every pattern that fits.
        if (!mark) break;
        matched_[index] = true;
    }
    return any;
}

std::vector<std::string> AddressQueries::unmatched() const {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < texts_.size(); ++i)
        if (!matched_[i]) texts.push_back(texts_[i]);
    return texts;
}

EntryFilter EntryFilter::of(const std::optional<std::string>& search, const std::vector<std::string>& flags) {
    EntryFilter filter;
    // The search text is folded once here, so holds folds only the field side.
    if (search)
        for (char c : *search) filter.search += folded(c);
    filter.flags = flags;
    return filter;
}

bool EntryFilter::passes(const NodeFields& fields) const {
    // The search must appear in at least one of the three fields, and every flag must be carried.
    if (!search.empty() && !holds(fields.sysop, search) && !holds(fields.system, search) &&
        !holds(fields.location, search))
        return false;
    for (const std::string& flag : flags)
        if (!hasFlag(fields, flag)) return false;
    return true;
}
