#pragma once
// The holiday list: its entries, their date rules, and the reader of its source table
// (assets/holidays.tsv). The build-time generator reads the table with this code, so a damaged or
// incomplete row stops the build with a message naming the line.
//
// Format, one holiday per line, fields separated by a single tab:
//   date, group, picture, the ten names (en ru de fr es zh it cs ja ko), then an optional comment.
// Date forms:
//   "dd.mm.0000"        every year on that day
//   "dd.mm.yyyy"        every year on that day; yyyy is the year of the event (anniversaries)
//   "****N.D.mm"        the N-th (1..5) weekday D (1 = Sunday .. 7 = Saturday) of month mm
//   "****l.D.mm"        the last weekday D of month mm
//   "pasha.p000", "pasha.p+NN", "pasha.p-NN"   Orthodox Easter, or NN days after or before it
//   "pasha.k000", "pasha.k+NN", "pasha.k-NN"   the same for Catholic Easter
// Groups: ALL, RUS, RU-, USA, FRA, ISP, ENG, DEU, PRA, KAT. Pictures are nine characters, "R_" and
// seven capital letters or digits, one per holiday. Names are never empty and never hold "#" or a
// control character; a row whose Russian, Chinese, Japanese or Korean name is the English one, or
// whose five Latin-script names all are, is an untranslated copy and an error.
// Lines starting with "#" are comments; a UTF-8 byte order mark and CR LF line ends are accepted.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavra::calendar {

inline constexpr int kHolidayLanguageCount = 10;

struct DateRule {
    enum class Kind { kFixed, kNthWeekday, kLastWeekday, kOrthodoxEaster, kCatholicEaster };
    Kind kind = Kind::kFixed;
    int day = 0;        // kFixed
    int month = 0;      // kFixed, kNthWeekday, kLastWeekday
    int eventYear = 0;  // kFixed: the year of the event, 0 when the entry has none
    int week = 0;       // kNthWeekday: 1..5
    int weekday = 0;    // kNthWeekday, kLastWeekday: 1 = Sunday .. 7 = Saturday
    int offset = 0;     // Easter kinds: days after (or, negative, before) Easter
};

// Reads a date field; nothing for a form the list does not know or an impossible date.
std::optional<DateRule> ParseDateRule(std::string_view field);

// The groups of the list and the words of their hint labels ("" for ALL and RU-).
bool IsHolidayGroup(std::string_view group);
std::string_view GroupLabelKey(std::string_view group);

// A picture name of the form a holiday may use ("R_" + seven capitals or digits).
bool IsHolidayPictureName(std::string_view picture);

struct HolidayRow {
    std::string date;
    std::string group;
    std::string picture;
    std::array<std::string, kHolidayLanguageCount> names;  // interface language order
    int line = 0;                                          // 1-based line in the source, for messages
};

struct HolidayTable {
    std::vector<HolidayRow> rows;
    std::vector<std::string> errors;  // "line N: what is wrong"; empty when the table is usable
};

// Reads and checks the whole table. Every problem found is reported, not just the first.
HolidayTable ParseHolidayTable(std::string_view source);

}  // namespace kavra::calendar
