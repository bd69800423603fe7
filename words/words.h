#pragma once
// The ten-language words table of the interface, and the per-language resource names.
//
// Every text a person sees is a word: one entry holding ten texts (UTF-8) in the language order
// English, Russian, German, French, Spanish, Chinese, Italian, Czech, Japanese, Korean. The table is
// compiled in from assets/words.tsv and never changes at run time; the current language is state
// of a Words object, so several copies of the game can run in one process.
//
// Keys. A word is looked up by its English text, exactly as written in the interface, odd
// spellings included ("Can`t find the file"). Texts that share their
// English wording but need different translations are separate entries whose key carries a
// suffix "#tag"; the text shown never contains the suffix:
//   "is temporarily unavailable!"    masculine singular (Russian "временно недоступен!")
//   "is temporarily unavailable!#2"  feminine singular
//   "is temporarily unavailable!#3"  neuter singular
//   "is temporarily unavailable!#4"  plural
//   "No"         "nobody/none" in a hint;   "No#button"  the answer button of a Yes/No question
//   "Russian#deck", "French#deck", "Chinese#deck", "Italian#deck", "Czech#deck": card set names
//   (the plain keys "Russian", "French", ... are the language names).
// word_lists.h holds the keys of every list (card sets, backs, colours, months, ...) in list order.
//
// Data properties the callers rely on:
// - There is no fall-back: a slot that holds another language's text shows it (the German "Exit"
//   is "Exit", the Japanese "Exit" is the Chinese text), and an empty slot shows as empty (the
//   Korean "Player").
// - "\n\r" inside a text is the two characters LF CR, a line break inside a message.
// - "WINDOWS. LOCAL GAMES WITH PC", "WINDOWS. NET GAMES" and "WINDOWS. ONLINE TOURNAMENT" are
//   always read from the Russian slot, whatever the language.
// - The club list heading is one entry with two rows (kClubHeadingKey, rows 1 and 2 by the club
//   view mode); its spaces are part of the fixed-pitch caption.
//
// A key that is not in the table never reads outside it: Word returns the key itself, and the key
// is remembered in MissingKeys() so tests and debug builds can see it. Texts of the table live for
// the whole run; the returned copy of a missing key lives as long as its Words object. Like the
// rest of the interface, a Words object is used from one thread.

#include <set>
#include <string>
#include <string_view>

namespace kavra {

inline constexpr int kLanguageCount = 10;

// Language indexes, the column order of every word (setting `Language`).
enum LanguageIndex : int {
    kEnglish = 0,
    kRussian = 1,
    kGerman = 2,
    kFrench = 3,
    kSpanish = 4,
    kChinese = 5,
    kItalian = 6,
    kCzech = 7,
    kJapanese = 8,
    kKorean = 9,
};

// The club list heading, row 1 " The members of club    Games    Score " (club view mode 1) and
// row 2 " The members of club    Games   Rating " (mode 2).
inline constexpr std::string_view kClubHeadingKey = " The members of club    Games    Score ";
inline constexpr std::string_view kClubHeadingRow2Key = " The members of club    Games   Rating ";

// The product name (main window title) and the release date line of the about window.
inline constexpr std::string_view kProductNameKey = "Kavra";
inline constexpr std::string_view kReleaseDateKey = "Release date: December 12, 2026";

// The settings file can carry language values up to 20; those have no column and count as English.
int EffectiveLanguage(int index);

class Words {
public:
    Words() = default;
    explicit Words(int language) { SetLanguage(language); }

    // Stores the language; a value outside 0..9 selects English. Applying the language to the
    // windows is the caller's work.
    void SetLanguage(int index) { language_ = EffectiveLanguage(index); }
    int Language() const { return language_; }

    // The word in the current language (for a two-row entry, the row the key itself names).
    const std::string& Word(std::string_view key) const;
    // A row (1 or 2) of a two-row entry, named by either row's key; any other row value gives
    // row 1, and a one-row word ignores the row.
    const std::string& Word(std::string_view key, int row) const;
    // The word in a given language (outside 0..9: English).
    const std::string& WordIn(int language, std::string_view key) const;

    // Whether the table holds the key.
    static bool HasWord(std::string_view key);
    // Keys asked for through this object that the table does not hold, in sorted order.
    const std::set<std::string, std::less<>>& MissingKeys() const { return missing_; }

    // The name of a language (0..9) in the current language, for the language list.
    const std::string& LanguageName(int language) const;

private:
    static constexpr int kOwnRow = 0;  // the row the key itself names
    const std::string& Lookup(int language, std::string_view key, int row) const;

    int language_ = kEnglish;
    mutable std::set<std::string, std::less<>> missing_;
};

// The key of a language's name ("English", "Russian", ...).
std::string_view LanguageKey(int language);
// A language's name in that language ("English", "Русский", "Deutsch", ...).
const std::string& NativeLanguageName(int language);

// Codes of lettered pictures: "Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze"; Japanese and
// Korean have no lettered pictures of their own and use "Eng".
std::string_view ImageLanguageCode(int language);
// Codes of the spoken card names, one for every language ("Jap", "Kor" included).
std::string_view VoiceLanguageCode(int language);

// A lettered picture's resource name: the prefix followed by the image code ("Cap" + "Rus").
std::string LanguagePicture(std::string_view prefix, int language);
// A spoken card's resource name: card image name + "Voice" + voice code ("Pi5A" "Voice" "Deu").
std::string VoiceName(std::string_view cardImageName, int language);
// The options dialog's flag picture: "FlagO" + image code, "FlagOJap" and "FlagOKor".
std::string OptionsFlagPicture(int language);

// The flag shown beside a language in the language list: an entry of the European or Asian
// country flag list (the lists of continents 1 and 2 of the country tables).
enum class FlagList : int { kEuropean = 1, kAsian = 2 };
struct LanguageFlag {
    FlagList list;
    int entry;
};
LanguageFlag LanguageFlagOf(int language);
// The same flag as a country code ("1-048" for the United Kingdom), ready for DrawFlag.
std::string LanguageFlagCountryCode(int language);

// The product name in a language: "Kavra", in Russian "Кавра".
const std::string& ProductName(int language);
// The release date line of the about window in a language.
const std::string& ReleaseDateLine(int language);

}  // namespace kavra
