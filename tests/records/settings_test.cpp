#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "records/cipher.h"
#include "records/services_address.h"
#include "records/settings.h"
#include "records/text_lines.h"
#include "records_fakes.h"

namespace kavra {
namespace {

using testing::MemoryFileSystem;
using testing::RecordingUi;

const std::string kPath = "/app/Kavra.ini";

class SettingsTest : public ::testing::Test {
protected:
    // Defaults depend on Words, so every expectation is built from the same Words object the
    // reader gets.
    Settings Defaults() const { return DefaultSettings(words); }
    std::vector<std::string> DefaultLines() const { return BuildSettingsLines(Defaults(), words); }

    // Loads `lines` as a settings file.
    Settings Load(const std::vector<std::string>& lines, SettingsReadResult* result = nullptr) {
        // JoinLines ends each line with CR LF; the string overload below stores raw bytes, so a
        // test can give an empty file.
        files.files[kPath] = JoinLines(lines);
        return LoadSettings(files, kPath, words, result);
    }
    Settings Load(const std::string& contents) {
        files.files[kPath] = contents;
        return LoadSettings(files, kPath, words);
    }
    // The lines written for `settings`, read back.
    Settings RoundTrip(const Settings& settings) { return Load(BuildSettingsLines(settings, words)); }

    Words words;
    MemoryFileSystem files;
    RecordingUi ui;
};

TEST_F(SettingsTest, DefaultsWrittenAreExactlyThirtyFiveCrLfLines) {
    const std::string written = JoinLines(DefaultLines());
    // Splitting gives 35, so the final CR LF ends the last line and adds no empty 36th.
    EXPECT_EQ(SplitLines(written).size(), 35u);
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
    EXPECT_EQ(DefaultLines()[1], "011110141R#010020011");
    // A default file reads back as exactly the defaults, so writer and reader agree on every line.
    EXPECT_EQ(RoundTrip(Defaults()), Defaults());
}

TEST_F(SettingsTest, FilesThatGiveExactlyTheDefaults) {
    std::vector<std::string> thirtyFour = DefaultLines();
    thirtyFour.pop_back();
    thirtyFour[1] = "5";  // would set Russian if the short file were read at all
    std::vector<std::string> shortDeckLine = DefaultLines();
    shortDeckLine[5] = "00";
    shortDeckLine[23] = "Somebody";  // after line 6, so never read
    const std::vector<std::vector<std::string>> cases = {{}, thirtyFour, shortDeckLine};
    // Empty, 34-line and early-stopping files all give exactly the defaults.
    for (const auto& lines : cases) EXPECT_EQ(Load(lines), Defaults()) << lines.size() << " lines";
    EXPECT_EQ(Load(std::string()), Defaults());
    this->files.files.clear();
    // No file at all gives the defaults too.
    EXPECT_EQ(LoadSettings(this->files, kPath, words), Defaults());
}

TEST_F(SettingsTest, MissingFileIsTriedTwice) {
    files.files[kPath] = JoinLines(DefaultLines());
    // One failing read, then the real contents: LoadSettings reads a second time and completes.
    files.failingReads = 1;
    SettingsReadResult result;
    LoadSettings(files, kPath, words, &result);
    EXPECT_EQ(files.reads, 2);
    EXPECT_TRUE(result.complete);
}

TEST_F(SettingsTest, ShortGeneralLineReadsOnlyItsPositions) {
    std::vector<std::string> lines = DefaultLines();
    // Characters 1 to 5 only: '3' sets Language, '2' keeps sound and turns music off, '0' turns
    // animation off, '2' leaves flying cards on and '1' is club view mode 1; missing positions
    // keep their defaults.
    lines[1] = "32021";
    const Settings s = Load(lines);
    EXPECT_EQ(s.Language, 3);
    EXPECT_TRUE(s.SoundOn);
    EXPECT_FALSE(s.MusicOn);
    EXPECT_FALSE(s.GifAnimationOn);
    EXPECT_TRUE(s.FlyingCardsOn);  // only "0" clears it
    EXPECT_EQ(s.ClubViewMode, 1);
    Settings expected = Defaults();
    expected.Language = 3;
    expected.MusicOn = false;
    expected.GifAnimationOn = false;
    EXPECT_EQ(s, expected);
}

TEST_F(SettingsTest, GeneralFlagsAreWrittenAndReadPerPosition) {
    struct Case {
        const char* what;
        void (*change)(Settings&);
        std::size_t position;
        char written;
        void (*check)(const Settings&);
    };
    const Case cases[] = {
        {"Language 12", [](Settings& s) { s.Language = 12; }, 1, 'c',
         [](const Settings& s) { EXPECT_EQ(s.Language, 12); }},
        {"Language 20", [](Settings& s) { s.Language = 20; }, 1, 'k',
         [](const Settings& s) { EXPECT_EQ(s.Language, 20); }},
        {"music only", [](Settings& s) { s.SoundOn = false; }, 2, '3',
         [](const Settings& s) {
             EXPECT_FALSE(s.SoundOn);
             EXPECT_TRUE(s.MusicOn);
         }},
        {"both off",
         [](Settings& s) {
             s.SoundOn = false;
             s.MusicOn = false;
         },
         2, '0',
         [](const Settings& s) {
             EXPECT_FALSE(s.SoundOn);
             EXPECT_FALSE(s.MusicOn);
         }},
        {"GameSpeed 9", [](Settings& s) { s.GameSpeed = 9; }, 8, '4',
         [](const Settings& s) { EXPECT_EQ(s.GameSpeed, 4); }},
        {"WindowSize 0", [](Settings& s) { s.WindowSize = 0; }, 9, '#',
         [](const Settings& s) { EXPECT_EQ(s.WindowSize, 1); }},
        {"ClubViewMode 2", [](Settings& s) { s.ClubViewMode = 2; }, 5, '2',
         [](const Settings& s) { EXPECT_EQ(s.ClubViewMode, 2); }},
        {"ClubViewMode 7", [](Settings& s) { s.ClubViewMode = 7; }, 5, '#',
         [](const Settings& s) { EXPECT_EQ(s.ClubViewMode, 1); }},
        {"not reported", [](Settings& s) { s.InstallReported = false; }, 10, '#',
         [](const Settings& s) { EXPECT_FALSE(s.InstallReported); }},
        {"radio from disk", [](Settings& s) { s.RadioListFromServerFirst = false; }, 12, '1',
         [](const Settings& s) { EXPECT_FALSE(s.RadioListFromServerFirst); }},
        {"aux design 9", [](Settings& s) { s.AuxWindowsDesign = 9; }, 16, '1',
         [](const Settings& s) { EXPECT_EQ(s.AuxWindowsDesign, 1); }},
        {"caption style 5", [](Settings& s) { s.CaptionStyle = 5; }, 13, '5',
         [](const Settings& s) { EXPECT_EQ(s.CaptionStyle, 5); }},
        {"table design 1", [](Settings& s) { s.TableDesign = 1; }, 18, '1',
         [](const Settings& s) { EXPECT_EQ(s.TableDesign, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings s = Defaults();
        c.change(s);
        const auto lines = BuildSettingsLines(s, words);
        ASSERT_EQ(lines[1].size(), 20u);
        // Positions count from 1, hence the minus one. Languages above 9 become letters, 'a' plus
        // the amount over 10, so 12 is 'c' and 20 is 'k'. GameSpeed 9 is written and read as 4,
        // and WindowSize 0 and ClubViewMode 7 are written '#' and read back as 1.
        EXPECT_EQ(lines[1][c.position - 1], c.written);
        c.check(Load(lines));
    }
}

TEST_F(SettingsTest, UnknownGeneralCodesKeepDefaults) {
    std::vector<std::string> lines = DefaultLines();
    lines[1] = "z9xx#x#90xx?x22#5555";
    // Unknown codes keep the defaults; the four fields below differ only because each is set by
    // one exact code, so any other character clears it.
    Settings expected = Defaults();
    expected.InstallReported = false;           // set exactly when "R"
    expected.LikeSent = false;                  // set exactly when "L"
    expected.RadioListFromServerFirst = false;  // set exactly when "0"
    expected.AuxWindowsDesign4 = false;
    EXPECT_EQ(Load(lines), expected);
}

TEST_F(SettingsTest, PackedNumberLines) {
    struct Case {
        int cardBack;
        bool fixed;
        int background;
        int variant;
        const char* deckLine;
        const char* backgroundLine;
    };
    const Case cases[] = {
        {5, true, 2, 0, "051", "020"},
        {12, false, 10, 3, "120", "103"},
        {0, false, 0, 0, "000", "000"},
    };
    for (const Case& c : cases) {
        Settings s = Defaults();
        s.CardBack = c.cardBack;
        s.CardBackFixed = c.fixed;
        s.Background = c.background;
        s.BackgroundVariant = c.variant;
        const auto lines = BuildSettingsLines(s, words);
        EXPECT_EQ(lines[5], c.deckLine);
        EXPECT_EQ(lines[21], c.backgroundLine);
        EXPECT_EQ(Load(lines), s) << c.deckLine;
    }
}

TEST_F(SettingsTest, CountryCodeRules) {
    struct Case {
        const char* line28;
        const char* country;
        bool readsOn;  // line 29 (the city) is still read
    };
    const Case cases[] = {
        {"3-035", "3-035", true},   {"6-054", "6-054", true}, {"1-000", "1-000", true}, {"7-001", "1-001", true},
        {"1-049", "1-001", true},   {"2-0x1", "1-001", true}, {"1+001", "1-001", true}, {"1-48", "1-001", false},
        {"1-0481", "1-001", false}, {"", "1-001", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = DefaultLines();
        lines[27] = c.line28;
        lines[28] = "Brno";
        SettingsReadResult result;
        const Settings s = Load(lines, &result);
        EXPECT_EQ(s.WorldCountry, c.country) << c.line28;
        EXPECT_EQ(s.WorldCity, c.readsOn ? "Brno" : kDefaultWorldCity) << c.line28;
        EXPECT_EQ(result.complete, c.readsOn) << c.line28;
        if (!c.readsOn) {
            EXPECT_EQ(result.stoppedAtLine, 28);
        }
    }
}

TEST_F(SettingsTest, SexAndGifByte) {
    struct Case {
        std::string line30;
        std::string line33;
        const char* sex;
        bool gif;
    };
    const Case cases[] = {
        {"W", "\xE8", "W", true},      {"F", "\xEB", "M", false}, {"Woman", "", "W", false},
        {"m", "\xE8\xE8", "M", false}, {"M", "1", "M", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = DefaultLines();
        lines[29] = c.line30;
        lines[32] = c.line33;
        const Settings s = Load(lines);
        EXPECT_EQ(s.WorldSex, c.sex) << c.line30;
        EXPECT_EQ(s.SaveGamesAsGif, c.gif) << c.line30;
    }
    Settings s = Defaults();
    s.SaveGamesAsGif = true;
    EXPECT_EQ(BuildSettingsLines(s, words)[32], "\xE8");
    EXPECT_EQ(DefaultLines()[32], "\xEB");
}

TEST_F(SettingsTest, ChainStopsAtTheFirstShortLineAndKeepsWhatWasRead) {
    struct Case {
        int line;
        std::string text;
    };
    const Case cases[] = {{10, "A"}, {14, ""}, {19, ""}, {22, ""}, {24, ""}, {26, ""}, {27, ""}, {29, ""}, {30, ""}};
    for (const Case& c : cases) {
        Settings full = Defaults();
        full.FontLargeName = "Liberation Serif";
        full.NetPort = "4000";
        full.PlayerName = "Ann";
        full.WorldNick = "ann";
        full.WorldCity = "Oslo";
        full.GifFrameDelay = 500;
        std::vector<std::string> lines = BuildSettingsLines(full, words);
        lines[c.line - 1] = c.text;
        SettingsReadResult result;
        const Settings s = Load(lines, &result);
        SCOPED_TRACE(c.line);
        EXPECT_FALSE(result.complete);
        EXPECT_EQ(result.stoppedAtLine, c.line);
        EXPECT_EQ(s.FontLargeName, c.line > 10 ? "Liberation Serif" : "Comic Sans MS");
        EXPECT_EQ(s.NetPort, c.line > 20 ? "4000" : "25666");
        EXPECT_EQ(s.PlayerName, c.line > 24 ? "Ann" : "Mr.X");
        EXPECT_EQ(s.WorldCity, c.line > 29 ? "Oslo" : kDefaultWorldCity);
        EXPECT_EQ(s.GifFrameDelay, 1000);
    }
}

TEST_F(SettingsTest, DamagedNumbersKeepTheirDefaults) {
    std::vector<std::string> lines = DefaultLines();
    lines[3] = "4x";    // CardFace
    lines[5] = "991";   // CardBack out of range, fixed flag still read
    lines[13] = "big";  // FontLargeScale
    lines[21] = "2";    // too short for background and variant
    lines[33] = "-1";   // GifCaptureScope
    lines[34] = "";     // GifFrameDelay
    SettingsReadResult result;
    const Settings s = Load(lines, &result);
    Settings expected = Defaults();
    expected.CardBackFixed = true;
    EXPECT_EQ(s, expected);
    EXPECT_TRUE(result.complete);
    // One fault per damaged line, and the reading still completes.
    EXPECT_EQ(result.faults.size(), 6u);
}

TEST_F(SettingsTest, EveryFieldSurvivesARoundTrip) {
    Settings s = Defaults();
    s.Language = 7;
    s.SoundOn = false;
    s.MusicOn = false;
    s.GifAnimationOn = false;
    s.FlyingCardsOn = false;
    s.ClubViewMode = 2;
    s.NetworkGame = true;
    s.OwnCursors = false;
    s.GameSpeed = 6;
    s.WindowSize = 5;
    s.InstallReported = false;
    s.LikeSent = false;
    s.RadioListFromServerFirst = false;
    s.CaptionStyle = 7;
    s.NewButtons = true;
    s.AuxWindowsDesign4 = true;
    s.AuxWindowsDesign = 3;
    s.MainMenuDesign = 1;
    s.TableDesign = 1;
    s.SaluteOnButtons = false;
    s.SaluteOnCards = false;
    s.CardFace = 47;
    s.CardBack = 12;
    s.CardBackFixed = true;
    s.OpenCardsAtEnd = true;
    s.FontLargeName = "DejaVu Sans";
    s.FontSmallName = "Terminus";
    s.FontSpecial1Name = "Liberation Mono";
    s.FontSpecial2Name = "Comic Neue";
    s.FontLargeScale = 50;
    s.FontSmallScale = 150;
    s.FontSpecial1Scale = 75;
    s.FontSpecial2Scale = 120;
    s.NetAddress = "192.168.1.7";
    s.NetPort = "26000";
    s.Background = 10;
    s.BackgroundVariant = 6;
    s.PlayerName = "Иван Петров";
    s.WorldTopTenAddress = EncipherText("http://example.test/t");
    s.WorldTopTenUrl = "http://example.test/t";
    s.WorldNick = "Ваня";
    s.WorldCountry = "2-051";
    s.WorldCity = "Москва";
    s.WorldSex = "W";
    s.StatisticsAddress = EncipherText("http://example.test/s");
    s.StatisticsUrl = "http://example.test/s";
    s.SaveGamesAsGif = true;
    s.GifCaptureScope = 2;
    s.GifFrameDelay = 5000;
    EXPECT_EQ(RoundTrip(s), s);
    EXPECT_EQ(BuildSettingsLines(s, words)[23], "\xC8\xE2\xE0\xED \xCF\xE5\xF2\xF0\xEE\xE2");
}

TEST_F(SettingsTest, LongTextsAreCutWhereTheReaderCutsThem) {
    std::vector<std::string> lines = DefaultLines();
    lines[26] = "TwelveLetterNickAndMore";
    lines[28] = "Llanfairpwllgwyngyll";
    const Settings s = Load(lines);
    // The nick is cut to 12 characters and the city to 15, which gives "Llanfairpwllgwy".
    EXPECT_EQ(s.WorldNick, "TwelveLetter");
    EXPECT_EQ(s.WorldCity, "Llanfairpwllgwy");
}

// An empty or too short text would end the next reading early and drop every later field.
TEST_F(SettingsTest, TextsTheReaderWouldRefuseAreWrittenAsDefaults) {
    Settings s = Defaults();
    s.FontSmallName = "X";
    s.NetAddress = "";
    s.WorldCountry = "1-1";
    s.WorldSex = "";
    // The line break is written as two spaces, so the name stays on one line and cannot shift the
    // lines after it.
    s.PlayerName = "Line\r\nbreak";
    s.GifFrameDelay = 250;
    SettingsReadResult result;
    const Settings back = Load(BuildSettingsLines(s, words), &result);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(back.FontSmallName, "Comic Sans MS");
    EXPECT_EQ(back.NetAddress, "127.0.0.1");
    EXPECT_EQ(back.PlayerName, "Line  break");
    EXPECT_EQ(back.WorldCountry, "1-001");
    EXPECT_EQ(back.GifFrameDelay, 250);
}

TEST_F(SettingsTest, StoredLanguageAboveNineIsEnglishForWords) {
    Settings s = Defaults();
    for (int language : {0, 1, 9}) {
        s.Language = language;
        EXPECT_EQ(InterfaceLanguage(s), language);
    }
    // Values from 10 up, which the file can store, and negatives all map to 0.
    for (int language : {10, 12, 20, 255, -1}) {
        s.Language = language;
        EXPECT_EQ(InterfaceLanguage(s), 0);
    }
}

TEST_F(SettingsTest, SaveWritesTheFileAndRemovesTheMusicCopy) {
    Settings s = Defaults();
    s.GameSpeed = 2;
    // With the last argument false the file is written and reads back equal, and the music copy is
    // removed once.
    EXPECT_TRUE(SaveSettings(s, files, kPath, words, ui, false));
    EXPECT_EQ(ui.musicFileDeletions, 1);
    EXPECT_EQ(LoadSettings(files, kPath, words), s);
    EXPECT_TRUE(ui.errors.empty());
}

TEST_F(SettingsTest, SaveWithADamagedClubFileLeavesTheFileAsItWas) {
    files.files[kPath] = "old contents";
    Settings s = Defaults();
    s.Language = 2;
    // With the last argument true no write is even attempted, yet the music copy is still removed.
    EXPECT_FALSE(SaveSettings(s, files, kPath, words, ui, true));
    EXPECT_EQ(files.files[kPath], "old contents");
    EXPECT_EQ(files.writeAttempts, 0);
    EXPECT_EQ(ui.musicFileDeletions, 1);
}

TEST_F(SettingsTest, FailedSaveTriesTwiceKeepsTheOldFileAndSaysSo) {
    files.files[kPath] = "old contents";
    files.failWrites = true;
    EXPECT_FALSE(SaveSettings(Defaults(), files, kPath, words, ui, false));
    // Two attempts, one error shown, and the failed attempts leave the old bytes.
    EXPECT_EQ(files.writeAttempts, 2);
    EXPECT_EQ(files.files[kPath], "old contents");
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0], "Can't save options!");
}

class ServiceDirectoryTest : public SettingsTest {
protected:
    // The directory's address when loading the settings wants it asked.
    std::optional<std::string> Asked() {
        SettingsReadResult read;
        const Settings s = LoadSettings(files, kPath, words, &read);
        // No directory is asked unless the reading set directoryWanted.
        if (!read.directoryWanted) return std::nullopt;
        return ServiceDirectoryUrl(s);
    }
};

TEST_F(ServiceDirectoryTest, EnvironmentReplacesTheBuiltInDirectory) {
    files.files[kPath] = JoinLines(DefaultLines());
    // With the variable unset the built-in address is used; once set it replaces that address, and
    // an empty value is ignored. The variable is process-wide, so each test unsets it before it
    // ends.
    EXPECT_EQ(Asked(), "http://127.0.0.1:8095/directory");
    ::setenv(kDirectoryVariable, "http://127.0.0.1:9/elsewhere", 1);
    EXPECT_EQ(Asked(), "http://127.0.0.1:9/elsewhere");
    ::setenv(kDirectoryVariable, "", 1);
    EXPECT_EQ(Asked(), "http://127.0.0.1:8095/directory");  // empty counts as unset
    ::unsetenv(kDirectoryVariable);
}

TEST_F(ServiceDirectoryTest, AskedOnlyAfterACompleteReading) {
    std::vector<std::string> lines = DefaultLines();
    files.files[kPath] = JoinLines(lines);
    EXPECT_TRUE(Asked());
    lines[29] = "";
    files.files[kPath] = JoinLines(lines);
    EXPECT_EQ(Asked(), std::nullopt);
    // A directory of one's own is read from the first start on, settings file or not.
    ::setenv(kDirectoryVariable, "http://127.0.0.1:9/own", 1);
    EXPECT_EQ(Asked(), "http://127.0.0.1:9/own");
    ::unsetenv(kDirectoryVariable);
}

// The community a player chose in the game is asked from the first start on, settings file or not;
// the variable still wins over it, and forgetting the choice goes back to the built-in directory.
TEST_F(ServiceDirectoryTest, TheChosenCommunityIsAskedAndTheVariableWins) {
    ASSERT_TRUE(WriteServicesAddress(files, "/app", "https://kavra.example.org/svc"));
    // The saved address gets "/directory" appended, followed by a newline.
    EXPECT_EQ(files.files["/app/KavraServices.txt"], "https://kavra.example.org/svc/directory\n");
    files.files[kPath] = JoinLines(DefaultLines());
    for (const bool complete : {true, false}) {
        // Second pass: with no settings file at all, the saved community is still read and asked.
        if (!complete) files.files.erase(kPath);
        EXPECT_EQ(LoadSettings(files, kPath, words).ServicesAddress, "https://kavra.example.org/svc/directory");
        EXPECT_EQ(Asked(), "https://kavra.example.org/svc/directory");
    }
    ::setenv(kDirectoryVariable, "http://127.0.0.1:9/own", 1);
    EXPECT_EQ(Asked(), "http://127.0.0.1:9/own");
    ::unsetenv(kDirectoryVariable);

    ASSERT_TRUE(WriteServicesAddress(files, "/app", ""));
    // Saving an empty address removes the file.
    EXPECT_FALSE(files.files.count("/app/KavraServices.txt"));
    files.files[kPath] = JoinLines(DefaultLines());
    EXPECT_EQ(Asked(), ServiceDirectoryUrl());
    // A file that holds no address counts as no choice.
    files.files["/app/KavraServices.txt"] = "ftp://elsewhere\n";
    EXPECT_EQ(ReadServicesAddress(files, "/app"), "");
}

TEST(ServicesAddress, AnAddressAsAPlayerTypesIt) {
    struct Case {
        const char* typed;
        std::optional<std::string> kept;
    } const cases[] = {
        {"", ""},
        {"   ", ""},
        {"https://kavra.example.org/svc/directory", "https://kavra.example.org/svc/directory"},
        {" https://kavra.example.org/svc/ ", "https://kavra.example.org/svc/directory"},
        {"http://127.0.0.1:8095", "http://127.0.0.1:8095/directory"},
        {"http://[::1]:8095/", "http://[::1]:8095/directory"},
        {"https://kavra.example.org/dir.php?x=1", "https://kavra.example.org/dir.php?x=1"},
        {"ftp://kavra.example.org/", std::nullopt},
        {"kavra.example.org", std::nullopt},
        {"https://", std::nullopt},
        {"https:///svc", std::nullopt},
        {"https://user@kavra.example.org/", std::nullopt},
        {"https://kavra.example.org/a b", std::nullopt},
        {"https://kavra.example.org/\x01", std::nullopt},
    };
    // A blank entry gives "", meaning no choice, and a refused one gives no value. Addresses
    // ending at the host or at "/" get "directory" appended, while a path with a query is kept as
    // typed. Other schemes than http or https are refused, and so are an empty host, a user part,
    // spaces and control bytes.
    for (const auto& c : cases) EXPECT_EQ(CheckServicesAddress(c.typed), c.kept) << '"' << c.typed << '"';
    // An address of 414 characters is refused as well.
    EXPECT_FALSE(CheckServicesAddress("https://x.org/" + std::string(400, 'a')));
}

}  // namespace
}  // namespace kavra
