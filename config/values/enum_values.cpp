/*
 * Turns the words of enumerated settings into stored codes, and codes back into words. Each
 * enumeration is a table of word and code pairs. An EnumKind adds the message and the return code
 * for a word that is not in its table. Readers lower-case the value, look it up with codeOf and
 * write the field only on success, while viewers go the other way with viewEnum and take the first
 * word listed for a code. Pause, packet forwarding, empty packet passwords and address differences
 * are parsed by hand, but their tables still drive the views.
 */
#include "config/values/enum_values.h"

#include <span>
#include <string>

#include "config/values/number_values.h"
#include "helpers/text.h"

namespace {

/// One word of an enumeration and the code stored for it.
struct EnumWord {
    const char* word;
    std::int32_t code;
};

/// An enumeration: its words and how an unknown word is refused ("%s" is the value as written).
struct EnumKind {
    std::span<const EnumWord> words;
    const char* unknownMessage;
    // unknownCode is what the reader returns for a word not in the table: 2 for most kinds and 1
    // for AvailList. In either case the field keeps its old value.
    int unknownCode;
};

// Shared by the echomail and fileecho kinds, which differ only in their message; flavourCode looks
// its words up here too.
constexpr EnumWord kFlavours[] = {
    {"normal", 0}, {"hold", 1}, {"crash", 2}, {"direct", 3}, {"immediate", 4}};
// Three words share code 2 and viewEnum gives the first, so a stored 2 is written back as "dont".
constexpr EnumWord kCaseConversions[] = {
    {"lower", 0}, {"upper", 1}, {"dont", 2}, {"donttouch", 2}, {"same", 2}};
constexpr EnumWord kAreaCases[] = {{"lower", 0}, {"upper", 1}};
// Codes start at 1, so a field still at 0 has no word and viewEnum reports it absent.
constexpr EnumWord kBundleNameStyles[] = {
    {"timestamp", 1}, {"addrdiff", 2}, {"addrdiffalways", 3}, {"amiga", 4},
    {"addrscrc32", 5}, {"addrscrc32always", 6}};
constexpr EnumWord kEmailEncodings[] = {{"mime", 0}, {"seat", 1}, {"uue", 2}};
constexpr EnumWord kAvailLists[] = {{"full", 0}, {"unique", 1}, {"uniqueone", 2}};
constexpr EnumWord kDupeBaseTypes[] = {
    {"hashdupes", 0}, {"hashdupeswmsgid", 1}, {"textdupes", 2}, {"commondupebase", 3}};
constexpr EnumWord kImportLogLinks[] = {{"no", 0}, {"yes", 1}, {"kill", 2}};
constexpr EnumWord kAreaKludges[] = {{"kill", 0}, {"ignore", 1}, {"echomail", 2}};

// Part of the output format, "convertion" and "klugde" included: keep them as they are.
constexpr char kUnknownCaseConversion[] = "Unknown case convertion parameter %s!";
constexpr char kUnknownAreaKludge[] = "Unknown klugdeAreaNetmail value %s!";

const EnumKind kEchomailFlavourKind{kFlavours, "Unknown echomail flavour %s!", 2};
const EnumKind kFileechoFlavourKind{kFlavours, "Unknown fileecho flavour %s!", 2};
const EnumKind kCaseConversionKind{kCaseConversions, kUnknownCaseConversion, 2};
const EnumKind kAreaCaseKind{kAreaCases, "Unknown case parameter %s!", 2};
const EnumKind kBundleNameStyleKind{kBundleNameStyles, "Unknown bundle name style %s!", 2};
const EnumKind kEmailEncodingKind{kEmailEncodings, "Unknown email encoding parameter %s!", 2};
const EnumKind kAvailListKind{kAvailLists, "Unknown AvailList value %s!", 1};
const EnumKind kDupeBaseTypeKind{kDupeBaseTypes, "Unknown type base of dupes %s!", 2};
const EnumKind kImportLogLinkKind{kImportLogLinks, "Unknown LinkWithImportLog value %s!", 2};
const EnumKind kAreaKludgeKind{kAreaKludges, kUnknownAreaKludge, 2};

// These tables serve the views only: the matching readers below parse their words by hand, so each
// table must keep the codes those readers store.
constexpr EnumWord kPauses[] = {{"off", 0}, {"earea", 1}, {"farea", 2}, {"on", 3}};
constexpr EnumWord kForwardPkts[] = {{"off", 0}, {"on", 1}, {"secure", 2}};
// The order differs from kForwardPkts: here secure is 1 and on is 2.
constexpr EnumWord kEmptyPktPwds[] = {{"off", 0}, {"secure", 1}, {"on", 2}};
constexpr EnumWord kPktAddrDiffers[] = {{"off", 0}, {"on", 1}};

// The first word of `words` for the code `code`; absent when none has it.
SettingValue viewEnum(std::span<const EnumWord> words, std::int32_t code) {
    for (const EnumWord& entry : words)
        if (entry.code == code) return textSetting(entry.word, entry.word);
    return absentSetting();
}

// Works on a copy, so the statement's value stays as written for error messages.
std::string lowered(const std::string& text) {
    std::string copy = text;
    return strLower(copy);
}

// The code of `word` (already lower-cased) in `kind`, or -1.
std::int32_t codeOf(const EnumKind& kind, std::string_view word) {
    // The comparison is exact, so callers must lower-case the word first. Every code in the tables
    // is non-negative, which leaves -1 free as the not-found mark.
    for (const EnumWord& entry : kind.words)
        if (word == entry.word) return entry.code;
    return -1;
}

}  // namespace

