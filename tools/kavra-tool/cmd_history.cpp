// kavra-tool history FILE... [--json|--csv]: every record of history files, for a spreadsheet or a
// tracker. JSON is one object per record per line, so a long history streams and greps well.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "command_registry.h"
#include "records/file_system.h"
#include "records/history.h"
#include "records/text_lines.h"
#include "text_output.h"

namespace {

using namespace kavra;

// Table is used when neither --json nor --csv is given.
enum class Format { Table, Json, Csv };

// One record with its numbers read; a column that does not read as a number keeps its text.
struct Record {
    std::string file;
    // PrintTables uses this to group records under their file's table, in argument order.
    std::size_t fileIndex = 0;  // the place of the file among the arguments
    int index = 0;              // 1-based within its file
    HistoryRow row;
    std::optional<long long> hands;
    std::optional<long long> result;
    std::optional<std::string> rating;  // decimal with a point, e.g. "-1.50"
};

// An empty result marks a column that ParseDecimal rejects. Output then shows null, or the stored
// text in the table and CSV.
std::optional<long long> Number(const std::string& column) {
    long long value = 0;
    if (!ParseDecimal(column, value, true)) return std::nullopt;
    return value;
}

// Four known kind letters get words. Any other letter is passed through as itself rather than
// rejected.
std::string KindName(const HistoryRow& row) {
    switch (row.kind) {
        case 'L':
            return "local";
        case 'N':
            return "net";
        case 'A':
            return "account";
        case 'T':
            return "tourney";
        default:
            return std::string(1, row.kind);
    }
}

// A parsed column prints as std::to_string of its value. Otherwise the trimmed stored text is
// printed.
std::string NumberText(const std::optional<long long>& value, const std::string& stored) {
    return value ? std::to_string(*value) : TrimSpaces(stored);
}

// One object per line, ended by '\n'. The rating is written unquoted as PointDecimal's text, or
// null. Time and date are trimmed; the player is written as stored.
void PrintJson(const Record& r) {
    auto number = [](const std::optional<long long>& value) { return value ? std::to_string(*value) : "null"; };
    std::cout << "{\"file\": " << tool::JsonString(r.file) << ", \"record\": " << r.index
              << ", \"time\": " << tool::JsonString(TrimSpaces(r.row.time))
              << ", \"date\": " << tool::JsonString(TrimSpaces(r.row.date))
              << ", \"player\": " << tool::JsonString(r.row.player) << ", \"hands\": " << number(r.hands)
              << ", \"result\": " << number(r.result) << ", \"rating\": " << r.rating.value_or("null")
              << ", \"kind\": " << tool::JsonString(KindName(r.row)) << "}\n";
}

void PrintCsv(const std::vector<Record>& records) {
    // RFC 4180 ends every line with CR LF.
    std::cout << "file,record,time,date,player,hands,result,rating,kind\r\n";
    // The fields follow the same order as the header line. Unparsed numbers and ratings fall back
    // to their trimmed stored text.
    for (const Record& r : records) {
        const std::string fields[] = {r.file,
                                      std::to_string(r.index),
                                      TrimSpaces(r.row.time),
                                      TrimSpaces(r.row.date),
                                      r.row.player,
                                      NumberText(r.hands, r.row.games),
                                      NumberText(r.result, r.row.result),
                                      r.rating.value_or(TrimSpaces(r.row.rating)),
                                      KindName(r.row)};
        // A comma goes before every field but the first, and each field passes through
        // tool::CsvField.
        std::string line;
        for (const std::string& field : fields) {
            if (!line.empty()) line += ',';
            line += tool::CsvField(field);
        }
        std::cout << line << "\r\n";
    }
}

// Builds one table per path by scanning all records for that file index. A file with no records
// still prints its heading with "0 records".
void PrintTables(const std::vector<std::string>& paths, const std::vector<Record>& records) {
    for (std::size_t fileIndex = 0; fileIndex < paths.size(); ++fileIndex) {
        tool::TextTable table;
        table.heading = {"record", "time", "date", "player", "hands", "result", "rating", "kind"};
        table.alignRight = {true, false, false, false, true, true, true, false};
        for (const Record& r : records) {
            if (r.fileIndex != fileIndex) continue;
            table.rows.push_back({std::to_string(r.index), TrimSpaces(r.row.time), TrimSpaces(r.row.date), r.row.player,
                                  NumberText(r.hands, r.row.games), NumberText(r.result, r.row.result),
                                  r.rating.value_or(TrimSpaces(r.row.rating)), KindName(r.row)});
        }
        // A blank line separates tables, but none comes before the first.
        if (fileIndex > 0) std::cout << '\n';
        std::cout << tool::Escaped(paths[fileIndex]) << ": " << table.rows.size()
                  << (table.rows.size() == 1 ? " record" : " records") << '\n'
                  << table.Render();
    }
}

// A lone "--" ends option parsing, so later words are always paths, even "--json" or ones starting
// with '-'. A format flag may appear only once, so "--json --json" is also refused.
int RunHistory(const std::vector<std::string>& args) {
    const std::string usage = "history: usage: history FILE... [--json|--csv]";
    std::optional<Format> format;
    std::vector<std::string> paths;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--json" || arg == "--csv")) {
            if (format) return tool::UsageError("history: choose one of --json and --csv");
            format = arg == "--json" ? Format::Json : Format::Csv;
        } else if (!optionsEnded && !arg.empty() && arg[0] == '-') {
            return tool::UsageError("history: unknown option '" + arg + "'");
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.empty()) return tool::UsageError(usage);

    // Every file is checked before anything is printed, so a damaged one never leaves half a table.
    LocalFileSystem files;
    // Records from all files are gathered first and printed only after every file has been read
    // and checked.
    std::vector<Record> records;
    for (std::size_t fileIndex = 0; fileIndex < paths.size(); ++fileIndex) {
        const std::string& path = paths[fileIndex];
        const auto contents = files.ReadFile(path);
        if (!contents) return tool::FileFault("history", path, "cannot read the file");
        const HistoryCheck check = CheckHistoryLines(SplitLines(*contents));
        // A failed check reports only its first fault, and the command stops before any output.
        if (!check.valid) return tool::FileFault("history", path, check.faults.at(0));
        int index = 0;
        for (const std::string& line : check.recordLines) {
            Record record;
            record.file = path;
            record.fileIndex = fileIndex;
            // The pre-increment numbers each file's records from 1, restarting for every file.
            record.index = ++index;
            record.row = HistoryRowOfLine(line);
            record.hands = Number(record.row.games);
            record.result = Number(record.row.result);
            record.rating = tool::PointDecimal(record.row.rating);
            records.push_back(std::move(record));
        }
    }
    // The Table case needs the paths so that it can head each file's table.
    switch (format.value_or(Format::Table)) {
        case Format::Json:
            for (const Record& record : records) PrintJson(record);
            break;
        case Format::Csv:
            PrintCsv(records);
            break;
        case Format::Table:
            PrintTables(paths, records);
            break;
    }
    return tool::kExitOk;
}

const tool::CommandRegistration kRegistration(
    "history",
    "history FILE... [--json|--csv]  every record of history files: a table, one JSON object per line, or CSV (a text "
    "cell that a spreadsheet would run as a formula, one starting with = + - @, a tab or a carriage return, gets a "
    "leading apostrophe)",
    RunHistory);

}  // namespace
