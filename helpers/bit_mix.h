#pragma once
// Spreading the bits of a key over a whole word, for the open-addressed tables of the program.

#include <cstdint>

/// Every bit of `h` moved into every bit of the result (the final step of the murmur hash).
constexpr std::uint64_t mixBits(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    return h ^ h >> 33;
}
