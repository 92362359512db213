#pragma once
// Why a subscription has its rights: the rules of subscription_rights.cpp told in the
// configuration's words ("area group F is not in the link's accessgrp A,B"), for a program that
// explains an area or a link.

#include <string>
#include <vector>

#include "config/record/config_record.h"

/// One right of a subscription (`export`: the link receives the area's mail; `import`: it may
/// send into the area), and the rules that decided it: every rule that took it away, in the
/// order the rules apply, or the readonly or writeonly pair that gave it back.
struct RightReason {
    bool granted = true;
    std::vector<std::string> reasons;
};

/// Both rights of a subscription, as the rules give them from the records as they stand.
struct SubscriptionReasons {
    RightReason exportRight, importRight;
};

/// The rights of `sub`, a subscription of echo (or local) area `area`, and why (the readonly and
/// writeonly pairs apply to echo areas only).
SubscriptionReasons echoSubscriptionReasons(const ConfigRecord& config, const AreaRecord& area,
                                            const Subscription& sub);

/// The rights of `sub`, a subscription of file area `area`, and why.
SubscriptionReasons fileSubscriptionReasons(const ConfigRecord& config, const FileAreaRecord& area,
                                            const Subscription& sub);
