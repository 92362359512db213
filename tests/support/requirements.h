#pragma once
// What a test needs from the machine, and whether its absence skips the test or fails it.
//
// LKIT_REQUIRE lists (comma-separated) what must be present: `realdata` (the network's lists
// beside the project), `tmpfs` (mounting a small tmpfs), `tools` (dpkg-dev, man-db, faketime,
// the archivers). Without it a test that lacks one of them is skipped; with it, it fails, so CI
// cannot pass having run less than it claims.

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

/// True when LKIT_REQUIRE names `what` ("realdata", "tmpfs" or "tools").
bool required(const std::string& what);

/// True when `program` is found on the tests' own PATH (see toolPath).
bool toolAvailable(const std::string& program);

}  // namespace testing_support

/// Skips the current test for `reason`, or fails it when LKIT_REQUIRE names `what`.
#define LKIT_SKIP_UNLESS_REQUIRED(what, reason)                                                     \
    do {                                                                                            \
        if (::testing_support::required(what))                                                      \
            GTEST_FAIL() << reason << " (LKIT_REQUIRE names " << (what) << ")";                     \
        GTEST_SKIP() << reason;                                                                     \
    } while (false)
