/*
 * Skips a given number of LF bytes in a buffer. The first call picks, once per process, between a
 * memchr loop and an AVX2 loop that counts the LFs in each 64-byte block.
 */
#include "nodelist/line_ends.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define LKIT_LINE_ENDS_AVX2 1
#endif

const char* skipLineEndsPortable(const char* p, const char* stop, int& remaining) {
    while (remaining > 0) {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(stop - p));
        // When there are fewer LFs than asked for, `remaining` keeps the shortfall and `stop` is
        // returned.
        if (!lf) return stop;
        p = static_cast<const char*>(lf) + 1;
        --remaining;
    }
    return p;
}

namespace {

#ifdef LKIT_LINE_ENDS_AVX2

// Counts the LF bytes 64 at a time; only the block holding the wanted one is searched bit by bit.
__attribute__((target("avx2,popcnt,bmi")))
const char* skipLineEndsAvx2(const char* p, const char* stop, int& remaining) {
    const __m256i lf = _mm256_set1_epi8('\n');
    // Only whole 64-byte blocks are loaded, so no load reads past `stop`; the shorter tail goes to
    // the portable loop.
    while (remaining > 0 && stop - p >= 64) {
        __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        std::uint64_t mask =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, lf))) |
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(high, lf))))
                << 32;
        int found = static_cast<int>(_mm_popcnt_u64(mask));
        if (found >= remaining) {
            // Each `mask &= mask - 1` clears the lowest set bit. With remaining 3 and LF bits at
            // 2, 9 and 40, two clears leave bit 40, so the result is p + 41.
            for (int k = 1; k < remaining; ++k) mask &= mask - 1;  // drop the earlier LFs
            remaining = 0;
            return p + _tzcnt_u64(mask) + 1;
        }
        remaining -= found;
        p += 64;
    }
    return skipLineEndsPortable(p, stop, remaining);
}

#endif

using SkipFunction = const char* (*)(const char*, const char*, int&);

SkipFunction bestSkip() {
#ifdef LKIT_LINE_ENDS_AVX2
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
        __builtin_cpu_supports("bmi"))
        return skipLineEndsAvx2;
#endif
    return skipLineEndsPortable;
}

}  // namespace

const char* skipLineEnds(const char* p, const char* stop, int& remaining) {
    // The static is set on the first call, so the processor check runs only once.
    static const SkipFunction skip = bestSkip();
    return skip(p, stop, remaining);
}
