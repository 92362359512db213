#pragma once
// The properties a fuzz target checks: a broken one is reported and stops the fuzzer like a crash.

#include <cstdio>
#include <cstdlib>

/// Aborts with the property's text and place when `condition` is false.
#define FUZZ_REQUIRE(condition)                                                              \
    do {                                                                                     \
        if (!(condition)) {                                                                  \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                    \
        }                                                                                    \
    } while (0)
