/*
 * Checks the built-in word table and the Words lookup built on it. Table tests read
 * words_data::kWords directly to pin which slots may be empty and that translations keep their
 * spacing and line breaks. Words tests go through Word, WordIn, SetLanguage and MissingKeys to pin
 * the fallbacks: an unknown key returns itself and is recorded, a language outside the table acts
 * as English, and two-row entries choose their row by a mode number. Further tests pin the
 * resource names derived for each language, and that the lists in word_lists.h name distinct table
 * words.
 */
#include "words/words.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <utility>

#include "words/word_lists.h"
#include "words/words_data.h"

namespace kavra {
namespace {

// These headings hold text only in the Russian slot, yet Word and WordIn return the heading itself
// in every language.
constexpr std::array<std::string_view, 3> kRussianSlotHeadings = {"WINDOWS. LOCAL GAMES WITH PC", "WINDOWS. NET GAMES",
                                                                  "WINDOWS. ONLINE TOURNAMENT"};

bool StartsWithSpace(const std::string& s) { return !s.empty() && s.front() == ' '; }
bool EndsWithSpace(const std::string& s) { return !s.empty() && s.back() == ' '; }
// The table's line break is the pair line feed then carriage return, so a lone \n does not count.
bool HasLineBreak(const std::string& s) { return s.find("\n\r") != std::string::npos; }

std::string Where(std::string_view key, int language) {
    std::string where = "\"";
    where.append(key).append("\" in language ").append(std::to_string(language));
    return where;
}

// The only empty slots are those the data marks: the Russian-slot headings outside the Russian
// slot, and the Korean "Player".
TEST(WordsTable, EmptySlotsAreExactlyTheMarkedOnes) {
    // One pair per heading per non-Russian language, plus Korean "Player". With ten languages that
    // makes 3*9+1 = 28 pairs.
    std::set<std::pair<std::string, int>> expected = {{"Player", kKorean}};
    for (std::string_view heading : kRussianSlotHeadings) {
        for (int language = 0; language < kLanguageCount; ++language) {
            if (language != kRussian) expected.emplace(std::string(heading), language);
        }
    }
    std::set<std::pair<std::string, int>> found;
    for (std::size_t i = 0; i < words_data::kWordCount; ++i) {
        const auto& word = words_data::kWords[i];
        for (int language = 0; language < kLanguageCount; ++language) {
            if (word.texts[language].empty()) found.emplace(std::string(word.key), language);
        }
    }
    // Comparing whole sets catches both an unexpected empty slot and a marked slot that has gained
    // text.
    EXPECT_EQ(found, expected);
}

// Callers join words into sentences ("Result: " + points, "The file" + " " + path + " " + ...,
// two-line messages), so every translation keeps the English word's outer spaces and line break.
TEST(WordsTable, TranslationsKeepTheJoinsOfTheirSentences) {
    for (std::size_t i = 0; i < words_data::kWordCount; ++i) {
        const auto& word = words_data::kWords[i];
        const std::string english(word.texts[kEnglish]);
        // Rows with empty English, such as the Russian-slot headings, have nothing to compare
        // against, and empty translations are skipped likewise.
        if (english.empty()) continue;
        for (int language = 1; language < kLanguageCount; ++language) {
            const std::string text(word.texts[language]);
            if (text.empty()) continue;
            EXPECT_EQ(StartsWithSpace(text), StartsWithSpace(english)) << Where(word.key, language);
            EXPECT_EQ(EndsWithSpace(text), EndsWithSpace(english)) << Where(word.key, language);
            EXPECT_EQ(HasLineBreak(text), HasLineBreak(english)) << Where(word.key, language);
        }
    }
}

// The statistics note swaps its last four characters for " 5.6" or " 5.7".
TEST(WordsTable, StatisticsNoteEndsWithTheVersionInEveryLanguage) {
    const Words words;
    for (int language = 0; language < kLanguageCount; ++language) {
        // The key still says 5.2, and every translation must end in " 5.2". This lets replacing
        // the last four characters work alike in every language.
        const std::string& note = words.WordIn(language, "This statistic is maintained since version 5.2");
        // Stops before substr, since size() - 4 would wrap for a shorter text and substr would
        // throw.
        ASSERT_GE(note.size(), 4u);
        EXPECT_EQ(note.substr(note.size() - 4), " 5.2") << "language " << language;
    }
}

struct DataCase {
    int language;
    std::string_view key;
    std::string expected;
};

TEST(WordsTable, SlotsHoldingAnotherLanguagesTextOrNothingAreShownAsTheyAre) {
    const Words english;
    // These pin oddly filled slots. German "Exit" keeps the English word, Japanese "Exit" holds
    // the Chinese text, and "Elite Club" stays English in German. Korean "Player" is returned
    // empty rather than falling back to the key.
    const std::array<DataCase, 6> cases = {{
        {kGerman, "Exit", "Exit"},
        {kJapanese, "Exit", english.WordIn(kChinese, "Exit")},
        {kEnglish, "Elite Club", "Elite Club"},
        {kGerman, "Elite Club", "Elite Club"},
        {kKorean, "Player", ""},
        {kEnglish, "High card", "High card"},
    }};
    for (const DataCase& c : cases) {
        Words words(c.language);
        EXPECT_EQ(words.Word(c.key), c.expected) << Where(c.key, c.language);
    }
    // Without these guards, a table whose Chinese "Exit" were "Exit" would let the Japanese case
    // pass trivially.
    EXPECT_NE(english.WordIn(kChinese, "Exit"), "Exit");
    EXPECT_NE(english.WordIn(kRussian, "Elite Club"), "Elite Club");
}

TEST(WordsTable, RussianSlotHeadingsReadTheSameInEveryLanguage) {
    for (std::string_view heading : kRussianSlotHeadings) {
        for (int language = 0; language < kLanguageCount; ++language) {
            Words words(language);
            EXPECT_EQ(words.Word(heading), heading) << Where(heading, language);
            EXPECT_EQ(words.WordIn(language, heading), heading) << Where(heading, language);
        }
    }
}

TEST(WordsTable, ClubHeadingFollowsLanguageAndViewMode) {
    const Words words;
    // In the default language the two rows differ only in their last column: Score in mode 1 and
    // Rating in mode 2.
    EXPECT_EQ(words.Word(kClubHeadingKey, 1), " The members of club    Games    Score ");
    EXPECT_EQ(words.Word(kClubHeadingKey, 2), " The members of club    Games   Rating ");
    // Either row's key names the entry; an unknown mode is mode 1.
    EXPECT_EQ(words.Word(kClubHeadingRow2Key, 1), words.Word(kClubHeadingKey, 1));
    EXPECT_EQ(words.Word(kClubHeadingRow2Key, 2), words.Word(kClubHeadingKey, 2));
    EXPECT_EQ(words.Word(kClubHeadingKey, 0), words.Word(kClubHeadingKey, 1));
    EXPECT_EQ(words.Word(kClubHeadingKey, 3), words.Word(kClubHeadingKey, 1));
    // With no row given, the row-two key returns its own row.
    EXPECT_EQ(words.Word(kClubHeadingRow2Key), words.Word(kClubHeadingKey, 2));

    Words french(kFrench);
    // French names the mode-2 column Notation, so finding it only in mode 2 shows that the row
    // follows the mode in translations too.
    EXPECT_NE(french.Word(kClubHeadingKey, 2).find("Notation"), std::string::npos);
    EXPECT_EQ(french.Word(kClubHeadingKey, 1).find("Notation"), std::string::npos);
    for (int language = 0; language < kLanguageCount; ++language) {
        Words w(language);
        EXPECT_NE(w.Word(kClubHeadingKey, 1), w.Word(kClubHeadingKey, 2)) << "language " << language;
        EXPECT_TRUE(StartsWithSpace(w.Word(kClubHeadingKey, 2))) << "language " << language;
    }
    // A one-row word ignores the row.
    EXPECT_EQ(words.Word("Exit", 2), "Exit");
}

TEST(Words, UnknownKeyGivesTheKeyAndIsRecorded) {
    // Russian is used so that getting the key back cannot be mistaken for a real English
    // translation.
    Words words(kRussian);
    EXPECT_FALSE(Words::HasWord("No such word"));
    EXPECT_EQ(words.Word("No such word"), "No such word");
    // The #9 suffix belongs to the key, and an unknown suffixed key comes back whole, suffix
    // included.
    EXPECT_EQ(words.WordIn(kKorean, "is temporarily unavailable!#9"), "is temporarily unavailable!#9");
    EXPECT_EQ(words.Word("Another missing word", 2), "Another missing word");
    const std::set<std::string, std::less<>> expected = {"Another missing word", "No such word",
                                                         "is temporarily unavailable!#9"};
    // Misses through WordIn and through the two-argument Word are recorded as well. Being a set,
    // the list comes out in sorted order.
    EXPECT_EQ(words.MissingKeys(), expected);
    EXPECT_TRUE(Words::HasWord("Exit"));
    EXPECT_EQ(words.Word("Exit"), "Выход");
}

TEST(Words, LanguageOutsideTheTableCountsAsEnglish) {
    // Each value starts from German, so the reset to English is visible, and WordIn with the same
    // value also gives English.
    for (int value : {-1, 10, 12, 20, 255}) {
        Words words(kGerman);
        words.SetLanguage(value);
        EXPECT_EQ(words.Language(), kEnglish) << value;
        EXPECT_EQ(words.Word("Close"), "Close") << value;
        EXPECT_EQ(words.WordIn(value, "Close"), "Close") << value;
    }
    Words words;
    words.SetLanguage(kJapanese);
    EXPECT_EQ(words.Language(), kJapanese);
    EXPECT_EQ(words.Word("Close"), "閉じる");
}

TEST(Words, VariantsShareTheirEnglishButNotTheirGrammar) {
    const Words words;
    const std::array<std::string_view, 4> variants = {word_keys::kUnavailableMasculine, word_keys::kUnavailableFeminine,
                                                      word_keys::kUnavailableNeuter, word_keys::kUnavailablePlural};
    std::set<std::string> russian;
    for (std::string_view key : variants) {
        // The four grammar variants share one English text but must give four different Russian
        // texts, which the set size counts.
        EXPECT_EQ(words.Word(key), "is temporarily unavailable!") << key;
        russian.insert(words.WordIn(kRussian, key));
    }
    EXPECT_EQ(russian.size(), variants.size());
    // A #suffix key can share its English with a plain key while its Russian differs.
    EXPECT_EQ(words.Word("Chinese#deck"), "Chinese");
    EXPECT_NE(words.WordIn(kRussian, "Chinese#deck"), words.WordIn(kRussian, "Chinese"));
}

struct LanguageCase {
    int language;
    std::string caption;
    std::string optionsFlag;
    std::string voice;
    FlagList flagList;
    int flagEntry;
    std::string countryCode;
    std::string nativeName;
};

TEST(LanguageResources, NamesFollowTheCodeTables) {
    // The expected names follow one pattern. Japanese and Korean use the CapEng caption. The
    // country code is the list number, a dash, and the entry padded to three digits: European
    // entry 48 gives "1-048", Asian entry 10 gives "2-010".
    const std::array<LanguageCase, 10> cases = {{
        {kEnglish, "CapEng", "FlagOEng", "Pi5AVoiceEng", FlagList::kEuropean, 48, "1-048", "English"},
        {kRussian, "CapRus", "FlagORus", "Pi5AVoiceRus", FlagList::kEuropean, 1, "1-001", "Русский"},
        {kGerman, "CapDeu", "FlagODeu", "Pi5AVoiceDeu", FlagList::kEuropean, 16, "1-016", "Deutsch"},
        {kFrench, "CapFra", "FlagOFra", "Pi5AVoiceFra", FlagList::kEuropean, 15, "1-015", "Français"},
        {kSpanish, "CapSpa", "FlagOSpa", "Pi5AVoiceSpa", FlagList::kEuropean, 43, "1-043", "Español"},
        {kChinese, "CapChi", "FlagOChi", "Pi5AVoiceChi", FlagList::kAsian, 10, "2-010", "中文"},
        {kItalian, "CapIta", "FlagOIta", "Pi5AVoiceIta", FlagList::kEuropean, 24, "1-024", "Italiano"},
        {kCzech, "CapCze", "FlagOCze", "Pi5AVoiceCze", FlagList::kEuropean, 10, "1-010", "Čeština"},
        {kJapanese, "CapEng", "FlagOJap", "Pi5AVoiceJap", FlagList::kAsian, 20, "2-020", "日本語"},
        {kKorean, "CapEng", "FlagOKor", "Pi5AVoiceKor", FlagList::kAsian, 40, "2-040", "한국어"},
    }};
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(LanguagePicture("Cap", c.language), c.caption);
        EXPECT_EQ(OptionsFlagPicture(c.language), c.optionsFlag);
        EXPECT_EQ(VoiceName("Pi5A", c.language), c.voice);
        EXPECT_EQ(LanguageFlagOf(c.language).list, c.flagList);
        EXPECT_EQ(LanguageFlagOf(c.language).entry, c.flagEntry);
        EXPECT_EQ(LanguageFlagCountryCode(c.language), c.countryCode);
        EXPECT_EQ(NativeLanguageName(c.language), c.nativeName);
    }
    // GFormOpt has no Korean form here, so the English suffix is used.
    EXPECT_EQ(LanguagePicture("GFormOpt", kKorean), "GFormOptEng");
    // 15 is outside the table, so VoiceName uses the English suffix.
    EXPECT_EQ(VoiceName("Ch10", 15), "Ch10VoiceEng");
}

TEST(LanguageResources, ProductNameAndLanguageNamesComeFromTheTable) {
    for (int language = 0; language < kLanguageCount; ++language) {
        EXPECT_EQ(ProductName(language), language == kRussian ? "Кавра" : "Kavra") << language;
        EXPECT_FALSE(ReleaseDateLine(language).empty()) << language;
        // The product name is itself a table word, read through kProductNameKey, and it must equal
        // ProductName in each language.
        EXPECT_EQ(Words(language).Word(kProductNameKey), ProductName(language)) << language;
    }
    // In English the release line is its key unchanged.
    EXPECT_EQ(ReleaseDateLine(kEnglish), kReleaseDateKey);
    // LanguageName gives a language's name in the Words object's own language.
    EXPECT_EQ(Words(kGerman).LanguageName(kFrench), "Französisch");
    EXPECT_EQ(Words(kEnglish).LanguageName(kKorean), "Korean");
}

// Every list's words exist, and no language shows two items of one list alike.
TEST(WordLists, EveryListItemIsAWordAndItemsStayDistinct) {
    // Each language gets a fresh seen set, so items may coincide across languages but never within
    // one.
    const auto check = [](std::string_view list, auto const& keys) {
        for (int language = 0; language < kLanguageCount; ++language) {
            std::set<std::string> seen;
            for (std::string_view key : keys) {
                EXPECT_TRUE(Words::HasWord(key)) << list << ": " << key;
                EXPECT_TRUE(seen.insert(Words(language).Word(key)).second)
                    << list << ": " << Where(key, language) << " repeats another item";
            }
        }
    };
    check("hand categories", word_keys::kHandCategories);
    check("continents", word_keys::kContinents);
    check("window sizes", word_keys::kWindowSizes);
    check("card faces", word_keys::kCardFaces);
    check("card backs", word_keys::kCardBacks);
    check("backgrounds", word_keys::kBackgrounds);
    check("background colours", word_keys::kBackgroundColours);
    check("auxiliary designs", word_keys::kAuxWindowDesigns);
    check("history kinds", word_keys::kHistoryKinds);
    check("months", word_keys::kMonths);
    check("zodiac signs", word_keys::kZodiacSigns);
    check("eastern years", word_keys::kEasternYears);
    std::array<std::string_view, kLanguageCount> languages{};
    // Language names are reached through LanguageKey, one key per language, and are checked like
    // the other lists.
    for (int language = 0; language < kLanguageCount; ++language) languages[language] = LanguageKey(language);
    check("languages", languages);
    EXPECT_TRUE(Words::HasWord(word_keys::kRoyalFlush));
    EXPECT_TRUE(Words::HasWord(word_keys::kAnniversarySuffix));
    // These single keys and holiday group labels are checked only for presence, not for distinct
    // text.
    for (const auto& group : word_keys::kHolidayGroupLabels) EXPECT_TRUE(Words::HasWord(group.label)) << group.label;
}

// The default player name goes into the Windows-1251 club, settings and history files, which hold
// only ASCII and Cyrillic letters of the scripts in the table.
TEST(WordsTable, DefaultPlayerNameFitsTheFileCodePage) {
    for (int language = 0; language < kLanguageCount; ++language) {
        const std::string& name = Words(language).Word("Mr.X");
        EXPECT_FALSE(name.empty());
        for (std::size_t i = 0; i < name.size(); ++i) {
            const auto byte = static_cast<unsigned char>(name[i]);
            if (byte < 0x80) continue;
            // Cyrillic U+0400..U+04FF is UTF-8 0xD0..0xD3 followed by one continuation byte.
            EXPECT_TRUE(byte >= 0xD0 && byte <= 0xD3) << "language " << language << ": " << name;
            // Skips the continuation byte, which this check does not examine.
            ++i;
        }
    }
}

TEST(WordsTable, LineBreakIsLineFeedThenCarriageReturn) {
    const Words words;
    // The English text here differs from its key, so the English wording is returned rather than
    // the key. Both keep the \n\r pair.
    EXPECT_EQ(words.Word("has incorrect attributes!\n\rThe work of the program will be incorrect!"),
              "has wrong attributes!\n\rThe game will not work properly!");
    EXPECT_TRUE(HasLineBreak(
        words.WordIn(kJapanese, "Your name and/or the password were successfully changed!\n\rNew name: ")));
}

}  // namespace
}  // namespace kavra
