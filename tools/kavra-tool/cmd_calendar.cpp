// kavra-tool calendar [--date YYYY-MM-DD] [--language N]: the calendar cards of a day as the main
// menu shows them, so anyone can check the holiday list against a date.
// kavra-tool calendar --pictures: every picture name the calendar library must hold.
#include <iostream>
#include <optional>
#include <string>

#include "calendar/calendar.h"
#include "command_registry.h"
#include "number_args.h"
#include "records/clock.h"
#include "text_output.h"
#include "words/words.h"

namespace kavra::tool {
namespace {

// The Gregorian calendar the Easter rules rely on starts in 1583.
constexpr int kFirstYear = 1583;
// Only four-digit years can be given, since ParseIsoDate reads exactly four year digits.
constexpr int kLastYear = 9999;

// Accepts only the ten-character form YYYY-MM-DD; "2024-2-5" already fails the length check.
std::optional<calendar::Date> ParseIsoDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = ParseNumber(text.substr(0, 4), kFirstYear, kLastYear);
    const auto month = ParseNumber(text.substr(5, 2), 1, 12);
    // These ranges let day 31 through for every month; IsValidDate has the final say on whether
    // the date exists.
    const auto day = ParseNumber(text.substr(8, 2), 1, 31);
    if (!year || !month || !day) return std::nullopt;
    const calendar::Date date{static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)};
    if (!calendar::IsValidDate(date)) return std::nullopt;
    return date;
}

// Pads a one-digit value with a leading zero: 7 gives "07", 12 stays "12".
std::string TwoDigits(int value) {
    std::string text = std::to_string(value);
    if (text.size() < 2) text.insert(text.begin(), '0');
    return text;
}

int RunCalendar(const std::vector<std::string>& args) {
    std::optional<calendar::Date> date;
    int language = kEnglish;
    // --pictures is honoured only as the sole argument; beside other options it is reported as an
    // unknown argument.
    if (args.size() == 1 && args.front() == "--pictures") {
        for (const std::string& name : calendar::CalendarPictureNames()) std::cout << name << '\n';
        return kExitOk;
    }
    // Arguments are read as option–value pairs, and a repeated option keeps its last value.
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& option = args[i];
        if (option != "--date" && option != "--language") {
            return UsageError("calendar: unknown argument '" + Escaped(option) + "'");
        }
        if (i + 1 >= args.size()) return UsageError("calendar: " + option + " needs a value");
        const std::string& value = args[i + 1];
        if (option == "--date") {
            date = ParseIsoDate(value);
            if (!date) {
                return UsageError("calendar: --date wants a real date YYYY-MM-DD from " + std::to_string(kFirstYear) +
                                  " to " + std::to_string(kLastYear) + ", got '" + Escaped(value) + "'");
            }
        } else {
            // Language numbers run from 0 to kLanguageCount − 1.
            const auto number = ParseNumber(value, 0, kLanguageCount - 1);
            if (!number) return UsageError("calendar: --language wants 0..9, got '" + Escaped(value) + "'");
            language = static_cast<int>(*number);
        }
    }
    // Without --date the local date from the system clock is used, so the output follows the day
    // it runs.
    if (!date) {
        const LocalDateTime now = SystemClock().Now();
        date = calendar::Date{now.year, now.month, now.day};
    }

    const calendar::CalendarDay day = calendar::BuildCalendarDay(*date, language);
    std::cout << "date=" << day.date.year << '-' << TwoDigits(day.date.month) << '-' << TwoDigits(day.date.day)
              << " weekday=" << calendar::Weekday(day.date) << " sunday=" << (day.sunday ? "yes" : "no")
              << " language=" << language << '\n';
    // Card 1 is the date card, printed with the day number and month name; the remaining cards,
    // numbered 2 to CardCount(), carry only a picture and a hint.
    std::cout << "card=1 picture=" << day.dateCard.picture << " day=" << day.date.day
              << " month=" << Escaped(day.monthName) << " hint=" << Escaped(day.dateCard.hint) << '\n';
    for (int number = 2; number <= day.CardCount(); ++number) {
        const calendar::CalendarCard& card = day.Card(number);
        std::cout << "card=" << number << " picture=" << card.picture << " hint=" << Escaped(card.hint) << '\n';
    }
    return kExitOk;
}

const CommandRegistration registration{
    "calendar",
    "calendar [--date YYYY-MM-DD] [--language 0..9] | --pictures   the calendar cards of a day (default today), "
    "or the calendar library's picture names",
    RunCalendar};

}  // namespace
}  // namespace kavra::tool
