/*
 * Works out whether a subscription has its export and import rights, and why not, as two
 * RightReason values. Each refusal clears the right and adds a reason text. For echo and local
 * areas, the checks run in order: the link's switches or its optional group, group access, pause,
 * levels, and the options given on the area line. Echo areas then get the readonly and writeonly
 * pairs, and a "!" pair is the only step that can grant a right again. File areas get a shorter
 * chain, with no group or mask checks.
 */
#include "config/record/subscription_reasons.h"

#include <cstdint>

#include "config/record/lookups.h"
#include "helpers/text.h"

namespace {

// Reasons accumulate, so a right refused by several steps lists each one.
void refuse(RightReason& right, std::string why) {
    right.granted = false;
    right.reasons.push_back(std::move(why));
}

// The readonly (`import`) or writeonly (`export`) pairs that match the area and the link: each
// takes the right away, or with "!" before its area mask gives it back.
void maskPairs(const AreaRecord& area, const LinkRecord& link,
               const std::vector<MaskPair>& pairs, const char* statement, RightReason& right) {
    // Pairs apply in list order, so a later pair overrides an earlier one. A "!" pair replaces
    // every earlier reason, including those from steps before maskPairs, with its own single text.
    for (const MaskPair& pair : pairs) {
        std::string areaMask = pair.areaMask;
        const bool grant = !areaMask.empty() && areaMask[0] == '!';
        // The "!" is stripped only for matching; the reason text keeps the mask as written.
        if (grant) areaMask.erase(0, 1);
        // The area name is matched against the area mask with wildMatchNoCase, and the link's
        // address text against the link mask with wildMatch. An area without a name matches no
        // pair.
        if (!area.areaName || !wildMatchNoCase(*area.areaName, areaMask) ||
            !wildMatch(addressText(link.aka), pair.linkMask))
            continue;
        std::string why = std::string(statement) + " " + pair.linkMask + " " + pair.areaMask;
        if (grant) {
            right.granted = true;
            right.reasons = {why + " gives it back"};
        } else {
            refuse(right, why);
        }
    }
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    // {"A","B"} gives "A,B", and an empty list gives "".
    for (const std::string& word : words) text += (text.empty() ? "" : ",") + word;
    return text;
}

// The rights a subscription starts from: the link's own, unless it has optional groups and the
// area's group is not one of them (then both start granted).
void startingRights(const LinkRecord& link, bool inOptional, SubscriptionReasons& reasons) {
    // A link with optional groups, none of them the area's group, starts with nothing refused.
    if (!link.optGrp.empty() && !inOptional) return;
    if (!link.export_) refuse(reasons.exportRight, "the link has export off");
    if (!link.import) refuse(reasons.importRight, "the link has import off");
}

// The link options given after the link on the area's line.
void givenOptions(const Subscription& sub, SubscriptionReasons& reasons) {
    // The two bits are tested separately, so both rights may be refused at once.
    if (sub.given & kLinkMayNotReceive) refuse(reasons.exportRight, "-w after the link on the area's line");
    if (sub.given & kLinkMayNotSend) refuse(reasons.importRight, "-r after the link on the area's line");
}

}  // namespace

