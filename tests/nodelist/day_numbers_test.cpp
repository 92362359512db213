/*
 * Checks the day arithmetic behind day-numbered nodelist names. Dates turn into consecutive day
 * counts and back, across the 1582 calendar change. The current day count comes from the clock
 * that env() supplies. Names such as NODEDIFF.A62 are recognised and matched against an expected
 * day of the year, either fully or by their last two digits.
 */
#include "nodelist/day_numbers.h"

#include <gtest/gtest.h>

#include "helpers/env.h"
#include "tests/support/fault_env.h"

namespace {

TEST(DayCount, KnownDates) {
    struct Case {
        int year, month, day;
        // A month of 0 makes the day a day of the year: 2003/0/262 and 19 September 2003 both give
        // 2452902.
        std::int32_t count;
    } cases[] = {
        {2003, 9, 18, 2452901},  {2003, 0, 262, 2452902}, {2003, 9, 19, 2452902},
        {2000, 1, 1, 2451545},   {2000, 2, 29, 2451604},  {1582, 10, 15, 2299161},
        {1582, 10, 4, 2299160},  {2004, 1, 1, 2453006},   {2003, 0, 366, 2453006},
        {2003, 1, 262, 2452902}, {1858, 11, 17, 2400001},
    };
    // The month-1 case shows a day past the month's length carrying on: 262 January 2003 lands on
    // 19 September.
    for (const Case& c : cases)
        EXPECT_EQ(date_to_daycount(c.year, c.month, c.day), c.count)
            << c.day << "." << c.month << "." << c.year;
    // 2100 is not a leap year, so 1 March directly follows 28 February.
    EXPECT_EQ(date_to_daycount(2100, 3, 1), date_to_daycount(2100, 2, 28) + 1);
}

TEST(DayCount, BackToDate) {
    int doy = 0;
    CalendarDate d = daycount_to_date(2452901, &doy);
    EXPECT_EQ(d.day, 18);
    EXPECT_EQ(d.month, 9);
    EXPECT_EQ(d.year, 2003);
    // The day of the year written through the pointer counts 1 January as 1, so 18 September 2003
    // is 261.
    EXPECT_EQ(doy, 261);
    EXPECT_EQ(dayOfYear(date_to_daycount(2004, 12, 31)), 366);
    EXPECT_EQ(dayOfYear(date_to_daycount(2003, 12, 31)), 365);
    // A week after 28 December 2003 is day 4 of 2004.
    std::int32_t dec28 = date_to_daycount(2003, 12, 28);
    EXPECT_EQ(dayOfYear(dec28), 362);
    // dayExtension pads to three digits: day 4 becomes "004".
    EXPECT_EQ(dayExtension(dayOfYear(dec28 + 7)), "004");
    EXPECT_EQ(daycount_to_date(dec28 + 7).year, 2004);
}

TEST(DayCount, LeapRule) {
    // 1500 counts as leap although it is divisible by 100, while 1700 does not: the century rule
    // applies only after 1582.
    EXPECT_TRUE(isLeapYear(1500));
    EXPECT_FALSE(isLeapYear(1700));
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_FALSE(isLeapYear(2100));
    EXPECT_TRUE(isLeapYear(2004));
    EXPECT_FALSE(isLeapYear(2003));
}

// Every date from 1 January 1000 to 31 December 2600 converts to consecutive day counts and back.
// The day of the year counts whole months, so in 1582 it jumps from 277 (4 October) to 288.
TEST(DayCount, RoundTripOfEveryDate) {
    // Index 0 is padding, so months index the table from 1.
    static const int lengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::int32_t previous = date_to_daycount(999, 12, 31);
    for (int year = 1000; year <= 2600; ++year) {
        int monthStart = 0;
        for (int month = 1; month <= 12; ++month) {
            int length = lengths[month] + (month == 2 && isLeapYear(year) ? 1 : 0);
            for (int day = 1; day <= length; ++day) {
                // 5 to 14 October 1582 have no day count; the loop skips them while still
                // advancing monthStart.
                if (year == 1582 && month == 10 && day > 4 && day < 15) continue;
                int doy = monthStart + day;
                std::int32_t count = date_to_daycount(year, month, day);
                ASSERT_EQ(count, previous + 1) << day << "." << month << "." << year;
                // Each date must also be reachable as a day of the year under month 0.
                ASSERT_EQ(date_to_daycount(year, 0, doy), count) << doy << "/" << year;
                int backDoy = 0;
                CalendarDate back = daycount_to_date(count, &backDoy);
                ASSERT_EQ(back.year, year);
                ASSERT_EQ(back.month, month);
                ASSERT_EQ(back.day, day);
                ASSERT_EQ(backDoy, doy);
                previous = count;
            }
            monthStart += length;
        }
    }
}

TEST(DayCount, TodayComesFromTheLocalDate) {
    testing_support::FaultEnv clock;
    // today_daycount reads the clock through env(), so the fixed clock applies only while `scoped`
    // lives.
    ScopedEnv scoped(&clock.fixClock(1063843200 + 12 * 3600));  // 18 September 2003, noon (UTC here)
    EXPECT_EQ(today_daycount(), 2452901);
}

TEST(DayNumberedNames, Recognition) {
    struct Case {
        const char* name;
        const char* base;
        bool anyFirst;
        bool belongs;
    } cases[] = {
        {"NODELIST.262", "NODELIST", false, true},  {"nodelist.262", "NODELIST", false, true},
        {"NODELIST.26", "NODELIST", false, false},  {"NODELIST.2620", "NODELIST", false, false},
        {"NODELIST262", "NODELIST", false, false},  {"NODELIST.BAK", "NODELIST", false, false},
        {"NODEDIFF.A62", "NODEDIFF", true, true},   {"NODEDIFF.A62", "NODEDIFF", false, false},
        {"NODEDIFF.Z55", "NODEDIFF", true, true},   {"NODEDIFF.262", "NODEDIFF", true, true},
        {"NODEDIFF.26A", "NODEDIFF", true, false},  {"NODEDIFX.262", "NODEDIFF", true, false},
        {"NODEDIFF_262", "NODEDIFF", true, false},  {"N.007", "n", false, true},
    };
    // The name's case is ignored, and the extension must be exactly three characters after a dot.
    // Only with anyFirst may its first character be a letter.
    for (const Case& c : cases)
        EXPECT_EQ(belongsToBaseName(c.name, c.base, c.anyFirst), c.belongs)
            << c.name << " / " << c.base << " anyFirst=" << c.anyFirst;
    EXPECT_EQ(dayExtension(7), "007");
    EXPECT_EQ(dayExtension(262), "262");
}

TEST(DayNumberedNames, MatchingAnExpectedDay) {
    struct Case {
        const char* name;
        int day;
        DayMatch match;
    } cases[] = {
        {"NODEDIFF.262", 262, DayMatch::Unpacked}, {"NODEDIFF.A62", 262, DayMatch::Packed},
        {"NODEDIFF.255", 262, DayMatch::None},     {"NODEDIFF.262", 162, DayMatch::Packed},
        {"NODEDIFF.004", 4, DayMatch::Unpacked},   {"NODEDIFF.Z04", 4, DayMatch::Packed},
        {"NODEDIFF.Z04", 104, DayMatch::Packed},   {"NODEDIFF.Z05", 4, DayMatch::None},
    };
    // Packed means only the last two digits agree with the day: NODEDIFF.262 is Packed for 162,
    // and Z04 for 104.
    for (const Case& c : cases)
        EXPECT_EQ(matchDayExtension(c.name, c.day), c.match) << c.name << " for " << c.day;
    // extensionSuffixValue reads the extension's last two digits and ignores its first character.
    EXPECT_EQ(extensionSuffixValue("NODEDIFF.255"), 55);
    EXPECT_EQ(extensionSuffixValue("NODEDIFF.A07"), 7);
}

}  // namespace
