#include "settings.h"

#include "cipher.h"
#include "codec1251.h"
#include "file_system.h"
#include "records_ui.h"
#include "service_directory.h"
#include "text_lines.h"

namespace kavra {

namespace {

// Value ranges of the numeric fields. A value outside its range (possible only in an edited or
// damaged file) keeps the default, so that no reader indexes a table with it.
struct Range {
    long long low;
    long long high;
};
constexpr Range kCardFaceRange{0, 47};
constexpr Range kCardBackRange{0, 12};
constexpr Range kCaptionStyleRange{1, 7};
constexpr Range kFontScaleRange{50, 150};
constexpr Range kBackgroundRange{0, 10};
constexpr Range kBackgroundVariantRange{0, 6};
constexpr Range kGifCaptureScopeRange{1, 2};
constexpr Range kGifFrameDelayRange{10, 5000};

constexpr int kInterfaceLanguages = 10;
constexpr std::size_t kWorldNickLength = 12;
constexpr std::size_t kWorldCityLength = 15;
constexpr std::size_t kCountryCodeLength = 5;

// Continent digit and the highest country number of that continent.
constexpr int kCountriesPerContinent[] = {48, 51, 35, 14, 23, 54};

bool ReadNumber(std::string_view text, Range range, int& field) {
    long long value = 0;
    if (!ParseDecimal(text, value) || value < range.low || value > range.high) return false;
    field = static_cast<int>(value);
    return true;
}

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
    std::string text = Utf8To1251(utf8);
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

std::string FromFileText(std::string_view text) { return Cp1251ToUtf8(text); }

void ApplyGeneralFlags(std::string_view flags, Settings& s) {
    auto has = [&](std::size_t position) { return flags.size() >= position; };
    auto at = [&](std::size_t position) { return flags[position - 1]; };
    auto isBinary = [](char c) { return c == '0' || c == '1'; };

    if (has(1)) {
        const char c = at(1);
        if (c >= '1' && c <= '9') s.Language = c - '0';
        else if (c >= 'a' && c <= 'k') s.Language = 10 + (c - 'a');
    }
    if (has(2)) {
        switch (at(2)) {
            case '0': s.SoundOn = false; s.MusicOn = false; break;
            case '1': s.SoundOn = true; s.MusicOn = true; break;
            case '2': s.SoundOn = true; s.MusicOn = false; break;
            case '3': s.SoundOn = false; s.MusicOn = true; break;
            default: break;
        }
    }
    if (has(3) && at(3) == '0') s.GifAnimationOn = false;
    if (has(4) && at(4) == '0') s.FlyingCardsOn = false;
    if (has(5) && at(5) == '2') s.ClubViewMode = 2;
    if (has(6) && at(6) == '1') s.NetworkGame = true;
    if (has(7) && at(7) == '0') s.OwnCursors = false;
    if (has(8) && at(8) >= '1' && at(8) <= '6') s.GameSpeed = at(8) - '0';
    if (has(9) && at(9) >= '1' && at(9) <= '5') s.WindowSize = at(9) - '0';
    if (has(10)) s.InstallReported = at(10) == 'R';
    if (has(11)) s.LikeSent = at(11) == 'L';
    if (has(12)) s.RadioListFromServerFirst = at(12) == '0';
    if (has(13)) ReadNumber(std::string(1, at(13)), kCaptionStyleRange, s.CaptionStyle);
    if (has(14)) s.NewButtons = at(14) == '1';
    if (has(15)) s.AuxWindowsDesign4 = at(15) == '1';
    if (has(16) && at(16) >= '1' && at(16) <= '3') s.AuxWindowsDesign = at(16) - '0';
    if (has(17) && isBinary(at(17))) s.MainMenuDesign = at(17) - '0';
    if (has(18) && isBinary(at(18))) s.TableDesign = at(18) - '0';
    if (has(19) && isBinary(at(19))) s.SaluteOnButtons = at(19) == '1';
    if (has(20) && isBinary(at(20))) s.SaluteOnCards = at(20) == '1';
}

std::string BuildGeneralFlags(const Settings& s) {
    std::string flags(kGeneralFlagCount, '#');
    auto put = [&](std::size_t position, char c) { flags[position - 1] = c; };
    auto bit = [](bool on) { return on ? '1' : '0'; };
    auto digit = [](int value) { return static_cast<char>('0' + value); };

    if (s.Language >= 0 && s.Language <= 9) put(1, digit(s.Language));
    else if (s.Language >= 10 && s.Language <= 20) put(1, static_cast<char>('a' + (s.Language - 10)));
    else put(1, '0');
    put(2, s.SoundOn ? (s.MusicOn ? '1' : '2') : (s.MusicOn ? '3' : '0'));
    put(3, bit(s.GifAnimationOn));
    put(4, bit(s.FlyingCardsOn));
    if (s.ClubViewMode == 1 || s.ClubViewMode == 2) put(5, digit(s.ClubViewMode));
    put(6, bit(s.NetworkGame));
    put(7, bit(s.OwnCursors));
    put(8, s.GameSpeed >= 1 && s.GameSpeed <= 6 ? digit(s.GameSpeed) : '4');
    if (s.WindowSize >= 1 && s.WindowSize <= 5) put(9, digit(s.WindowSize));
    put(10, s.InstallReported ? 'R' : '#');
    put(11, s.LikeSent ? 'L' : '#');
    put(12, s.RadioListFromServerFirst ? '0' : '1');
    put(13, std::to_string(s.CaptionStyle)[0]);
    put(14, bit(s.NewButtons));
    put(15, bit(s.AuxWindowsDesign4));
    put(16, s.AuxWindowsDesign >= 1 && s.AuxWindowsDesign <= 3 ? digit(s.AuxWindowsDesign) : '1');
    put(17, bit(s.MainMenuDesign == 1));
    put(18, bit(s.TableDesign == 1));
    put(19, bit(s.SaluteOnButtons));
    put(20, bit(s.SaluteOnCards));
    return flags;
}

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

std::string DefaultWorldTopTenAddress() { return "I71Ku6vrjopGK4RCwJAPyL+GUfGnVgTLD0XzwVDBoqz3z9maTQ=="; }
std::string DefaultStatisticsAddress() { return "I71Ku6vrjopGK4RCwJAPyL+GUfGnVgTLD0XzwVcnvC7+yryp"; }
std::string DefaultAccountAddress() { return "I71Ku6vrjopGK4RCwJAPyL+GUfGnVgTLD0XzwUWsI4FlfE8rXAF7"; }
std::string ServiceDirectoryAddress() { return "I71Ku6vrjopGK4RCwJAPyL+GUfGnVgTLD0XzwVSJZ15zktHuQA=="; }

Settings DefaultSettings(const Words& words) {
    Settings s;
    s.PlayerName = words.Word("Mr.X");
    ResetWorldFields(s);
    s.AccountAddress = DefaultAccountAddress();
    return s;
}

int InterfaceLanguage(const Settings& settings) {
    return settings.Language >= 0 && settings.Language < kInterfaceLanguages ? settings.Language : 0;
}

SettingsReadResult ParseSettingsLines(const std::vector<std::string>& lines, Settings& s) {
    SettingsReadResult result;
    result.fileRead = true;
    auto fault = [&](int line, const std::string& text) {
        result.faults.push_back("line " + std::to_string(line) + ": " + text);
    };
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
    auto line = [&](int number) -> const std::string& { return lines[static_cast<std::size_t>(number - 1)]; };
    auto number = [&](int lineNumber, std::string_view text, Range range, int& field, const char* name) {
        if (!ReadNumber(text, range, field)) fault(lineNumber, std::string(name) + " is not a number in its range");
    };

    ApplyGeneralFlags(line(2), s);
    number(4, line(4), kCardFaceRange, s.CardFace, "CardFace");

    if (line(6).size() < 3) return stop(6, "shorter than 3 characters");
    number(6, line(6).substr(0, 2), kCardBackRange, s.CardBack, "CardBack");
    s.CardBackFixed = line(6)[2] == '1';
    s.OpenCardsAtEnd = !line(8).empty() && line(8)[0] == '1';

    std::string* fontNames[] = {&s.FontLargeName, &s.FontSmallName, &s.FontSpecial1Name, &s.FontSpecial2Name};
    for (int i = 0; i < 4; ++i) {
        if (line(10 + i).size() < 2) return stop(10 + i, "font name shorter than 2 characters");
        *fontNames[i] = FromFileText(line(10 + i));
    }
    int* fontScales[] = {&s.FontLargeScale, &s.FontSmallScale, &s.FontSpecial1Scale, &s.FontSpecial2Scale};
    for (int i = 0; i < 4; ++i) {
        if (line(14 + i).empty()) return stop(14 + i, "empty font scale");
        number(14 + i, line(14 + i), kFontScaleRange, *fontScales[i], "font scale");
    }
    if (line(18).empty()) return stop(18, "empty");
    if (line(19).empty()) return stop(19, "empty network address");
    s.NetAddress = FromFileText(line(19));
    if (line(20).empty()) return stop(20, "empty network port");
    s.NetPort = FromFileText(line(20));
    if (line(21).empty()) return stop(21, "empty");
    if (line(22).empty()) return stop(22, "empty background");
    {
        int background = s.Background;
        int variant = s.BackgroundVariant;
        if (line(22).size() >= 3 && ReadNumber(line(22).substr(0, 2), kBackgroundRange, background) &&
            ReadNumber(line(22).substr(2, 1), kBackgroundVariantRange, variant)) {
            s.Background = background;
            s.BackgroundVariant = variant;
        } else {
            fault(22, "background is not two digits and a variant digit in range");
        }
    }
    if (line(23).empty()) return stop(23, "empty");
    if (line(24).empty()) return stop(24, "empty player name");
    s.PlayerName = FromFileText(line(24));
    ResetWorldFields(s);

    if (line(26).empty()) return stop(26, "empty world top ten address");
    s.WorldTopTenAddress = FromFileText(line(26));
    s.WorldTopTenUrl = FromFileText(DecipherText(line(26)));
    if (line(27).empty()) return stop(27, "empty world nick");
    s.WorldNick = FromFileText(line(27).substr(0, kWorldNickLength));
    if (line(28).size() != kCountryCodeLength) return stop(28, "country code is not 5 characters");
    if (CountryCodeAccepted(line(28))) s.WorldCountry = line(28);
    else fault(28, "unknown country code, \"1-001\" kept");
    if (line(29).empty()) return stop(29, "empty world city");
    s.WorldCity = FromFileText(line(29).substr(0, kWorldCityLength));
    if (line(30).empty()) return stop(30, "empty sex");
    s.WorldSex = std::string(1, line(30)[0]);
    if (s.WorldSex != "M" && s.WorldSex != "W") {
        fault(30, "sex is neither M nor W, M taken");
        s.WorldSex = "M";
    }
    s.StatisticsAddress = FromFileText(line(31));
    s.StatisticsUrl = FromFileText(DecipherText(line(31)));
    s.SaveGamesAsGif = line(33) == std::string(1, kGifOnByte);
    number(34, line(34), kGifCaptureScopeRange, s.GifCaptureScope, "GifCaptureScope");
    number(35, line(35), kGifFrameDelayRange, s.GifFrameDelay, "GifFrameDelay");
    result.complete = true;
    return result;
}

std::vector<std::string> BuildSettingsLines(const Settings& s, const Words& words) {
    // A text line that the reader would refuse (empty, or too short for a font name, or a country
    // code of another length) would end the next reading there and silently drop every later field,
    // so such a value is written as its default instead.
    const Settings defaults;
    auto orDefault = [](const std::string& value, const std::string& fallback, std::size_t minimum = 1) {
        return Utf8To1251(value).size() >= minimum ? ToFileText(value) : ToFileText(fallback);
    };
    auto twoDigits = [](int value) {
        return value >= 0 && value < 10 ? "0" + std::to_string(value) : std::to_string(value);
    };
    std::string background = std::to_string(s.Background) + std::to_string(s.BackgroundVariant);
    if (background.size() == 2) background = "0" + background;
    std::string country = Utf8To1251(s.WorldCountry);
    if (country.size() != kCountryCodeLength) country = defaults.WorldCountry;
    std::string sex = ToFileText(s.WorldSex);
    if (sex.empty()) sex = defaults.WorldSex;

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
        orDefault(s.FontLargeName, defaults.FontLargeName, 2),
        orDefault(s.FontSmallName, defaults.FontSmallName, 2),
        orDefault(s.FontSpecial1Name, defaults.FontSpecial1Name, 2),
        orDefault(s.FontSpecial2Name, defaults.FontSpecial2Name, 2),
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

Settings LoadSettings(FileSystem& files, const std::string& path, const Words& words,
                      DirectoryTransport* transport, SettingsReadResult* result) {
    Settings settings = DefaultSettings(words);
    SettingsReadResult outcome;
    auto contents = files.ReadFile(path);
    if (!contents) contents = files.ReadFile(path);
    if (contents) {
        std::vector<std::string> lines = SplitLines(*contents);
        if (lines.size() > static_cast<std::size_t>(kSettingsLineCount)) lines.resize(kSettingsLineCount);
        outcome = ParseSettingsLines(lines, settings);
        if (outcome.complete && transport) FetchServiceDirectory(settings, *transport);
    }
    if (result) *result = std::move(outcome);
    return settings;
}

bool SaveSettings(const Settings& settings, FileSystem& files, const std::string& path,
                  const Words& words, RecordsUi& ui, bool blocked) {
    ui.DeleteTemporaryMusicFile();
    if (blocked) return false;
    const std::string contents = JoinLines(BuildSettingsLines(settings, words));
    if (files.ReplaceFile(path, contents) || files.ReplaceFile(path, contents)) return true;
    ui.ShowError(words.Word("Can`t save options!"));
    return false;
}

}  // namespace kavra
