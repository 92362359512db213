#include "src/meshconfig/lookup_commands.h"

#include "config/record/lookups.h"
#include "src/meshconfig/area_json.h"
#include "src/meshconfig/meshconfig_options.h"
#include "src/meshconfig/record_json.h"

namespace {

// Writes the names of the areas of `areas` that link `link` is subscribed to.
template <typename Area>
void writeSubscribedNames(JsonWriter& json, const char* key, const std::vector<Area>& areas,
                          std::size_t link) {
    json.key(key);
    json.beginArray();
    for (const Area& area : areas)
        for (const Subscription& sub : area.downlinks)
            if (sub.link == link) json.string(area.areaName.value_or(""));
    json.endArray();
}

// The list and index of `area` if it is one of `areas`.
bool within(const std::vector<AreaRecord>& areas, const AreaRecord& area) {
    return !areas.empty() && &area >= areas.data() && &area < areas.data() + areas.size();
}

void beginMatch(JsonWriter& json, const char* list, std::size_t index) {
    json.beginObject();
    json.member("list", list);
    json.member("index", std::int64_t(index));
    json.key("area");
}

}  // namespace

int writeLinkLookup(const ConfigRecord& config, const std::string& text, std::FILE* out) {
    Address address;
    readAddressText(text, address);
    if (address.zone == 0) {
        std::fprintf(stderr, "meshconfig: '%s' is no address (zone:net/node[.point])\n", text.c_str());
        return kUsageStatus;
    }
    std::optional<std::size_t> link = linkByAddress(config, address);
    if (!link) {
        std::fprintf(stderr, "meshconfig: no link has the address %s\n", addressText(address).c_str());
        return 1;
    }
    JsonWriter json(out, true);
    json.beginObject();
    json.member("index", std::int64_t(*link));
    json.member("ownAddress", isOwnAddress(config, address));
    json.key("link");
    writeLinkJson(json, config, config.links[*link]);
    writeSubscribedNames(json, "echoAreas", config.echoAreas, *link);
    writeSubscribedNames(json, "localAreas", config.localAreas, *link);
    writeSubscribedNames(json, "fileAreas", config.fileAreas, *link);
    json.endObject();
    json.finish();
    return 0;
}

int writeAreaLookup(const ConfigRecord& config, const std::string& name, std::FILE* out) {
    const AreaRecord& area = areaByName(config, name);
    const AreaRecord* netmail = netmailAreaByName(config, name);
    const FileAreaRecord* file = fileAreaByName(config, name);
    bool message = within(config.echoAreas, area) || within(config.localAreas, area);
    if (!message && !netmail && !file) {
        if (config.badArea.areaName)
            std::fprintf(stderr, "meshconfig: no area is named %s; the bad area %s takes its mail\n",
                         name.c_str(), config.badArea.areaName->c_str());
        else
            std::fprintf(stderr, "meshconfig: no area is named %s\n", name.c_str());
        return 1;
    }
    JsonWriter json(out, true);
    json.beginArray();
    if (message) {
        bool echo = within(config.echoAreas, area);
        const std::vector<AreaRecord>& list = echo ? config.echoAreas : config.localAreas;
        beginMatch(json, echo ? "echoAreas" : "localAreas", std::size_t(&area - list.data()));
        writeAreaJson(json, config, area);
        json.endObject();
    }
    if (netmail) {
        beginMatch(json, "netmailAreas", std::size_t(netmail - config.netmailAreas.data()));
        writeAreaJson(json, config, *netmail);
        json.endObject();
    }
    if (file) {
        beginMatch(json, "fileAreas", std::size_t(file - config.fileAreas.data()));
        writeFileAreaJson(json, config, *file);
        json.endObject();
    }
    json.endArray();
    json.finish();
    return 0;
}
