/*
 * Writes, checks and reads the numbered history files. Each record line is 99 fixed columns (time,
 * date, name, deals, result, rating, kind tag) followed by three 5-digit sums of those columns;
 * after the records come an end line starting with '$' and a total line of three 10-digit sums
 * over the lines before it. AppendHistory walks file numbers from 1 and skips valid full files. It
 * keeps the records of the first valid file with room, or moves a damaged one aside, and then
 * rewrites that file whole with a fresh end line and total line. CheckHistoryLines is the
 * validator behind AppendHistory, CheckHistoryFile and ListHistoryFiles; ReadHistoryRecords only
 * splits columns.
 */
#include "history.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "clock.h"
#include "club.h"
#include "codec1251.h"
#include "file_system.h"
#include "records_context.h"
#include "records_ui.h"
#include "text_lines.h"

namespace kavra {

namespace {

// Any line starting with this character ends the records, both for the checker and for
// ReadHistoryRecords.
constexpr char kEndLineMark = '$';
constexpr std::size_t kTimeLength = 5;
constexpr std::size_t kDateLength = 10;
constexpr std::size_t kHistoryNameLength = 51;
// Each bound keeps a value inside its column: deals -99..999 in 3 characters, results in 10,
// ratings with two decimals in 10.
constexpr int kMostDeals = 999;
constexpr int kLeastDeals = -99;
constexpr long long kMostResult = 9'999'999'999LL;
constexpr long long kLeastResult = -999'999'999LL;
constexpr double kMostRating = 9'999'999.99;
constexpr double kLeastRating = -999'999.99;

struct LineSums {
    long long s1 = 0;
    long long s2 = 0;
    long long s3 = 0;
};

// Adds the unsigned bytes of at most the first 99 columns: s1 takes every byte, s2 the bytes at
// even 1-based positions, s3 those at multiples of 3. For "ABC" (65, 66, 67) this gives s1 198, s2
// 66, s3 67. The largest s1 is 99 * 255 = 25245, so five digits hold it.
LineSums SumsOf(std::string_view line) {
    LineSums sums;
    const std::size_t count = std::min(line.size(), kHistorySummedColumns);
    for (std::size_t i = 0; i < count; ++i) {
        const long long byte = static_cast<unsigned char>(line[i]);
        const std::size_t position = i + 1;
        sums.s1 += byte;
        if (position % 2 == 0) sums.s2 += byte;
        if (position % 3 == 0) sums.s3 += byte;
    }
    return sums;
}

// Zero-pads to `width`; a negative value keeps its minus sign inside the width, and a wider value
// is not cut.
std::string Digits(long long value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", width, value);
    return text;
}

std::string WithLineSums(std::string columns) {
    columns = PadRight(columns.substr(0, kHistorySummedColumns), kHistorySummedColumns);
    const LineSums sums = SumsOf(columns);
    return columns + Digits(sums.s1, 5) + Digits(sums.s2, 5) + Digits(sums.s3, 5);
}

// Ten columns: the letter ('L' for a computer game) and nine '#'.
std::string KindTag(GameKind kind) {
    const char letter = kind == GameKind::RatedAccount   ? 'A'
                        : kind == GameKind::OnlineServer ? 'T'
                        : kind == GameKind::Network      ? 'N'
                                                         : 'L';
    return std::string(1, letter) + std::string(9, '#');
}

std::string HistoryPath(RecordsContext& context, int number) {
    return context.HistoryFolder() + HistoryFileName(number);
}

}  // namespace

std::string HistoryFileName(int number) {
    char text[32];
    std::snprintf(text, sizeof text, "Kavra_I%04d.hst", number);
    return text;
}

// "9:05" becomes " 9:05". "9:5" gets one space from the first step, which makes it four
// characters, and another from the size-4 branch, giving "  9:5".
std::string FormatTimeOfWriting(std::string_view text) {
    std::string time(text);
    if (time.size() >= 2 && time.size() < kTimeLength && time[1] == ':') time = " " + time;
    if (time.size() == 3) time = "  " + time;
    else if (time.size() == 4) time = " " + time;
    return PadLeft(time.substr(0, kTimeLength), kTimeLength);
}

// The column widths add up to 99: 5 + 10 + 51 + 3 + 10 + 10 + 10. The name is converted to
// Windows-1251 before it is cut, so its 51 columns count bytes.
std::string BuildHistoryRecordLine(const HisStr& entry, std::string_view time, std::string_view date) {
    std::string dateColumn(date.substr(0, kDateLength));
    // A NaN or infinite rating is written as 0.
    const double rating = std::isfinite(entry.HRei) ? std::clamp(entry.HRei, kLeastRating, kMostRating) : 0.0;
    std::string columns = FormatTimeOfWriting(time) + PadLeft(dateColumn, kDateLength) +
                          PadRight(Utf8To1251(entry.HName).substr(0, kHistoryNameLength), kHistoryNameLength) +
                          PadLeft(std::to_string(std::clamp(entry.HKon, kLeastDeals, kMostDeals)), 3) +
                          PadLeft(std::to_string(std::clamp<long long>(entry.HRes, kLeastResult, kMostResult)), 10) +
                          FormatTwoDecimals(rating, 10) + KindTag(entry.Ac);
    // Line ends inside a name would break the file into extra lines.
    for (char& c : columns)
        if (c == '\r' || c == '\n') c = ' ';
    return WithLineSums(columns);
}

// The end line has no record fields, but it carries the same per-line sums, and the file total
// counts it like a record line.
std::string BuildHistoryEndLine() {
    std::string columns = std::string(1, kEndLineMark) + kClubMarkerByte + kClubMarkerSecond;
    return WithLineSums(PadRight(columns, kHistorySummedColumns, '#'));
}

// Only the first 99 columns of each line count, so the per-line sum columns do not enter the
// total. The three 10-digit fields make the 30 characters the checker requires.
std::string BuildHistoryTotalLine(const std::vector<std::string>& summedLines) {
    LineSums total;
    for (const std::string& line : summedLines) {
        const LineSums sums = SumsOf(line);
        total.s1 += sums.s1;
        total.s2 += sums.s2;
        total.s3 += sums.s3;
    }
    return Digits(total.s1, 10) + Digits(total.s2, 10) + Digits(total.s3, 10);
}

// A non-end line shorter than 114 characters stops the check at once. Sums accumulate up to and
// including the end line. The line after it is compared field by field, with every mismatch
// reported. Lines after the total line are ignored.
HistoryCheck CheckHistoryLines(const std::vector<std::string>& lines) {
    HistoryCheck check;
    LineSums total;
    auto fault = [&check](std::size_t lineNumber, const std::string& text) {
        if (check.faultLine == 0) check.faultLine = static_cast<int>(lineNumber);
        check.faults.push_back("line " + std::to_string(lineNumber) + ": " + text);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // An empty line is not an end line, so it fails the length test.
        const bool endLine = !line.empty() && line[0] == kEndLineMark;
        if (!endLine && line.size() < kHistoryLineLength) {
            fault(i + 1, "has " + std::to_string(line.size()) + " characters, at least 114 needed");
            return check;
        }
        const LineSums sums = SumsOf(line);
        total.s1 += sums.s1;
        total.s2 += sums.s2;
        total.s3 += sums.s3;
        if (!endLine) {
            ++check.recordCount;
            check.recordLines.push_back(line);
            continue;
        }
        // i + 2 is the 1-based number of the line after the end line.
        if (i + 1 >= lines.size() || lines[i + 1].size() < kHistoryTotalLineLength) {
            fault(i + 2, "the total line after the end line is missing or shorter than 30 characters");
            return check;
        }
        const std::string& totals = lines[i + 1];
        const long long expected[] = {total.s1, total.s2, total.s3};
        for (int k = 0; k < 3; ++k) {
            long long stored = 0;
            const std::string text = totals.substr(10 * k, 10);
            // A field that does not parse counts as a mismatch.
            if (!ParseDecimal(text, stored) || stored != expected[k])
                fault(i + 2, "total " + std::to_string(k + 1) + " is \"" + text + "\", the lines give " +
                                 Digits(expected[k], 10));
        }
        // This is the only place where the result can become valid.
        check.valid = check.faults.empty();
        return check;
    }
    fault(lines.size() + 1, "the file ends before its end line");
    return check;
}

// An unreadable file gives an invalid state with no records and an empty date. The date is filled
// only when the modification time is known.
HistoryFileState CheckHistoryFile(RecordsContext& context, int number) {
    HistoryFileState state;
    const std::string path = HistoryPath(context, number);
    const auto contents = context.files.ReadFile(path);
    if (!contents) return state;
    const HistoryCheck check = CheckHistoryLines(SplitLines(*contents));
    state.valid = check.valid;
    state.recordCount = check.recordCount;
    if (const auto modified = context.files.ModifiedTime(path))
        state.date = ShortDate(context.clock.FromFileTime(*modified));
    return state;
}

std::string DamagedHistoryName(const std::string& path, const LocalDateTime& when) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", when.year, when.month, when.day, when.hour,
                  when.minute, when.second);
    return path + kDamagedHistoryMark + stamp;
}

