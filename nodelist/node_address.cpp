/*
 * Parses and formats zone:net/node.point addresses: readNumber and expect move one shared position
 * through the text, and parseNodeAddress chains them so the first miss yields nullopt.
 */
#include "nodelist/node_address.h"

namespace {

// Reads a run of decimal digits at `pos` into `value` (up to 65535); false when there is none or
// it is too large.
bool readNumber(std::string_view text, std::size_t& pos, unsigned& value) {
    std::size_t start = pos;
    value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + unsigned(text[pos] - '0');
        // Checked after each digit, so the value stays small: "65536" fails at its last digit.
        if (value > 65535) return false;
        ++pos;
    }
    return pos > start;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::string formatNodeAddress(const NodeAddress& address) {
    std::string text = std::to_string(address.zone) + ':' + std::to_string(address.net) + '/' +
                       std::to_string(address.node);
    // Point 0 is the node itself, so "2:5020/1" gets no ".0".
    if (address.point != 0) text += '.' + std::to_string(address.point);
    return text;
}

std::optional<NodeAddress> parseNodeAddress(std::string_view text) {
    NodeAddress address;
    std::size_t pos = 0;
    if (!readNumber(text, pos, address.zone) || !expect(text, pos, ':') ||
        !readNumber(text, pos, address.net) || !expect(text, pos, '/') ||
        !readNumber(text, pos, address.node))
        return std::nullopt;
    // A dot must be followed by digits: "2:5020/1." is rejected.
    if (pos < text.size() && text[pos] == '.' && !(++pos, readNumber(text, pos, address.point)))
        return std::nullopt;
    // Only an "@" may follow: "2:5020/1@fidonet" parses, "2:5020/1x" does not.
    if (pos < text.size() && text[pos] != '@') return std::nullopt;
    return address;
}
