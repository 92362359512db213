#pragma once
// The rights of a link subscribed to an area: what it may receive (`export`) and send
// (`import`), from the link's own settings, its groups and levels, the area's flags and the link
// options given on the area's line.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "config/record/config_record.h"

/// The outcome of an access check of a link on an echo area.
enum AccessCheck {
    kAccessGranted = 0,
    kAccessDeniedByGroup = 1,
    kAccessLevelTooLow = 2,
    kAccessPausedOrSwitchedOff = 3,  ///< paused (read only), or an optional group switched off
    kAccessNotSubscribed = 4,
};

/// May the link with index `link` read echo area `area` (receive its mail)? An AccessCheck.
int readAccessCheck(const ConfigRecord& config, const AreaRecord& area, std::size_t link);

/// May the link with index `link` write into echo area `area` (send mail to it)? An AccessCheck.
int writeAccessCheck(const ConfigRecord& config, const AreaRecord& area, std::size_t link);

/// Sets the rights of `subs`, subscriptions of echo area `area`.
void computeEchoRights(const ConfigRecord& config, const AreaRecord& area,
                       std::span<Subscription> subs);

/// Sets the rights of `subs`, subscriptions of file area `area`.
void computeFileRights(const ConfigRecord& config, const FileAreaRecord& area,
                       std::span<Subscription> subs);

/// The LinkOption bit of the link option `option` (r, w, mn or def, lower case); 0 for a word
/// that is no link option.
std::uint8_t linkOptionNamed(const std::string& option);

/// Applies the link options `options` (LinkOption bits) to `sub`, remembering them.
void applyLinkOptions(std::uint8_t options, Subscription& sub);
