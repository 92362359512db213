/*
 * Hashes a line by folding its seed, its length and its bytes, sixteen at a time, through 128-bit
 * products.
 */
#include "src/ldiff/line_hash.h"

#include <cstring>

namespace {

constexpr std::uint64_t kOdd1 = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t kOdd2 = 0xD6E8FEB86659FD93ull;

// Folds the 128-bit product of two words into 64 bits: every input bit reaches every output bit.
std::uint64_t fold(std::uint64_t a, std::uint64_t b) {
    unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

std::uint64_t word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

}  // namespace

std::uint64_t lineHash(std::string_view line, std::uint64_t seed) {
    const char* p = line.data();
    std::size_t n = line.size();
    // Folding in the length keeps apart lines that differ only by trailing zero bytes, which the
    // zero-padded tail alone would hide.
    std::uint64_t h = fold(seed ^ kOdd1, line.size() ^ kOdd2);
    for (; n >= 16; p += 16, n -= 16) h = fold(word(p) ^ h, word(p + 8) ^ kOdd2);
    std::uint64_t last[2] = {0, 0};
    // n is below 16 here; the bytes past it stay zero, and an empty tail still takes one fold.
    std::memcpy(last, p, n);
    h = fold(last[0] ^ h, last[1] ^ kOdd2);
    return fold(h ^ kOdd1, h ^ seed ^ kOdd2);
}
