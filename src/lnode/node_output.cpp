/*
 * Formats a ShownEntry as aligned labelled text for people or as one JSON object per line. Both
 * forms split the entry's line with splitNodeFields and list its services from internetServices.
 * For a point, they derive the boss address with bossOf. They take hub, host and region from the
 * entry's context. appendJsonString writes every JSON string value.
 */
#include "src/lnode/node_output.h"

#include "src/lnode/internet_host.h"
#include "src/lnode/internet_services.h"

namespace {

/// "  label     value\n", the values in one column.
void addLine(std::string& out, std::string_view label, std::string_view value) {
    out += "  ";
    out += label;
    // Pads short labels so values start in column 12. "location" (8 bytes) gets 2 blanks. A label
    // of 10 bytes or more still gets one blank.
    out.append(label.size() < 10 ? 10 - label.size() : 1, ' ');
    out += value;
    out += '\n';
}

/// A service as people read it: "binkp bbs.erb.pw:24554 (host from INA, default port)".
std::string serviceText(const InternetService& s) {
    std::string text(s.protocol);
    text += ' ';
    text += s.host.empty() ? "(no host)" : s.host;
    // The port shown is whatever portNumber() gives, even when no port was written or the text is
    // no port.
    text += ':' + std::to_string(s.portNumber());
    std::string notes;
    // The host's source is noted only when it is neither Flag nor None.
    if (s.source != HostSource::Flag && s.source != HostSource::None)
        notes = std::string("host from ") + hostSourceName(s.source);
    // An empty port is reported as the default. Text that validPort rejects is quoted, and each
    // note after the first is joined with ", ".
    if (s.port.empty()) notes += std::string(notes.empty() ? "" : ", ") + "default port";
    else if (!validPort(s.port)) notes += std::string(notes.empty() ? "" : ", ") + "'" + s.port + "' is no port";
    if (!notes.empty()) text += " (" + notes + ")";
    return text;
}

// Writes a member as a formatted address, or as JSON null when there is none. Like addText, it
// starts with a comma, so some member must already have been written.
void addAddress(std::string& json, std::string_view name, const std::optional<NodeAddress>& address) {
    json += ",\"";
    json += name;
    json += "\":";
    if (address) appendJsonString(json, formatNodeAddress(*address));
    else json += "null";
}

void addText(std::string& json, std::string_view name, std::string_view value) {
    json += ",\"";
    json += name;
    json += "\":";
    appendJsonString(json, value);
}

// A point's boss is the same address with point 0. Entries with point 0 have none.
std::optional<NodeAddress> bossOf(const NodelistEntry& entry) {
    if (entry.address.point == 0) return std::nullopt;
    NodeAddress boss = entry.address;
    boss.point = 0;
    return boss;
}

}  // namespace

const char* kindName(EntryKind kind) {
    switch (kind) {
        case EntryKind::Zone: return "zone";
        case EntryKind::Region: return "region";
        case EntryKind::Host: return "host";
        case EntryKind::Hub: return "hub";
        case EntryKind::Pvt: return "pvt";
        case EntryKind::Hold: return "hold";
        case EntryKind::Down: return "down";
        case EntryKind::Point: return "point";
        // Every kind not listed here is named "node".
        default: return "node";
    }
}

std::string entryText(const ShownEntry& shown) {
    const NodelistEntry& e = shown.entry;
    NodeFields f = splitNodeFields(e.line);
    std::string out = formatNodeAddress(e.address) + "  " + readableField(f.system) + "\n";
    std::string kind = kindName(e.kind);
    // An entry with a non-zero point whose kind is not Point shows as "point, " plus its kind,
    // e.g. "point, hub".
    if (e.address.point != 0 && e.kind != EntryKind::Point) kind = "point, " + kind;
    addLine(out, "kind", kind);
    addLine(out, "location", readableField(f.location));
    addLine(out, "sysop", readableField(f.sysop));
    addLine(out, "phone", f.phone);
    addLine(out, "speed", f.speed);
    addLine(out, "flags", f.flags);
    bool first = true;
    for (const InternetService& service : internetServices(f)) {
        // Only the first service line carries the "internet" label. Later ones get an empty label,
        // which addLine pads to the same value column.
        addLine(out, first ? "internet" : "", serviceText(service));
        first = false;
    }
    if (std::optional<NodeAddress> boss = bossOf(e)) addLine(out, "boss", formatNodeAddress(*boss));
    if (shown.context.hub) addLine(out, "hub", formatNodeAddress(*shown.context.hub));
    if (shown.context.host) addLine(out, "host", formatNodeAddress(*shown.context.host));
    if (shown.context.region) addLine(out, "region", formatNodeAddress(*shown.context.region));
    addLine(out, "list", std::string(shown.listPath) + " (" + std::string(shown.listDate) + ")");
    out += '\n';
    return out;
}

std::string entryJson(const ShownEntry& shown) {
    const NodelistEntry& e = shown.entry;
    NodeFields f = splitNodeFields(e.line);
    // "version" comes first, so every later member can begin with a comma.
    std::string json = "{\"version\":" + std::to_string(kEntryJsonVersion);
    addText(json, "address", formatNodeAddress(e.address));
    // The address parts are also given as numbers, beside the formatted "address" string.
    json += ",\"zone\":" + std::to_string(e.address.zone) + ",\"net\":" + std::to_string(e.address.net) +
            ",\"node\":" + std::to_string(e.address.node) + ",\"point\":" + std::to_string(e.address.point);
    addText(json, "kind", kindName(e.kind));
    addText(json, "keyword", e.keyword);
    addText(json, "system", readableField(f.system));
    addText(json, "location", readableField(f.location));
    addText(json, "sysop", readableField(f.sysop));
    addText(json, "phone", f.phone);
    addText(json, "speed", f.speed);
    json += ",\"flags\":[";
    bool first = true;
    // The visitor always returns true, so every flag is listed.
    f.eachFlag([&](std::string_view flag) {
        if (!first) json += ',';
        first = false;
        appendJsonString(json, flag);
        return true;
    });
    json += "],\"services\":[";
    first = true;
    for (const InternetService& s : internetServices(f)) {
        if (!first) json += ',';
        first = false;
        json += "{\"flag\":";
        appendJsonString(json, s.flag);
        addText(json, "protocol", s.protocol);
        json += ",\"host\":";
        // A missing host is null. "hostFrom" is an empty string when the source is None.
        if (s.host.empty()) json += "null";
        else appendJsonString(json, s.host);
        addText(json, "hostFrom", s.source == HostSource::None ? "" : hostSourceName(s.source));
        // "port" is always the number in use. "portWritten" holds the text as written, or null
        // when the line gave none.
        json += ",\"port\":" + std::to_string(s.portNumber()) + ",\"portWritten\":";
        if (s.port.empty()) json += "null";
        else appendJsonString(json, s.port);
        json += '}';
    }
    json += ']';
    addAddress(json, "boss", bossOf(e));
    addAddress(json, "hub", shown.context.hub);
    addAddress(json, "host", shown.context.host);
    addAddress(json, "region", shown.context.region);
    addText(json, "list", shown.listPath);
    addText(json, "line", e.line);
    json += "}\n";
    return json;
}

void appendJsonString(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else if (byte >= 0x80) {  // the character of the same number, in UTF-8
            // Each byte from 0x80 becomes its two-byte UTF-8 form. Byte 0xE9 gives 0xC3 (0xC0|3)
            // and 0xA9 (0x80|0x29).
            out += char(0xC0 | byte >> 6);
            out += char(0x80 | (byte & 0x3F));
        } else {
            out += c;
        }
    }
    out += '"';
}