SettingValue viewFlavourValue(const std::int32_t& field) { return viewEnum(kFlavours, field); }
SettingValue viewCaseConversionValue(const std::int32_t& field) {
    return viewEnum(kCaseConversions, field);
}
SettingValue viewAreaCaseValue(const std::int32_t& field) { return viewEnum(kAreaCases, field); }
SettingValue viewBundleNameStyleValue(const std::int32_t& field) {
    return viewEnum(kBundleNameStyles, field);
}
SettingValue viewEmailEncodingValue(const std::int32_t& field) {
    return viewEnum(kEmailEncodings, field);
}
SettingValue viewAvailListValue(const std::int32_t& field) { return viewEnum(kAvailLists, field); }
SettingValue viewDupeBaseTypeValue(const std::int32_t& field, const std::int32_t&) {
    return viewEnum(kDupeBaseTypes, field);
}
SettingValue viewImportLogLinkValue(const std::int32_t& field) {
    return viewEnum(kImportLogLinks, field);
}
SettingValue viewAreaKludgeValue(const std::int32_t& field) { return viewEnum(kAreaKludges, field); }
SettingValue viewPauseValue(const std::int32_t& field) { return viewEnum(kPauses, field); }
SettingValue viewForwardPktsValue(const std::int32_t& field) { return viewEnum(kForwardPkts, field); }
SettingValue viewEmptyPktPwdValue(const std::int32_t& field) { return viewEnum(kEmptyPktPwds, field); }
SettingValue viewPktAddrDifferValue(const std::int32_t& field) {
    return viewEnum(kPktAddrDiffers, field);
}

std::optional<std::int32_t> flavourCode(std::string_view lowerWord) {
    std::int32_t code = codeOf(kEchomailFlavourKind, lowerWord);
    if (code < 0) return std::nullopt;
    return code;
}

namespace {

// Stores the code of the value's word (compared in lower case); 1 when absent.
int readEnumValue(const KeywordValue& statement, const EnumKind& kind, std::int32_t& field) {
    // A missing value returns 1, and an unknown word returns kind.unknownCode; in both cases field
    // keeps its old value.
    if (!statement.value) {
        reportParameterMissing(statement);
        return 1;
    }
    std::int32_t code = codeOf(kind, lowered(*statement.value));
    if (code < 0) {
        // The message shows the value as written, not the lower-cased form.
        reportLineError(statement.reading, kind.unknownMessage, statement.value->c_str());
        return kind.unknownCode;
    }
    field = code;
    return 0;
}

int readOnceEnumValue(const KeywordValue& statement, const EnumKind& kind, std::int32_t& field,
                      const char* redefinition) {
    // 0 is both the initial value and a storable code (no, kill), so a statement that stores 0
    // does not block a later one. "linkwithimportlog no" followed by "yes" is taken, while "yes"
    // followed by "no" returns 2.
    if (field != 0) {
        // The text goes through "%s" so that it is never read as a format.
        reportLineError(statement.reading, "%s", redefinition);
        return 2;
    }
    return readEnumValue(statement, kind, field);
}

int refuseMissingParameters(const KeywordValue& statement) {
    reportLineError(statement.reading, "There are parameters missing after %s!",
                    statement.keyword.c_str());
    return 1;
}

}  // namespace