namespace {

// Tries the timestamped name, then "-2" up to "-1000" appended to it. Returns the name it moved
// the file to, or empty when none worked.
std::string MoveDamagedHistoryAside(RecordsContext& context, const std::string& path) {
    const std::string base = DamagedHistoryName(path, context.clock.Now());
    // Two damaged files within one second (or a clock set back) must not meet under one name.
    constexpr int kMostNamesTried = 1000;
    for (int attempt = 1; attempt <= kMostNamesTried; ++attempt) {
        const std::string name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // A taken name is skipped without attempting the rename.
        if (context.files.Exists(name)) continue;
        if (context.files.RenameWithoutReplacing(path, name)) return name;
        // The rename failed while the name is still free, so the failure was not a clash, and
        // further names would fail alike.
        if (!context.files.Exists(name)) return {};
    }
    return {};
}

}  // namespace

bool AppendHistory(RecordsContext& context, const std::vector<HisStr>& entries, std::string* damagedFileKeptAs) {
    const std::string saveError = context.words.Word("Cann`t save history!");
    for (int number = 1; number <= kHistoryFileCount; ++number) {
        const std::string path = HistoryPath(context, number);
        std::vector<std::string> lines;
        const auto contents = context.files.ReadFile(path);
        // A file that exists but cannot be read counts as damaged and is moved aside. A missing
        // file is simply started.
        bool damaged = !contents && context.files.Exists(path);
        if (contents) {
            HistoryCheck check = CheckHistoryLines(SplitLines(*contents));
            // A valid file holding 840 or more records is passed over; when file 1 holds 840,
            // number 2 is tried. The count covers only existing records, so a file below the limit
            // takes all the entries.
            if (check.valid && check.recordCount >= kHistoryRecordsPerFile) continue;
            // Only the record lines are kept; the old end line and total line are rebuilt below.
            if (check.valid) lines = std::move(check.recordLines);
            damaged = !check.valid;
        }
        // A damaged file keeps its hands under a name of its own; the number starts anew.
        if (damaged) {
            const std::string keptAs = MoveDamagedHistoryAside(context, path);
            if (keptAs.empty()) {
                context.ui.ShowError(saveError);
                return false;
            }
            if (damagedFileKeptAs) *damagedFileKeptAs = keptAs;
        }
        // Every entry of one call gets the same time and date.
        const LocalDateTime now = context.clock.Now();
        for (const HisStr& entry : entries)
            lines.push_back(BuildHistoryRecordLine(entry, HoursMinutes(now), ShortDate(now)));
        lines.push_back(BuildHistoryEndLine());
        // The argument is built before push_back runs, so the total covers the records and the end
        // line but not itself.
        lines.push_back(BuildHistoryTotalLine(lines));
        if (context.files.CreateDirectories(context.HistoryFolder()) &&
            context.files.ReplaceFile(path, JoinLines(lines)))
            return true;
        // After a failed write no further file number is tried.
        context.ui.ShowError(saveError);
        return false;
    }
    // Every number is taken by a full file: the record has nowhere to go.
    context.ui.ShowError(saveError);
    return false;
}

