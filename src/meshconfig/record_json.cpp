/*
 * Writes a loaded configuration record as one JSON object through a JsonWriter. The object holds a
 * format number, the global settings, links and link defaults, areas, nodelists, archivers,
 * routing, carbon-copy rules, file-echo lists and announcements. Settings of a scope are found by
 * walking the keyword table and asking settingValue for each row of that scope, so their members
 * and order follow the table and secrets are masked there. Record lists go through writeArray,
 * which writes a key and an array around one callback per element. Numeric codes become words
 * through small tables, and the writer's finish result is the function's result.
 */
#include "src/meshconfig/record_json.h"

#include <algorithm>
#include <span>

#include "src/meshconfig/area_json.h"
#include "src/meshconfig/json_writer.h"
#include "src/meshconfig/setting_views.h"

namespace {

// Maps each SettingValue type to a JSON type: Absent to null, a Boolean held as a number to true
// when it is nonzero, and a List to an array of strings.
void writeValue(JsonWriter& json, const SettingValue& value) {
    switch (value.type) {
        case SettingValue::Type::Absent: json.null(); break;
        case SettingValue::Type::Boolean: json.boolean(value.number != 0); break;
        case SettingValue::Type::Number: json.number(value.number); break;
        case SettingValue::Type::Text: json.string(value.text); break;
        case SettingValue::Type::List:
            json.beginArray();
            for (const std::string& item : value.list) json.string(item);
            json.endArray();
            break;
    }
}

// Every setting of the scopes `scopes` in `records`, keyed by its keyword, in table order.
void writeSettings(JsonWriter& json, const SettingRecords& records, std::initializer_list<Scope> scopes,
                   Secrets secrets) {
    // Members come in keyword-table order, not alphabetically. Rows whose view gives no value
    // (statements that build records) are left out entirely, not written as null.
    for (const KeywordEntry& entry : keywordTable()) {
        // scopes is a short initializer list, so each row gets a linear search.
        if (std::find(scopes.begin(), scopes.end(), entry.scope) == scopes.end()) continue;
        std::optional<SettingValue> value = settingValue(entry, records, secrets);
        // nullopt means the statement sets no single value. An Absent value is still written, as
        // null.
        if (!value) continue;
        json.key(entry.name);
        writeValue(json, *value);
    }
}

}  // namespace

// The name comes first. The settings are read with SettingRecords holding both the config and this
// link, so views that need both can resolve; ouraka, for example, indexes the config's addresses.
void writeLinkJson(JsonWriter& json, const ConfigRecord& config, const LinkRecord& link, Secrets secrets) {
    json.beginObject();
    json.member("name", link.name);
    writeSettings(json, SettingRecords{&config, &link}, {Scope::Link}, secrets);
    json.endObject();
}

