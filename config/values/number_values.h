#pragma once
// The numeric value kinds of the configuration: booleans, numbers, counts, modes, versions and
// durations. Each reader returns 0 when it stored the value, else a code (after its message).

#include <cstdint>

#include "config/statements/statement_context.h"
#include "config/statements/value_kind.h"

/// on/yes/1 store 1, off/no/0 store 0, an absent value stores 1; any other word returns 2.
int readBooleanValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readBooleanValue> : Reads<ValueKind::Boolean> {};

/// A whole signed decimal number other than -1; 1 after "Error in number representation".
int readDecimalValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readDecimalValue> : Reads<ValueKind::Decimal> {};

/// The decimal number at the start of the value (0 when there is none); 1 when negative.
int readCountValue(const KeywordValue& statement, std::uint32_t& field);
template <> struct ReaderKind<readCountValue> : Reads<ValueKind::Count> {};

/// As readDecimalValue, in base 8.
int readOctalValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readOctalValue> : Reads<ValueKind::Octal> {};

/// As readDecimalValue, storing the number that its decimal digits spell in octal (644 -> 420).
int readModeValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readModeValue> : Reads<ValueKind::Mode> {};

/// major.minor with up to nine digits each (missing digits read as 0).
int readVersionValue(const KeywordValue& statement, std::int32_t& major, std::int32_t& minor);
template <> struct ReaderKind<readVersionValue> : Reads<ValueKind::Version> {};

/// A number of seconds with an optional unit h, d, w, m or y; 1 after "Bad SeqOutrun value".
int readDurationValue(const KeywordValue& statement, std::int32_t& field);
template <> struct ReaderKind<readDurationValue> : Reads<ValueKind::Duration> {};
