#pragma once
// The exit statuses with which a program ends when its configuration cannot be used.

/// No configuration file could be found.
inline constexpr int kNoConfigStatus = 69;

/// The configuration has errors (its messages are written).
inline constexpr int kConfigErrorStatus = 78;
