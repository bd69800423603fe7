#pragma once
// Reader of the words table source (assets/words.tsv). The build-time generator uses it to turn the
// table into compiled-in data, so a damaged table stops the build with a message naming the line,
// instead of shipping a window with a missing or shifted text.
//
// Format, one word per line, fields separated by a single tab:
//   key, the ten language columns (en ru de fr es zh it cs ja ko), then an optional flags field.
// - The key is the English text. A suffix "#tag" (e.g. "is temporarily unavailable!#2") names a
//   variant or homonym whose English text is the key without the suffix.
// - Escapes in any field: "\n\r" line break (LF CR), "\t" tab, "\s" space, "\\" backslash.
// - "<empty>" marks a slot that is empty on purpose; any other empty field is an error.
// - Flags: "fixed-ru" (the word is always shown from the Russian slot and every other slot is
//   empty), "row2" (the line is the second row of the two-row entry on the line above).
// - Lines starting with "#" are comments; a UTF-8 byte order mark and CR LF line ends are accepted.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kavra::words_tsv {

inline constexpr int kLanguageCount = 10;
inline constexpr std::string_view kEmptyMarker = "<empty>";
inline constexpr std::string_view kFixedRussianFlag = "fixed-ru";
inline constexpr std::string_view kSecondRowFlag = "row2";
// The English column reads better than the key it is looked up by; the key stays for callers.
inline constexpr std::string_view kMendedEnglishFlag = "mended-en";

struct Row {
    std::string key;
    std::array<std::string, kLanguageCount> texts;  // decoded UTF-8, empty where marked "<empty>"
    bool fixedRussian = false;
    bool secondRow = false;  // second row of the entry on the previous row
    bool mendedEnglish = false;
    int line = 0;  // 1-based line in the source, for messages
};

struct Table {
    std::vector<Row> rows;
    std::vector<std::string> errors;  // "line N: what is wrong"; empty when the table is usable
};

// Reads and checks the whole table. Every problem found is reported, not just the first.
Table Parse(std::string_view source);

// The English text a key stands for: the key up to its variant suffix "#tag".
std::string_view EnglishOfKey(std::string_view key);

}  // namespace kavra::words_tsv
