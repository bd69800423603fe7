/*
 * Checks the date arithmetic the calendar rests on. Easter for both churches is compared with
 * published dates and checked to fall on a Sunday from 1900 to 2200. Weekdays, leap years, month
 * lengths and stepping by days follow, then the zodiac sign of a month and day and the twelve-year
 * animal cycle with the picture name each maps to.
 */
#include "calendar/calendar_dates.h"

#include <gtest/gtest.h>

namespace kavra::calendar {
namespace {

// One year with its expected Orthodox and Catholic Easter; 2025 and 2038 expect the same date for
// both churches.
struct EasterCase {
    int year;
    Date orthodox;
    Date catholic;
};

// Published dates, including the two years where the Gregorian computus needs its epact
// correction (1954, 1981) and 2100, when the Julian calendar falls one more day behind.
TEST(CalendarDates, EasterOfBothChurches) {
    const EasterCase cases[] = {
        {2024, {2024, 5, 5}, {2024, 3, 31}},  {2026, {2026, 4, 12}, {2026, 4, 5}},
        {2025, {2025, 4, 20}, {2025, 4, 20}}, {2023, {2023, 4, 16}, {2023, 4, 9}},
        {2019, {2019, 4, 28}, {2019, 4, 21}}, {2000, {2000, 4, 30}, {2000, 4, 23}},
        {1954, {1954, 4, 25}, {1954, 4, 18}}, {1981, {1981, 4, 26}, {1981, 4, 19}},
        {2038, {2038, 4, 25}, {2038, 4, 25}}, {1818, {1818, 4, 26}, {1818, 3, 22}},
        {2100, {2100, 5, 2}, {2100, 3, 28}},
    };
    for (const EasterCase& c : cases) {
        EXPECT_EQ(OrthodoxEaster(c.year), c.orthodox) << c.year;
        EXPECT_EQ(CatholicEaster(c.year), c.catholic) << c.year;
    }
}

TEST(CalendarDates, EasterIsAlwaysASunday) {
    // Covers 301 years for each church, so every date either computus yields here is passed
    // through Weekday.
    for (int year = 1900; year <= 2200; ++year) {
        EXPECT_EQ(Weekday(OrthodoxEaster(year)), kSunday) << year;
        EXPECT_EQ(Weekday(CatholicEaster(year)), kSunday) << year;
    }
}

TEST(CalendarDates, WeekdaysLeapYearsAndDayArithmetic) {
    // Expected values count the week from Sunday as 1: 1 January 1970 was a Thursday and reads 5,
    // and 1 January 2024 a Monday and reads 2.
    EXPECT_EQ(Weekday({1970, 1, 1}), 5);
    EXPECT_EQ(Weekday({2024, 1, 1}), 2);
    EXPECT_EQ(Weekday({2000, 2, 29}), 3);
    EXPECT_EQ(Weekday({2026, 12, 13}), kSunday);
    EXPECT_EQ(Weekday({2024, 9, 21}), kSaturday);

    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_TRUE(IsLeapYear(2000));
    // 1900 is divisible by 100 but not by 400, so it is not a leap year, while 2000 is.
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2026));
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    EXPECT_FALSE(IsValidDate({2023, 2, 29}));
    EXPECT_FALSE(IsValidDate({2024, 13, 1}));

    EXPECT_EQ(AddDays({2024, 12, 31}, 1), (Date{2025, 1, 1}));
    EXPECT_EQ(AddDays({2024, 3, 1}, -1), (Date{2024, 2, 29}));
    // Going back 49 days from 5 May 2024 takes 35 days to reach 31 March and 14 more to reach 17
    // March.
    EXPECT_EQ(AddDays({2024, 5, 5}, -49), (Date{2024, 3, 17}));
}

TEST(CalendarDates, ZodiacSignsChangeOnTheirLastDays) {
    struct Case {
        int month, day, sign;
    };
    // A sign changes on the day after its last listed day: sign 11 runs to 20 March and sign 0
    // starts on 21 March, and 29 February must stay in sign 11.
    const Case cases[] = {
        {3, 20, 11}, {3, 21, 0},  {4, 20, 0},  {4, 21, 1},  {5, 21, 1},  {5, 22, 2},  {6, 21, 2},
        {6, 22, 3},  {7, 22, 3},  {7, 23, 4},  {8, 23, 4},  {8, 24, 5},  {9, 23, 5},  {9, 24, 6},
        {10, 23, 6}, {10, 24, 7}, {11, 22, 7}, {11, 23, 8}, {12, 21, 8}, {12, 22, 9}, {1, 1, 9},
        {1, 20, 9},  {1, 21, 10}, {2, 20, 10}, {2, 21, 11}, {2, 29, 11},
    };
    for (const Case& c : cases) EXPECT_EQ(ZodiacSign(c.month, c.day), c.sign) << c.day << '.' << c.month;
    // Picture names count from R_01 for sign 0 up to R_12 for sign 11.
    EXPECT_EQ(ZodiacPicture(0), "R_01");
    EXPECT_EQ(ZodiacPicture(11), "R_12");
}

TEST(CalendarDates, EasternYearByYearModuloTwelve) {
    struct Case {
        int year;
        std::string_view picture;
    };
    // Years equal modulo 12 expect the same picture: 1945 and 2017 are 72 years, six cycles,
    // apart.
    const Case cases[] = {
        {2020, "R_VOSKRIS"}, {2021, "R_VOSBULL"}, {2024, "R_VOSDRAG"}, {2026, "R_VOSHORS"}, {2027, "R_VOSKOZA"},
        {2016, "R_VOSMONK"}, {2017, "R_VOSPETU"}, {2030, "R_VOSDOG0"}, {2031, "R_VOSPIG0"}, {1945, "R_VOSPETU"},
    };
    for (const Case& c : cases) EXPECT_EQ(EasternYearPicture(EasternYearAnimal(c.year)), c.picture) << c.year;
}

}  // namespace
}  // namespace kavra::calendar
