/*
 * Date arithmetic runs through a count of days since 1970-01-01. DaysFromCivil turns a date into
 * that count and CivilFromDays turns it back, so AddDays and Weekday work across month and year
 * ends and before 1970. OrthodoxEaster builds on AddDays, CatholicEaster computes its month and
 * day directly, and fixed tables give the zodiac sign and the picture names.
 */
#include "calendar/calendar_dates.h"

#include <array>

namespace kavra::calendar {
namespace {

// Days since 1970-01-01 of a Gregorian date, valid for any year (civil-from-days inverse).
long long DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so the leap day falls at the end of the year; January and
    // February count as part of the previous year.
    const long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0);
    // Floor division keeps the 400-year eras of 146097 days correct for negative years.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    // Here March is month 0, and (153*m+2)/5 adds up the days of the months before it. For
    // example, April (m=1) gives 31.
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The constant 719468 shifts the count so that 1970-01-01 comes out as 0.
    return era * 146097 + dayOfEra - 719468;
}

Date CivilFromDays(long long days) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

// The Julian calendar runs behind the Gregorian one by this many days in the spring of a year.
int JulianGap(int year) {
    const int century = year / 100;
    // For 2024 the century is 20, giving 20 - 5 - 2 = 13.
    return century - century / 4 - 2;
}

constexpr std::array<std::string_view, 12> kZodiacPictures = {
    "R_01", "R_02", "R_03", "R_04", "R_05", "R_06", "R_07", "R_08", "R_09", "R_10", "R_11", "R_12",
};
constexpr std::array<std::string_view, 12> kYearPictures = {
    "R_VOSKRIS", "R_VOSBULL", "R_VOSTIGR", "R_VOSRABB", "R_VOSDRAG", "R_VOSSNAK",
    "R_VOSHORS", "R_VOSKOZA", "R_VOSMONK", "R_VOSPETU", "R_VOSDOG0", "R_VOSPIG0",
};

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(const Date& date) {
    return date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

int Weekday(const Date& date) {
    // 1970-01-01 was a Thursday (5 in the Sunday-first numbering).
    const long long days = DaysFromCivil(date.year, date.month, date.day);
    // Adding 7 before the second modulo keeps days before 1970 in the range 0..6. Day 0 gives 4,
    // which becomes 5 (Thursday).
    const long long fromSunday = ((days + 4) % 7 + 7) % 7;
    return static_cast<int>(fromSunday) + 1;
}

Date AddDays(const Date& date, int days) {
    return CivilFromDays(DaysFromCivil(date.year, date.month, date.day) + days);
}

Date OrthodoxEaster(int year) {
    const int d = (19 * (year % 19) + 15) % 30;
    const int e = (2 * (year % 4) + 4 * (year % 7) + 6 * d + 6) % 7;
    // Julian March 22 + d + e, then across to the Gregorian calendar.
    return AddDays({year, 3, 22}, d + e + JulianGap(year));
}

Date CatholicEaster(int year) {
    const int golden = year % 19 + 1;
    const int century = year / 100 + 1;
    const int skippedLeapDays = 3 * century / 4 - 12;
    const int moonCorrection = (8 * century + 5) / 25 - 5;
    const int sundayKey = 5 * year / 4 - skippedLeapDays - 10;
    int epact = ((11 * golden + 20 + moonCorrection - skippedLeapDays) % 30 + 30) % 30;
    if ((epact == 25 && golden > 11) || epact == 24) ++epact;
    int n = 44 - epact;
    if (n < 21) n += 30;
    n = n + 7 - ((sundayKey + n) % 7);
    // For 2024 the values are golden 11, century 21, skippedLeapDays 3, moonCorrection 1 and epact
    // 19. That gives n = 25, and the Sunday step turns it into 31, which is 31 March.
    return n > 31 ? Date{year, 4, n - 31} : Date{year, 3, n};
}

int ZodiacSign(int month, int day) {
    // Each month begins in one sign and turns to the next after that sign's last day.
    struct SignEnd {
        int month;
        int lastDay;
        int sign;
    };
    constexpr std::array<SignEnd, 12> kEnds = {{
        {1, 20, 9},
        {2, 20, 10},
        {3, 20, 11},
        {4, 20, 0},
        {5, 21, 1},
        {6, 21, 2},
        {7, 22, 3},
        {8, 23, 4},
        {9, 23, 5},
        {10, 23, 6},
        {11, 22, 7},
        {12, 21, 8},
    }};
    for (const SignEnd& end : kEnds) {
        // A day past the sign's lastDay moves to the next sign: 20 March gives 11 and 21 March
        // gives 0. A month outside 1..12 gives 0.
        if (month == end.month) return day <= end.lastDay ? end.sign : (end.sign + 1) % 12;
    }
    return 0;
}

// 2024 gives 4 and 2019 gives 11. The double modulo keeps years before 2020 in range, and the
// animal changes with the Gregorian year.
int EasternYearAnimal(int year) { return ((year - 2020) % 12 + 12) % 12; }

// Any int, negatives included, wraps into 0..11; sign 0 gives "R_01".
std::string_view ZodiacPicture(int sign) { return kZodiacPictures[static_cast<std::size_t>(((sign % 12) + 12) % 12)]; }

std::string_view EasternYearPicture(int animal) {
    return kYearPictures[static_cast<std::size_t>(((animal % 12) + 12) % 12)];
}

}  // namespace kavra::calendar
