#pragma once
// The numeric value kinds of the configuration: booleans, numbers, counts, modes, versions and
// durations. Each reader returns 0 when it stored the value, else a code (after its message).

#include <cstdint>

#include "config/statements/setting_value.h"
#include "config/statements/statement_context.h"
#include "config/statements/value_kind.h"

/// A switch: on or off.
SettingValue viewBooleanValue(const std::int32_t& field);
/// A decimal number (-1, which marks "not set", cannot be given).
SettingValue viewDecimalValue(const std::int32_t& field);
/// A count.
SettingValue viewCountValue(const std::uint32_t& field);
/// A number given in octal digits (-1, "not set", cannot be given).
SettingValue viewOctalValue(const std::int32_t& field);
/// A mode: the number, given as the decimal digits that spell it in octal (420 as 644).
SettingValue viewModeValue(const std::int32_t& field);
/// A version "major.minor".
SettingValue viewVersionValue(const std::int32_t& major, const std::int32_t& minor);
/// A duration in seconds.
SettingValue viewDurationValue(const std::int32_t& field);

/// on/yes/1 store 1, off/no/0 store 0, an absent value stores 1; any other word returns 2.
int readBooleanValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readBooleanValue> : Reads<ValueKind::Boolean, viewBooleanValue> {};

/// A whole signed decimal number other than -1; 1 after "Error in number representation".
int readDecimalValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readDecimalValue> : Reads<ValueKind::Decimal, viewDecimalValue> {};

/// The decimal number at the start of the value (0 when there is none); 1 when negative.
int readCountValue(const KeywordValue& statement, std::uint32_t& field);
template <> struct ReaderKind<readCountValue> : Reads<ValueKind::Count, viewCountValue> {};

/// As readDecimalValue, in base 8.
int readOctalValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readOctalValue> : Reads<ValueKind::Octal, viewOctalValue> {};

/// As readDecimalValue, storing the number that its decimal digits spell in octal (644 -> 420).
int readModeValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readModeValue> : Reads<ValueKind::Mode, viewModeValue> {};

/// major.minor with up to nine digits each (missing digits read as 0).
int readVersionValue(const KeywordValue& statement, std::int32_t& major, std::int32_t& minor);
template <> struct ReaderKind<readVersionValue> : Reads<ValueKind::Version, viewVersionValue> {};

/// A number of seconds with an optional unit h, d, w, m or y; 1 after "Bad SeqOutrun value".
int readDurationValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readDurationValue> : Reads<ValueKind::Duration, viewDurationValue> {};
