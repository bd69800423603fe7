/*
 * Checks the words table text line by line and turns each acceptable line into a Row. Parse strips
 * a byte order mark, splits lines and fields, and decodes every field through Decode. It then
 * applies the rules that span fields: flags, fixed-Russian slots, the English column against the
 * key, row-2 placement and unique keys. A faulty line adds its messages to errors and is left out
 * of rows, and reading goes on, so every fault of a file shows in one run.
 */
#include "words/words_tsv.h"

#include <optional>
#include <unordered_set>

#include "words/table_source.h"
#include "words/utf8.h"

namespace kavra::words_tsv {
namespace {

// A key plus ten columns makes 11 fields; a twelfth field holds the flags.
constexpr int kFieldsWithoutFlags = 1 + kLanguageCount;

using table_source::IsValidUtf8;
using table_source::SplitTabs;

// Decodes the escapes of one field; an unknown escape or a raw control character is an error.
std::optional<std::string> Decode(std::string_view field, std::string& problem) {
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // Only bytes below 0x20 are caught; the unsigned cast lets UTF-8 bytes of 0x80 and up pass
        // unchanged.
        if (static_cast<unsigned char>(c) < 0x20) {
            problem = "raw control character; write line breaks as \\n\\r";
            return std::nullopt;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        if (i + 1 >= field.size()) {
            problem = "backslash at the end of a field";
            return std::nullopt;
        }
        // Each escape is one backslash and one letter, so "\n\r" becomes LF followed by CR through
        // two separate escapes.
        const char next = field[++i];
        switch (next) {
            case 'n':
                text += '\n';
                break;
            case 'r':
                text += '\r';
                break;
            case 't':
                text += '\t';
                break;
            case 's':
                text += ' ';
                break;
            case '\\':
                text += '\\';
                break;
            default:
                problem = std::string("unknown escape \\") + next;
                return std::nullopt;
        }
    }
    return text;
}

}  // namespace

std::string_view EnglishOfKey(std::string_view key) {
    // Cuts at the first '#': "No#button" gives "No", and a key without '#' is returned whole.
    const std::size_t hash = key.find('#');
    return hash == std::string_view::npos ? key : key.substr(0, hash);
}

Table Parse(std::string_view source) {
    Table table;
    if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);

    std::unordered_set<std::string> keys;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(start, end - start);
        start = end + 1;
        // Counted before any skipping, so blank and comment lines still advance the numbers shown
        // in messages.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        const auto fail = [&](const std::string& what) {
            table.errors.push_back("line " + std::to_string(lineNumber) + ": " + what);
        };
        if (!IsValidUtf8(line)) {
            fail("not valid UTF-8");
            continue;
        }
        const std::vector<std::string_view> fields = SplitTabs(line);
        // Exactly 11 or 12 fields. An empty twelfth field is accepted below as no flag.
        if (fields.size() != kFieldsWithoutFlags && fields.size() != kFieldsWithoutFlags + 1) {
            fail("expected a key, 10 language columns and optional flags, found " + std::to_string(fields.size()) +
                 " fields");
            continue;
        }

        Row row;
        row.line = lineNumber;
        bool good = true;
        std::string problem;
        if (auto key = Decode(fields[0], problem)) {
            row.key = std::move(*key);
        } else {
            fail("key: " + problem);
            good = false;
        }
        if (good && row.key.empty()) {
            fail("empty key");
            good = false;
        }

        if (fields.size() > kFieldsWithoutFlags) {
            const std::string_view flags = fields[kFieldsWithoutFlags];
            // The field holds a single flag, so one line cannot carry two flags.
            if (flags == kFixedRussianFlag) {
                row.fixedRussian = true;
            } else if (flags == kSecondRowFlag) {
                row.secondRow = true;
            } else if (flags == kMendedEnglishFlag) {
                row.mendedEnglish = true;
            } else if (!flags.empty()) {
                fail("unknown flag \"" + std::string(flags) + "\"");
                good = false;
            }
        }

        for (int language = 0; language < kLanguageCount; ++language) {
            const std::string_view field = fields[1 + language];
            const std::string column = "column " + std::to_string(2 + language);
            // "<empty>" leaves the slot as the default empty string; an empty field without the
            // marker is an error.
            if (field == kEmptyMarker) continue;
            if (field.empty()) {
                fail(column + " is empty; write " + std::string(kEmptyMarker) + " if the slot is meant to be empty");
                good = false;
                continue;
            }
            if (auto text = Decode(field, problem)) {
                row.texts[language] = std::move(*text);
            } else {
                fail(column + ": " + problem);
                good = false;
            }
        }
        // The remaining checks need every field decoded, so a faulty line stops here, reported
        // with its field messages only.
        if (!good) continue;

        // A fixed-ru line takes this check in place of comparing its English column with the key.
        // A mended-en line skips that comparison altogether.
        if (row.fixedRussian) {
            for (int language = 0; language < kLanguageCount; ++language) {
                // Fails when the Russian slot is empty or any other slot holds text. For example,
                // English text on a fixed-ru line fails at language 0.
                if ((language == 1) == row.texts[language].empty()) {
                    fail("a fixed-ru word holds text in the Russian slot only");
                    good = false;
                    break;
                }
            }
        } else if (!row.mendedEnglish && row.texts[0] != EnglishOfKey(row.key)) {
            fail("the English column differs from the key \"" + row.key + "\"");
            good = false;
        }
        if (row.secondRow) {
            // Compares with the last accepted row. A blank or comment line between the two rows
            // makes the row2 line fail, and so does a first row rejected for its own faults.
            if (table.rows.empty() || table.rows.back().secondRow || table.rows.back().line != lineNumber - 1) {
                fail("a row2 line must directly follow the first row of its entry");
                good = false;
            }
        }
        // Keys are recorded here even for a line already marked faulty, so a later line with the
        // same key is reported as a duplicate.
        if (!keys.insert(row.key).second) {
            fail("duplicate key \"" + row.key + "\"");
            good = false;
        }
        if (good) table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace kavra::words_tsv
