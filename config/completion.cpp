/*
 * Finishes a ConfigRecord after its lines are read: it fills defaults and rebuilds the area
 * indexes, resolves carbon-copy areas to indexes, applies the readonly and writeonly masks to
 * subscriptions, resolves route targets to links and shortens packet passwords. The area indexes
 * hold pointers into the area vectors, so those vectors must not grow after applyLoadDefaults.
 */
#include "config/completion.h"

#include <cstdio>
#include <string>

#include "config/record/area_index.h"
#include "config/record/lookups.h"
#include "config/values/text_values.h"
#include "helpers/env.h"
#include "helpers/text.h"

namespace {

// Sets `import` (readonly) or `export` (writeonly) of every matching subscription.
void applyMaskPairs(ConfigRecord& config, const std::vector<MaskPair>& pairs, bool readOnly) {
    for (const MaskPair& pair : pairs) {
        std::string areaMask = pair.areaMask;
        // A leading "!" sets the bit and is removed before matching; without it the bit is
        // cleared.
        bool grant = !areaMask.empty() && areaMask[0] == '!';
        if (grant) areaMask.erase(0, 1);
        for (AreaRecord& area : config.echoAreas) {
            // Area names match without regard to case, but the link mask is matched with case
            // against the link's aka text.
            if (!area.areaName || !wildMatchNoCase(*area.areaName, areaMask)) continue;
            for (Subscription& sub : area.downlinks) {
                // A subscription whose link index is out of range is skipped.
                if (sub.link >= config.links.size()) continue;
                if (!wildMatch(addressText(config.links[sub.link].aka), pair.linkMask)) continue;
                // The rights are bits: each is set by name (a bit has no reference to choose).
                if (readOnly) sub.import = grant;
                else sub.export_ = grant;
            }
        }
    }
}

}  // namespace

std::size_t resolveCarbonAreas(ConfigRecord& config) {
    std::size_t unresolved = 0;
    for (CarbonRule& rule : config.carbons) {
        if (rule.rule & kRuleJoinedByAnd) continue;  // joined by AND: the group's last rule acts
        std::string name;
        if (rule.areaName && !rule.extSpawn) {
            name = *rule.areaName;
            // A leading "*" is dropped only for the lookup; rule.areaName keeps it.
            if (!name.empty() && name[0] == '*') name.erase(0, 1);
            std::optional<std::size_t> index;
            // Echo areas are searched first, then local, then netmail, and the first hit wins;
            // echo sets export_ and netmail sets netMail.
            if ((index = areaByNameIn(config.echoAreas, name))) {
                rule.areaKind = CarbonAreaKind::Echo;
                rule.export_ = 1;
            } else if ((index = areaByNameIn(config.localAreas, name))) {
                rule.areaKind = CarbonAreaKind::Local;
            } else if ((index = areaByNameIn(config.netmailAreas, name))) {
                rule.areaKind = CarbonAreaKind::Netmail;
                rule.netMail = 1;
            }
            if (index) {
                rule.area = index;
                continue;
            }
        }
        // Delete rules and rules with extSpawn never get a fallback area; a rule without a name
        // reaches the fallback with an empty name in the message.
        if (rule.action == kCarbonDelete || rule.extSpawn) continue;
        if (config.badArea.areaName) {
            std::printf("Could not find area \"%s\" for carbon copy. Use BadArea\n", name.c_str());
            bool starred = rule.areaName && !rule.areaName->empty() && (*rule.areaName)[0] == '*';
            rule.areaKind = CarbonAreaKind::Bad;
            rule.area = 0;
            // The star is carried over: "*FOO" with BadArea "BAD" becomes "*BAD".
            rule.areaName = (starred ? "*" : "") + *config.badArea.areaName;
            rule.export_ = 0;
        } else {
            std::printf("Could not find area \"%s\" for carbon copy and BadArea not defined. "
                        "Can't use this area for carbon copy\n",
                        name.c_str());
            rule.areaKind = CarbonAreaKind::None;
            rule.area.reset();
            // Only rules left with no area at all are counted.
            ++unresolved;
        }
    }
    return unresolved;
}

bool applyLoadDefaults(ConfigRecord& config) {
    // Defaults apply only to values that are unset or zero; the idle passthru timeout is replaced
    // only when negative, so 0 is kept.
    if (!config.areafixNames) config.areafixNames = "AreaFix AreaMgr tossd";
    if (!config.filefixNames) config.filefixNames = "FileFix FileMgr AllFix FileScan fanout";
    if (config.forwardRequestTimeout == 0) config.forwardRequestTimeout = 7;
    if (config.killedRequestTimeout == 0) config.killedRequestTimeout = 3;
    if (config.idlePassthruTimeout < 0) config.idlePassthruTimeout = 4;
    // On a duplicate area name this returns before tempDir is set.
    if (!rebuildAreaIndexes(config)) return false;
    if (!config.tempDir) {
        // An empty variable counts as unset: it would make the root directory the default.
        std::string dir = "/tmp/";
        // TEMP is tried first, then TMP, then TMPDIR, and the first non-empty one wins.
        for (const char* name : {"TEMP", "TMP", "TMPDIR"}) {
            std::optional<std::string> value = env().variable(name);
            if (value && !value->empty()) {
                dir = *value;
                break;
            }
        }
        // The reading has ended: a message about the value names no file, and line 0.
        ReadingContext afterReading;
        // The value goes through the same path reader as the tempdir keyword.
        readPathValue(KeywordValue{"tempdir", dir, afterReading}, config.tempDir);
    }
    return true;
}

void applyReadWriteOnly(ConfigRecord& config) {
    applyMaskPairs(config, config.readOnly, true);
    applyMaskPairs(config, config.writeOnly, false);
}

void resolveRouteTargets(ConfigRecord& config) {
    for (RouteRecord& route : config.routes) {
        if (!route.targetText) continue;
        // targetText is reset afterwards, so calling this again leaves routes that are already
        // resolved alone.
        route.target = linkByAddressText(config, *route.targetText);
        route.targetText.reset();
    }
}

// A packet password longer than 8 characters is cut to 8.
void cutPacketPasswords(ConfigRecord& config) {
    // Each link's passwords are separate strings, so cutting pktPwd leaves pwd whole.
    for (LinkRecord& link : config.links)
        if (link.pktPwd && link.pktPwd->size() > 8) link.pktPwd->resize(8);
}
