/*
 * Converts between calendar dates and Julian Day Numbers. Internally 1 January of year 1 is day 1,
 * the Julian calendar runs up to 4 October 1582 and the Gregorian from 15 October.
 * daycount_to_date inverts date_to_daycount, and today, day of the year and ISO text build on
 * these two. The rest checks NAME.DDD file names, whose extension is the day of the year or,
 * packed, ends in its last two digits.
 */
#include "nodelist/day_numbers.h"

#include <cstdio>

#include "helpers/env.h"
#include "helpers/text.h"

namespace {

// Offset between our internal count of days and the Julian Day Number.
constexpr std::int64_t kJulianOffset = 1721423;
// Internal count of 4 October 1582, the last Julian day; the ten days after it never existed.
constexpr std::int64_t kLastJulianDay = 577737;

constexpr int kMonthLength[2][13] = {
    {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};


// The value of the leading decimal digits of `text` (0 when it starts with none).
int leadingNumber(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (!isDigit(c)) break;
        value = value * 10 + (c - '0');
    }
    return value;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

}  // namespace

bool isLeapYear(int year) {
    return year % 4 == 0 && (year <= 1581 || year % 100 != 0 || year % 400 == 0);
}

std::int32_t date_to_daycount(int year, int month, int day) {
    std::int64_t y = year;
    std::int64_t s = 365 * y - 365 + (y - 1) / 4;
    // The 12 cancels the century terms until 1700, the first year the Gregorian rule drops a leap
    // day: for y-1 = 1700, -17 + 4 + 12 = -1.
    if (y - 1 > 1582) s = s - (y - 1) / 100 + (y - 1) / 400 + 12;
    if (month > 1) {
        const int* lengths = kMonthLength[isLeapYear(year) ? 1 : 0];
        for (int m = 1; m < month && m <= 12; ++m) s += lengths[m];
    }
    s += day;
    // Closes the ten-day gap: 15 October 1582 counts 577748 here and becomes 577738, the day after
    // 4 October.
    if (s > kLastJulianDay) s -= 10;
    return static_cast<std::int32_t>(s + kJulianOffset);
}

CalendarDate daycount_to_date(std::int32_t daycount, int* dayOfYearOut) {
    std::int64_t n = std::int64_t(daycount) - kJulianOffset;
    if (n > kLastJulianDay) n += 10;
    std::int64_t y = n / 365;  // whole years elapsed
    std::int64_t r = n - 365 * y;
    if (y > 1699)
        r = r - y / 4 + y / 100 - y / 400 - 12;
    else
        r = r - y / 4;
    // The leap-day correction can leave r at 0 or below, which means a day of the previous year.
    // For n = 365, y = 1 and r = 0, so r becomes 365 in year 1, which is its 31 December.
    while (r <= 0) {
        r += isLeapYear(static_cast<int>(y)) ? 366 : 365;
        --y;
    }
    CalendarDate date;
    date.year = static_cast<int>(y + 1);
    if (dayOfYearOut) *dayOfYearOut = static_cast<int>(r);
    const int* lengths = kMonthLength[isLeapYear(date.year) ? 1 : 0];
    int month = 1;
    while (month < 12 && r > lengths[month]) r -= lengths[month++];
    date.month = month;
    date.day = static_cast<int>(r);
    return date;
}

std::int32_t today_daycount() {
    struct tm now = env().localTime(env().now());
    return date_to_daycount(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
}

int dayOfYear(std::int32_t daycount) {
    int day = 0;
    daycount_to_date(daycount, &day);
    return day;
}

std::string isoDate(std::int32_t daycount) {
    CalendarDate d = daycount_to_date(daycount);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

std::string dayExtension(int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", day % 1000);
    return text;
}

bool belongsToBaseName(std::string_view name, std::string_view base, bool anyFirst) {
    if (name.size() != base.size() + 4) return false;
    for (std::size_t i = 0; i < base.size(); ++i)
        if (lowerAscii(name[i]) != lowerAscii(base[i])) return false;
    // The length check makes ext exactly three characters, so indexes 0 to 2 exist.
    std::string_view ext = name.substr(base.size() + 1);
    return name[base.size()] == '.' && (anyFirst || isDigit(ext[0])) && isDigit(ext[1]) &&
           isDigit(ext[2]);
}

int extensionSuffixValue(std::string_view name) {
    return name.size() < 2 ? 0 : leadingNumber(name.substr(name.size() - 2));
}

// For day 262, "162" is not Unpacked because its value is 162, but its last two digits still give
// Packed. "A62" is Packed too.
DayMatch matchDayExtension(std::string_view name, int day) {
    std::string_view ext = name.size() < 3 ? name : name.substr(name.size() - 3);
    if (!ext.empty() && isDigit(ext[0]) && leadingNumber(ext) == day) return DayMatch::Unpacked;
    if (extensionSuffixValue(name) == day % 100) return DayMatch::Packed;
    return DayMatch::None;
}
