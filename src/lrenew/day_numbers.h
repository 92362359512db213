#pragma once
// Day counts (Julian Day Numbers) and the NAME.DDD naming of nodelist and update files.

#include <cstdint>
#include <string_view>

/// A calendar date.
struct CalendarDate {
    int year = 0, month = 0, day = 0;  ///< month 1..12, day 1..31
};

/// The Julian Day Number of the given date.
std::int32_t date_to_daycount(int year, int month, int day);

/// The calendar date of day count `daycount`, and its day of the year (1..366) in `dayOfYear`.
CalendarDate daycount_to_date(std::int32_t daycount, int* dayOfYear = nullptr);

/// The day count of today in local time.
std::int32_t today_daycount();
