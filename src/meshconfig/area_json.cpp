#include "src/meshconfig/area_json.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string>

namespace {

const char* msgBaseTypeName(std::int32_t type) {
    switch (type) {
        case 1: return "msg";
        case 2: return "squish";
        case 4: return "passthrough";
        case 8: return "jam";
        default: return nullptr;
    }
}

const char* dupeCheckName(std::int32_t check) {
    switch (check) {
        case 0: return "off";
        case 1: return "del";
        case 2: return "move";
        default: return nullptr;
    }
}

void writeWord(JsonWriter& json, const char* word, std::int64_t code) {
    if (word) json.string(word);
    else json.number(code);
}

// The members of a subscription after its link, for each combination of its five rights: a
// hub has hundreds of thousands of subscriptions, each written as its link and one of these.
const std::array<std::string, 32> kRightsMembers = [] {
    std::array<std::string, 32> members;
    const char* const names[] = {"export", "import", "mandatory", "manual", "defLink"};
    for (std::size_t bits = 0; bits < members.size(); ++bits) {
        for (std::size_t i = 0; i < 5; ++i)
            members[bits] += std::string(",\"") + names[i] + "\":" + ((bits >> i) & 1 ? "true" : "false");
        members[bits] += '}';
    }
    return members;
}();

void writeSubscriptions(JsonWriter& json, const std::vector<Subscription>& downlinks) {
    json.key("links");
    json.beginArray();
    char object[160] = "{\"link\":";
    constexpr std::size_t kPrefix = 8;
    for (const Subscription& sub : downlinks) {
        char* end = std::to_chars(object + kPrefix, object + 20, sub.link).ptr;
        unsigned bits = unsigned(sub.export_) | unsigned(sub.import) << 1 | unsigned(sub.mandatory) << 2 |
                        unsigned(sub.manual) << 3 | unsigned(sub.defLink) << 4;
        const std::string& rights = kRightsMembers[bits];
        std::memcpy(end, rights.data(), rights.size());
        json.rawValue(std::string_view(object, std::size_t(end - object) + rights.size()));
    }
    json.endArray();
}

void writeSeenBys(JsonWriter& json, const char* name, const std::vector<Address>& list) {
    json.key(name);
    json.beginArray();
    for (const Address& address : list)
        json.string(std::to_string(address.net) + "/" + std::to_string(address.node));
    json.endArray();
}

template <typename Field>
void member(JsonWriter& json, const char* name, Field value) {
    json.key(name);
    if constexpr (std::is_same_v<Field, bool>) json.boolean(value);
    else json.number(value);
}

}  // namespace

void writeOptionalJson(JsonWriter& json, const std::optional<std::string>& text) {
    if (text) json.string(*text);
    else json.null();
}

void writeAkaJson(JsonWriter& json, const ConfigRecord& config, const std::optional<std::size_t>& aka) {
    if (aka && *aka < config.addresses.size()) json.string(addressText(config.addresses[*aka]));
    else json.null();
}

void writeAreaJson(JsonWriter& json, const ConfigRecord& config, const AreaRecord& area) {
    json.beginObject();
    json.key("name");
    writeOptionalJson(json, area.areaName);
    json.key("path");
    writeOptionalJson(json, area.fileName);
    json.key("description");
    writeOptionalJson(json, area.description);
    json.key("group");
    writeOptionalJson(json, area.group);
    json.key("aka");
    writeAkaJson(json, config, area.useAka);
    json.key("type");
    writeWord(json, msgBaseTypeName(area.msgbType), area.msgbType);
    member(json, "purge", area.purge);
    member(json, "max", area.max);
    member(json, "dupeHistory", area.dupeHistory);
    json.key("dupeCheck");
    writeWord(json, dupeCheckName(area.dupeCheck), area.dupeCheck);
    member(json, "levelRead", area.levelRead);
    member(json, "levelWrite", area.levelWrite);
    member(json, "fileOwner", area.fileOwner);
    member(json, "fileGroup", area.fileGroup);
    member(json, "filePerm", area.filePerm);
    member(json, "keepUnread", area.keepUnread != 0);
    member(json, "killRead", area.killRead != 0);
    member(json, "tinySb", area.tinySb != 0);
    member(json, "killSb", area.killSb != 0);
    member(json, "hide", area.hide != 0);
    member(json, "noPause", area.noPause != 0);
    member(json, "mandatory", area.mandatory != 0);
    member(json, "manual", area.manual != 0);
    member(json, "dosFile", area.dosFile != 0);
    member(json, "debug", area.debug != 0);
    member(json, "ccOff", area.ccOff != 0);
    member(json, "noLink", area.noLink != 0);
    member(json, "keepSb", area.keepSb != 0);
    member(json, "noPack", area.noPack != 0);
    member(json, "kill", area.kill != 0);
    writeSeenBys(json, "sbAdd", area.sbAdd);
    writeSeenBys(json, "sbIgnore", area.sbIgnore);
    writeSubscriptions(json, area.downlinks);
    json.endObject();
}

void writeFileAreaJson(JsonWriter& json, const ConfigRecord& config, const FileAreaRecord& area) {
    json.beginObject();
    json.key("name");
    writeOptionalJson(json, area.areaName);
    json.key("path");
    writeOptionalJson(json, area.pathName);
    json.key("description");
    writeOptionalJson(json, area.description);
    json.key("group");
    writeOptionalJson(json, area.group);
    json.key("aka");
    writeAkaJson(json, config, area.useAka);
    member(json, "pass", area.pass != 0);
    member(json, "sendOrig", area.sendOrig != 0);
    member(json, "noCrc", area.noCrc != 0);
    member(json, "noReplace", area.noReplace != 0);
    member(json, "noDiz", area.noDiz != 0);
    member(json, "purge", area.purge);
    member(json, "levelRead", area.levelRead);
    member(json, "levelWrite", area.levelWrite);
    member(json, "mandatory", area.mandatory != 0);
    member(json, "manual", area.manual != 0);
    member(json, "hide", area.hide != 0);
    member(json, "noPause", area.noPause != 0);
    writeSubscriptions(json, area.downlinks);
    json.endObject();
}

void writeBbsAreaJson(JsonWriter& json, const BbsAreaRecord& area) {
    json.beginObject();
    json.key("name");
    writeOptionalJson(json, area.areaName);
    json.key("path");
    writeOptionalJson(json, area.pathName);
    json.key("description");
    writeOptionalJson(json, area.description);
    json.endObject();
}
