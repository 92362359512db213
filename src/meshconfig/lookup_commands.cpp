/*
 * Runs the `link` and `area` lookups against a loaded configuration and picks the JSON or word
 * writer for what they find. The link lookup parses the address text, finds the first link with
 * that address and reports whether it is an own address. The area lookup gathers the message,
 * netmail and file area of a name into AreaMatches; areasNamed is also exposed for reuse.
 */
#include "src/meshconfig/lookup_commands.h"

#include "config/record/lookups.h"
#include "helpers/text.h"
#include "src/meshconfig/lookup_json.h"
#include "src/meshconfig/lookup_words.h"
#include "src/meshconfig/meshconfig_options.h"

namespace {

// `area` is one of `areas`.
bool within(const std::vector<AreaRecord>& areas, const AreaRecord& area) {
    // Tells by address whether the reference points into the vector. The empty check avoids
    // comparing against the data() of an empty vector.
    return !areas.empty() && &area >= areas.data() && &area < areas.data() + areas.size();
}

}  // namespace

AreaMatches areasNamed(const ConfigRecord& config, const std::string& name) {
    AreaMatches matches;
    // The lookup answers the bad area for a name it does not know.
    const AreaRecord& area = areaByName(config, name);
    // The bad area is held outside the echo and local lists, so an unknown name leaves `message`
    // null here.
    matches.echo = within(config.echoAreas, area);
    if (matches.echo || within(config.localAreas, area)) matches.message = &area;
    matches.netmail = netmailAreaByName(config, name);
    matches.file = fileAreaByName(config, name);
    return matches;
}

int writeLinkLookup(const ConfigRecord& config, const StatementLog& log, const std::string& text,
                    LookupOptions options, std::FILE* out) {
    Address address;
    readAddressText(text, address);
    // A zone of 0 is taken to mean the text did not read as an address.
    if (address.zone == 0) {
        std::fprintf(stderr, "meshconfig: '%s' is no address (zone:net/node[.point])\n", escapeControls(text).c_str());
        return kUsageStatus;
    }
    std::optional<std::size_t> link = linkByAddress(config, address);
    if (!link) {
        std::fprintf(stderr, "meshconfig: no link has the address %s\n", addressText(address).c_str());
        return 1;
    }
    // Only the word writer reads `log`. That is why needsStatements skips the log for --json.
    if (options.json) writeLinkLookupJson(config, *link, isOwnAddress(config, address), options.secrets, out);
    else writeLinkLookupWords(config, log, *link, address, options.secrets, out);
    return 0;
}

int writeAreaLookup(const ConfigRecord& config, const StatementLog& log, const std::string& name,
                    LookupOptions options, std::FILE* out) {
    AreaMatches matches = areasNamed(config, name);
    // Status 1 only when none of the three kinds matched.
    if (!matches.message && !matches.netmail && !matches.file) {
        if (config.badArea.areaName)
            std::fprintf(stderr, "meshconfig: no area is named %s; the bad area %s takes its mail\n",
                         escapeControls(name).c_str(), escapeControls(*config.badArea.areaName).c_str());
        else
            std::fprintf(stderr, "meshconfig: no area is named %s\n", escapeControls(name).c_str());
        return 1;
    }
    if (options.json) writeAreaLookupJson(config, matches, out);
    else writeAreaLookupWords(config, log, matches, name, options.secrets, out);
    return 0;
}
