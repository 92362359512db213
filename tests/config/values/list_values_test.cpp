// The list value kinds (directory lists, log levels, group lists, attribute flags), each
// accepted and refused through a real statement of that kind.

#include <gtest/gtest.h>

#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

// The path-list cases need an existing directory named in; a missing directory is refused as not
// found.
class ListValues : public ConfigHarness {
protected:
    void SetUp() override {
        ConfigHarness::SetUp();
        makeDir("in");
    }
};

// A trailing slash is added when missing, and a repeated public adds a second entry. Log levels
// expand ranges (1-5 becomes 12345) and come out sorted; z-a yields only its ends, and the dot is
// dropped. Group lists split on commas, tabs and blanks and skip empty items. Attribute words
// combine into one number, while npd and kfs become upper-case flag words. With no words, the
// number is 0 and the flags are absent.
TEST_F(ListValues, AcceptedValuesAreStored) {
    const StoredCase cases[] = {
        {"path list", "public @D/in\npublic @D/in/",
         [](auto& c) { return bracketed(c.publicDirs); }, "[@D/in/][@D/in/]"},
        {"log levels", "loglevels 1-5A", [](auto& c) { return text(c.logLevels); }, "12345A"},
        {"log levels", "screenloglevels z-a b9.", [](auto& c) { return text(c.screenLogLevels); }, "9abz"},
        {"group list", "publicgroup A,B\t C,,", [](auto& c) { return bracketed(c.publicGroups); },
         "[A][B][C]"},
        {"attribute flags", "areafixreportsattr PVT, K/S loc npd Kfs",
         [](auto& c) { return std::to_string(c.areafixReportsAttr) + " " + text(c.areafixReportsFlags); },
         "385 NPD KFS"},
        {"attribute flags", "filefixreportsattr",
         [](auto& c) { return std::to_string(c.filefixReportsAttr) + " " + text(c.filefixReportsFlags); },
         "0 <absent>"},
    };
    expectStored(cases);
}

// Unlike public, a second publicgroup is refused as a duplicate, with the @2 prefix.
TEST_F(ListValues, RefusedValuesAreReportedWithTheirCodes) {
    const RefusedCase cases[] = {
        {"path list", "public @D/nope/", "@1Path @D/nope not found!\n@1error 1 in: public @D/nope/\n"},
        {"path list", "public", "@1There is a path missing after public!\n@1error 1 in: public\n"},
        {"log levels", "loglevels", "@1Parameter missing after loglevels!\n@1error 1 in: loglevels\n"},
        {"group list", "publicgroup", "@1Parameter missing after publicgroup!\n@1error 1 in: publicgroup\n"},
        {"group list", "publicgroup a\npublicgroup b",
         "@2Duplicate parameter after publicgroup!\n@2error 1 in: publicgroup b\n"},
        {"attribute flags", "areafixreportsattr pvt bogus",
         "@1Unknown flag bogus!\n@1error 2 in: areafixreportsattr pvt bogus\n"},
    };
    expectRefused(cases);
}

}  // namespace
