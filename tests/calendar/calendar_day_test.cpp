/*
 * Checks BuildCalendarDay and the built-in holiday list. Individual dates are checked for the
 * holiday cards they show and the order of those cards. Further cases cover hints with their
 * anniversary and group label in several languages, the date and year cards, and the rotation of
 * the right-hand card. Every list entry is then resolved for each day from 2024 to 2030 and must
 * land on exactly one day a year. The words the cards need and the number of entries in each group
 * are checked last.
 */
#include "calendar/calendar.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "words/word_lists.h"
#include "words/words.h"

namespace kavra::calendar {
namespace {

// Keeps the order of the day's holiday cards, so a case fails on a wrong order as well as on a
// wrong set.
std::vector<std::string> Pictures(const CalendarDay& day) {
    std::vector<std::string> pictures;
    for (const CalendarCard& card : day.holidayCards) pictures.push_back(card.picture);
    return pictures;
}

struct DayCase {
    const char* what;
    Date date;
    std::vector<std::string> pictures;  // the holiday cards, in order
};

// The moving dates lie 7 days before, and 39 and 49 days after, 5 May, which is Orthodox Easter
// 2024.
TEST(CalendarDay, HolidaysOfFixedDates) {
    // Programmers' day is stored as a fixed 13 September, but in leap year 2024 it must show on
    // the 12th and not on the 13th, so placing that entry moves it a day earlier in leap years.
    const DayCase cases[] = {
        {"Orthodox Easter 2024", {2024, 5, 5}, {"R_PASHA00"}},
        {"Orthodox Easter 2026 with Cosmonautics Day", {2026, 4, 12}, {"R_COSMOS0", "R_PASHA00"}},
        {"Catholic Easter 2024", {2024, 3, 31}, {"R_PASHAK0"}},
        {"Palm Sunday 2024 and Catholic Easter 2024 differ", {2024, 4, 28}, {"R_VERBA00"}},
        {"Ascension 2024, Thursday", {2024, 6, 13}, {"R_VOZNESE"}},
        {"Trinity 2024, Sunday", {2024, 6, 23}, {"R_TROITSA"}},
        {"programmers' day leaves 13.09 in a leap year", {2024, 9, 13}, {}},
        {"programmers' day on 12.09 in a leap year", {2024, 9, 12}, {"R_PROGRAM"}},
        {"programmers' day on 13.09 otherwise", {2025, 9, 13}, {"R_PROGRAM"}},
        {"nothing on 12.09 otherwise", {2025, 9, 12}, {}},
        {"21.09: three holidays", {2024, 9, 21}, {"R_PEACE00", "R_KULIKOV", "R_RODBOGO"}},
        {"third Monday of January", {2024, 1, 15}, {"R_MLKING0"}},
        {"fourth Monday of January is not the third", {2024, 1, 22}, {}},
        {"fourth Thursday of November", {2024, 11, 28}, {"R_THANKSG"}},
        {"last Monday of May", {2024, 5, 27}, {"R_MEMORIA"}},
        {"last Sunday of July, in a month of five Sundays", {2024, 7, 28}, {"R_NAVY000"}},
        {"fourth Sunday of a five-Sunday July is not the last", {2024, 7, 21}, {}},
        {"two holidays on 11.11", {2025, 11, 11}, {"R_VETERAN", "R_ARMISTI"}},
        {"Victory Day before the victory", {1944, 5, 9}, {}},
    };
    // January 2024 begins on a Monday, so its Mondays fall on 1, 8, 15, 22 and 29, and only the
    // 15th is the third; November 2024 begins on a Friday, so its fourth Thursday is the 28th. A
    // 1944 date gets no Victory Day card, because the entry's event year is 1945.
    for (const DayCase& c : cases) {
        EXPECT_EQ(Pictures(BuildCalendarDay(c.date, kEnglish)), c.pictures) << c.what;
    }
}

// The anniversary is the date's year minus the entry's event year, so 2025 less 1945 gives the
// 80th Victory Day. German unity in 1990, its own event year, gets no anniversary at all, while
// 2024 gives the 34th.
TEST(CalendarDay, HintsCarryAnniversaryAndGroupLabel) {
    struct Case {
        Date date;
        int language;
        std::string hint;
    };
    // Entries without an event year and without a group label, such as New Year, show only their
    // name.
    const Case cases[] = {
        {{2025, 5, 9}, kEnglish, "Victory Day (80th anniversary, Russian holiday)"},
        {{2025, 5, 9}, kRussian, "День Победы (80-я годовщина, Российский праздник)"},
        // English ordinals: 21st, 22nd, 23rd, but 11th, 12th, 13th and 111th.
        {{1966, 5, 9}, kEnglish, "Victory Day (21st anniversary, Russian holiday)"},
        {{1967, 5, 9}, kEnglish, "Victory Day (22nd anniversary, Russian holiday)"},
        {{1968, 5, 9}, kEnglish, "Victory Day (23rd anniversary, Russian holiday)"},
        {{1956, 5, 9}, kEnglish, "Victory Day (11th anniversary, Russian holiday)"},
        {{1958, 5, 9}, kEnglish, "Victory Day (13th anniversary, Russian holiday)"},
        {{2056, 5, 9}, kEnglish, "Victory Day (111th anniversary, Russian holiday)"},
        {{2024, 11, 7}, kEnglish, "October Revolution Day (107th anniversary)"},
        {{2024, 1, 1}, kEnglish, "New Year"},
        {{2024, 1, 1}, kGerman, "Neujahr"},
        {{2024, 5, 5}, kEnglish, "Easter (Orthodox holiday)"},
        {{2024, 10, 3}, kGerman, "Tag der Deutschen Einheit (34. Jahrestag, Deutscher Feiertag)"},
        {{1990, 10, 3}, kEnglish, "Day of German unity (German holiday)"},
    };
    for (const Case& c : cases) {
        const CalendarDay day = BuildCalendarDay(c.date, c.language);
        // ASSERT ends the case before front() could be read from an empty list.
        ASSERT_FALSE(day.holidayCards.empty()) << c.hint;
        EXPECT_EQ(day.holidayCards.front().hint, c.hint);
    }
}

TEST(CalendarDay, DateAndYearCards) {
    // 22 September 2024 is a Sunday under sign 5, which runs from 24 August to 23 September, so
    // the date card shows R_06.
    const CalendarDay sunday = BuildCalendarDay({2024, 9, 22}, kEnglish);
    EXPECT_TRUE(sunday.sunday);
    EXPECT_EQ(sunday.monthName, "September");
    EXPECT_EQ(sunday.dateCard.picture, "R_06");
    EXPECT_EQ(sunday.dateCard.hint, "Virgo");
    EXPECT_EQ(sunday.yearCard.picture, "R_VOSDRAG");
    EXPECT_EQ(sunday.yearCard.hint, "Year of the Dragon");

    const CalendarDay saturday = BuildCalendarDay({2025, 5, 10}, kRussian);
    EXPECT_FALSE(saturday.sunday);
    // Russian month names come in the genitive form a date uses, as in "мая".
    EXPECT_EQ(saturday.monthName, "мая");
    EXPECT_EQ(saturday.dateCard.hint, "Телец");
    EXPECT_EQ(saturday.yearCard.hint, "Год Змеи");

    // A language outside 0..9 reads as English, as the settings file allows such values.
    EXPECT_EQ(BuildCalendarDay({2025, 5, 10}, 15).monthName, "May");
}

TEST(CalendarDay, RightCardRotatesThroughYearAndHolidays) {
    // With three holidays the day holds five cards: card 1 is the date card, card 2 the year card,
    // and cards 3 to 5 the holidays in their order.
    const CalendarDay day = BuildCalendarDay({2024, 9, 21}, kEnglish);
    ASSERT_EQ(day.CardCount(), 5);
    std::vector<std::string> shown;
    // Rotation starts at the year card and steps through 3, 4 and 5 before wrapping back to 2,
    // never reaching the date card.
    int card = 2;
    for (int tick = 0; tick < 5; ++tick) {
        shown.push_back(day.Card(card).picture);
        card = NextRotatingCard(card, day.CardCount());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"R_VOSDRAG", "R_PEACE00", "R_KULIKOV", "R_RODBOGO", "R_VOSDRAG"}));
    EXPECT_EQ(NextRotatingCard(2, 2), 2);  // no holidays: the year card stays
    // A number outside the cards falls back to the date card instead of failing.
    EXPECT_EQ(day.Card(99).picture, day.dateCard.picture);

