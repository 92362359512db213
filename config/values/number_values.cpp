/*
 * Reads and shows the numeric settings: booleans, decimal, octal and file-mode numbers, counts,
 * versions and durations. Readers take the statement's value text and write their field only when
 * they return 0. Most failures report a line error first, but readBooleanValue and
 * readPktAddrDifferValue-style silent returns of 2 leave no message. Viewers rebuild the statement
 * text from the field with digitsOf. Decimal, octal and mode fields holding -1, and negative
 * durations, give no statement text.
 */
#include "config/values/number_values.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "helpers/text.h"

namespace {

// Part of the output format, the blanks before ":" and "." included: keep it as it is.
constexpr char kBadNumber[] = "Error in number representation : %s . %s!";

// A whole number in `base` that fits in 32 bits and is not -1 (which marks "not set").
int readWholeNumber(const KeywordValue& statement, std::int32_t& field, int base) {
    const StatementValue& value = statement.value;
    if (!value) {
        reportParameterMissing(statement);
        return 1;
    }
    const char* text = value->c_str();
    char* end = nullptr;
    errno = 0;
    long long number = std::strtoll(text, &end, base);
    // An out-of-range number is folded into -1 so that it takes the same error path as a written
    // -1. A written -1 is refused because -1 marks "not set".
    if (errno == ERANGE || number < INT32_MIN || number > INT32_MAX) number = -1;
    // strtoll accepts an empty string as 0 with end at the terminator, hence the explicit empty
    // check. The message shows the whole value and then the unparsed rest: "12ab" gives "12ab .
    // ab".
    if (value->empty() || *end != '\0' || number == -1) {
        reportLineError(statement.reading, kBadNumber, text, end);
        return 1;
    }
    field = static_cast<std::int32_t>(number);
    return 0;
}

// `number` in `base` (8 or 10), a minus sign before a negative one.
std::string digitsOf(std::int64_t number, int base) {
    std::string digits;
    // The negation happens in 64 bits, so even INT32_MIN gets its magnitude. The do/while writes
    // "0" for zero. For example, 420 in base 8 gives "644".
    std::uint64_t magnitude = number < 0 ? std::uint64_t(-number) : std::uint64_t(number);
    do {
        digits.insert(digits.begin(), char('0' + magnitude % std::uint64_t(base)));
        magnitude /= std::uint64_t(base);
    } while (magnitude != 0);
    return number < 0 ? '-' + digits : digits;
}

}  // namespace

SettingValue viewBooleanValue(const std::int32_t& field) {
    SettingValue value;
    value.type = SettingValue::Type::Boolean;
    value.number = field != 0;
    value.writable = true;
    value.statementValue = field != 0 ? "on" : "off";
    return value;
}

SettingValue viewDecimalValue(const std::int32_t& field) {
    if (field == -1) return numberSetting(field, std::nullopt);
    return numberSetting(field, digitsOf(field, 10));
}

SettingValue viewCountValue(const std::uint32_t& field) {
    return numberSetting(field, digitsOf(field, 10));
}

SettingValue viewOctalValue(const std::int32_t& field) {
    if (field == -1) return numberSetting(field, std::nullopt);
    return numberSetting(field, digitsOf(field, 8));
}

SettingValue viewModeValue(const std::int32_t& field) {
    // The octal digits are read as a decimal number first: it must be one the reader takes.
    std::string digits = digitsOf(field, 8);
    // This mirrors readModeValue. For example, 420 gives "644", which reads back as 420. -1 gives
    // "-1", which the reader refuses, so no statement text is given.
    long long asDecimal = std::strtoll(digits.c_str(), nullptr, 10);
    if (asDecimal == -1 || asDecimal < INT32_MIN || asDecimal > INT32_MAX)
        return numberSetting(field, std::nullopt);
    return numberSetting(field, digits);
}

SettingValue viewVersionValue(const std::int32_t& major, const std::int32_t& minor) {
    std::string text = digitsOf(major, 10) + "." + digitsOf(minor, 10);
    return textSetting(text, text);
}

SettingValue viewDurationValue(const std::int32_t& field) {
    return numberSetting(field, field < 0 ? std::nullopt : std::optional(digitsOf(field, 10)));
}

