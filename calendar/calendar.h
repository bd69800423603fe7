#pragma once
// What the two calendar cards of the main menu show on a day: the date card (day number, month
// name, zodiac sign), the card of the Eastern year, and a card for each holiday of the day, with
// the hint texts in the interface language. Plain C++: the menu draws the cards, the command-line
// tool prints them, tests check them without a window.
#include <span>
#include <string>
#include <vector>

#include "calendar/calendar_dates.h"
#include "calendar/holiday_table.h"

namespace kavra::calendar {

// One card: the picture drawn on the card background and the hint shown over it.
struct CalendarCard {
    std::string picture;
    std::string hint;
};

// Card 1 is the date card, card 2 the year, cards 3..8 the holidays of the day.
inline constexpr int kMaxCards = 8;
inline constexpr int kMaxHolidayCards = kMaxCards - 2;

struct CalendarDay {
    Date date;
    bool sunday = false;    // the day number is drawn in red
    std::string monthName;  // the form used after a day number ("9 May", Russian "9 мая")
    CalendarCard dateCard;  // zodiac picture, sign name
    CalendarCard yearCard;  // year animal picture, year name
    std::vector<CalendarCard> holidayCards;
    std::vector<int> holidayEntries;  // list index of each holiday card

    int CardCount() const { return 2 + static_cast<int>(holidayCards.size()); }
    // Card 1..CardCount(); any other number gives the date card.
    const CalendarCard& Card(int number) const;
};

struct HolidayEntry {
    DateRule rule;
    std::string group;
    std::string picture;
    std::array<std::string, kHolidayLanguageCount> names;  // interface language order
};

// The built-in list, in list order.
std::span<const HolidayEntry> Holidays();

// The day and month an entry falls on in the year of `today`, judged on `today` as the menu does:
// a weekday rule gives `today` when today matches it and nothing otherwise; an entry dated after
// `today`'s year gives nothing. Programmers' day moves to 12 September in leap years.
std::optional<Date> ResolveEntry(const HolidayEntry& entry, const Date& today);

// The cards of a day in a language (0..9; other values give English). At most six holidays are
// shown, the first ones in list order.
CalendarDay BuildCalendarDay(const Date& today, int language);

// Every picture the calendar library holds: the card background, the twelve signs, the twelve
// year animals and each holiday's picture, in that order.
std::vector<std::string> CalendarPictureNames();

// The right-hand card after `current` (2..last, then back to 2).
int NextRotatingCard(int current, int cardCount);

// The menu rebuilds its cards at each timer tick in the first half minute after midnight.
inline constexpr int kMidnightRebuildSeconds = 30;
bool IsMidnightRebuildTime(int hour, int minute, int second);

}  // namespace kavra::calendar