namespace {

template <typename Item, typename Write>
void writeArray(JsonWriter& json, const char* name, const std::vector<Item>& items, Write write) {
    json.key(name);
    json.beginArray();
    for (const Item& item : items) write(item);
    json.endArray();
}

void writeAreas(JsonWriter& json, const ConfigRecord& config) {
    auto area = [&](const AreaRecord& a) { writeAreaJson(json, config, a); };
    auto single = [&](const char* name, const AreaRecord& a) {
        json.key(name);
        // badArea and dupeArea always exist as records. One whose areaName is unset is written as
        // null instead of an object.
        if (a.areaName) area(a);  // an area without a name is not defined
        else json.null();
    };
    writeArray(json, "echoAreas", config.echoAreas, area);
    writeArray(json, "localAreas", config.localAreas, area);
    writeArray(json, "netmailAreas", config.netmailAreas, area);
    single("badArea", config.badArea);
    single("dupeArea", config.dupeArea);
    // The echo-area defaults are always written as an object, whether they have a name or not.
    json.key("echoAreaDefaults");
    area(config.echoAreaDefaults);
    writeArray(json, "fileAreas", config.fileAreas,
               [&](const FileAreaRecord& a) { writeFileAreaJson(json, config, a); });
    json.key("fileAreaDefaults");
    writeFileAreaJson(json, config, config.fileAreaDefaults);
    writeArray(json, "bbsAreas", config.bbsAreas, [&](const BbsAreaRecord& a) { writeBbsAreaJson(json, a); });
}

void writeArchivers(JsonWriter& json, const ConfigRecord& config) {
    writeArray(json, "packers", config.packs, [&](const PackDef& pack) {
        json.beginObject();
        json.member("name", pack.name);
        json.member("command", pack.call);
        json.endObject();
    });
    writeArray(json, "unpackers", config.unpacks, [&](const UnpackDef& unpack) {
        // Builds the signature two hex digits per byte, high nibble first. A nibble whose mask
        // bits are all zero becomes '?'. Example: matchCode 0x50 with mask 0xF0 gives "5?".
        static constexpr char kHex[] = "0123456789abcdef";
        std::string signature;
        for (std::size_t i = 0; i < unpack.codeSize(); ++i) {
            for (int shift : {4, 0}) {
                // Any nonzero bit in the mask's nibble makes the whole nibble significant.
                bool significant = (unpack.mask[i] >> shift) & 0xF;
                signature += significant ? kHex[(unpack.matchCode[i] >> shift) & 0xF] : '?';
            }
        }
        json.beginObject();
        json.member("command", unpack.call);
        json.member("offset", unpack.offset);
        json.member("signature", signature);
        json.endObject();
    });
}

void writeRouting(JsonWriter& json, const ConfigRecord& config) {
    // Indexed by the record's code. kVias has a null entry, so via 0 has no word.
    static constexpr const char* kFlavours[] = {"normal", "hold", "crash", "direct", "immediate"};
    static constexpr const char* kVias[] = {nullptr, "host", "hub", "boss", "noroute", "nopack"};
    static constexpr const char* kKinds[] = {"route", "routemail", "routefile"};
    // A code with a word in the table is written as that word. A code without one is written as
    // null when it is 0 and as its number otherwise. For example, via 0 gives null, flavour 0
    // gives "normal", flavour 7 gives 7, and a negative code gives its number.
    auto word = [&](std::span<const char* const> words, std::int32_t code) {
        if (code >= 0 && std::size_t(code) < words.size() && words[std::size_t(code)])
            json.string(words[std::size_t(code)]);
        else if (code == 0) json.null();
        else json.number(code);
    };
    writeArray(json, "routes", config.routes, [&](const RouteRecord& route) {
        json.beginObject();
        json.key("statement");
        word(kKinds, route.routeKind);
        json.key("flavour");
        word(kFlavours, route.flavour);
        json.key("via");
        word(kVias, route.routeVia);
        json.key("target");
        // target is optional. It is widened to int64 for the writer.
        if (route.target) json.number(std::int64_t(*route.target));
        else json.null();
        json.member("pattern", route.pattern);
        json.endObject();
    });
    writeArray(json, "remaps", config.remaps, [&](const RemapRecord& remap) {
        json.beginObject();
        json.member("name", remap.toName);
        json.member("from", addressText(remap.oldAddress));
        json.member("to", addressText(remap.newAddress));
        json.endObject();
    });
}

void writeCarbons(JsonWriter& json, const ConfigRecord& config) {
    static constexpr const char* kConditions[] = {"to", "from", "kludge", "subj", "groups", "fromarea", "text", "addr"};
    static constexpr const char* kActions[] = {"copy", "move", "delete"};
    static constexpr const char* kAreaKinds[] = {nullptr, "echo", "local", "netmail", "bad"};
    writeArray(json, "carbonCopies", config.carbons, [&](const CarbonRule& rule) {
        json.beginObject();
        json.key("condition");
        // 8 is the number of entries in kConditions. Codes outside 0..7 are written as numbers.
        if (rule.conditionType >= 0 && rule.conditionType < 8) json.string(kConditions[rule.conditionType]);
        else json.number(rule.conditionType);
        json.member("text", rule.conditionText);
        json.member("address", addressText(rule.conditionAddress));
        // negated and andNext are separate bits of the one rule field.
        json.member("negated", (rule.rule & kRuleNegated) != 0);
        json.member("andNext", (rule.rule & kRuleJoinedByAnd) != 0);
        json.key("action");
        // 3 is the number of entries in kActions. Other codes are written as numbers.
        if (rule.action >= 0 && rule.action < 3) json.string(kActions[rule.action]);
        else json.number(rule.action);
        json.member("area", rule.areaName);
        json.key("areaKind");
        // The null entry at kind 0 is written as null.
        if (const char* kind = kAreaKinds[static_cast<int>(rule.areaKind)]) json.string(kind);
        else json.null();
        json.key("areaIndex");
        if (rule.area) json.number(std::int64_t(*rule.area));
        else json.null();
        json.member("extern", rule.extSpawn != 0);
        json.member("export", rule.export_ != 0);
        json.member("netmail", rule.netMail != 0);
        json.member("reason", rule.reason);
        json.endObject();
    });
}

void writeFileEchoLists(JsonWriter& json, const ConfigRecord& config) {
    static constexpr const char* kSaveActions[] = {"none", "copy", "link"};
    static constexpr const char* kListTypes[] = {"dir", "global", "dirlist"};
    auto pairs = [&](const char* name, const std::vector<MaskPair>& list) {
        writeArray(json, name, list, [&](const MaskPair& pair) {
            json.beginObject();
            json.member("links", pair.linkMask);
            json.member("areas", pair.areaMask);
            json.endObject();
        });
    };
    // readOnly and writeOnly share one shape: a link mask paired with an area mask.
    pairs("readOnly", config.readOnly);
    pairs("writeOnly", config.writeOnly);
    writeArray(json, "saveTic", config.saveTic, [&](const SaveTicDef& save) {
        json.beginObject();
        json.member("areas", save.fileAreaNameMask);
        json.member("path", save.pathName);
        json.member("action", kSaveActions[save.fileAction]);
        json.endObject();
    });
    writeArray(json, "execOnFile", config.execOnFile, [&](const ExecOnFileDef& exec) {
        json.beginObject();
        json.member("area", exec.fileArea);
        json.member("file", exec.fileName);
        json.member("command", exec.command);
        json.endObject();
    });
    writeArray(json, "fileLists", config.fileLists, [&](const FileListDef& list) {
        json.beginObject();
        json.member("type", kListTypes[list.type]);
        json.key("words");
        json.beginArray();
        for (const std::string& word : list.words) json.string(word);
        json.endArray();
        json.endObject();
    });
}

}  // namespace