int readEchomailFlavourValue(const KeywordValue& statement, std::int32_t& field) {
    return readEnumValue(statement, kEchomailFlavourKind, field);
}

int readFileechoFlavourValue(const KeywordValue& statement, std::int32_t& field) {
    return readEnumValue(statement, kFileechoFlavourKind, field);
}

int readCaseConversionValue(const KeywordValue& statement, std::int32_t& field) {
    return readEnumValue(statement, kCaseConversionKind, field);
}

int readAreaCaseValue(const KeywordValue& statement, std::int32_t& field) {
    return readEnumValue(statement, kAreaCaseKind, field);
}

int readBundleNameStyleValue(const KeywordValue& statement, std::int32_t& field) {
    return readEnumValue(statement, kBundleNameStyleKind, field);
}

int readEmailEncodingValue(const KeywordValue& statement, std::int32_t& field) {
    return readEnumValue(statement, kEmailEncodingKind, field);
}

int readAvailListValue(const KeywordValue& statement, std::int32_t& field) {
    return readEnumValue(statement, kAvailListKind, field);
}

int readDupeBaseTypeValue(const KeywordValue& statement, std::int32_t& field,
                          std::int32_t& maxDupeAge) {
    int code = readEnumValue(statement, kDupeBaseTypeKind, field);
    // This runs only after a successful read. For example, "dupebasetype commondupebase" with
    // maxDupeAge at 0 leaves field 3 and maxDupeAge 5, and a maxDupeAge already set is kept.
    if (code == 0 && field == 3 && maxDupeAge == 0) maxDupeAge = 5;
    return code;
}

int readImportLogLinkValue(const KeywordValue& statement, std::int32_t& field) {
    // Trailing blanks are cut from a copy, so "yes  " matches yes. When the value is only blanks,
    // find_last_not_of gives npos and npos + 1 wraps to 0, so the whole value is erased and the
    // empty word is refused as unknown.
    KeywordValue trimmed = statement;
    if (trimmed.value) trimmed.value->erase(trimmed.value->find_last_not_of(" \t\r\n\f\v") + 1);
    return readOnceEnumValue(trimmed, kImportLogLinkKind, field, "LinkWithImportLog redefinition");
}

int readAreaKludgeValue(const KeywordValue& statement, std::int32_t& field) {
    return readOnceEnumValue(statement, kAreaKludgeKind, field, "kludgeAreaNetmail redefinition");
}

int readPauseValue(const KeywordValue& statement, std::int32_t& field) {
    // A bare pause means on. earea and farea add their bit to what is stored, so "pause earea"
    // then "pause farea" gives 3, the same as on; on and off replace the whole value.
    std::string word = statement.value ? lowered(*statement.value) : "on";
    if (word == "on") field = 3;
    else if (word == "off") field = 0;
    else if (word == "earea") field |= 1;
    else if (word == "farea") field |= 2;
    else {
        // Returns 1 and leaves field unchanged.
        reportLineError(statement.reading, "Wrong Pause parameter!");
        return 1;
    }
    return 0;
}

int readForwardPktsValue(const KeywordValue& statement, std::int32_t& field) {
    // secure is checked before readBooleanValue, which would refuse it. Otherwise on, yes and 1
    // store 1, off, no and 0 store 0, and a bare keyword stores 1, matching kForwardPkts.
    if (statement.value && lowered(*statement.value) == "secure") {
        field = 2;
        return 0;
    }
    return readBooleanValue(statement, field);
}

int readEmptyPktPwdValue(const KeywordValue& statement, std::int32_t& field) {
    // Unlike forwardpkts, a bare keyword is refused here instead of meaning on.
    if (!statement.value) return refuseMissingParameters(statement);
    if (lowered(*statement.value) == "secure") {
        field = 1;
        return 0;
    }
    // The boolean is read into a local so that its 1 can be mapped to 2 (on), and so that field is
    // written only when the word was understood.
    std::int32_t on = 0;
    int code = readBooleanValue(statement, on);
    if (code == 0) field = on ? 2 : 0;
    return code;
}

int readPktAddrDifferValue(const KeywordValue& statement, std::int32_t& field) {
    if (!statement.value) return refuseMissingParameters(statement);
    std::string word = lowered(*statement.value);
    // An unknown word returns 2 without a message and leaves field unchanged.
    if (word == "on") field = 1;
    else if (word == "off") field = 0;
    else return 2;
    return 0;
}