SubscriptionReasons echoSubscriptionReasons(const ConfigRecord& config, const AreaRecord& area,
                                            const Subscription& sub) {
    // sub.link must be a valid link index; it is used directly.
    const LinkRecord& link = config.links[sub.link];
    SubscriptionReasons reasons;
    // True only when the area has a group, the link has optgrp, and the group is in it.
    const bool inOptional = area.group && !link.optGrp.empty() && stringInList(area.group, link.optGrp);
    // When the group is optional, startingRights is skipped, and the link's switches are checked
    // below with longer reasons instead.
    if (!inOptional) startingRights(link, inOptional, reasons);
    if (area.group) {
        const std::string group = "area group " + *area.group;
        if (inOptional) {
            // An optional group lifts the group checks; the link's own switches decide.
            const std::string among = group + " is one of the link's optgrp " + joined(link.optGrp);
            if (!link.export_) refuse(reasons.exportRight, among + ", and the link has export off");
            if (!link.import) refuse(reasons.importRight, among + ", and the link has import off");
        } else {
            std::string denial;
            const bool isPublic = stringInList(area.group, config.publicGroups);
            // accessgrp is checked first, then publicgroup alone, then neither. With accessgrp
            // {"A"}, publicgroup {"P"} and area group B, the denial reads "area group B is not in
            // the link's accessgrp A nor in publicgroup P".
            if (!link.accessGrp.empty()) {
                if (!isPublic && !stringInList(area.group, link.accessGrp)) {
                    denial = group + " is not in the link's accessgrp " + joined(link.accessGrp);
                    if (!config.publicGroups.empty()) denial += " nor in publicgroup " + joined(config.publicGroups);
                }
            } else if (!config.publicGroups.empty()) {
                if (!isPublic)
                    denial = group + " is not in publicgroup " + joined(config.publicGroups) +
                             ", and the link has no accessgrp";
            } else if (link.optGrp.empty()) {
                // A link with optgrp, none matching, and no accessgrp or publicgroup reaches no
                // denial here, and startingRights returned early for it, so group and switches
                // leave both its rights untouched.
                denial = group + ": the link has no accessgrp or optgrp, and there is no publicgroup";
            }
            if (!denial.empty()) {
                refuse(reasons.exportRight, denial);
                refuse(reasons.importRight, denial);
            }
        }
    }
    // Bit 1 of pause is for echo areas and bit 2 for file areas; an area with noPause is exempt
    // from both.
    if ((link.pause & 1) && !area.noPause) refuse(reasons.exportRight, "the link's echo areas are paused");
    // The levels are compared as unsigned, so a levelRead of -1 becomes 4294967295 and exceeds any
    // non-negative link level.
    if (static_cast<std::uint32_t>(area.levelRead) > static_cast<std::uint32_t>(link.level))
        refuse(reasons.exportRight, "the area's -lr " + std::to_string(static_cast<std::uint32_t>(area.levelRead)) +
                                        " is above the link's level " + std::to_string(link.level));
    if (static_cast<std::uint32_t>(area.levelWrite) > static_cast<std::uint32_t>(link.level))
        refuse(reasons.importRight, "the area's -lw " + std::to_string(static_cast<std::uint32_t>(area.levelWrite)) +
                                        " is above the link's level " + std::to_string(link.level));
    givenOptions(sub, reasons);
    // An echo area is recognised by its address lying inside echoAreas' storage. The area must
    // therefore be an element of config.echoAreas and not a copy, and local or netmail areas fail
    // the test.
    const bool echoArea = !config.echoAreas.empty() && &area >= config.echoAreas.data() &&
                          &area < config.echoAreas.data() + config.echoAreas.size();
    if (echoArea) {
        // readonly pairs act on importRight and writeonly pairs on exportRight.
        maskPairs(area, link, config.readOnly, "readonly", reasons.importRight);
        maskPairs(area, link, config.writeOnly, "writeonly", reasons.exportRight);
    }
    return reasons;
}

SubscriptionReasons fileSubscriptionReasons(const ConfigRecord& config, const FileAreaRecord& area,
                                            const Subscription& sub) {
    const LinkRecord& link = config.links[sub.link];
    SubscriptionReasons reasons;
    // Unlike the echo path, the optional-group test is passed straight into startingRights, and no
    // group-access checks follow.
    startingRights(link, stringInList(area.group, link.optGrp), reasons);
    // These levels are compared as signed, unlike the echo path.
    if (link.level < area.levelRead)
        refuse(reasons.exportRight, "the link's level " + std::to_string(link.level) + " is below the area's -lr " +
                                        std::to_string(area.levelRead));
    if (link.level < area.levelWrite)
        refuse(reasons.importRight, "the link's level " + std::to_string(link.level) + " is below the area's -lw " +
                                        std::to_string(area.levelWrite));
    // Bit 2 of pause is the file-area pause, checked with the area's noPause in the same way as
    // for echo areas.
    if ((link.pause & 2) && !area.noPause) refuse(reasons.exportRight, "the link's file areas are paused");
    givenOptions(sub, reasons);
    return reasons;
}