// The members are written in a fixed order, with "format" first.
bool writeRecordJson(const ConfigRecord& config, std::FILE* out, Secrets secrets) {
    JsonWriter json(out);
    json.beginObject();
    json.member("format", kJsonFormat);
    json.key("settings");
    json.beginObject();
    // Global settings are nested under "settings". The settings of links, nodelists and
    // announcements sit beside each record's own name instead.
    writeSettings(json, SettingRecords{&config}, {Scope::Global}, secrets);
    json.endObject();
    writeArray(json, "links", config.links, [&](const LinkRecord& link) { writeLinkJson(json, config, link, secrets); });
    json.key("linkDefaults");
    // linkDefaults is optional. Without it the member is null.
    if (config.linkDefaults) writeLinkJson(json, config, *config.linkDefaults, secrets);
    else json.null();
    writeAreas(json, config);
    writeArray(json, "nodelists", config.nodelists, [&](const NodelistDef& nodelist) {
        json.beginObject();
        json.member("name", nodelist.name);
        // The nodelist goes in the fourth slot of SettingRecords, with the link and announcement
        // slots null, so only views of the Nodelist scope are asked.
        writeSettings(json, SettingRecords{&config, nullptr, nullptr, &nodelist}, {Scope::Nodelist}, secrets);
        json.endObject();
    });
    writeArchivers(json, config);
    writeRouting(json, config);
    writeCarbons(json, config);
    writeFileEchoLists(json, config);
    writeArray(json, "announcements", config.announces, [&](const AnnounceDef& announce) {
        json.beginObject();
        json.member("areaTag", announce.areaTag);
        // Announcements take settings of two scopes, read with the announcement in the third slot
        // and no link.
        writeSettings(json, SettingRecords{&config, nullptr, &announce},
                      {Scope::Announcement, Scope::LinkThenAnnouncement}, secrets);
        json.endObject();
    });
    json.endObject();
    // Writes in between are not checked one by one. finish gives the single result.
    return json.finish();
}
