#include "nodelist/nodelist_entries.h"

#include <cstring>

namespace {

/// True when `field` is `keyword`, ASCII letters compared without regard to case.
bool sameKeyword(std::string_view field, std::string_view keyword) {
    if (field.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < field.size(); ++i)
        if ((field[i] | 0x20) != (keyword[i] | 0x20)) return false;
    return true;
}

/// A Boss line's keyword: no entry of its own, it names the node its points belong to.
constexpr EntryKind kBoss = static_cast<EntryKind>(-1);

/// The kind of the keyword field `field` (kBoss for "Boss"); nullopt for a keyword a list may not
/// carry. The length and first letter pick the one keyword it can be.
std::optional<EntryKind> kindOf(std::string_view field) {
    std::string_view keyword;
    EntryKind kind;
    switch (field.size()) {
    case 0: return EntryKind::Node;
    case 3:
        if ((field[0] | 0x20) == 'h') keyword = "Hub", kind = EntryKind::Hub;
        else keyword = "Pvt", kind = EntryKind::Pvt;
        break;
    case 4:
        switch (field[0] | 0x20) {
        case 'z': keyword = "Zone", kind = EntryKind::Zone; break;
        case 'd': keyword = "Down", kind = EntryKind::Down; break;
        case 'b': keyword = "Boss", kind = kBoss; break;
        default:
            if ((field[2] | 0x20) == 's') keyword = "Host", kind = EntryKind::Host;
            else keyword = "Hold", kind = EntryKind::Hold;
        }
        break;
    case 5: keyword = "Point", kind = EntryKind::Point; break;
    case 6: keyword = "Region", kind = EntryKind::Region; break;
    default: return std::nullopt;
    }
    if (!sameKeyword(field, keyword)) return std::nullopt;
    return kind;
}

}  // namespace

NodelistEntryReader::NodelistEntryReader(std::string_view text, unsigned zone, ListForm form)
    : zone_(zone), form_(form) {
    setText(text);
}

void NodelistEntryReader::setText(std::string_view text) {
    pos_ = text.data();
    end_ = text.data() + text.size();
    if (const void* mark = std::memchr(pos_, 0x1A, text.size())) {
        end_ = static_cast<const char*>(mark);
        endMarkSeen_ = true;
    }
}

void NodelistEntryReader::continueWith(std::string_view text) {
    if (endMarkSeen_) {
        pos_ = end_;
        return;
    }
    setText(text);
}

bool NodelistEntryReader::next(NodelistEntry& entry) {
    while (pos_ < end_) {
        const char* lf = static_cast<const char*>(std::memchr(pos_, '\n', std::size_t(end_ - pos_)));
        const char* stop = lf ? lf : end_;
        std::string_view line(pos_, std::size_t(stop - pos_));
        pos_ = lf ? lf + 1 : end_;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == ';') continue;
        Line read = readEntry(line, entry);
        if (read == Line::Entry) return true;
        if (read == Line::Malformed) {
            ++malformed_;
            if (malformedLines_) malformedLines_->push_back(line);
        }
    }
    return false;
}

bool NodelistEntryReader::readBoss(std::string_view value) {
    std::size_t end = value.find(',');
    if (end != std::string_view::npos) value = value.substr(0, end);
    std::optional<NodeAddress> boss = parseNodeAddress(value);
    if (!boss && value.find(':') == std::string_view::npos)  // "N/F": rare, may allocate
        boss = parseNodeAddress(std::to_string(zone_) + ':' + std::string(value));
    if (!boss || boss->point != 0) return false;
    lastNode_ = *boss;
    haveNode_ = underBoss_ = true;
    return true;
}

NodelistEntryReader::Line NodelistEntryReader::readEntry(std::string_view line, NodelistEntry& entry) {
    // The keyword field is short (empty on most lines): looked for byte by byte.
    std::size_t comma = 0;
    while (comma < line.size() && line[comma] != ',') ++comma;
    if (comma == line.size()) return Line::Malformed;
    std::optional<EntryKind> kind = kindOf(line.substr(0, comma));
    if (!kind) return Line::Malformed;
    if (*kind == kBoss) {
        if (form_ != ListForm::Pointlist) return Line::Malformed;
        return readBoss(line.substr(comma + 1)) ? Line::Context : Line::Malformed;
    }
    // The number: decimal digits, at most 65535, ending at the next comma or the line's end.
    unsigned number = 0;
    std::size_t pos = comma + 1;
    for (; pos < line.size() && line[pos] != ','; ++pos) {
        if (line[pos] < '0' || line[pos] > '9') return Line::Malformed;
        number = number * 10 + unsigned(line[pos] - '0');
        if (number > 65535) return Line::Malformed;
    }
    if (pos == comma + 1) return Line::Malformed;

    bool point = false;
    switch (*kind) {
    case EntryKind::Zone:
        zone_ = net_ = number;
        lastNode_ = {zone_, net_, 0, 0};
        underBoss_ = false;
        break;
    case EntryKind::Region:
    case EntryKind::Host:
        net_ = number;
        lastNode_ = {zone_, net_, 0, 0};
        underBoss_ = false;
        break;
    case EntryKind::Hub:
        underBoss_ = false;
        lastNode_ = {zone_, net_, number, 0};
        break;
    case EntryKind::Point:
        if (!haveNode_) return Line::Malformed;
        entry.address = lastNode_;
        entry.address.point = number;
        point = true;
        break;
    default:
        if (underBoss_) {
            // A point of the Boss line's node: plain lines are points, Pvt, Hold, Down keep
            // their kind. A point has a number.
            if (number == 0) return Line::Malformed;
            entry.address = lastNode_;
            entry.address.point = number;
            if (*kind == EntryKind::Node) kind = EntryKind::Point;
            point = true;
            break;
        }
        lastNode_ = {zone_, net_, number, 0};
        break;
    }
    if (!point) {
        haveNode_ = true;
        entry.address = lastNode_;
    }
    entry.kind = *kind;
    entry.keyword = line.substr(0, comma);
    entry.line = line;
    return Line::Entry;
}