int readBooleanValue(const KeywordValue& statement, std::int32_t& field) {
    const StatementValue& value = statement.value;
    if (!value) {
        // A bare keyword means on.
        field = 1;
        return 0;
    }
    std::string word = *value;
    strLower(word);
    if (word == "on" || word == "yes" || word == "1") field = 1;
    else if (word == "off" || word == "no" || word == "0") field = 0;
    else return 2;
    return 0;
}

int readDecimalValue(const KeywordValue& statement, std::int32_t& field) {
    return readWholeNumber(statement, field, 10);
}

int readOctalValue(const KeywordValue& statement, std::int32_t& field) {
    return readWholeNumber(statement, field, 8);
}

int readModeValue(const KeywordValue& statement, std::int32_t& field) {
    std::int32_t decimal = 0;
    int code = readWholeNumber(statement, decimal, 10);
    if (code != 0) return code;
    // The digits as written are the octal digits of the mode; reading stops at a digit 8 or 9.
    field = static_cast<std::int32_t>(std::strtol(std::to_string(decimal).c_str(), nullptr, 8));
    return 0;
}

int readCountValue(const KeywordValue& statement, std::uint32_t& field) {
    const StatementValue& value = statement.value;
    if (!value) {
        reportParameterMissing(statement);
        return 1;
    }
    // Reading stops at the first non-digit, and the rest is not checked: "12ab" stores 12, and a
    // word with no digits stores 0. Values above UINT32_MAX, including those strtoll saturates,
    // are clamped.
    long long number = std::strtoll(value->c_str(), nullptr, 10);
    if (number < 0) {
        reportLineError(statement.reading, "Negative value of %s is invalid!",
                        statement.keyword.c_str());
        return 1;
    }
    field = number > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(number);
    return 0;
}

int readVersionValue(const KeywordValue& statement, std::int32_t& major, std::int32_t& minor) {
    const StatementValue& value = statement.value;
    if (!value) {
        reportLineError(statement.reading, "There is a version number missing after %s!",
                        statement.keyword.c_str());
        return 1;
    }
    auto digits = [](const char*& p) {
        std::int32_t number = 0;
        // Each part takes at most 9 digits, so the number stays below INT32_MAX.
        for (int i = 0; i < 9 && isDigit(*p); ++i, ++p)
            number = number * 10 + (*p - '0');
        return number;
    };
    const char* p = value->c_str();
    // Once there is a value this always succeeds. "3" gives 3 and 0, "2.5" gives 2 and 5, and in
    // "2." the dot is skipped to the end, giving minor 0.
    major = digits(p);
    if (*p == '\0') {
        minor = 0;
        return 0;
    }
    ++p;  // the character between the numbers, normally the dot
    minor = digits(p);
    return 0;
}

int readDurationValue(const KeywordValue& statement, std::int32_t& field) {
    const StatementValue& value = statement.value;
    if (!value) {
        reportParameterMissing(statement);
        return 1;
    }
    const char* p = value->c_str();
    while (isWhite(*p)) ++p;
    long long seconds = -1;
    // A sign or any other leading character leaves seconds at -1, and the value is refused.
    if (isDigit(*p)) {
        char* end = nullptr;
        errno = 0;
        long long number = std::strtoll(p, &end, 10);
        long long unit = 0;
        if (*end == '\0') unit = 1;
        else if (end[1] == '\0') {
            switch (std::tolower(static_cast<unsigned char>(*end))) {
                case 'h': unit = 3600; break;
                case 'd': unit = 86400; break;
                case 'w': unit = 604800; break;
                case 'm': unit = 2678400; break;
                case 'y': unit = 31536000; break;
                default: break;
            }
        }
        // A duration beyond the 32-bit field is refused rather than stored wrapped.
        if (unit != 0 && errno != ERANGE && number <= INT32_MAX / unit) seconds = number * unit;
    }
    // seconds stays -1 for every refused form. For example, "25000d" exceeds INT32_MAX / 86400 =
    // 24855 days and ends up here.
    if (seconds < 0) {
        reportLineError(statement.reading, "Bad SeqOutrun value %s", value->c_str());
        return 1;
    }
    field = static_cast<std::int32_t>(seconds);
    return 0;
}
