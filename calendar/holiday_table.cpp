/*
 * Reads the tab-separated holiday list and checks it row by row. ParseHolidayTable cuts the text
 * into lines and fields, then runs each row through ParseDateRule, IsHolidayGroup,
 * IsHolidayPictureName and the name rules. Each problem adds a "line N: ..." message, and only
 * rows with no problem are kept. ParseDateRule also turns the compiled date strings back into
 * rules when the calendar loads them, and GroupLabelKey gives the word key for a holiday's label.
 */
#include "calendar/holiday_table.h"

#include <set>

#include "calendar/calendar_dates.h"
#include "words/table_source.h"
#include "words/utf8.h"

namespace kavra::calendar {
namespace {

constexpr int kFixedFields = 3;
// A row holds date, group and picture, then one name per language: 13 fields, or 14 with a
// trailing comment.
constexpr int kFieldsWithoutComment = kFixedFields + kHolidayLanguageCount;
constexpr int kLatinScriptLanguages[] = {2, 3, 4, 6, 7};  // de fr es it cs
constexpr int kOtherScriptLanguages[] = {1, 5, 8, 9};     // ru zh ja ko
constexpr std::string_view kLanguageCodes[kHolidayLanguageCount] = {"en", "ru", "de", "fr", "es",
                                                                    "zh", "it", "cs", "ja", "ko"};

struct GroupLabel {
    std::string_view group;
    std::string_view labelKey;
};
// An empty label key means the group adds no label to a hint; GroupLabelKey also returns empty for
// an unknown group.
constexpr GroupLabel kGroups[] = {
    {"ALL", ""},
    {"RU-", ""},
    {"ENG", "Holiday UK"},
    {"RUS", "Russian Festival"},
    {"DEU", "German holiday"},
    {"FRA", "French holiday"},
    {"ISP", "Spanish holiday"},
    {"USA", "Holiday United States"},
    {"PRA", "The Orthodox holiday"},
    {"KAT", "Catholic feast"},
};

// The calendar's own pictures, which no holiday may take.
bool IsReservedPicture(std::string_view picture) {
    if (picture == kCardBackgroundPicture) return true;
    for (int i = 0; i < 12; ++i) {
        if (picture == ZodiacPicture(i) || picture == EasternYearPicture(i)) return true;
    }
    return false;
}

// Only ASCII digits are accepted, with no sign or spaces, and an empty string gives nothing.
// Callers pass at most four characters, so the value stays small.
std::optional<int> Digits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<DateRule> ParseEaster(std::string_view field, DateRule::Kind kind) {
    // "000", "+NN" or "-NN".
    const std::string_view offset = field.substr(7);
    if (offset.size() != 3) return std::nullopt;
    DateRule rule;
    rule.kind = kind;
    if (offset == "000") return rule;
    const auto days = Digits(offset.substr(1));
    if (!days || (offset[0] != '+' && offset[0] != '-')) return std::nullopt;
    // For example, "pasha.p-07" gives -7 and "pasha.k+49" gives 49; "+00" also gives 0.
    rule.offset = offset[0] == '-' ? -*days : *days;
    return rule;
}

using table_source::IsValidUtf8;
using table_source::SplitTabs;

}  // namespace

std::optional<DateRule> ParseDateRule(std::string_view field) {
    // Every accepted form is exactly ten characters long, which keeps the fixed-position reads
    // below in range.
    if (field.size() != 10) return std::nullopt;
    if (field.substr(0, 7) == "pasha.p") return ParseEaster(field, DateRule::Kind::kOrthodoxEaster);
    if (field.substr(0, 7) == "pasha.k") return ParseEaster(field, DateRule::Kind::kCatholicEaster);
    if (field.substr(0, 4) == "****") {
        // "****N.D.mm"
        if (field[5] != '.' || field[7] != '.') return std::nullopt;
        const auto weekday = Digits(field.substr(6, 1));
        const auto month = Digits(field.substr(8, 2));
        if (!weekday || *weekday < kSunday || *weekday > kSaturday || !month || *month < 1 || *month > 12) {
            return std::nullopt;
        }
        DateRule rule;
        rule.weekday = *weekday;
        rule.month = *month;
        // Position 4 holds the week (1 to 5) or 'l' for the last one. So "****2.1.05" is the
        // second Sunday of May and "****l.1.05" is the last Sunday of May.
        if (field[4] == 'l') {
            rule.kind = DateRule::Kind::kLastWeekday;
            return rule;
        }
        const auto week = Digits(field.substr(4, 1));
        if (!week || *week < 1 || *week > 5) return std::nullopt;
        rule.kind = DateRule::Kind::kNthWeekday;
        rule.week = *week;
        return rule;
    }
    // "dd.mm.yyyy"
    if (field[2] != '.' || field[5] != '.') return std::nullopt;
    const auto day = Digits(field.substr(0, 2));
    const auto month = Digits(field.substr(3, 2));
    const auto year = Digits(field.substr(6, 4));
    if (!day || !month || !year) return std::nullopt;
    // A day that some years lack (29 February) would vanish in those years: the list has none.
    if (!IsValidDate({2001, *month, *day})) return std::nullopt;
    // A year of 0000 stands for no year and skips this check; any other year must contain the day.
    if (*year != 0 && !IsValidDate({*year, *month, *day})) return std::nullopt;
    DateRule rule;
    rule.kind = DateRule::Kind::kFixed;
    rule.day = *day;
    rule.month = *month;
    rule.eventYear = *year;
    return rule;
}

bool IsHolidayGroup(std::string_view group) {
    for (const GroupLabel& known : kGroups) {
        if (known.group == group) return true;
    }
    return false;
}

std::string_view GroupLabelKey(std::string_view group) {
    for (const GroupLabel& known : kGroups) {
        if (known.group == group) return known.labelKey;
    }
    return {};
}

bool IsHolidayPictureName(std::string_view picture) {
    // The name must be exactly "R_" plus seven capitals or digits. "R_VOSKRIS" has that shape but
    // is refused because the year card uses it.
    if (picture.size() != 9 || picture.substr(0, 2) != "R_" || IsReservedPicture(picture)) return false;
    for (const char c : picture.substr(2)) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

HolidayTable ParseHolidayTable(std::string_view source) {
    HolidayTable table;
    // A UTF-8 byte order mark at the start is dropped so that it does not join the first date
    // field.
    if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);

    std::set<std::string, std::less<>> pictures;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(start, end - start);
        // Every line counts toward lineNumber, blank and comment lines included, so messages match
        // the file. A last line without a newline runs to the end, and a trailing newline adds no
        // empty line.
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        bool good = true;
        // fail records the message and marks the row bad but lets the checks go on, so one row can
        // report several problems.
        const auto fail = [&](const std::string& what) {
            table.errors.push_back("line " + std::to_string(lineNumber) + ": " + what);
            good = false;
        };
        if (!IsValidUtf8(line)) {
            fail("not valid UTF-8");
            continue;
        }
        const std::vector<std::string_view> fields = SplitTabs(line);
        if (fields.size() != kFieldsWithoutComment && fields.size() != kFieldsWithoutComment + 1) {
            fail("expected date, group, picture, 10 names and an optional comment, found " +
                 std::to_string(fields.size()) + " fields");
            continue;
        }

        HolidayRow row;
        row.line = lineNumber;
        row.date = fields[0];
        row.group = fields[1];
        row.picture = fields[2];
        if (!ParseDateRule(row.date)) fail("unknown date form \"" + row.date + "\"");
        if (!IsHolidayGroup(row.group)) fail("unknown group \"" + row.group + "\"");
        if (!IsHolidayPictureName(row.picture)) {
            fail("picture \"" + row.picture + "\" is not \"R_\" and seven capitals or digits of its own");
        } else if (!pictures.insert(row.picture).second) {
            fail("picture \"" + row.picture + "\" is used twice");
        }
        for (int language = 0; language < kHolidayLanguageCount; ++language) {
            const std::string_view name = fields[kFixedFields + language];
            const std::string column = std::string(kLanguageCodes[language]) + " name";
            bool clean = !name.empty();
            // The check rejects '#' and bytes below 0x20. Bytes from 0x80 up pass because of the
            // unsigned cast, so UTF-8 text is allowed.
            for (const char c : name) clean = clean && c != '#' && static_cast<unsigned char>(c) >= 0x20;
            if (!clean) {
                fail(column + " is empty or holds \"#\" or a control character");
                continue;
            }
            row.names[static_cast<std::size_t>(language)] = name;
        }
        // The cross-language checks compare filled names, so they run only for rows with no
        // earlier error.
        if (!good) continue;

        const std::string& english = row.names[0];
        // Names in the other scripts must differ from the English name. Each Latin-script name may
        // copy it, but not all five at once.
        for (const int language : kOtherScriptLanguages) {
            if (row.names[static_cast<std::size_t>(language)] == english) {
                fail(std::string(kLanguageCodes[language]) + " name is the English one");
            }
        }
        bool allLatinCopies = true;
        for (const int language : kLatinScriptLanguages) {
            allLatinCopies = allLatinCopies && row.names[static_cast<std::size_t>(language)] == english;
        }
        if (allLatinCopies) fail("the de, fr, es, it and cs names are all the English one");
        if (good) table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace kavra::calendar
