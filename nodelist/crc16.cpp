#include "nodelist/crc16.h"

#include <array>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LKIT_CRC16_CLMUL 1
#endif

// The CRC of a message M (first bit highest) is M(x)·x^16 mod P(x), P = x^16 + x^12 + x^5 + 1.
// Feeding n bytes B into a running value c gives (c·x^(8n) + B·x^16) mod P, which is the CRC from
// 0 of B with c XORed into its first two bytes. The fast methods rest on that identity.

namespace {

constexpr unsigned kPoly = 0x1021;

using Table = std::array<std::uint16_t, 256>;

// slices[k][v] = v·x^(8k+16) mod P; slices[0] is the classic byte table.
constexpr std::array<Table, 8> makeSlices() {
    std::array<Table, 8> t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned c = i << 8;
        for (int k = 0; k < 8; ++k) c = (c & 0x8000) ? ((c << 1) ^ kPoly) : (c << 1);
        t[0][i] = static_cast<std::uint16_t>(c & 0xFFFF);
    }
    for (std::size_t k = 1; k < t.size(); ++k)
        for (unsigned i = 0; i < 256; ++i) {
            unsigned prev = t[k - 1][i];
            t[k][i] = static_cast<std::uint16_t>(((prev << 8) ^ t[0][prev >> 8]) & 0xFFFF);
        }
    return t;
}

constexpr std::array<Table, 8> kSlices = makeSlices();
constexpr const Table& kTable = kSlices[0];

std::uint16_t bytewise(std::uint16_t crc, const unsigned char* p, std::size_t n) {
    unsigned c = crc;
    for (std::size_t i = 0; i < n; ++i) c = ((c << 8) ^ kTable[((c >> 8) ^ p[i]) & 0xFF]) & 0xFFFF;
    return static_cast<std::uint16_t>(c);
}

std::uint16_t sliced(std::uint16_t crc, const unsigned char* p, std::size_t n) {
    unsigned c = crc;
    for (; n >= 8; p += 8, n -= 8) {
        c = kSlices[7][p[0] ^ (c >> 8)] ^ kSlices[6][p[1] ^ (c & 0xFF)] ^ kSlices[5][p[2]] ^
            kSlices[4][p[3]] ^ kSlices[3][p[4]] ^ kSlices[2][p[5]] ^ kSlices[1][p[6]] ^
            kSlices[0][p[7]];
    }
    return bytewise(static_cast<std::uint16_t>(c), p, n);
}

#ifdef LKIT_CRC16_CLMUL

// x^n mod P, the constants of the folding below.
constexpr std::uint64_t xPowerModP(unsigned n) {
    unsigned r = 1;
    for (unsigned i = 0; i < n; ++i) {
        r <<= 1;
        if (r & 0x10000) r ^= 0x10000 | kPoly;
    }
    return r;
}

#define LKIT_CLMUL_TARGET __attribute__((target("pclmul,ssse3")))
#define LKIT_WIDE_TARGET __attribute__((target("pclmul,ssse3,avx512f,avx512bw,vpclmulqdq")))

// Folding by D bits multiplies the high half by x^(D+64) and the low half by x^D (modulo P).
constexpr long long kFold128High = xPowerModP(192), kFold128Low = xPowerModP(128);
constexpr long long kFold512High = xPowerModP(576), kFold512Low = xPowerModP(512);
constexpr long long kFold2048High = xPowerModP(2112), kFold2048Low = xPowerModP(2048);

// Loads 16 message bytes as one 128-bit polynomial: the first byte's top bit becomes x^127.
LKIT_CLMUL_TARGET inline __m128i loadChunk(const unsigned char* p) {
    const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), reverse);
}

// acc·x^D, congruent modulo P, for k = {low: x^(D+64) mod P, high: x^D mod P}; below 2^80.
LKIT_CLMUL_TARGET inline __m128i fold(__m128i acc, __m128i k) {
    return _mm_xor_si128(_mm_clmulepi64_si128(acc, k, 0x01), _mm_clmulepi64_si128(acc, k, 0x10));
}

