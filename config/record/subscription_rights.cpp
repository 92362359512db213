#include "config/record/subscription_rights.h"

#include <cstdint>

#include "config/record/lookups.h"

namespace {

// The right a check is about: reading (export) or writing (import).
enum class Right { Read, Write };

// Where the area's group stands for one link: among the public groups, the link's access groups
// and its optional groups. Found once for both rights of a subscription.
struct GroupStanding {
    bool isPublic = false, inAccess = false, inOptional = false;
};

GroupStanding groupStanding(const ConfigRecord& config, const AreaRecord& area,
                            const LinkRecord& l) {
    GroupStanding standing;
    if (!area.group) return standing;
    standing.isPublic = stringInList(area.group, config.publicGroups);
    standing.inAccess = !l.accessGrp.empty() && stringInList(area.group, l.accessGrp);
    standing.inOptional = stringInList(area.group, l.optGrp);
    return standing;
}

// The checks after the subscription itself (which the caller has established).
int accessOfSubscriber(const ConfigRecord& config, const AreaRecord& area, std::size_t link,
                       Right right, const GroupStanding& standing) {
    const LinkRecord& l = config.links[link];
    if (right == Right::Read && (l.pause & 1) && !area.noPause) return kAccessPausedOrSwitchedOff;
    bool denied = false;
    if (area.group) {
        if (!l.accessGrp.empty()) {
            denied = !standing.inAccess && !standing.isPublic;
        } else if (!config.publicGroups.empty()) {
            denied = !standing.isPublic;
        } else if (l.optGrp.empty()) {
            return kAccessDeniedByGroup;
        }
        if (standing.inOptional) {
            if ((right == Right::Read ? l.export_ : l.import) == 0) return kAccessPausedOrSwitchedOff;
            denied = false;
        }
    }
    std::int32_t areaLevel = right == Right::Read ? area.levelRead : area.levelWrite;
    if (static_cast<std::uint32_t>(areaLevel) > static_cast<std::uint32_t>(l.level))
        return kAccessLevelTooLow;
    return denied ? kAccessDeniedByGroup : kAccessGranted;
}

int accessCheck(const ConfigRecord& config, const AreaRecord& area, std::size_t link, Right right) {
    if (!isSubscribed(link, area)) return kAccessNotSubscribed;
    return accessOfSubscriber(config, area, link, right,
                              groupStanding(config, area, config.links[link]));
}

// The rights a subscription starts from: the link's own, unless the link has optional groups
// and the area's group is not one of them (`inOptional` says whether it is); then the area's
// mandatory and manual flags.
template <typename Area>
void startRights(const LinkRecord& link, const Area& area, Subscription& sub, bool inOptional) {
    if (!link.optGrp.empty() && !inOptional) {
        sub.export_ = sub.import = 1;
        sub.mandatory = sub.manual = 0;
    } else {
        sub.export_ = link.export_;
        sub.import = link.import;
        sub.mandatory = link.mandatory;
        sub.manual = link.manual;
    }
    if (area.mandatory) sub.mandatory = 1;
    if (area.manual) sub.manual = 1;
}

template <typename Area>
void startRights(const LinkRecord& link, const Area& area, Subscription& sub) {
    startRights(link, area, sub, stringInList(area.group, link.optGrp));
}

}  // namespace

int readAccessCheck(const ConfigRecord& config, const AreaRecord& area, std::size_t link) {
    return accessCheck(config, area, link, Right::Read);
}

int writeAccessCheck(const ConfigRecord& config, const AreaRecord& area, std::size_t link) {
    return accessCheck(config, area, link, Right::Write);
}

void computeEchoRights(const ConfigRecord& config, const AreaRecord& area,
                       std::span<Subscription> subs) {
    // The same checks as readAccessCheck and writeAccessCheck for a subscriber, both rights
    // decided at once: where the area's group stands for the link is the same for both, and
    // whether it is a public group is the same for every link (a mask subscribes hundreds).
    const bool hasGroup = area.group.has_value();
    const bool isPublic = hasGroup && stringInList(area.group, config.publicGroups);
    const bool anyPublic = !config.publicGroups.empty();
    for (Subscription& sub : subs) {
        const LinkRecord& link = config.links[sub.link];
        const bool inOptional =
            hasGroup && !link.optGrp.empty() && stringInList(area.group, link.optGrp);
        startRights(link, area, sub, inOptional);

        bool mayRead = true, mayWrite = true;
        if (hasGroup) {
            if (inOptional) {
                mayRead = link.export_ != 0;
                mayWrite = link.import != 0;
            } else if (!link.accessGrp.empty()) {
                mayRead = mayWrite = isPublic || stringInList(area.group, link.accessGrp);
            } else if (anyPublic) {
                mayRead = mayWrite = isPublic;
            } else {
                mayRead = mayWrite = !link.optGrp.empty();
            }
        }
        if ((link.pause & 1) && !area.noPause) mayRead = false;
        if (static_cast<std::uint32_t>(area.levelRead) > static_cast<std::uint32_t>(link.level))
            mayRead = false;
        if (static_cast<std::uint32_t>(area.levelWrite) > static_cast<std::uint32_t>(link.level))
            mayWrite = false;
        if (!mayRead) sub.export_ = 0;
        if (!mayWrite) sub.import = 0;
        applyLinkOptions(sub.given, sub);
    }
}

void computeFileRights(const ConfigRecord& config, const FileAreaRecord& area,
                       std::span<Subscription> subs) {
    for (Subscription& sub : subs) {
        const LinkRecord& link = config.links[sub.link];
        startRights(link, area, sub);
        if (link.level < area.levelRead) sub.export_ = 0;
        if (link.level < area.levelWrite) sub.import = 0;
        if ((link.pause & 2) && !area.noPause) sub.export_ = 0;
        applyLinkOptions(sub.given, sub);
    }
}

std::uint8_t linkOptionNamed(const std::string& option) {
    if (option == "r") return kLinkMayNotSend;
    if (option == "w") return kLinkMayNotReceive;
    if (option == "mn") return kLinkMandatory;
    if (option == "def") return kLinkDefault;
    return 0;
}

void applyLinkOptions(std::uint8_t options, Subscription& sub) {
    sub.given |= options;
    if (options & kLinkMayNotSend) sub.import = 0;
    if (options & kLinkMayNotReceive) sub.export_ = 0;
    if (options & kLinkMandatory) sub.mandatory = 1;
    if (options & kLinkDefault) sub.defLink = 1;
}
