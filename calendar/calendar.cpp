/*
 * Builds what the calendar cards show for one day. Holidays loads the compiled holiday rows into a
 * vector once. BuildCalendarDay walks that vector in list order, asks ResolveEntry where each
 * entry falls in today's year, and keeps a card for up to six entries that land on today, each
 * with a hint from HolidayHint. The date and year cards come from the zodiac sign and the Eastern
 * year animal. NextRotatingCard and IsMidnightRebuildTime are the timing rules the menu applies to
 * these cards.
 */
#include "calendar/calendar.h"

#include "calendar/holidays_data.h"
#include "words/word_lists.h"
#include "words/words.h"

namespace kavra::calendar {
namespace {

// Programmers' day is the 256th day of the year; the list names it by its Russian name.
constexpr std::string_view kProgrammersDayRussianName = "День программиста";

std::vector<HolidayEntry> LoadHolidays() {
    std::vector<HolidayEntry> entries;
    entries.reserve(holidays_data::kHolidayCount);
    for (std::size_t i = 0; i < holidays_data::kHolidayCount; ++i) {
        const holidays_data::RawHoliday& raw = holidays_data::kHolidays[i];
        // The generator refused any row that does not parse, so this never skips one.
        const auto rule = ParseDateRule(raw.date);
        if (!rule) continue;
        HolidayEntry entry{*rule, std::string(raw.group), std::string(raw.picture), {}};
        for (std::size_t language = 0; language < entry.names.size(); ++language) {
            entry.names[language] = raw.names[language];
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// "80th anniversary": English counts with the ordinal endings (21st, 22nd, 23rd, 111th), which its
// word leaves to the number; the other languages' words follow the number as they are.
std::string AnniversaryText(int years, const Words& words) {
    std::string suffix = words.Word(word_keys::kAnniversarySuffix);
    // Only an English suffix beginning with "th" gets those two letters replaced. For example, 80
    // keeps "th", 21 gives "st", 22 gives "nd", and 112 keeps "th" because endings 11 to 13 always
    // take "th".
    if (words.Language() == kEnglish && suffix.starts_with("th")) {
        const int lastTwo = years % 100;
        const int last = years % 10;
        const char* ending = "th";
        if (lastTwo < 11 || lastTwo > 13) ending = last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
        suffix.replace(0, 2, ending);
    }
    return std::to_string(years) + suffix;
}

std::string HolidayHint(const HolidayEntry& entry, const Date& today, const Words& words) {
    std::string anniversary;
    // Only fixed dates with a nonzero event year get an anniversary, and only from the year after
    // the event: an event of 1945 seen in 2025 gives 80. An event year of 0 means the row carries
    // no year.
    if (entry.rule.kind == DateRule::Kind::kFixed && entry.rule.eventYear != 0 && today.year > entry.rule.eventYear) {
        anniversary = AnniversaryText(today.year - entry.rule.eventYear, words);
    }
    const std::string_view labelKey = GroupLabelKey(entry.group);
    const std::string label = labelKey.empty() ? std::string() : words.Word(labelKey);
    std::string hint = entry.names[static_cast<std::size_t>(words.Language())];
    // The hint takes one of four forms: "name", "name (anniversary)", "name (label)" or "name
    // (anniversary, label)". The comma is added only when both parts are present.
    if (anniversary.empty() && label.empty()) return hint;
    hint += " (" + anniversary;
    if (!anniversary.empty() && !label.empty()) hint += ", ";
    return hint + label + ")";
}

}  // namespace

const CalendarCard& CalendarDay::Card(int number) const {
    if (number == 2) return yearCard;
    // Numbers 3..CardCount() map to holidayCards[0] onward. So 1, 0, negatives and anything past
    // the last card all fall through to the date card.
    if (number >= 3 && number <= CardCount()) return holidayCards[static_cast<std::size_t>(number - 3)];
    return dateCard;
}

std::span<const HolidayEntry> Holidays() {
    // A function-local static is built once, on the first call, and the language makes that
    // initialisation run exactly once even across threads. The returned span stays valid for the
    // rest of the program.
    static const std::vector<HolidayEntry> entries = LoadHolidays();
    return entries;
}

std::optional<Date> ResolveEntry(const HolidayEntry& entry, const Date& today) {
    const DateRule& rule = entry.rule;
    switch (rule.kind) {
        case DateRule::Kind::kFixed: {
            if (rule.eventYear > today.year) return std::nullopt;
            Date date{today.year, rule.month, rule.day};
            // The entry is matched by its Russian name because its rule is a plain fixed date. In
            // a leap year the 256th day comes one day earlier, so the date is pulled back by one.
            if (entry.names[kRussian] == kProgrammersDayRussianName && IsLeapYear(today.year)) {
                date = AddDays(date, -1);
            }
            return date;
        }
        case DateRule::Kind::kNthWeekday:
            // The week number is the seven-day block the day falls in: days 1-7 are week 1, day 15
            // gives 14/7+1 = 3, and week 5 covers days 29-31. A weekday rule only ever answers
            // with today itself.
            if (today.month == rule.month && Weekday(today) == rule.weekday && (today.day - 1) / 7 + 1 == rule.week) {
                return today;
            }
            return std::nullopt;
        case DateRule::Kind::kLastWeekday:
            // The last such weekday is the one in the month's final seven days; in a 31-day month
            // that is days 25 to 31.
            if (today.month == rule.month && Weekday(today) == rule.weekday &&
                today.day > DaysInMonth(today.year, today.month) - 7) {
                return today;
            }
            return std::nullopt;
        case DateRule::Kind::kOrthodoxEaster:
            return AddDays(OrthodoxEaster(today.year), rule.offset);
        case DateRule::Kind::kCatholicEaster:
            return AddDays(CatholicEaster(today.year), rule.offset);
    }
    return std::nullopt;
}

CalendarDay BuildCalendarDay(const Date& today, int language) {
    const Words words(language);
    CalendarDay day;
    day.date = today;
    day.sunday = Weekday(today) == kSunday;
    day.monthName = words.Word(word_keys::kMonths[static_cast<std::size_t>((today.month + 11) % 12)]);

    const int sign = ZodiacSign(today.month, today.day);
    day.dateCard = {std::string(ZodiacPicture(sign)),
                    words.Word(word_keys::kZodiacSigns[static_cast<std::size_t>(sign)])};
    const int animal = EasternYearAnimal(today.year);
    day.yearCard = {std::string(EasternYearPicture(animal)),
                    words.Word(word_keys::kEasternYears[static_cast<std::size_t>(animal)])};

    const std::span<const HolidayEntry> entries = Holidays();
    // The loop stops once six holiday cards are taken, so later matches in list order are dropped.
    // holidayEntries stays index-for-index with holidayCards.
    for (std::size_t i = 0; i < entries.size() && day.holidayCards.size() < kMaxHolidayCards; ++i) {
        const auto date = ResolveEntry(entries[i], today);
        // Only month and day are compared, since every resolved date lies in today's year.
        if (!date || date->month != today.month || date->day != today.day) continue;
        day.holidayCards.push_back({entries[i].picture, HolidayHint(entries[i], today, words)});
        day.holidayEntries.push_back(static_cast<int>(i));
    }
    return day;
}

std::vector<std::string> CalendarPictureNames() {
    std::vector<std::string> names{std::string(kCardBackgroundPicture)};
    for (int sign = 0; sign < 12; ++sign) names.emplace_back(ZodiacPicture(sign));
    for (int animal = 0; animal < 12; ++animal) names.emplace_back(EasternYearPicture(animal));
    for (const HolidayEntry& entry : Holidays()) names.push_back(entry.picture);
    return names;
}

int NextRotatingCard(int current, int cardCount) {
    // After the last card this wraps to 2, and it also returns 2 for 0, 1 or any value past
    // cardCount. With only two cards it always gives 2.
    if (current < 2 || current >= cardCount) return 2;
    return current + 1;
}

bool IsMidnightRebuildTime(int hour, int minute, int second) {
    // This is true on every tick during seconds 0 to 29 of 00:00, not just once.
    return hour == 0 && minute == 0 && second >= 0 && second < kMidnightRebuildSeconds;
}

}  // namespace kavra::calendar
