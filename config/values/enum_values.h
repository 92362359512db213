#pragma once
// The enumerated value kinds of the configuration: a word from a fixed list stored as its code.
// Each reader returns 0 when it stored the code, else a code after its message.

#include <cstdint>
#include <optional>
#include <string_view>

#include "config/statements/setting_value.h"
#include "config/statements/statement_context.h"
#include "config/statements/value_kind.h"

/// The word of a flavour code.
SettingValue viewFlavourValue(const std::int32_t& field);
/// The word of a case conversion code ("dont" for 2).
SettingValue viewCaseConversionValue(const std::int32_t& field);
/// The word of an area case code.
SettingValue viewAreaCaseValue(const std::int32_t& field);
/// The word of a bundle name style; 0 ("not set") is absent.
SettingValue viewBundleNameStyleValue(const std::int32_t& field);
/// The word of an e-mail encoding code.
SettingValue viewEmailEncodingValue(const std::int32_t& field);
/// The word of an avail list code.
SettingValue viewAvailListValue(const std::int32_t& field);
/// The word of a dupe base type (the second field, which commondupebase may set, is its own
/// setting).
SettingValue viewDupeBaseTypeValue(const std::int32_t& field, const std::int32_t& maxDupeAge);
/// The word of an import log link code.
SettingValue viewImportLogLinkValue(const std::int32_t& field);
/// The word of an area kludge code.
SettingValue viewAreaKludgeValue(const std::int32_t& field);
/// A pause: off, earea, farea or on.
SettingValue viewPauseValue(const std::int32_t& field);
/// Packet forwarding: off, on or secure.
SettingValue viewForwardPktsValue(const std::int32_t& field);
/// Empty packet passwords: off, secure or on.
SettingValue viewEmptyPktPwdValue(const std::int32_t& field);
/// Packet address differences: off or on.
SettingValue viewPktAddrDifferValue(const std::int32_t& field);

/// The code of the flavour `lowerWord` (normal 0, hold 1, crash 2, direct 3, immediate 4), given
/// in lower case; none for any other word.
std::optional<std::int32_t> flavourCode(std::string_view lowerWord);

/// `echomailflavour`: normal 0, hold 1, crash 2, direct 3, immediate 4.
int readEchomailFlavourValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readEchomailFlavourValue>
    : Reads<ValueKind::Enumeration, viewFlavourValue> {};

/// `fileechoflavour`: the flavours of readEchomailFlavourValue.
int readFileechoFlavourValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readFileechoFlavourValue>
    : Reads<ValueKind::Enumeration, viewFlavourValue> {};

/// `convertlongnames`, `convertshortnames`: lower 0, upper 1, dont/donttouch/same 2.
int readCaseConversionValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readCaseConversionValue>
    : Reads<ValueKind::Enumeration, viewCaseConversionValue> {};

/// `createareascase`, `areasfilenamecase`: lower 0, upper 1.
int readAreaCaseValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readAreaCaseValue>
    : Reads<ValueKind::Enumeration, viewAreaCaseValue> {};

/// `bundlenamestyle`, `linkbundlenamestyle`: timestamp 1, addrdiff 2, addrdiffalways 3, amiga 4,
/// addrscrc32 5, addrscrc32always 6.
int readBundleNameStyleValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readBundleNameStyleValue>
    : Reads<ValueKind::Enumeration, viewBundleNameStyleValue> {};

/// `emailencoding`: mime 0, seat 1, uue 2.
int readEmailEncodingValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readEmailEncodingValue>
    : Reads<ValueKind::Enumeration, viewEmailEncodingValue> {};

/// `availlist`: full 0, unique 1, uniqueone 2.
int readAvailListValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readAvailListValue>
    : Reads<ValueKind::Enumeration, viewAvailListValue> {};

/// `dupebasetype`: hashdupes 0, hashdupeswmsgid 1, textdupes 2, commondupebase 3, which also
/// sets `maxDupeAge` to 5 when it is still 0.
int readDupeBaseTypeValue(const KeywordValue& statement, std::int32_t& field,
                          std::int32_t& maxDupeAge);
template <> struct ReaderKind<readDupeBaseTypeValue>
    : Reads<ValueKind::Enumeration, viewDupeBaseTypeValue, false> {};

/// `linkwithimportlog`: no 0, yes 1, kill 2; refused once a non-zero code is stored.
int readImportLogLinkValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readImportLogLinkValue>
    : Reads<ValueKind::Enumeration, viewImportLogLinkValue> {};

/// `kludgeareanetmail`: kill 0, ignore 1, echomail 2; refused once a non-zero code is stored.
int readAreaKludgeValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readAreaKludgeValue>
    : Reads<ValueKind::Enumeration, viewAreaKludgeValue> {};

/// `pause`: absent or on 3, off 0, earea adds 1, farea adds 2.
int readPauseValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readPauseValue>
    : Reads<ValueKind::Enumeration, viewPauseValue, false> {};

/// `forwardpkts`: secure 2, otherwise a boolean.
int readForwardPktsValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readForwardPktsValue>
    : Reads<ValueKind::Enumeration, viewForwardPktsValue> {};

/// `allowemptypktpwd`: secure 1, on 2, off 0.
int readEmptyPktPwdValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readEmptyPktPwdValue>
    : Reads<ValueKind::Enumeration, viewEmptyPktPwdValue> {};

/// `allowpktaddrdiffer`: on 1, off 0.
int readPktAddrDifferValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readPktAddrDifferValue>
    : Reads<ValueKind::Enumeration, viewPktAddrDifferValue> {};
