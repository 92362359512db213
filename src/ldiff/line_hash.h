#pragma once
// Telling lines apart by a 64-bit hash.

#include <cstdint>
#include <string_view>

/// A function that maps a line's bytes to a 64-bit value; different seeds give independent values.
using LineHash = std::uint64_t (*)(std::string_view line, std::uint64_t seed);

/// The hash ldiff compares lines by: every byte counts (0x00 too), equal lines always get equal
/// values, and different lines equal values only by a rare chance that each seed draws anew.
std::uint64_t lineHash(std::string_view line, std::uint64_t seed);
