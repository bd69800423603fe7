#pragma once
// The settings record and its positional file "Kavra.ini".
#include <cstdint>
#include <string>
#include <vector>

#include "words_access.h"

namespace kavra {

class FileSystem;
class RecordsUi;

inline constexpr const char* kSettingsFileName = "Kavra.ini";
inline constexpr int kSettingsLineCount = 35;
inline constexpr int kGeneralFlagCount = 20;
inline constexpr char kGifOnByte = '\xE8';   // "и"
inline constexpr char kGifOffByte = '\xEB';  // "л"

// Texts are UTF-8 in memory; the file holds them in Windows-1251.
struct Settings {
    int Language = 0;
    bool SoundOn = true;
    bool MusicOn = true;
    bool GifAnimationOn = true;
    bool FlyingCardsOn = true;
    int ClubViewMode = 1;
    bool NetworkGame = false;
    bool OwnCursors = true;
    int GameSpeed = 4;
    int WindowSize = 1;
    bool InstallReported = true;
    bool LikeSent = false;  // a fresh install has not voted yet
    bool RadioListFromServerFirst = true;
    int CaptionStyle = 1;
    bool NewButtons = false;
    bool AuxWindowsDesign4 = false;
    int AuxWindowsDesign = 2;
    int MainMenuDesign = 0;
    int TableDesign = 0;
    bool SaluteOnButtons = true;
    bool SaluteOnCards = true;
    int CardFace = 0;
    int CardBack = 0;
    bool CardBackFixed = false;
    bool OpenCardsAtEnd = false;
    std::string FontLargeName = "Comic Sans MS";
    std::string FontSmallName = "Comic Sans MS";
    std::string FontSpecial1Name = "FixedSys";
    std::string FontSpecial2Name = "Courier New";
    int FontLargeScale = 100;
    int FontSmallScale = 100;
    int FontSpecial1Scale = 100;
    int FontSpecial2Scale = 100;
    std::string NetAddress = "127.0.0.1";
    std::string NetPort = "25666";
    int Background = 2;
    int BackgroundVariant = 0;
    std::string PlayerName = "Mr.X";
    std::string WorldTopTenAddress;  // enciphered; the built-in value is set by ResetSettings
    std::string WorldNick = "Incognito";
    std::string WorldCountry = "1-001";
    std::string WorldCity;
    std::string WorldSex = "M";
    std::string StatisticsAddress;  // enciphered
    bool SaveGamesAsGif = false;
    int GifCaptureScope = 1;
    int GifFrameDelay = 1000;

    // Deciphered copies, kept beside the enciphered addresses for use.
    std::string WorldTopTenUrl;
    std::string StatisticsUrl;

    // Run-time values from the service directory, never written to the file.
    std::string AccountAddress;  // enciphered
    bool WorldTopTenOpen = true;
    bool OnlineTournamentOpen = true;
    // Our directory also names the picture store, the online tournament and the address echo, so
    // one directory moves every service of a self-hosted installation (plain URLs).
    std::string PictureStoreUrl;
    std::string OnlineTournamentUrl;
    std::string AddressEchoUrl;
    std::string NewsUrl;  // the news page
    // Where account photos are uploaded (an ftp:// address with its access); empty when the
    // services take no uploads.
    std::string PictureUploadUrl;
    // Where account photos are posted over HTTP with the account's password; preferred to the FTP
    // address when the services announce it.
    std::string PicturePostUrl;
    // How points are earned on the services in use; empty when they announce no such page.
    std::string PointsPageUrl;
    // The directory of the community the player chose in the game (services_address.h); empty for
    // the built-in one. Kept in a file of its own, not in the settings file.
    std::string ServicesAddress;

    bool operator==(const Settings&) const = default;
};

// Built-in defaults (enciphered forms) and the default city.
std::string DefaultWorldTopTenAddress();
std::string DefaultStatisticsAddress();
std::string DefaultAccountAddress();
std::string ServiceDirectoryAddress();  // enciphered
std::string DefaultPictureStoreAddress();
std::string DefaultAddressEchoAddress();
std::string DefaultNewsAddress();
// The online tournament's address is enciphered with its own key.
inline constexpr std::uint16_t kTournamentKey = 0x5A17;
std::string DefaultOnlineTournamentAddress();
// The environment variable that replaces the built-in directory address with a plain URL.
inline constexpr const char* kDirectoryVariable = "KAVRA_DIRECTORY";
// The directory's URL: the variable's value when it is set and not empty, else the built-in one.
std::string ServiceDirectoryUrl();
// The picture store, tournament and address-echo URLs from their built-in values.
void ResetDirectoryServices(Settings& settings);
inline constexpr const char* kDefaultWorldCity = "London";

// Every field at its default; the player name is the word "Mr.X" of the words' current language.
Settings DefaultSettings(const Words& words);

// The language used for words: a stored value above 9 has no column and counts as English.
int InterfaceLanguage(const Settings& settings);

// How far the reading of a settings file went.
struct SettingsReadResult {
    bool fileRead = false;            // the file could be opened
    bool complete = false;            // the chain ran to its end (the service directory is fetched)
    int stoppedAtLine = 0;            // the line that ended the reading early, 0 when none
    std::vector<std::string> faults;  // one text per fault found, for the command-line check
    // Whether the service directory is to be asked (at ServiceDirectoryUrl(settings)): after a
    // complete reading, or from the first start on when the player or KAVRA_DIRECTORY chose one.
    bool directoryWanted = false;
};

// Applies the lines of a settings file (Windows-1251 bytes) to `settings`, which holds the
// defaults. Only the first 35 lines count.
SettingsReadResult ParseSettingsLines(const std::vector<std::string>& lines, Settings& settings);

// The 35 lines (Windows-1251) that represent `settings`.
std::vector<std::string> BuildSettingsLines(const Settings& settings, const Words& words);

// Reads the file at `path` into a fresh record: defaults, then the file. The run-time values of the
// service directory are those of a failed request until its answer is merged
// (protocol/service_directory.h); `result` says whether to ask it.
Settings LoadSettings(FileSystem& files, const std::string& path, const Words& words,
                      SettingsReadResult* result = nullptr);

// Writes all 35 lines. `blocked` is set when a club file was missing or damaged at start-up:
// nothing is written then. A failed write (after one retry) shows "Can`t save options!".
// Returns whether the file was written.
bool SaveSettings(const Settings& settings, FileSystem& files, const std::string& path, const Words& words,
                  RecordsUi& ui, bool blocked);

}  // namespace kavra
