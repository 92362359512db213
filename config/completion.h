#pragma once
// The steps that complete a configuration after its last line has been read.

#include <cstddef>

#include "config/record/config_record.h"

/// Points each carbon rule that names an area at that area (echo, then local, then netmail),
/// else at the bad area after a message; returns the number of rules left without an area.
std::size_t resolveCarbonAreas(ConfigRecord& config);

/// Robot names, request timeouts, area indexes and the temporary directory default; false after
/// the message when an area name is used twice.
bool applyLoadDefaults(ConfigRecord& config);

/// Applies the `readonly` pairs, then the `writeonly` pairs, to the echo areas' subscriptions.
void applyReadWriteOnly(ConfigRecord& config);

/// Looks each route's target link up again by its address text, then drops the text.
void resolveRouteTargets(ConfigRecord& config);

/// Cuts every link's packet password to its first 8 characters.
void cutPacketPasswords(ConfigRecord& config);
