#pragma once
// Date arithmetic of the holiday calendar: the proleptic Gregorian calendar, both Easter
// computations, the zodiac sign of a day and the animal of an Eastern calendar year.
#include <optional>
#include <string_view>

namespace kavra::calendar {

struct Date {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    friend bool operator==(const Date&, const Date&) = default;
};

// Weekday numbers as the holiday list writes them.
inline constexpr int kSunday = 1;
inline constexpr int kSaturday = 7;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(const Date& date);
// 1 = Sunday .. 7 = Saturday.
int Weekday(const Date& date);
Date AddDays(const Date& date, int days);

// Easter of the Eastern church as a Gregorian date: Julian March 22 + d + e, moved by the gap
// between the two calendars. The gap is 13 days from 1900 to 2099 and is computed for the
// century, so other years stay right too.
Date OrthodoxEaster(int year);
// Easter of the Western church (Gregorian computus).
Date CatholicEaster(int year);

// Zodiac sign of a day: 0 = Aries .. 11 = Pisces.
int ZodiacSign(int month, int day);
// Animal of the Eastern year: 0 = Rat .. 11 = Pig (2020 is a year of the Rat).
int EasternYearAnimal(int year);

// Picture names in the calendar library.
inline constexpr std::string_view kCardBackgroundPicture = "R_BASE";
std::string_view ZodiacPicture(int sign);         // "R_01" .. "R_12"
std::string_view EasternYearPicture(int animal);  // "R_VOSKRIS" .. "R_VOSPIG0"

}  // namespace kavra::calendar