// Listing stops at the first missing or invalid file, so files after a gap are not shown.
std::vector<HistoryFileInfo> ListHistoryFiles(RecordsContext& context) {
    std::vector<HistoryFileInfo> files;
    for (int number = 1; number <= kHistoryFileCount; ++number) {
        const HistoryFileState state = CheckHistoryFile(context, number);
        if (!state.valid) break;
        char label[64];
        std::snprintf(label, sizeof label, "File I%04d ", number);
        files.push_back({number, label + state.date, state.recordCount});
    }
    return files;
}

// Column ranges are 1-based and inclusive and follow the layout BuildHistoryRecordLine writes; the
// sum columns are not read. An unknown letter stays in `kind` with an empty `typeWord`, and '?' is
// used when column 90 yields nothing.
HistoryRow HistoryRowOfLine(std::string_view line) {
    HistoryRow row;
    row.time = Cp1251ToUtf8(Columns(line, 1, 5));
    row.date = Cp1251ToUtf8(Columns(line, 6, 15));
    row.player = TrimSpaces(Cp1251ToUtf8(Columns(line, 16, 66)));
    row.games = Cp1251ToUtf8(Columns(line, 67, 69));
    row.result = Cp1251ToUtf8(Columns(line, 70, 79));
    row.rating = Cp1251ToUtf8(Columns(line, 80, 89));
    const std::string tag = Columns(line, 90, 90);
    row.kind = tag.empty() ? '?' : tag[0];
    switch (row.kind) {
        case 'L':
            row.typeWord = "Local";
            break;
        case 'N':
            row.typeWord = "Net";
            break;
        case 'A':
            row.typeWord = "Account";
            break;
        case 'T':
            row.typeWord = "Tourney";
            break;
        default:
            break;
    }
    return row;
}

// Nothing is validated here. Every line before the first end line becomes a row, short ones
// included, and every line does when there is no end line.
std::vector<HistoryRow> ReadHistoryRecords(RecordsContext& context, int number) {
    std::vector<HistoryRow> rows;
    const auto contents = context.files.ReadFile(HistoryPath(context, number));
    if (!contents) return rows;
    for (const std::string& line : SplitLines(*contents)) {
        if (!line.empty() && line[0] == kEndLineMark) break;
        rows.push_back(HistoryRowOfLine(line));
    }
    return rows;
}

}  // namespace kavra