// The running value c goes into the first two message bytes of the first chunk.
LKIT_CLMUL_TARGET inline __m128i startValue(std::uint16_t crc) {
    return _mm_set_epi64x(static_cast<long long>(std::uint64_t(crc) << 48), 0);
}

// Folds the remaining whole chunks into acc (which stands for everything before p), then reduces
// acc with the byte table and feeds the tail of fewer than 16 bytes.
LKIT_CLMUL_TARGET std::uint16_t finish(__m128i acc, const unsigned char* p, std::size_t n) {
    const __m128i k128 = _mm_set_epi64x(kFold128Low, kFold128High);
    for (; n >= 16; p += 16, n -= 16) acc = _mm_xor_si128(fold(acc, k128), loadChunk(p));
    // acc ≡ the message so far; its CRC from 0, as 16 bytes first byte highest, is the value.
    alignas(16) unsigned char bytes[16];
    const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), _mm_shuffle_epi8(acc, reverse));
    return sliced(sliced(0, bytes, sizeof bytes), p, n);
}

// Carry-less multiplication folds 64 bytes per step in four independent 128-bit lanes.
LKIT_CLMUL_TARGET std::uint16_t clmul(std::uint16_t crc, const unsigned char* p, std::size_t n) {
    if (n < 64) return sliced(crc, p, n);
    const __m128i k512 = _mm_set_epi64x(kFold512Low, kFold512High);
    const __m128i k128 = _mm_set_epi64x(kFold128Low, kFold128High);
    __m128i a0 = _mm_xor_si128(loadChunk(p), startValue(crc));
    __m128i a1 = loadChunk(p + 16);
    __m128i a2 = loadChunk(p + 32);
    __m128i a3 = loadChunk(p + 48);
    p += 64;
    n -= 64;
    for (; n >= 64; p += 64, n -= 64) {
        a0 = _mm_xor_si128(fold(a0, k512), loadChunk(p));
        a1 = _mm_xor_si128(fold(a1, k512), loadChunk(p + 16));
        a2 = _mm_xor_si128(fold(a2, k512), loadChunk(p + 32));
        a3 = _mm_xor_si128(fold(a3, k512), loadChunk(p + 48));
    }
    a1 = _mm_xor_si128(a1, fold(a0, k128));
    a2 = _mm_xor_si128(a2, fold(a1, k128));
    return finish(_mm_xor_si128(a3, fold(a2, k128)), p, n);
}

// Loads 64 message bytes as four 128-bit polynomials, one per lane, the earliest in lane 0.
LKIT_WIDE_TARGET inline __m512i loadBlock(const unsigned char* p) {
    constexpr long long low = 0x08090A0B0C0D0E0F, high = 0x0001020304050607;
    const __m512i reverse = _mm512_set_epi64(high, low, high, low, high, low, high, low);
    return _mm512_shuffle_epi8(_mm512_loadu_si512(p), reverse);
}

// The fold constant k of fold() in each of the four lanes.
LKIT_WIDE_TARGET inline __m512i laneConstant(long long low, long long high) {
    return _mm512_set_epi64(low, high, low, high, low, high, low, high);
}

// fold() in each of the four lanes.
LKIT_WIDE_TARGET inline __m512i foldLanes(__m512i acc, __m512i k) {
    return _mm512_xor_si512(_mm512_clmulepi64_epi128(acc, k, 0x01),
                            _mm512_clmulepi64_epi128(acc, k, 0x10));
}

