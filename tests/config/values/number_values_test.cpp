// The numeric value kinds (booleans, numbers, counts, modes, versions, durations), each accepted
// and refused through a real statement of that kind.

#include <gtest/gtest.h>

#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

using NumberValues = ConfigHarness;

// A bare boolean keyword turns the setting on, and later lines override earlier ones. Counts read
// leading digits and ignore the rest, so abc gives 0 and 12x gives 12. Octal 640 is 6·64+4·8 =
// 416. A mode reads octal digits up to the first non-octal one: 1789 stops at 8, leaving octal 17,
// which is 15. Version 3 has minor 0, and 1.12 keeps 12 as a number. Durations take a unit letter
// in either case: 2w is 2·7·86400 = 1209600 and 3D is 3·86400 = 259200; a bare 10 stays 10.
TEST_F(NumberValues, AcceptedValuesAreStored) {
    const StoredCase cases[] = {
        {"boolean", "createdirs", [](auto& c) { return std::to_string(c.createDirs); }, "1"},
        {"boolean", "createdirs\ncreatedirs OFF",
         [](auto& c) { return std::to_string(c.createDirs); }, "0"},
        {"boolean", "packnetmailonscan no\npacknetmailonscan Yes",
         [](auto& c) { return std::to_string(c.packNetmailOnScan); }, "1"},
        {"decimal", "areafixmsgsize -2", [](auto& c) { return std::to_string(c.areafixMsgSize); }, "-2"},
        {"decimal", "dlcdigits +16000", [](auto& c) { return std::to_string(c.dlcDigits); }, "16000"},
        {"count", "filedescpos abc", [](auto& c) { return std::to_string(c.fileDescPos); }, "0"},
        {"count", "filedescpos 12x", [](auto& c) { return std::to_string(c.fileDescPos); }, "12"},
        {"octal", "logperm 640", [](auto& c) { return std::to_string(c.logPerm); }, "416"},
        {"mode", "fileareacreateperms 644",
         [](auto& c) { return std::to_string(c.fileAreaCreatePerms); }, "420"},
        {"mode", "fileareacreateperms 1789",
         [](auto& c) { return std::to_string(c.fileAreaCreatePerms); }, "15"},
        {"version", "version 3",
         [](auto& c) { return std::to_string(c.versionMajor) + "." + std::to_string(c.versionMinor); },
         "3.0"},
        {"version", "version 1.12",
         [](auto& c) { return std::to_string(c.versionMajor) + "." + std::to_string(c.versionMinor); },
         "1.12"},
        {"duration", "seqoutrun 2w", [](auto& c) { return std::to_string(c.seqOutrun); }, "1209600"},
        {"duration", "seqoutrun  10", [](auto& c) { return std::to_string(c.seqOutrun); }, "10"},
        {"duration", "seqoutrun 3D", [](auto& c) { return std::to_string(c.seqOutrun); }, "259200"},
    };
    expectStored(cases);
}

// An octal value holding an 8 is refused rather than cut short as the mode kind does. The message
// repeats the text and then what was left unread. 4294967296, one past the 32-bit unsigned range,
// is refused. A negative count, a duration with a word instead of a unit letter, and a missing
// value give code 1. Only the unknown boolean prints no message line of its own.
TEST_F(NumberValues, RefusedValuesAreReportedWithTheirCodes) {
    const RefusedCase cases[] = {
        {"boolean", "createdirs maybe", "@1error 2 in: createdirs maybe\n"},
        {"decimal", "areafixmsgsize 12k",
         "@1Error in number representation : 12k . k!\n@1error 1 in: areafixmsgsize 12k\n"},
        {"decimal", "areafixmsgsize -1",
         "@1Error in number representation : -1 . !\n@1error 1 in: areafixmsgsize -1\n"},
        {"decimal", "areafixmsgsize 4294967296",
         "@1Error in number representation : 4294967296 . !\n@1error 1 in: areafixmsgsize 4294967296\n"},
        {"decimal", "advisorylock", "@1Parameter missing after advisorylock!\n@1error 1 in: advisorylock\n"},
        {"count", "filedescpos -3",
         "@1Negative value of filedescpos is invalid!\n@1error 1 in: filedescpos -3\n"},
        {"octal", "logperm 648",
         "@1Error in number representation : 648 . 8!\n@1error 1 in: logperm 648\n"},
        {"mode", "fileareacreateperms x",
         "@1Error in number representation : x . x!\n@1error 1 in: fileareacreateperms x\n"},
        {"version", "version",
         "@1There is a version number missing after version!\n@1error 1 in: version\n"},
        {"duration", "seqoutrun 2weeks", "@1Bad SeqOutrun value 2weeks\n@1error 1 in: seqoutrun 2weeks\n"},
        {"duration", "seqoutrun 1000000y",
         "@1Bad SeqOutrun value 1000000y\n@1error 1 in: seqoutrun 1000000y\n"},
        {"duration", "seqoutrun", "@1Parameter missing after seqoutrun!\n@1error 1 in: seqoutrun\n"},
    };
    expectRefused(cases);
}

}  // namespace
