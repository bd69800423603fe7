#pragma once
// History files "History/Kavra_I0001.hst" ...: one record line per finished session, an end line
// and a total line, with per-line and per-file sums.
#include <string>
#include <string_view>
#include <vector>

#include "game_kind.h"

namespace kavra {

class RecordsContext;
struct LocalDateTime;

inline constexpr int kHistoryRecordsPerFile = 840;
inline constexpr int kHistoryFileCount = 9999;
inline constexpr std::size_t kHistoryLineLength = 114;
inline constexpr std::size_t kHistorySummedColumns = 99;
inline constexpr std::size_t kHistoryTotalLineLength = 30;


struct HisStr {
    std::string HName;  // UTF-8
    int HKon = 0;
    int HRes = 0;
    double HRei = 0.0;
    GameKind Ac = GameKind::Computer;
};

// "Kavra_I0001.hst" for number 1.
std::string HistoryFileName(int number);

// The time text of a record: "hh:nn", shorter texts padded on the left, longer ones cut to 5.
std::string FormatTimeOfWriting(std::string_view text);

// Columns 1..114 of a record line (Windows-1251). Values too wide for their columns are clamped.
std::string BuildHistoryRecordLine(const HisStr& entry, std::string_view time, std::string_view date);
std::string BuildHistoryEndLine();
// The total line over the given record lines and end line.
std::string BuildHistoryTotalLine(const std::vector<std::string>& summedLines);

struct HistoryCheck {
    bool valid = false;
    int recordCount = 0;
    std::vector<std::string> recordLines;  // the lines before the end line
    std::vector<std::string> faults;       // each starts with "line N: "
    int faultLine = 0;                     // the line of the first fault, 1-based; 0 when valid
};

// Validates the lines of a history file.
HistoryCheck CheckHistoryLines(const std::vector<std::string>& lines);

struct HistoryFileState {
    bool valid = false;
    int recordCount = 0;
    std::string date;  // modification date, "dd.mm.yyyy"
};

HistoryFileState CheckHistoryFile(RecordsContext& context, int number);

// What a damaged history file is renamed to: "<path>.damaged-YYYYMMDD-HHMMSS".
inline constexpr const char* kDamagedHistoryMark = ".damaged-";
std::string DamagedHistoryName(const std::string& path, const LocalDateTime& when);

// Writes the entries to the first file that is valid and not full, or starts the first missing or
// damaged one anew. A damaged file is first renamed to DamagedHistoryName (with "-2", "-3", ...
// when that name is taken), never overwritten; its new path goes to `damagedFileKeptAs`. When it
// cannot be moved aside nothing is written. "Cann`t save history!" on failure. Returns whether the
// entries were written.
bool AppendHistory(RecordsContext& context, const std::vector<HisStr>& entries,
                   std::string* damagedFileKeptAs = nullptr);

// What the history window shows.
struct HistoryFileInfo {
    int number = 0;
    std::string label;  // "File I0001 dd.mm.yyyy"
    int recordCount = 0;
};

struct HistoryRow {
    std::string time;  // the column texts as stored, UTF-8
    std::string date;
    std::string player;  // trimmed
    std::string games;
    std::string result;
    std::string rating;
    char kind = 'L';       // L, N, A or T
    std::string typeWord;  // "Local", "Net", "Account" or "Tourney" (English; the window translates)
};

// Files 1, 2, ... up to the first missing or invalid one.
std::vector<HistoryFileInfo> ListHistoryFiles(RecordsContext& context);

// The columns of one record line.
HistoryRow HistoryRowOfLine(std::string_view line);

// The records of file `number` up to its end line; empty when it cannot be read.
std::vector<HistoryRow> ReadHistoryRecords(RecordsContext& context, int number);

}  // namespace kavra
