/*
 * Reads and writes the 35-line positional settings file and supplies the built-in service
 * addresses. LoadSettings starts from DefaultSettings, reads the services address of the file's
 * folder, then hands the first 35 lines to ParseSettingsLines. That parser walks the lines in file
 * order. A malformed number only records a fault text and keeps the field's current value. An
 * empty or too-short required line stops the walk, leaving every later field as it was.
 * BuildSettingsLines writes the same layout back, replacing values the parser would stop on with
 * defaults, and SaveSettings joins and replaces the file.
 */
#include "settings.h"

#include <cstdlib>

#include "cipher.h"
#include "codec1251.h"
#include "file_system.h"
#include "records_ui.h"
#include "services_address.h"
#include "text_lines.h"

namespace kavra {

namespace {

// Value ranges of the numeric fields. A value outside its range (possible only in an edited or
// damaged file) keeps the default, so that no reader indexes a table with it.
struct Range {
    long long low;
    long long high;
};
// Inclusive bounds; for example a card face of 48 is refused because the high end is 47.
constexpr Range kCardFaceRange{0, 47};
constexpr Range kCardBackRange{0, 12};
constexpr Range kCaptionStyleRange{1, 7};
constexpr Range kFontScaleRange{50, 150};
constexpr Range kBackgroundRange{0, 10};
constexpr Range kBackgroundVariantRange{0, 6};
constexpr Range kGifCaptureScopeRange{1, 2};
constexpr Range kGifFrameDelayRange{10, 5000};

// Languages 10..20 can be stored in the flags line, but InterfaceLanguage maps any value from this
// count up to 0.
constexpr int kInterfaceLanguages = 10;
// Lengths in Windows-1251 bytes, where each character is one byte, so truncating to 12 bytes keeps
// 12 characters.
constexpr std::size_t kWorldNickLength = 12;
constexpr std::size_t kWorldCityLength = 15;
constexpr std::size_t kCountryCodeLength = 5;

// Lines of the file (1-based). The lines not named hold section headings ("<# Cards>") that nothing
// reads; the three named headings must not be empty.
enum SettingsLine : int {
    kGeneralFlagsLine = 2,
    kCardFaceLine = 4,
    kCardBackLine = 6,         // two digits of the back, then "1" when the back is fixed
    kIndividualLine = 8,       // "1" first: open the cards at the end of a hand
    kFirstFontNameLine = 10,   // large, small, special 1, special 2
    kFirstFontScaleLine = 14,  // in the same order
    kNetHeadingLine = 18,
    kNetAddressLine = 19,
    kNetPortLine = 20,
    kBackgroundHeadingLine = 21,
    kBackgroundLine = 22,  // two digits of the background, then the variant digit
    kPlayerHeadingLine = 23,
    kPlayerNameLine = 24,
    kWorldTopTenLine = 26,
    kWorldNickLine = 27,
    kWorldCountryLine = 28,
    kWorldCityLine = 29,
    kWorldSexLine = 30,
    kStatisticsLine = 31,
    kGifOnLine = 33,
    kGifCaptureScopeLine = 34,
    kGifFrameDelayLine = 35,
};
constexpr int kFontCount = 4;
constexpr std::size_t kNumberDigits = 2;  // the back and the background; a flag digit follows
constexpr std::size_t kShortestFontName = 2;

// Columns (1-based) of the general flags line.
enum GeneralFlag : std::size_t {
    kFlagLanguage = 1,  // 0..9, then a..k for 10..20
    kFlagSound = 2,     // 0 silent, 1 sound and music, 2 sound only, 3 music only
    kFlagGifAnimation = 3,
    kFlagFlyingCards = 4,
    kFlagClubViewMode = 5,
    kFlagNetworkGame = 6,
    kFlagOwnCursors = 7,
    kFlagGameSpeed = 8,
    kFlagWindowSize = 9,
    kFlagInstallReported = 10,
    kFlagLikeSent = 11,
    kFlagRadioListSource = 12,
    kFlagCaptionStyle = 13,
    kFlagNewButtons = 14,
    kFlagAuxWindowsDesign4 = 15,
    kFlagAuxWindowsDesign = 16,
    kFlagMainMenuDesign = 17,
    kFlagTableDesign = 18,
    kFlagSaluteOnButtons = 19,
    kFlagSaluteOnCards = 20,
};
// Keeps the flag string that BuildGeneralFlags allocates exactly as long as its last column.
static_assert(kFlagSaluteOnCards == kGeneralFlagCount);

// Continent digit and the highest country number of that continent.
constexpr int kCountriesPerContinent[] = {48, 51, 35, 14, 23, 54};

// Leaves the field untouched and returns false when the text does not parse or falls outside the
// range, so callers can record a fault and keep the prior value.
bool ReadNumber(std::string_view text, Range range, int& field) {
    long long value = 0;
    if (!ParseDecimal(text, value) || value < range.low || value > range.high) return false;
    field = static_cast<int>(value);
    return true;
}

// Expects "D-NNN": a continent digit 1..6, a dash, and a country number from 0 up to that
// continent's limit. For example "3-035" is accepted (limit 35) while "3-036" and "7-001" are
// refused.
bool CountryCodeAccepted(std::string_view code) {
    if (code.size() != kCountryCodeLength || code[1] != '-') return false;
    long long number = 0;
    if (!ParseDecimal(code.substr(2, 3), number)) return false;
    const int continent = code[0] - '0';
    if (continent < 1 || continent > 6) return false;
    return number >= 0 && number <= kCountriesPerContinent[continent - 1];
}

// Values that must stay on one line of the file.
std::string ToFileText(std::string_view utf8) {
    // A line break inside a value would split it into two file lines and shift every later
    // positional line, so breaks become spaces.
    std::string text = Utf8To1251(utf8);
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

std::string FromFileText(std::string_view text) { return Cp1251ToUtf8(text); }

// Reads only the columns the line actually has, so a short line applies its first columns and
// leaves the rest as they were. An unexpected character leaves its field unchanged. Several flags
// only move away from their default, for example GIF animation turns off on '0' and is otherwise
// untouched. Language 'c' gives 10 + 2 = 12.
void ApplyGeneralFlags(std::string_view flags, Settings& s) {
    auto has = [&](std::size_t position) { return flags.size() >= position; };
    auto at = [&](std::size_t position) { return flags[position - 1]; };
    auto isBinary = [](char c) { return c == '0' || c == '1'; };

    if (has(kFlagLanguage)) {
        const char c = at(kFlagLanguage);
        // '0' sets nothing here; the field keeps what it held.
        if (c >= '1' && c <= '9') s.Language = c - '0';
        else if (c >= 'a' && c <= 'k') s.Language = 10 + (c - 'a');
    }
    if (has(kFlagSound)) {
        switch (at(kFlagSound)) {
            case '0':
                s.SoundOn = false;
                s.MusicOn = false;
                break;
            case '1':
                s.SoundOn = true;
                s.MusicOn = true;
                break;
            case '2':
                s.SoundOn = true;
                s.MusicOn = false;
                break;
            case '3':
                s.SoundOn = false;
                s.MusicOn = true;
                break;
            default:
                break;
        }
    }
    if (has(kFlagGifAnimation) && at(kFlagGifAnimation) == '0') s.GifAnimationOn = false;
    if (has(kFlagFlyingCards) && at(kFlagFlyingCards) == '0') s.FlyingCardsOn = false;
    if (has(kFlagClubViewMode) && at(kFlagClubViewMode) == '2') s.ClubViewMode = 2;
    if (has(kFlagNetworkGame) && at(kFlagNetworkGame) == '1') s.NetworkGame = true;
    if (has(kFlagOwnCursors) && at(kFlagOwnCursors) == '0') s.OwnCursors = false;
    if (has(kFlagGameSpeed) && at(kFlagGameSpeed) >= '1' && at(kFlagGameSpeed) <= '6')
        s.GameSpeed = at(kFlagGameSpeed) - '0';
    if (has(kFlagWindowSize) && at(kFlagWindowSize) >= '1' && at(kFlagWindowSize) <= '5')
        s.WindowSize = at(kFlagWindowSize) - '0';
    // Any character but 'R' clears the field, matching the '#' written for false.
    if (has(kFlagInstallReported)) s.InstallReported = at(kFlagInstallReported) == 'R';
    if (has(kFlagLikeSent)) s.LikeSent = at(kFlagLikeSent) == 'L';
    if (has(kFlagRadioListSource)) s.RadioListFromServerFirst = at(kFlagRadioListSource) == '0';
    // Goes through ReadNumber so a caption style outside 1..7 keeps the value already held.
    if (has(kFlagCaptionStyle)) ReadNumber(std::string(1, at(kFlagCaptionStyle)), kCaptionStyleRange, s.CaptionStyle);
    if (has(kFlagNewButtons)) s.NewButtons = at(kFlagNewButtons) == '1';
    if (has(kFlagAuxWindowsDesign4)) s.AuxWindowsDesign4 = at(kFlagAuxWindowsDesign4) == '1';
    if (has(kFlagAuxWindowsDesign) && at(kFlagAuxWindowsDesign) >= '1' && at(kFlagAuxWindowsDesign) <= '3')
        s.AuxWindowsDesign = at(kFlagAuxWindowsDesign) - '0';
    if (has(kFlagMainMenuDesign) && isBinary(at(kFlagMainMenuDesign))) s.MainMenuDesign = at(kFlagMainMenuDesign) - '0';
    if (has(kFlagTableDesign) && isBinary(at(kFlagTableDesign))) s.TableDesign = at(kFlagTableDesign) - '0';
    if (has(kFlagSaluteOnButtons) && isBinary(at(kFlagSaluteOnButtons)))
        s.SaluteOnButtons = at(kFlagSaluteOnButtons) == '1';
    if (has(kFlagSaluteOnCards) && isBinary(at(kFlagSaluteOnCards))) s.SaluteOnCards = at(kFlagSaluteOnCards) == '1';
}

// Columns not written stay '#', which ApplyGeneralFlags ignores, so the reader keeps its default
// there. This covers a club view mode outside 1..2 and a window size outside 1..5. Language 12 is
// written as 'a' + 2 = 'c'.
std::string BuildGeneralFlags(const Settings& s) {
    std::string flags(kGeneralFlagCount, '#');
    auto put = [&](std::size_t position, char c) { flags[position - 1] = c; };
    auto bit = [](bool on) { return on ? '1' : '0'; };
    auto digit = [](int value) { return static_cast<char>('0' + value); };

    if (s.Language >= 0 && s.Language <= 9) put(kFlagLanguage, digit(s.Language));
    else if (s.Language >= 10 && s.Language <= 20) put(kFlagLanguage, static_cast<char>('a' + (s.Language - 10)));
    else put(kFlagLanguage, '0');
    put(kFlagSound, s.SoundOn ? (s.MusicOn ? '1' : '2') : (s.MusicOn ? '3' : '0'));
    put(kFlagGifAnimation, bit(s.GifAnimationOn));
    put(kFlagFlyingCards, bit(s.FlyingCardsOn));
    if (s.ClubViewMode == 1 || s.ClubViewMode == 2) put(kFlagClubViewMode, digit(s.ClubViewMode));
    put(kFlagNetworkGame, bit(s.NetworkGame));
    put(kFlagOwnCursors, bit(s.OwnCursors));
    // An out-of-range speed is written as 4 rather than left as '#'.
    put(kFlagGameSpeed, s.GameSpeed >= 1 && s.GameSpeed <= 6 ? digit(s.GameSpeed) : '4');
    if (s.WindowSize >= 1 && s.WindowSize <= 5) put(kFlagWindowSize, digit(s.WindowSize));
    put(kFlagInstallReported, s.InstallReported ? 'R' : '#');
    put(kFlagLikeSent, s.LikeSent ? 'L' : '#');
    put(kFlagRadioListSource, s.RadioListFromServerFirst ? '0' : '1');
    put(kFlagCaptionStyle, std::to_string(s.CaptionStyle)[0]);
    put(kFlagNewButtons, bit(s.NewButtons));
    put(kFlagAuxWindowsDesign4, bit(s.AuxWindowsDesign4));
    put(kFlagAuxWindowsDesign, s.AuxWindowsDesign >= 1 && s.AuxWindowsDesign <= 3 ? digit(s.AuxWindowsDesign) : '1');
    put(kFlagMainMenuDesign, bit(s.MainMenuDesign == 1));
    put(kFlagTableDesign, bit(s.TableDesign == 1));
    put(kFlagSaluteOnButtons, bit(s.SaluteOnButtons));
    put(kFlagSaluteOnCards, bit(s.SaluteOnCards));
    return flags;
}

// Sets each enciphered address together with its deciphered URL so the two copies agree.
void ResetWorldFields(Settings& s) {
    const Settings defaults;
    s.WorldTopTenAddress = DefaultWorldTopTenAddress();
    s.WorldTopTenUrl = FromFileText(DecipherText(s.WorldTopTenAddress));
    s.WorldNick = defaults.WorldNick;
    s.WorldCountry = defaults.WorldCountry;
    s.WorldCity = kDefaultWorldCity;
    s.WorldSex = defaults.WorldSex;
    s.StatisticsAddress = DefaultStatisticsAddress();
    s.StatisticsUrl = FromFileText(DecipherText(s.StatisticsAddress));
}

}  // namespace

// Our services server on this machine; a self-hosted installation is reached through the
// directory (KAVRA_DIRECTORY).
std::string DefaultWorldTopTenAddress() { return "I71Ku6vrjopGK4RCwJAPyL+GWQoUrpxjMbBg"; }
std::string DefaultStatisticsAddress() { return "I71Ku6vrjopGK4RCwJAPyL+GWQoUrpinzyA="; }
std::string DefaultAccountAddress() { return "I71Ku6vrjopGK4RCwJAPyL+GWQoUrorqICDPavE="; }
std::string ServiceDirectoryAddress() { return "I71Ku6vrjopGK4RCwJAPyL+GWQoUro/440uxqHwLYg=="; }
std::string DefaultPictureStoreAddress() { return "I71Ku6vrjopGK4RCwJAPyL+GWQoUrptXmF8="; }
std::string DefaultAddressEchoAddress() { return "I71Ku6vrjopGK4RCwJAPyL+GWQoUroxDu1UwRKXRazw="; }
std::string DefaultNewsAddress() { return "I71Ku6vrjopGK4RCwJAPyL+GWQoUroXkH8AT"; }
std::string DefaultOnlineTournamentAddress() { return "MvPDkA77Mbs129KLmJnb7SRIaXOgoEme3Mo="; }

// A set but empty variable counts as unset and falls back to the built-in address.
std::string ServiceDirectoryUrl() {
    if (const char* value = std::getenv(kDirectoryVariable); value && *value) return value;
    return FromFileText(DecipherText(ServiceDirectoryAddress()));
}

void ResetDirectoryServices(Settings& s) {
    s.PictureStoreUrl = FromFileText(DecipherText(DefaultPictureStoreAddress()));
    s.AddressEchoUrl = FromFileText(DecipherText(DefaultAddressEchoAddress()));
    s.NewsUrl = FromFileText(DecipherText(DefaultNewsAddress()));
    // Unlike the other addresses, the tournament address is deciphered with its own key.
    s.OnlineTournamentUrl = FromFileText(DecipherText(DefaultOnlineTournamentAddress(), kTournamentKey));
}

Settings DefaultSettings(const Words& words) {
    Settings s;
    s.PlayerName = words.Word("Mr.X");
    ResetWorldFields(s);
    s.AccountAddress = DefaultAccountAddress();
    ResetDirectoryServices(s);
    return s;
}

// For example a stored 12 gives 0.
int InterfaceLanguage(const Settings& settings) {
    return settings.Language >= 0 && settings.Language < kInterfaceLanguages ? settings.Language : 0;
}

// Fields are applied in file order into `s`, which the caller fills with defaults first. A soft
// fault records a text and goes on, while `stop` records the line, returns at once, and leaves all
// later fields untouched. A file with 20 lines sets stoppedAtLine to 21 and applies nothing.
SettingsReadResult ParseSettingsLines(const std::vector<std::string>& lines, Settings& s) {
    SettingsReadResult result;
    result.fileRead = true;
    auto fault = [&](int line, const std::string& text) {
        result.faults.push_back("line " + std::to_string(line) + ": " + text);
    };
    // Returns a copy of the result so far; the callers return it directly.
    auto stop = [&](int line, const std::string& text) {
        result.stoppedAtLine = line;
        fault(line, text + "; the later fields keep their defaults");
        return result;
    };
    if (lines.size() < static_cast<std::size_t>(kSettingsLineCount)) {
        result.stoppedAtLine = static_cast<int>(lines.size()) + 1;
        result.faults.push_back("the file has " + std::to_string(lines.size()) + " lines, " +
                                std::to_string(kSettingsLineCount) + " needed; every field keeps its default");
        return result;
    }
    // 1-based access; safe because the size check above guarantees all 35 lines exist.
    auto line = [&](int number) -> const std::string& { return lines[static_cast<std::size_t>(number - 1)]; };
    auto number = [&](int lineNumber, std::string_view text, Range range, int& field, const char* name) {
        if (!ReadNumber(text, range, field)) fault(lineNumber, std::string(name) + " is not a number in its range");
    };

    ApplyGeneralFlags(line(kGeneralFlagsLine), s);
    number(kCardFaceLine, line(kCardFaceLine), kCardFaceRange, s.CardFace, "CardFace");

    const std::string& back = line(kCardBackLine);
    // Needs two back digits plus the fixed flag; "051" gives back 5 and fixed true.
    if (back.size() < kNumberDigits + 1) return stop(kCardBackLine, "shorter than 3 characters");
    number(kCardBackLine, back.substr(0, kNumberDigits), kCardBackRange, s.CardBack, "CardBack");
    s.CardBackFixed = back[kNumberDigits] == '1';
    s.OpenCardsAtEnd = !line(kIndividualLine).empty() && line(kIndividualLine)[0] == '1';

    std::string* fontNames[kFontCount] = {&s.FontLargeName, &s.FontSmallName, &s.FontSpecial1Name, &s.FontSpecial2Name};
    for (int i = 0; i < kFontCount; ++i) {
        const int at = kFirstFontNameLine + i;
        // A name shorter than two bytes stops the reading, which is why BuildSettingsLines writes
        // the default name instead.
        if (line(at).size() < kShortestFontName) return stop(at, "font name shorter than 2 characters");
        *fontNames[i] = FromFileText(line(at));
    }
    int* fontScales[kFontCount] = {&s.FontLargeScale, &s.FontSmallScale, &s.FontSpecial1Scale, &s.FontSpecial2Scale};
    for (int i = 0; i < kFontCount; ++i) {
        const int at = kFirstFontScaleLine + i;
        // An empty scale stops the reading, while a non-number or a value outside 50..150 only
        // records a fault.
        if (line(at).empty()) return stop(at, "empty font scale");
        number(at, line(at), kFontScaleRange, *fontScales[i], "font scale");
    }
    if (line(kNetHeadingLine).empty()) return stop(kNetHeadingLine, "empty");
    if (line(kNetAddressLine).empty()) return stop(kNetAddressLine, "empty network address");
    s.NetAddress = FromFileText(line(kNetAddressLine));
    if (line(kNetPortLine).empty()) return stop(kNetPortLine, "empty network port");
    s.NetPort = FromFileText(line(kNetPortLine));
    if (line(kBackgroundHeadingLine).empty()) return stop(kBackgroundHeadingLine, "empty");
    const std::string& backgroundText = line(kBackgroundLine);
    if (backgroundText.empty()) return stop(kBackgroundLine, "empty background");
    {
        // Parsed into copies so that the background and its variant change together or not at all.
        // For example "036" gives background 3 and variant 6, while "36" is too short and keeps
        // both.
        int background = s.Background;
        int variant = s.BackgroundVariant;
        if (backgroundText.size() >= kNumberDigits + 1 &&
            ReadNumber(backgroundText.substr(0, kNumberDigits), kBackgroundRange, background) &&
            ReadNumber(backgroundText.substr(kNumberDigits, 1), kBackgroundVariantRange, variant)) {
            s.Background = background;
            s.BackgroundVariant = variant;
        } else {
            fault(kBackgroundLine, "background is not two digits and a variant digit in range");
        }
    }
    if (line(kPlayerHeadingLine).empty()) return stop(kPlayerHeadingLine, "empty");
    if (line(kPlayerNameLine).empty()) return stop(kPlayerNameLine, "empty player name");
    s.PlayerName = FromFileText(line(kPlayerNameLine));
    // Puts the world and statistics fields at their built-in values before their lines are read. A
    // stop on one of those lines then leaves the remaining ones at those values.
    ResetWorldFields(s);

    if (line(kWorldTopTenLine).empty()) return stop(kWorldTopTenLine, "empty world top ten address");
    s.WorldTopTenAddress = FromFileText(line(kWorldTopTenLine));
    // Deciphers the raw file bytes, then converts the result to UTF-8; the enciphered form is kept
    // beside it for writing back.
    s.WorldTopTenUrl = FromFileText(DecipherText(line(kWorldTopTenLine)));
    if (line(kWorldNickLine).empty()) return stop(kWorldNickLine, "empty world nick");
    s.WorldNick = FromFileText(line(kWorldNickLine).substr(0, kWorldNickLength));
    const std::string& country = line(kWorldCountryLine);
    // A code of the wrong length stops the reading. A well-formed but unknown code only records a
    // fault and keeps the value set by ResetWorldFields.
    if (country.size() != kCountryCodeLength) return stop(kWorldCountryLine, "country code is not 5 characters");
    if (CountryCodeAccepted(country)) s.WorldCountry = country;
    else fault(kWorldCountryLine, "unknown country code, \"1-001\" kept");
    if (line(kWorldCityLine).empty()) return stop(kWorldCityLine, "empty world city");
    s.WorldCity = FromFileText(line(kWorldCityLine).substr(0, kWorldCityLength));
    if (line(kWorldSexLine).empty()) return stop(kWorldSexLine, "empty sex");
    // Only the first character counts, so "Woman" reads as "W".
    s.WorldSex = std::string(1, line(kWorldSexLine)[0]);
    if (s.WorldSex != "M" && s.WorldSex != "W") {
        fault(kWorldSexLine, "sex is neither M nor W, M taken");
        s.WorldSex = "M";
    }
    // The statistics line, unlike the lines before it, may be empty without stopping.
    s.StatisticsAddress = FromFileText(line(kStatisticsLine));
    s.StatisticsUrl = FromFileText(DecipherText(line(kStatisticsLine)));
    // On only when the line is exactly the single on byte; anything else, including the off byte,
    // gives off.
    s.SaveGamesAsGif = line(kGifOnLine) == std::string(1, kGifOnByte);
    number(kGifCaptureScopeLine, line(kGifCaptureScopeLine), kGifCaptureScopeRange, s.GifCaptureScope,
           "GifCaptureScope");
    number(kGifFrameDelayLine, line(kGifFrameDelayLine), kGifFrameDelayRange, s.GifFrameDelay, "GifFrameDelay");
    result.complete = true;
    return result;
}

// Mirrors ParseSettingsLines line for line; the texts are converted to Windows-1251 and cut to the
// reader's lengths.
std::vector<std::string> BuildSettingsLines(const Settings& s, const Words& words) {
    // A text line that the reader would refuse (empty, or too short for a font name, or a country
    // code of another length) would end the next reading there and silently drop every later field,
    // so such a value is written as its default instead.
    const Settings defaults;
    // Measures the Windows-1251 byte length, which is what the reader checks, not the UTF-8
    // length.
    auto orDefault = [](const std::string& value, const std::string& fallback, std::size_t minimum = 1) {
        return Utf8To1251(value).size() >= minimum ? ToFileText(value) : ToFileText(fallback);
    };
    // For example 5 becomes "05" and 12 stays "12", giving the two digits the reader takes for the
    // back.
    auto twoDigits = [](int value) {
        return value >= 0 && value < 10 ? "0" + std::to_string(value) : std::to_string(value);
    };
    // Background 3 with variant 6 gives "36" and then "036"; background 10 with variant 2 already
    // has three characters ("102").
    std::string background = std::to_string(s.Background) + std::to_string(s.BackgroundVariant);
    if (background.size() == 2) background = "0" + background;
    // Any country text that is not five bytes would stop the next reading, so it is written as the
    // default instead.
    std::string country = Utf8To1251(s.WorldCountry);
    if (country.size() != kCountryCodeLength) country = defaults.WorldCountry;
    std::string sex = ToFileText(s.WorldSex);
    if (sex.empty()) sex = defaults.WorldSex;

    // In file order, line 1 first; SettingsLine above numbers the lines the reader takes apart.
    std::vector<std::string> lines = {
        "<# General>",
        BuildGeneralFlags(s),
        "<# Cards>",
        std::to_string(s.CardFace),
        "<# Decks>",
        twoDigits(s.CardBack) + (s.CardBackFixed ? "1" : "0"),
        "<# Individual>",
        std::string(s.OpenCardsAtEnd ? "1" : "0") + "#####",
        "<# Fonts>",
        orDefault(s.FontLargeName, defaults.FontLargeName, kShortestFontName),
        orDefault(s.FontSmallName, defaults.FontSmallName, kShortestFontName),
        orDefault(s.FontSpecial1Name, defaults.FontSpecial1Name, kShortestFontName),
        orDefault(s.FontSpecial2Name, defaults.FontSpecial2Name, kShortestFontName),
        std::to_string(s.FontLargeScale),
        std::to_string(s.FontSmallScale),
        std::to_string(s.FontSpecial1Scale),
        std::to_string(s.FontSpecial2Scale),
        "<# IP & Port>",
        orDefault(s.NetAddress, defaults.NetAddress),
        orDefault(s.NetPort, defaults.NetPort),
        "<# Background>",
        background,
        "<# Name Of Player>",
        orDefault(s.PlayerName, words.Word("Mr.X")),
        "<# World Top Ten>",
        orDefault(s.WorldTopTenAddress, DefaultWorldTopTenAddress()),
        orDefault(s.WorldNick, defaults.WorldNick).substr(0, kWorldNickLength),
        country,
        orDefault(s.WorldCity, kDefaultWorldCity).substr(0, kWorldCityLength),
        sex.substr(0, 1),
        ToFileText(s.StatisticsAddress),
        "<# Save Games as GIF>",
        std::string(1, s.SaveGamesAsGif ? kGifOnByte : kGifOffByte),
        std::to_string(s.GifCaptureScope),
        std::to_string(s.GifFrameDelay),
    };
    return lines;
}

// A missing or unreadable file leaves the defaults and a result whose fileRead stays false.
Settings LoadSettings(FileSystem& files, const std::string& path, const Words& words, SettingsReadResult* result) {
    Settings settings = DefaultSettings(words);
    const auto slash = path.rfind('/');
    // The services address lives beside the settings file: "/games/Kavra/Kavra.ini" gives
    // "/games/Kavra", and a bare file name gives ".".
    settings.ServicesAddress = ReadServicesAddress(files, slash == std::string::npos ? "." : path.substr(0, slash));
    SettingsReadResult outcome;
    auto contents = files.ReadFile(path);
    // The read is tried a second time before the file is treated as absent.
    if (!contents) contents = files.ReadFile(path);
    if (contents) {
        std::vector<std::string> lines = SplitLines(*contents);
        // Lines past the 35th are dropped before parsing.
        if (lines.size() > static_cast<std::size_t>(kSettingsLineCount)) lines.resize(kSettingsLineCount);
        outcome = ParseSettingsLines(lines, settings);
    }
    // Whoever points the game at a directory of their own wants it from the very first start,
    // before a complete settings file exists.
    outcome.directoryWanted =
        outcome.complete || DirectoryFromEnvironment() || !settings.ServicesAddress.empty();
    if (result) *result = std::move(outcome);
    return settings;
}

// The temporary music file is deleted even when saving is blocked. The write is tried twice before
// the error is shown.
bool SaveSettings(const Settings& settings, FileSystem& files, const std::string& path, const Words& words,
                  RecordsUi& ui, bool blocked) {
    ui.DeleteTemporaryMusicFile();
    if (blocked) return false;
    const std::string contents = JoinLines(BuildSettingsLines(settings, words));
    if (files.ReplaceFile(path, contents) || files.ReplaceFile(path, contents)) return true;
    ui.ShowError(words.Word("Can`t save options!"));
    return false;
}

}  // namespace kavra
