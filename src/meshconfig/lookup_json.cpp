/*
 * Writes the link and area lookups as single indented JSON objects. Each object starts with the
 * document's format number, then the record objects produced by writeLinkJson, writeAreaJson and
 * writeFileAreaJson. Areas are identified by their list name and their index in it, which is
 * recovered by pointer arithmetic from the matched record.
 */
#include "src/meshconfig/lookup_json.h"

#include "src/meshconfig/area_json.h"
#include "src/meshconfig/record_json.h"

namespace {

// Writes the names of the areas of `areas` that link `link` is subscribed to.
template <typename Area>
void writeSubscribedNames(JsonWriter& json, const char* key, const std::vector<Area>& areas,
                          std::size_t link) {
    json.key(key);
    json.beginArray();
    // A name is written for each subscription of the link, in list order.
    for (const Area& area : areas)
        for (const Subscription& sub : area.downlinks)
            if (sub.link == link) json.string(area.areaName.value_or(""));
    json.endArray();
}

// Pointer difference from the start of the vector. `area` must be an element of `areas`.
template <typename Area>
std::size_t indexIn(const std::vector<Area>& areas, const Area& area) {
    return std::size_t(&area - areas.data());
}

// Leaves the match object open with the "area" key pending: the caller writes the area value, then
// calls endObject.
void beginMatch(JsonWriter& json, const char* list, std::size_t index) {
    json.beginObject();
    json.member("list", list);
    json.member("index", std::int64_t(index));
    json.key("area");
}

}  // namespace

void writeLinkLookupJson(const ConfigRecord& config, std::size_t link, bool ownAddress, Secrets secrets,
                         std::FILE* out) {
    JsonWriter json(out, true);
    json.beginObject();
    json.member("format", kJsonFormat);
    json.member("index", std::int64_t(link));
    json.member("ownAddress", ownAddress);
    json.key("link");
    // `link` must be a valid index into config.links, as linkByAddress provides.
    writeLinkJson(json, config, config.links[link], secrets);
    writeSubscribedNames(json, "echoAreas", config.echoAreas, link);
    writeSubscribedNames(json, "localAreas", config.localAreas, link);
    writeSubscribedNames(json, "fileAreas", config.fileAreas, link);
    json.endObject();
    json.finish();
}

void writeAreaLookupJson(const ConfigRecord& config, const AreaMatches& matches, std::FILE* out) {
    JsonWriter json(out, true);
    json.beginObject();
    json.member("format", kJsonFormat);
    json.key("matches");
    json.beginArray();
    if (matches.message) {
        // `echo` picks both the list whose index is written and its name in the output.
        const std::vector<AreaRecord>& list = matches.echo ? config.echoAreas : config.localAreas;
        beginMatch(json, matches.echo ? "echoAreas" : "localAreas", indexIn(list, *matches.message));
        writeAreaJson(json, config, *matches.message);
        json.endObject();
    }
    if (matches.netmail) {
        beginMatch(json, "netmailAreas", indexIn(config.netmailAreas, *matches.netmail));
        writeAreaJson(json, config, *matches.netmail);
        json.endObject();
    }
    if (matches.file) {
        beginMatch(json, "fileAreas", indexIn(config.fileAreas, *matches.file));
        writeFileAreaJson(json, config, *matches.file);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    json.finish();
}