    // The rebuild window is the first 30 seconds after midnight: 00:00:29 is inside it and
    // 00:00:30 is not.
    EXPECT_TRUE(IsMidnightRebuildTime(0, 0, 0));
    EXPECT_TRUE(IsMidnightRebuildTime(0, 0, 29));
    EXPECT_FALSE(IsMidnightRebuildTime(0, 0, 30));
    EXPECT_FALSE(IsMidnightRebuildTime(23, 59, 59));
}

// Every entry falls on exactly one day of every year, every day shows at most six holidays, and
// every text a card shows exists in every language.
TEST(CalendarDay, EveryEntryResolvesOnceAYearFrom2024To2030) {
    const auto entries = Holidays();
    for (int year = 2024; year <= 2030; ++year) {
        std::map<int, int> daysOfEntry;
        // Steps with AddDays until the year changes, so a leap year gives 366 passes.
        for (Date date{year, 1, 1}; date.year == year; date = AddDays(date, 1)) {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                // ResolveEntry may place nothing for a date; when it does place a date, that date
                // must be valid and fall in the same year.
                const auto resolved = ResolveEntry(entries[i], date);
                if (!resolved) continue;
                ASSERT_TRUE(IsValidDate(*resolved)) << entries[i].names[0];
                ASSERT_EQ(resolved->year, year) << entries[i].names[0];
                // Counts only the days on which the entry resolves to that very date, and the
                // check after the year needs exactly one such day.
                if (resolved->month == date.month && resolved->day == date.day) ++daysOfEntry[static_cast<int>(i)];
            }
            // Every language builds every day, within kMaxCards, and every card from 1 to the
            // count must carry a hint.
            for (int language = 0; language < kLanguageCount; ++language) {
                const CalendarDay day = BuildCalendarDay(date, language);
                ASSERT_LE(day.CardCount(), kMaxCards);
                ASSERT_FALSE(day.monthName.empty());
                for (int card = 1; card <= day.CardCount(); ++card) ASSERT_FALSE(day.Card(card).hint.empty());
            }
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(daysOfEntry[static_cast<int>(i)], 1) << year << ' ' << entries[i].names[0];
        }
    }
    for (const auto key : word_keys::kMonths) EXPECT_TRUE(Words::HasWord(key)) << key;
    for (const auto key : word_keys::kZodiacSigns) EXPECT_TRUE(Words::HasWord(key)) << key;
    for (const auto key : word_keys::kEasternYears) EXPECT_TRUE(Words::HasWord(key)) << key;
    EXPECT_TRUE(Words::HasWord(word_keys::kAnniversarySuffix));
    for (const HolidayEntry& entry : entries) {
        // Some groups have no label key, and only non-empty keys must exist as words.
        const std::string_view label = GroupLabelKey(entry.group);
        if (!label.empty()) {
            EXPECT_TRUE(Words::HasWord(label)) << entry.group;
        }
    }
}

TEST(CalendarDay, ListHoldsTheGroupsItIsMadeOf) {
    std::map<std::string, int> groups;
    int programmersDays = 0;
    for (const HolidayEntry& entry : Holidays()) {
        ++groups[entry.group];
        // Finds programmers' day by its Russian name; the list must hold it exactly once as a
        // fixed 13 September.
        if (entry.names[kRussian] == "День программиста") {
            ++programmersDays;
            EXPECT_EQ(entry.rule.kind, DateRule::Kind::kFixed);
            EXPECT_EQ(entry.rule.day, 13);
            EXPECT_EQ(entry.rule.month, 9);
        }
    }
    // The counts add up to 82 entries.
    const std::map<std::string, int> expected = {
        {"ALL", 10}, {"RUS", 28}, {"RU-", 1}, {"USA", 8},  {"FRA", 3},
        {"ISP", 3},  {"ENG", 2},  {"DEU", 1}, {"PRA", 18}, {"KAT", 8},
    };
    EXPECT_EQ(groups, expected);
    EXPECT_EQ(programmersDays, 1);
}

}  // namespace
}  // namespace kavra::calendar
