#pragma once
// Expectations shared by the configuration tests.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/config_test_support.h"

namespace testing_support {

/// `text` with "@D" replaced by the fixture directory and "@P" by the message prefix of line N
/// of its configuration file ("@1" .. "@9" for lines 1 to 9).
inline std::string expand(const ConfigFixture& fixture, std::string text) {
    for (std::size_t at; (at = text.find("@D")) != std::string::npos;) text.replace(at, 2, fixture.dir());
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
        if (at + 1 >= text.size() || text[at + 1] < '1' || text[at + 1] > '9') continue;
        std::string prefix = "\"" + fixture.file("config") + "\", line " + text[at + 1] + ": ";
        text.replace(at, 2, prefix);
    }
    return text;
}

/// Loads `config` and expects it refused with exactly `out` on standard output, then the
/// refusal line and exit status 78.
inline void expectRefused(const ConfigFixture& fixture, const std::string& config,
                          const std::string& out) {
    ConfigRun run = fixture.load(expand(fixture, config));
    EXPECT_EQ(run.out, expand(fixture, out) + "Please correct above error(s) first!\n") << config;
    EXPECT_EQ(run.exitStatus, 78) << config;
    EXPECT_EQ(run.config, nullptr);
}

}  // namespace testing_support
