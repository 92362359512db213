#pragma once
// The records that link-level and announcement statements change.

#include <optional>
#include <string>

#include "config/config_record.h"

/// The record a link-level statement changes: the link defaults while a `linkdefaults` block is
/// open, else the last link; with neither, reports "You must define a link first before you use
/// <keyword>!" and ends the program with status 78.
LinkRecord& currentLinkTarget(ConfigRecord& config);

/// The path and file fields that the current link gave by its own statements (as opposed to
/// values copied from the link defaults); cleared by `link` and `linkdefaults`.
LinkRecord& linkFieldsSet();

/// The last announcement definition; with none, reports "You must define a AnnAreaTag first
/// before you use <keyword>!" and ends the program with status 78.
AnnounceDef& currentAnnounce(ConfigRecord& config);

/// The exit status of a configuration that cannot be used.
inline constexpr int kConfigErrorStatus = 78;