// The same folding with 512-bit registers: 256 bytes per step in sixteen lanes.
LKIT_WIDE_TARGET std::uint16_t clmulWide(std::uint16_t crc, const unsigned char* p, std::size_t n) {
    if (n < 256) return clmul(crc, p, n);
    const __m512i k2048 = laneConstant(kFold2048Low, kFold2048High);
    const __m512i k512 = laneConstant(kFold512Low, kFold512High);
    const __m128i k128 = _mm_set_epi64x(kFold128Low, kFold128High);
    const long long start = static_cast<long long>(std::uint64_t(crc) << 48);
    __m512i a0 = _mm512_xor_si512(loadBlock(p), _mm512_set_epi64(0, 0, 0, 0, 0, 0, start, 0));
    __m512i a1 = loadBlock(p + 64);
    __m512i a2 = loadBlock(p + 128);
    __m512i a3 = loadBlock(p + 192);
    p += 256;
    n -= 256;
    for (; n >= 256; p += 256, n -= 256) {
        a0 = _mm512_xor_si512(foldLanes(a0, k2048), loadBlock(p));
        a1 = _mm512_xor_si512(foldLanes(a1, k2048), loadBlock(p + 64));
        a2 = _mm512_xor_si512(foldLanes(a2, k2048), loadBlock(p + 128));
        a3 = _mm512_xor_si512(foldLanes(a3, k2048), loadBlock(p + 192));
    }
    a1 = _mm512_xor_si512(a1, foldLanes(a0, k512));
    a2 = _mm512_xor_si512(a2, foldLanes(a1, k512));
    a3 = _mm512_xor_si512(a3, foldLanes(a2, k512));
    for (; n >= 64; p += 64, n -= 64) a3 = _mm512_xor_si512(foldLanes(a3, k512), loadBlock(p));
    alignas(64) __m128i lanes[4];
    _mm512_store_si512(lanes, a3);
    __m128i acc = lanes[0];
    for (int lane = 1; lane < 4; ++lane) acc = _mm_xor_si128(fold(acc, k128), lanes[lane]);
    return finish(acc, p, n);
}

#endif

using UpdateFunction = std::uint16_t (*)(std::uint16_t, const unsigned char*, std::size_t);

template <UpdateFunction f>
void adapt(std::uint16_t& crc, const void* bytes, std::size_t count) {
    crc = f(crc, static_cast<const unsigned char*>(bytes), count);
}

}  // namespace

std::vector<Crc16Method> crc16Methods() {
    std::vector<Crc16Method> methods = {{"bytewise", adapt<bytewise>}, {"sliced", adapt<sliced>}};
#ifdef LKIT_CRC16_CLMUL
    __builtin_cpu_init();
    if (__builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3")) {
        methods.push_back({"clmul", adapt<clmul>});
        if (__builtin_cpu_supports("vpclmulqdq") && __builtin_cpu_supports("avx512f") &&
            __builtin_cpu_supports("avx512bw"))
            methods.push_back({"clmul-wide", adapt<clmulWide>});
    }
#endif
    return methods;
}

void crc16_init(std::uint16_t& crc) { crc = 0; }

void crc16_update(std::uint16_t& crc, const void* bytes, std::size_t count) {
    static const auto update = crc16Methods().back().update;
    update(crc, bytes, count);
}

void crc16UpdateBytewise(std::uint16_t& crc, const void* bytes, std::size_t count) {
    adapt<bytewise>(crc, bytes, count);
}

void crc16_finish(std::uint16_t&) {}

namespace {

// a·b modulo P, polynomials over GF(2) of degree below 16.
std::uint16_t multiplyModP(std::uint16_t a, std::uint16_t b) {
    std::uint32_t product = 0;
    for (int bit = 15; bit >= 0; --bit) {
        product <<= 1;
        if ((b >> bit) & 1) product ^= a;
    }
    for (int bit = 30; bit >= 16; --bit)
        if ((product >> bit) & 1) product ^= (0x10000u | kPoly) << (bit - 16);
    return static_cast<std::uint16_t>(product);
}

}  // namespace

std::uint16_t crc16Combine(std::uint16_t first, std::uint16_t second, std::uint64_t secondLength) {
    std::uint16_t shift = 1, power = 0x100;  // x^0, x^8
    for (std::uint64_t n = secondLength; n != 0; n >>= 1) {
        if (n & 1) shift = multiplyModP(shift, power);
        power = multiplyModP(power, power);
    }
    return static_cast<std::uint16_t>(multiplyModP(first, shift) ^ second);
}
