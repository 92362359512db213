// Each value kind, accepted and refused, through a real statement of that kind.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "config/address_values.h"
#include "config/enum_values.h"
#include "config/number_values.h"
#include "config/preprocessor_testing.h"
#include "config/word_cursor.h"
#include "config/text_values.h"
#include "tests/config/config_expect.h"

using namespace testing_support;

namespace {

// Absence is shown as "<absent>" so that it differs from an empty string.
std::string str(const std::optional<std::string>& text) { return text.value_or("<absent>"); }

// Brackets each word so that boundaries and empty words show; for example, {"a", ""} gives
// "[a][]".
std::string join(const std::vector<std::string>& words) {
    std::string all;
    for (const auto& w : words) all += "[" + w + "]";
    return all;
}

// Each address is written as zone:net/node.point followed by a space, including the last one.
std::string addresses(const std::vector<Address>& list) {
    std::ostringstream s;
    for (const Address& a : list) s << a.zone << ":" << a.net << "/" << a.node << "." << a.point << " ";
    return s.str();
}

// kind labels the failure message; field renders the stored value as text to compare with
// expected.
struct Accepted {
    const char* kind;
    std::string config;  // "@D" is the fixture directory
    std::function<std::string(const ConfigRecord&)> field;
    std::string expected;
};

class ValueKinds : public ::testing::Test {
protected:
    // Creates what the cases refer to through @D: the directory "in", the file "tab", and a file
    // name with a space for the quoted-file case.
    void SetUp() override {
        fixture.makeDir("in");
        fixture.makeFile("tab", "x");
        fixture.makeFile("help file.txt", "x");
    }
    ConfigFixture fixture;
};

TEST_F(ValueKinds, AcceptedValuesAreStored) {
    // Notable cases: "inbound @D/in" is stored with a trailing slash. An unclosed origin quote is
    // kept literally. [sub] takes the set value. public keeps duplicates. "12x" counts as 12. 640
    // in octal is 416. Mode 1789 stops at 8 and reads octal 17, which is 15. Zone 70000 wraps to
    // 70000 - 65536 = 4464, and an address with no zone reads as all zero. The lone 7 of
    // ignoreseen takes net 5020. CommonDupeBase sets areasMaxDupeAge to 5 only when it is not set
    // earlier.
    const Accepted cases[] = {
        {"string", "Sysop John  Doe", [](auto& c) { return str(c.sysop); }, "John  Doe"},
        {"quoted string", "Origin \"My BBS\"", [](auto& c) { return str(c.origin); }, "My BBS"},
        {"quoted string", "origin \"half", [](auto& c) { return str(c.origin); }, "\"half"},
        {"path", "inbound @D/in/", [](auto& c) { return str(c.inbound); }, "@D/in/"},
        {"path", "InBound @D/in", [](auto& c) { return str(c.inbound); }, "@D/in/"},
        {"pass-through path", "fileareabasedir PassThrough",
         [](auto& c) { return str(c.fileAreaBaseDir); }, "PassThrough"},
        {"pass-through path", "passfileareadir @D/in",
         [](auto& c) { return str(c.passFileAreaDir); }, "@D/in/"},
        {"message base path", "set sub=in\nmsgbasedir @D/[sub]",
         [](auto& c) { return str(c.msgBaseDir); }, "@D/in/"},
        {"path list", "public @D/in\npublic @D/in/",
         [](auto& c) { return join(c.publicDirs); }, "[@D/in/][@D/in/]"},
        {"file", "areafixhelp \"@D/help file.txt\" more",
         [](auto& c) { return str(c.areafixHelp); }, "@D/help file.txt"},
        {"file", "intab @D/tab extra", [](auto& c) { return str(c.intab); }, "@D/tab"},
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
        {"address", "address 2:5020/1042.5@fidonet\naddress 70000:1/2 x\naddress 1/2",
         [](auto& c) { return addresses(c.addresses); }, "2:5020/1042.5 4464:1/2.0 0:0/0.0 "},
        {"log levels", "loglevels 1-5A", [](auto& c) { return str(c.logLevels); }, "12345A"},
        {"log levels", "screenloglevels z-a b9.", [](auto& c) { return str(c.screenLogLevels); }, "9abz"},
        {"group list", "publicgroup A,B\t C,,", [](auto& c) { return join(c.publicGroups); },
         "[A][B][C]"},
        {"attribute flags", "areafixreportsattr PVT, K/S loc npd Kfs",
         [](auto& c) { return std::to_string(c.areafixReportsAttr) + " " + str(c.areafixReportsFlags); },
         "385 NPD KFS"},
        {"attribute flags", "filefixreportsattr",
         [](auto& c) { return std::to_string(c.filefixReportsAttr) + " " + str(c.filefixReportsFlags); },
         "0 <absent>"},
        {"seen-by list", "addtoseen 2:5020/1 5020/2.3 100/1) 1/1",
         [](auto& c) { return addresses(c.addToSeen); }, "0:5020/1.0 0:5020/2.0 0:100/1.0 "},
        {"seen-by list", "ignoreseen 5020 7", [](auto& c) { return addresses(c.ignoreSeen); },
         "0:5020/7.0 "},
        {"duration", "seqoutrun 2w", [](auto& c) { return std::to_string(c.seqOutrun); }, "1209600"},
        {"duration", "seqoutrun  10", [](auto& c) { return std::to_string(c.seqOutrun); }, "10"},
        {"duration", "seqoutrun 3D", [](auto& c) { return std::to_string(c.seqOutrun); }, "259200"},
        {"enumeration", "convertlongnames Upper",
         [](auto& c) { return std::to_string(c.convertLongNames); }, "1"},
        {"enumeration", "dupebasetype CommonDupeBase",
         [](auto& c) { return std::to_string(c.dupeBaseType) + " " + std::to_string(c.areasMaxDupeAge); },
         "3 5"},
        {"enumeration", "areasmaxdupeage 9\ndupebasetype commondupebase",
         [](auto& c) { return std::to_string(c.areasMaxDupeAge); }, "9"},
        {"enumeration", "bundlenamestyle amiga",
         [](auto& c) { return std::to_string(c.bundleNameStyle); }, "4"},
        {"enumeration", "linkwithimportlog no\nlinkwithimportlog kill",
         [](auto& c) { return std::to_string(c.linkWithImportLog); }, "2"},
        {"enumeration", "kludgeareanetmail echomail",
         [](auto& c) { return std::to_string(c.kludgeAreaNetmail); }, "2"},
    };
    for (const Accepted& test : cases) {
        // expand replaces @D with the fixture directory in both the configuration and the expected
        // text.
        ConfigRun run = fixture.load(expand(fixture, test.config + "\n"));
        // ASSERT ends the loop on the first refused load, since run.config is null and the field
        // cannot be read.
        ASSERT_NE(run.config, nullptr) << test.kind << ": " << test.config << "\n" << run.out;
        // An accepted value prints nothing at all.
        EXPECT_EQ(run.out, "") << test.config;
        EXPECT_EQ(test.field(*run.config), expand(fixture, test.expected))
            << test.kind << ": " << test.config;
    }
}

struct Refused {
    const char* kind;
    std::string config;
    std::string out;  // "@N" is the prefix of line N
};

TEST_F(ValueKinds, RefusedValuesAreReportedWithTheirCodes) {
    const Refused cases[] = {
        {"string", "Sysop", "Line 1: There is a parameter missing after Sysop!\n@1error 1 in: Sysop\n"},
        {"quoted string", "origin",
         "Line 1: There is a parameter missing after origin!\n@1error 1 in: origin\n"},
        {"path", "inbound", "@1There is a path missing after inbound!\n@1error 1 in: inbound\n"},
        {"path", "inbound @D/nope", "@1Path @D/nope/ not found!\n@1error 1 in: inbound @D/nope\n"},
        {"path", "inbound @D/in\nINBOUND @D/in/",
         "@2Duplicate path!\n@2error 1 in: INBOUND @D/in/\n"},
        {"pass-through path", "passfileareadir @D/nope",
         "@1Path @D/nope/ not found!\n@1error 1 in: passfileareadir @D/nope\n"},
        {"message base path", "msgbasedir @D/nope/",
         "@1Path @D/nope/ not found!\n@1error 1 in: msgbasedir @D/nope/\n"},
        {"path list", "public @D/nope/", "@1Path @D/nope not found!\n@1error 1 in: public @D/nope/\n"},
        {"path list", "public", "@1There is a path missing after public!\n@1error 1 in: public\n"},
        {"file", "intab @D/none",
         "@1File not found or no permission: @D/none!\n@1error 2 in: intab @D/none\n"},
        {"file", "outtab @D/in",
         "@1File not found or no permission: @D/in!\n@1error 2 in: outtab @D/in\n"},
        {"file", "IntAb", "@1Parameter missing after IntAb!\n@1error 1 in: IntAb\n"},
        {"file", "intab @D/tab\nintab @D/tab", "@2Duplicate file name!\n@2error 1 in: intab @D/tab\n"},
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
        {"address", "address", "@1Parameter missing after address!\n@1error 1 in: address\n"},
        {"log levels", "loglevels", "@1Parameter missing after loglevels!\n@1error 1 in: loglevels\n"},
        {"group list", "publicgroup", "@1Parameter missing after publicgroup!\n@1error 1 in: publicgroup\n"},
        {"group list", "publicgroup a\npublicgroup b",
         "@2Duplicate parameter after publicgroup!\n@2error 1 in: publicgroup b\n"},
        {"attribute flags", "areafixreportsattr pvt bogus",
         "@1Unknown flag bogus!\n@1error 2 in: areafixreportsattr pvt bogus\n"},
        {"seen-by list", "ignoreseen",
         "@1There is an address missing after ignoreseen!\n@1error 1 in: ignoreseen\n"},
        {"duration", "seqoutrun 2weeks", "@1Bad SeqOutrun value 2weeks\n@1error 1 in: seqoutrun 2weeks\n"},
        {"duration", "seqoutrun 1000000y",
         "@1Bad SeqOutrun value 1000000y\n@1error 1 in: seqoutrun 1000000y\n"},
        {"duration", "seqoutrun", "@1Parameter missing after seqoutrun!\n@1error 1 in: seqoutrun\n"},
        {"enumeration", "convertshortnames Mixed",
         "@1Unknown case convertion parameter Mixed!\n@1error 2 in: convertshortnames Mixed\n"},
        {"enumeration", "createareascase", "@1Parameter missing after createareascase!\n@1error 1 in: createareascase\n"},
        {"enumeration", "areasfilenamecase mixed",
         "@1Unknown case parameter mixed!\n@1error 2 in: areasfilenamecase mixed\n"},
        {"enumeration", "bundlenamestyle none",
         "@1Unknown bundle name style none!\n@1error 2 in: bundlenamestyle none\n"},
        {"enumeration", "dupebasetype x", "@1Unknown type base of dupes x!\n@1error 2 in: dupebasetype x\n"},
        {"enumeration", "linkwithimportlog yes\nlinkwithimportlog no",
         "@2LinkWithImportLog redefinition\n@2error 2 in: linkwithimportlog no\n"},
        {"enumeration", "linkwithimportlog maybe",
         "@1Unknown LinkWithImportLog value maybe!\n@1error 2 in: linkwithimportlog maybe\n"},
        {"enumeration", "kludgeareanetmail ignore\nkludgeareanetmail kill",
         "@2kludgeAreaNetmail redefinition\n@2error 2 in: kludgeareanetmail kill\n"},
        {"enumeration", "kludgeareanetmail x",
         "@1Unknown klugdeAreaNetmail value x!\n@1error 2 in: kludgeareanetmail x\n"},
    };
    for (const Refused& test : cases) {
        SCOPED_TRACE(test.kind);
        // expectRefused expands @D and @N and compares the whole printed output.
        expectRefused(fixture, test.config + "\n", test.out);
    }
}

// The kinds that only link-level statements use are checked on their readers.
class LinkValueKinds : public ::testing::Test {
protected:
    void SetUp() override { resetConfigReaderForTesting(); }
    // Runs `read` and returns what it printed.
    template <typename Read>
    std::string printed(Read read) {
        // Captures standard output only while `read` runs.
        CapturedOutput output;
        read();
        output.stop();
        return output.out();
    }
};

TEST_F(LinkValueKinds, BoxPathNeedsNoExistingDirectory) {
    std::optional<std::string> field, slot;
    // A box path need not exist; because it already ends in a slash, it is stored unchanged in
    // both the field and the slot.
    EXPECT_EQ(readBoxPathValue(KeywordValue{"Keyword", "/no/such/dir/"}, field, &slot), 0);
    EXPECT_EQ(field, "/no/such/dir/");
    EXPECT_EQ(slot, "/no/such/dir/");
    int code = 0;
    // The slot is already filled, so the second path is a duplicate with code 1.
    EXPECT_EQ(printed([&] { code = readBoxPathValue(KeywordValue{"Keyword", "/x"}, field, &slot); }),
              "\"\", line 0: Duplicate path!\n");
    EXPECT_EQ(code, 1);
}

TEST_F(LinkValueKinds, InheritedPathMayBeGivenOnceMore) {
    // The field holds a value but the slot is empty, so that value is treated as inherited and
    // replaced. The filled slot then refuses "/again" and keeps "/own/".
    std::optional<std::string> field = "/from/defaults/", slot;
    EXPECT_EQ(readBoxPathValue(KeywordValue{"Keyword", "/own"}, field, &slot), 0);
    EXPECT_EQ(field, "/own/");
    int code = 0;
    printed([&] { code = readBoxPathValue(KeywordValue{"Keyword", "/again"}, field, &slot); });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(field, "/own/");
}

TEST_F(LinkValueKinds, Enumerations) {
    struct Case {
        int (*read)(const KeywordValue&, std::int32_t&);
        StatementValue value;
        int code;
        std::int32_t stored;  // the field starts as 1
        std::string out;
    };
    // The field starts at 1, so a stored 1 after a refusal shows the reader left it untouched.
    // Pause with no value gives 3, "FAREA" also gives 3 from 1, and "off" clears it to 0. Some
    // refusals, such as ForwardPkts "x", return 2 without printing anything.
    const Case cases[] = {
        {readEchomailFlavourValue, "Hold", 0, 1, ""},
        {readEchomailFlavourValue, "immediate", 0, 4, ""},
        {readEchomailFlavourValue, "Fast", 2, 1, "\"\", line 0: Unknown echomail flavour Fast!\n"},
        {readEchomailFlavourValue, std::nullopt, 1, 1, "\"\", line 0: Parameter missing after Keyword!\n"},
        {readFileechoFlavourValue, "x", 2, 1, "\"\", line 0: Unknown fileecho flavour x!\n"},
        {readEmailEncodingValue, "UUE", 0, 2, ""},
        {readEmailEncodingValue, "b64", 2, 1, "\"\", line 0: Unknown email encoding parameter b64!\n"},
        {readAvailListValue, "UniqueOne", 0, 2, ""},
        {readAvailListValue, "some", 1, 1, "\"\", line 0: Unknown AvailList value some!\n"},
        {readBundleNameStyleValue, "addrscrc32always", 0, 6, ""},
        {readPauseValue, std::nullopt, 0, 3, ""},
        {readPauseValue, "FAREA", 0, 3, ""},
        {readPauseValue, "off", 0, 0, ""},
        {readPauseValue, "later", 1, 1, "\"\", line 0: Wrong Pause parameter!\n"},
        {readForwardPktsValue, "Secure", 0, 2, ""},
        {readForwardPktsValue, "off", 0, 0, ""},
        {readForwardPktsValue, "x", 2, 1, ""},
        {readEmptyPktPwdValue, "secure", 0, 1, ""},
        {readEmptyPktPwdValue, "on", 0, 2, ""},
        {readEmptyPktPwdValue, "x", 2, 1, ""},
        {readEmptyPktPwdValue, std::nullopt, 1, 1,
         "\"\", line 0: There are parameters missing after Keyword!\n"},
        {readPktAddrDifferValue, "ON", 0, 1, ""},
        {readPktAddrDifferValue, "yes", 2, 1, ""},
        {readPktAddrDifferValue, std::nullopt, 1, 1,
         "\"\", line 0: There are parameters missing after Keyword!\n"},
    };
    for (const Case& test : cases) {
        // Reset before each case so that `stored` reflects only this read.
        std::int32_t field = 1;
        int code = -1;
        EXPECT_EQ(printed([&] { code = test.read(KeywordValue{"Keyword", test.value}, field); }), test.out)
            << test.value.value_or("<absent>");
        EXPECT_EQ(code, test.code) << test.value.value_or("<absent>");
        EXPECT_EQ(field, test.stored) << test.value.value_or("<absent>");
    }
}

// Starting from 0, earea and then farea end at 3; the second word adds to the first instead of
// replacing it.
TEST_F(LinkValueKinds, PauseAddsAreaKinds) {
    std::int32_t field = 0;
    EXPECT_EQ(readPauseValue(KeywordValue{"pause", "earea"}, field), 0);
    EXPECT_EQ(readPauseValue(KeywordValue{"pause", "farea"}, field), 0);
    EXPECT_EQ(field, 3);
}

// A zone of 0 or a missing zone leaves all four parts 0. "1/2:3" keeps only zone 1. A space ends
// the address before the point. Parts wrap modulo 65536: 65537 becomes 1, 65536 becomes 0, 65538
// becomes 2 and 65539 becomes 3.
TEST(AddressText, PartsAndMalformedTexts) {
    struct Case {
        const char* text;
        std::int32_t zone, net, node, point;
    } cases[] = {
        {"2:5020/1042.7", 2, 5020, 1042, 7}, {"2:5020/1042", 2, 5020, 1042, 0},
        {"2:5020/1042 7", 2, 5020, 1042, 0}, {"0:5020/1042.7", 0, 0, 0, 0},
        {"5020/1042", 0, 0, 0, 0},           {"2:5020", 0, 0, 0, 0},
        {"1/2:3", 1, 0, 0, 0},               {"65537:65536/65538.65539", 1, 0, 2, 3},
    };
    for (const Case& c : cases) {
        Address a;
        // A fresh Address is used for each case, with its domain preset, although only the four
        // numbers are checked.
        a.domain = "kept";
        readAddressText(c.text, a);
        EXPECT_EQ(a.zone, c.zone) << c.text;
        EXPECT_EQ(a.net, c.net) << c.text;
        EXPECT_EQ(a.node, c.node) << c.text;
        EXPECT_EQ(a.point, c.point) << c.text;
    }
}

// The same cases as the harness test, through the readQuotedDescription that takes only the
// cursor.
TEST(QuotedDescription, WordsAndQuotes) {
    struct Case {
        const char* rest;
        std::optional<std::string> description;
        const char* after;  // the next word left on the line
    } cases[] = {
        {"word next", "word", "next"},
        {"\"two  words\" next", "two words", "next"},
        {"\"one\" next", "one", "next"},
        {"\" opens quote\" next", " opens quote", "next"},
        {"\"never closed", "never closed", nullptr},
        {"\"", "", nullptr},
    };
    for (const Case& c : cases) {
        resetConfigReaderForTesting();
        WordCursor words(c.rest);
        EXPECT_EQ(readQuotedDescription(words), c.description) << c.rest;
        std::optional<std::string> next = words.next();
        EXPECT_EQ(next, c.after ? std::optional<std::string>(c.after) : std::nullopt) << c.rest;
    }
    WordCursor empty("");
    CapturedOutput output;
    // An empty rest returns nothing and prints the area-description error.
    EXPECT_EQ(readQuotedDescription(empty), std::nullopt);
    output.stop();
    EXPECT_EQ(output.out(), "\"\", line 0: Error in area description!\n");
}

}  // namespace
