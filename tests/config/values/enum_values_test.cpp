// The enumerated value kinds, accepted and refused through real statements, and the readers
// that only link statements use, read directly.

#include <gtest/gtest.h>

#include "config/values/enum_values.h"
#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

using EnumValues = ConfigHarness;

// Values match without regard to case (Upper, CommonDupeBase, commondupebase). Choosing
// CommonDupeBase leaves areasMaxDupeAge at 5 when nothing set it, but keeps an areasmaxdupeage 9
// given earlier. A second linkwithimportlog after no is taken without complaint.
TEST_F(EnumValues, AcceptedValuesAreStored) {
    const StoredCase cases[] = {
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
    expectStored(cases);
}

// The number after error is the returned code: 1 where the value is missing, 2 where it is unknown
// or repeated. Repeating linkwithimportlog after yes, or kludgeareanetmail after ignore, is
// reported with the @2 prefix instead of @1.
TEST_F(EnumValues, RefusedValuesAreReportedWithTheirCodes) {
    const RefusedCase cases[] = {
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
    expectRefused(cases);
}

// Calls each reader directly. Because the field starts at 1, an unchanged 1 shows that a refused
// value left the field alone. Not every refusal prints: the forward-pkts, empty-pkt-pwd and
// pkt-addr-differ readers return 2 silently. The avail-list reader prints its message but returns
// 1. A pause with no value is allowed and selects 3.
TEST_F(EnumValues, LinkEnumerationsThroughTheirReaders) {
    struct Case {
        // Every reader shares this shape: the statement goes in, the field is written, and the
        // code comes out, 0 on success.
        int (*read)(const KeywordValue&, std::int32_t&);
        StatementValue value;
        int code;
        std::int32_t stored;  // the field starts as 1
        std::string out;
    };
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
        std::int32_t field = 1;
        int code = -1;
        KeywordValue statement{"Keyword", test.value, reading()};
        // The code is set inside the captured call, so the printed text and the return value come
        // from the same call.
        EXPECT_EQ(printed([&] { code = test.read(statement, field); }), test.out)
            << test.value.value_or("<absent>");
        EXPECT_EQ(code, test.code) << test.value.value_or("<absent>");
        EXPECT_EQ(field, test.stored) << test.value.value_or("<absent>");
    }
}

// Pause values add to the field rather than replace it. From 0, earea then farea give 3, just as
// FAREA alone turns the starting 1 into 3 in the table above. Off resets the field to 0.
TEST_F(EnumValues, PauseAddsAreaKinds) {
    std::int32_t field = 0;
    EXPECT_EQ(readPauseValue(KeywordValue{"pause", "earea", reading()}, field), 0);
    EXPECT_EQ(readPauseValue(KeywordValue{"pause", "farea", reading()}, field), 0);
    EXPECT_EQ(field, 3);
}

}  // namespace
