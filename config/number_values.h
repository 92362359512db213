#pragma once
// The numeric value kinds of the configuration: booleans, numbers, counts, modes, versions and
// durations. Each reader returns 0 when it stored the value, else a code (after its message).

#include <cstdint>

#include "config/statement_handler.h"

/// on/yes/1 store 1, off/no/0 store 0, an absent value stores 1; any other word returns 2.
int readBooleanValue(const StatementValue& value, std::int32_t& field);

/// A whole signed decimal number other than -1; 1 after "Error in number representation".
int readDecimalValue(const StatementValue& value, std::int32_t& field);

/// The decimal number at the start of the value (0 when there is none); 1 when negative.
int readCountValue(const StatementValue& value, std::uint32_t& field);

/// As readDecimalValue, in base 8.
int readOctalValue(const StatementValue& value, std::int32_t& field);

/// As readDecimalValue, storing the number that its decimal digits spell in octal (644 -> 420).
int readModeValue(const StatementValue& value, std::int32_t& field);

/// major.minor with up to nine digits each (missing digits read as 0).
int readVersionValue(const StatementValue& value, std::int32_t& major, std::int32_t& minor);

/// A number of seconds with an optional unit h, d, w, m or y; 1 after "Bad SeqOutrun value".
int readDurationValue(const StatementValue& value, std::int32_t& field);
