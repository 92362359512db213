#pragma once
// Day counts (Julian Day Numbers) and the NAME.DDD naming of nodelist and update files.

#include <cstdint>
#include <string>
#include <string_view>

/// A calendar date.
struct CalendarDate {
    int year = 0, month = 0, day = 0;  ///< month 1..12, day 1..31
};

/// The Julian Day Number of the given date; a month of 0 or 1 takes `day` as the day of the year.
std::int32_t date_to_daycount(int year, int month, int day);

/// The calendar date of day count `daycount`, and its day of the year (1..366) in `dayOfYear`.
CalendarDate daycount_to_date(std::int32_t daycount, int* dayOfYear = nullptr);

/// The day count of today in local time.
std::int32_t today_daycount();

/// The day of the year (1..366) of day count `daycount`.
int dayOfYear(std::int32_t daycount);

/// True when `year` is a leap year (Julian rule up to 1581, Gregorian rule after).
bool isLeapYear(int year);

/// Day count `daycount` as a date the way people write it: "2026-12-16".
std::string isoDate(std::int32_t daycount);

/// The three-digit extension that names day of the year `day` ("007", "262"), from day % 1000.
std::string dayExtension(int day);

/// True when directory entry `name` is `base`, a dot and a day-numbered extension: same length
/// plus four, base equal without regard to case, last two characters digits, and the first
/// extension character a digit unless `anyFirst` (update files, which may be packed) is set.
bool belongsToBaseName(std::string_view name, std::string_view base, bool anyFirst);

/// How a day-numbered file name's extension relates to an expected day of the year.
enum class DayMatch {
    Unpacked,  ///< the extension starts with a digit and its value equals the day
    Packed,    ///< otherwise its last two characters equal the day modulo 100
    None,      ///< neither
};

/// Matches the three-character extension ending `name` against expected day of the year `day`.
DayMatch matchDayExtension(std::string_view name, int day);

/// The number formed by the last two characters of `name` (the value messages report).
int extensionSuffixValue(std::string_view name);
