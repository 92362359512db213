/*
 * Writes message, file and BBS areas as JSON objects straight from the configuration record. Coded
 * fields such as the base type and dupe check become words where the code is known and stay
 * numbers otherwise, and the own address is looked up by its index. Subscriptions take a faster
 * path: each is written as a raw value made of its link number and one of 32 prebuilt rights
 * tails.
 */
#include "src/meshconfig/area_json.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string>

namespace {

// Known message base codes as words; any other code gives null, so writeWord falls back to the
// number.
const char* msgBaseTypeName(std::int32_t type) {
    switch (type) {
        case 1: return "msg";
        case 2: return "squish";
        case 4: return "passthrough";
        case 8: return "jam";
        default: return nullptr;
    }
}

// Dupe check codes as words, or null for a code it does not know.
const char* dupeCheckName(std::int32_t check) {
    switch (check) {
        case 0: return "off";
        case 1: return "del";
        case 2: return "move";
        default: return nullptr;
    }
}

// Writes the word when there is one, else the raw code, so unknown values still reach the
// document.
void writeWord(JsonWriter& json, const char* word, std::int64_t code) {
    if (word) json.string(word);
    else json.number(code);
}

// The members of a subscription after its link, for each combination of its five rights: a
// hub has hundreds of thousands of subscriptions, each written as its link and one of these.
const std::array<std::string, 32> kRightsMembers = [] {
    // The index bits is the rights combination: bit i set means names[i] is true.
    std::array<std::string, 32> members;
    const char* const names[] = {"export", "import", "mandatory", "manual", "defLink"};
    for (std::size_t bits = 0; bits < members.size(); ++bits) {
        for (std::size_t i = 0; i < 5; ++i)
            members[bits] += std::string(",\"") + names[i] + "\":" + ((bits >> i) & 1 ? "true" : "false");
        // Each entry also closes the subscription object; for bits 5 (export and mandatory) it
        // reads ,"export":true,"import":false,"mandatory":true,"manual":false,"defLink":false}.
        members[bits] += '}';
    }
    return members;
}();

void writeSubscriptions(JsonWriter& json, const std::vector<Subscription>& downlinks) {
    json.key("links");
    json.beginArray();
    // The prefix {"link": stays in place across loop passes; only the digits and the rights after
    // it are rewritten each time.
    char object[160] = "{\"link\":";
    constexpr std::size_t kPrefix = 8;
    for (const Subscription& sub : downlinks) {
        // The link number is written after the 8-byte prefix, and end points just past its digits.
        char* end = std::to_chars(object + kPrefix, object + 20, sub.link).ptr;
        // The bit order here must match names in kRightsMembers: export is bit 0 and defLink is
        // bit 4.
        unsigned bits = unsigned(sub.export_) | unsigned(sub.import) << 1 | unsigned(sub.mandatory) << 2 |
                        unsigned(sub.manual) << 3 | unsigned(sub.defLink) << 4;
        const std::string& rights = kRightsMembers[bits];
        // No terminator is needed, because the length passed to rawValue bounds the text.
        std::memcpy(end, rights.data(), rights.size());
        json.rawValue(std::string_view(object, std::size_t(end - object) + rights.size()));
    }
    json.endArray();
}

// Each address is written as the text "net/node", for example "5020/42".
void writeSeenBys(JsonWriter& json, const char* name, const std::vector<Address>& list) {
    json.key(name);
    json.beginArray();
    for (const Address& address : list)
        json.string(std::to_string(address.net) + "/" + std::to_string(address.node));
    json.endArray();
}

// The own address with index `aka` of `config` as text, or null.
void writeAkaJson(JsonWriter& json, const ConfigRecord& config, const std::optional<std::size_t>& aka) {
    // An index that is absent or past the end of the own addresses writes null rather than
    // failing.
    if (aka && *aka < config.addresses.size()) json.string(addressText(config.addresses[*aka]));
    else json.null();
}

// The members that message and file areas share: name, directory, description, group and own
// address.
void writeAreaHead(JsonWriter& json, const ConfigRecord& config, const std::optional<std::string>& name,
                   const std::optional<std::string>& path, const std::optional<std::string>& description,
                   const std::optional<std::string>& group, const std::optional<std::size_t>& aka) {
    json.member("name", name);
    json.member("path", path);
    json.member("description", description);
    json.member("group", group);
    json.key("aka");
    writeAkaJson(json, config, aka);
}

}  // namespace

// Writes one message area object; its member order is the order of these calls.
void writeAreaJson(JsonWriter& json, const ConfigRecord& config, const AreaRecord& area) {
    json.beginObject();
    writeAreaHead(json, config, area.areaName, area.fileName, area.description, area.group, area.useAka);
    json.key("type");
    writeWord(json, msgBaseTypeName(area.msgbType), area.msgbType);
    json.member("purge", area.purge);
    json.member("max", area.max);
    json.member("dupeHistory", area.dupeHistory);
    json.key("dupeCheck");
    writeWord(json, dupeCheckName(area.dupeCheck), area.dupeCheck);
    json.member("levelRead", area.levelRead);
    json.member("levelWrite", area.levelWrite);
    json.member("fileOwner", area.fileOwner);
    json.member("fileGroup", area.fileGroup);
    json.member("filePerm", area.filePerm);
    // Switches held as numbers are written as booleans, and any nonzero value is true.
    json.member("keepUnread", area.keepUnread != 0);
    json.member("killRead", area.killRead != 0);
    json.member("tinySb", area.tinySb != 0);
    json.member("killSb", area.killSb != 0);
    json.member("hide", area.hide != 0);
    json.member("noPause", area.noPause != 0);
    json.member("mandatory", area.mandatory != 0);
    json.member("manual", area.manual != 0);
    json.member("dosFile", area.dosFile != 0);
    json.member("debug", area.debug != 0);
    json.member("ccOff", area.ccOff != 0);
    json.member("noLink", area.noLink != 0);
    json.member("keepSb", area.keepSb != 0);
    json.member("noPack", area.noPack != 0);
    json.member("kill", area.kill != 0);
    writeSeenBys(json, "sbAdd", area.sbAdd);
    writeSeenBys(json, "sbIgnore", area.sbIgnore);
    writeSubscriptions(json, area.downlinks);
    json.endObject();
}

void writeFileAreaJson(JsonWriter& json, const ConfigRecord& config, const FileAreaRecord& area) {
    json.beginObject();
    // File areas give pathName as their path member; the rest of the head is shared with message
    // areas.
    writeAreaHead(json, config, area.areaName, area.pathName, area.description, area.group, area.useAka);
    json.member("pass", area.pass != 0);
    json.member("sendOrig", area.sendOrig != 0);
    json.member("noCrc", area.noCrc != 0);
    json.member("noReplace", area.noReplace != 0);
    json.member("noDiz", area.noDiz != 0);
    json.member("purge", area.purge);
    json.member("levelRead", area.levelRead);
    json.member("levelWrite", area.levelWrite);
    json.member("mandatory", area.mandatory != 0);
    json.member("manual", area.manual != 0);
    json.member("hide", area.hide != 0);
    json.member("noPause", area.noPause != 0);
    writeSubscriptions(json, area.downlinks);
    json.endObject();
}

// BBS areas carry only a name, a path and a description, so they need no configuration for an own
// address.
void writeBbsAreaJson(JsonWriter& json, const BbsAreaRecord& area) {
    json.beginObject();
    json.member("name", area.areaName);
    json.member("path", area.pathName);
    json.member("description", area.description);
    json.endObject();
}
