// The pictures of each secondary window in each design, and the graphics library that holds most of
// them. Plain C++ so that the generator that draws the library reads the same names and sizes as the
// windows that show them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "words/words.h"

namespace kavra {

inline constexpr std::string_view kGraphicsLibraryFile = "ZuZCGraph1.dll";
// The purple table and menu background of the second table design.
inline constexpr std::string_view kPurpleBackground = "BGLilu";

// The heading element spans the window less this margin on each side; picture offsets count from
// its top left corner.
inline constexpr int kHeadingLeft = 5;
inline constexpr int kDesign1HeadingHeight = 50;
inline constexpr int kDesign2HeadingHeight = 64;
// Space between the heading element and the control panel, by design (index 1..3).
inline constexpr std::array<int, 4> kPanelGap = {0, 5, 6, 5};
// Where no offset is fixed, a picture is centred across the heading.
inline constexpr int kCentred = -1000;
inline constexpr int kWindowIconSize = 48;

struct WindowPictures {
    std::string_view code;  // the window's key in this table
    int width;              // client size in design 1; design 4 keeps the layout of design 3, whose client is
    int height;             // taller by the ribbon's growth over the design-1 heading (the background's size)
    // Design 1: the heading picture, followed by the image language code when `headingLanguage`.
    std::string_view heading;
    bool headingLanguage;
    int headingX;
    // Design 2: the ribbon and the word of the title (English key of the words table).
    std::string_view ribbon;
    int ribbonX;
    std::string_view titleKey;
    int titleY;
    // Design 3: the ribbon and the lettered picture over it (the lettered title of design 4 too).
    std::string_view lenta;
    int lentaX;
    std::string_view lettered;
    bool letteredLanguage;
    int letteredX;
    int letteredY;
    // Design 4: the background (empty: the window has no design 4) and the icon strip.
    std::string_view background;
    std::string_view icon;
    int iconFrames;
    int iconX;
    int iconY;
    int iconIntervalMs;  // 0: by game speed
};

// Words of the lettered pictures whose names carry no language code are drawn in English. Icons sit
// where the window's own layout leaves room: the passport's in the top corner, as its fields fill
// the middle.
inline constexpr WindowPictures kWindowPictures[] = {
    {"Pw", 310,        327,   "Pw", false, kCentred,  "GCap300", kCentred, "WELCOME", 10, "GLenta280x090",
     10,   "GFormPwL", false, 10,   -9,    "GFormPw", "",        0,        0,         0,  0},
    {"Speed",
     310,
     260,
     "Speed",
     true,
     0,
     "GCap300",
     0,
     "Speed",
     10,
     "GLenta280x090",
     10,
     "GFormSpeed",
     true,
     -20,
     -5,
     "GFormSpeed",
     "GIcon48Speed",
     10,
     55,
     138,
     0},
    {"Pass",   380,        305,         "Passport",      true,     kCentred,    "GCap150",
     kCentred, "Passport", 15,          "GLenta280x090", kCentred, "GFormPass", true,
     kCentred, 0,          "GFormPass", "GIcon48Pass",   31,       24,          26,
     75},
    {"EndG",
     560,
     355,
     "EndGame",
     true,
     kCentred,
     "GCap550",
     kCentred,
     "The completion of game",
     12,
     "GLenta380x120",
     85,
     "GFormEndG",
     true,
     -35,
     -9,
     "GFormEndG",
     "GIcon48WT",
     20,
     34,
     49,
     60},
    {"History",
     620,
     485,
     "History",
     true,
     kCentred,
     "GCap610",
     0,
     "History of games",
     10,
     "GLenta590x116",
     10,
     "GFormHistory",
     true,
     0,
     -5,
     "GFormHistory",
     "GIcon48History",
     12,
     25,
     23,
     100},
    // The options dialog is wider than a 300-pixel plate needs: its heading pictures are centred.
    {"Opt",    720,        495,  "Options", true, kCentred,   "GCap610",    kCentred, "Options", 10, "GLenta280x090",
     kCentred, "GFormOpt", true, kCentred,  0,    "GFormOpt", "GIcon48Opt", 10,       35,        22, 60},
    {"Count",  310,    385,          "CountInfo",     false,    kCentred,      "GCap300",
     kCentred, "INFO", 10,           "GLenta200x100", kCentred, "GFormCountL", false,
     50,       -7,     "GFormCount", "GIcon48COunt",  60,       232,           22,
     50},
    {"AccR", 700,         495,  "MyAccountR", true, 17,          "GCap610",    17, "My account", 10, "GLenta590x116",
     27,     "GFormAcc1", true, 27,           -6,   "GFormAcc1", "GIcon48Acc", 15, 640,          24, 100},
    {"Acc",
     760,
     555,
     "MyAccount",
     true,
     kCentred,
     "GCap610",
     kCentred,
     "Elite Club",
     10,
     "GLenta590x116",
     kCentred,
     "GFormAcc1",
     true,
     kCentred,
     0,
     "GFormAcc1",
     "GIcon48Acc",
     15,
     24,
     24,
     100},
    {"Radio", 330,           300,   "Radio", false, 15,           "GCap300", 15, "RADIO", 10, "GLenta280x090",
     25,      "GFormRadioL", false, 25,      6,     "GFormRadio", "",        0,  0,       0,  0},
    {"TopTen",
     480,
     475,
     "WorldTopTen1",
     false,
     kCentred,
     "GCap430",
     kCentred,
     "World Top Ten",
     10,
     "GLenta380x120",
     kCentred,
     "GFormServerWL",
     false,
     kCentred,
     0,
     "GFormTopTen",
     "GIcon48WT",
     20,
     45,
     32,
     60},
    {"Chat",
     710,
     725,
     "ZuZGamesChat",
     true,
     kCentred,
     "GCap550",
     kCentred,
     "ZuZ Games Chat",
     10,
     "GLenta380x120",
     kCentred,
     "GFormChatL",
     false,
     kCentred,
     0,
     "GFormChat",
     "GIcon48Chat",
     10,
     75,
     27,
     100},
    // The guest book: the chat's window and background, a heading of its own.
    {"GuestBook",
     710,
     725,
     "KavraGuestBook",
     true,
     kCentred,
     "GCap550",
     kCentred,
     "Kavra Guest Book",
     10,
     "GLenta380x120",
     kCentred,
     "GFormGuestBookL",
     true,
     kCentred,
     0,
     "GFormChat",
     "GIcon48Chat",
     10,
     75,
     27,
     100},
    {"Stat",
     440,
     395,
     "WorldStats",
     false,
     kCentred,
     "GCap300",
     kCentred,
     "WORLD STATS",
     10,
     "GLenta360x100",
     kCentred,
     "GFormStatL",
     false,
     kCentred,
     0,
     "GFormStat",
     "GIcon48Stat",
     19,
     20,
     30,
     100},
    {"ServerW",
     380,
     245,
     "WorldTopTen2",
     false,
     kCentred,
     "GCap280",
     kCentred,
     "World Top Ten",
     12,
     "GLenta380x120",
     kCentred,
     "GFormServerWL",
     false,
     kCentred,
     0,
     "GFormServerW",
     "GIcon48WT",
     20,
     32,
     28,
     80},
    {"TourTop",
     632,
     607,
     "OnlineTopTen",
     false,
     kCentred,
     "GCap550",
     kCentred,
     "ONLINE TOP TEN",
     5,
     "GLenta590x116",
     kCentred,
     "GFormTopTenL",
     false,
     15,
     2,
     "",
     "",
     0,
     0,
     0,
     0},
    {"Tour",
     780,
     575,
     "WorldOnlineTournament",
     false,
     kCentred,
     "GCap610",
     85,
     "World Online Tournament",
     10,
     "GLenta590x116",
     95,
     "GFormTourL",
     false,
     140,
     -9,
     "GFormTour",
     "GIcon48Tour",
     20,
     63,
     4,
     100},
    // The connection wait window has no heading, only its dark background.
    {"Wait", 420, 204, "", false, 0, "", 0, "", 0, "", 0, "", false, 0, 0, "GFormWait", "", 0, 0, 0, 0},
    // The help window (the manual), in the look of the others.
    {"Help",   760,          525,  "Manual", true, kCentred,    "GCap610", kCentred, "Help", 10, "GLenta590x116",
     kCentred, "GFormHelpL", true, kCentred, 0,    "GFormHelp", "",        0,        0,      0,  0},
    // The about window: the help window's ribbons, its own lettering and background.
    {"About",
     640,
     520,
     "About",
     true,
     kCentred,
     "GCap610",
     kCentred,
     "About",
     10,
     "GLenta590x116",
     kCentred,
     "GFormAboutL",
     true,
     kCentred,
     0,
     "GFormAbout",
     "GIcon48About",
     10,
     20,
     20,
     80},
    // The club's own top ten: the world top ten's background and icon, its own lettering.
    {"ClubTop",
     450,
     555,
     "TopTen",
     true,
     kCentred,
     "GCap430",
     kCentred,
     "Top Ten",
     10,
     "GLenta380x120",
     kCentred,
     "GFormClubTop",
     true,
     kCentred,
     0,
     "GFormTopTen",
     "GIcon48WT",
     20,
     20,
     30,
     60},
};

// Lettered pictures of windows that have no design table row of their own (the adverts and thanks
// windows), with the English word they show.
struct ExtraLettering {
    std::string_view name;
    std::string_view word;
    bool heading;  // a design-1 heading picture, else a design-4 lettered title
};
inline constexpr ExtraLettering kExtraLettering[] = {
    {"OurGames", "Our games", true},
    {"SupportUs", "Support us", true},
    {"GFormAdv", "Our games", false},
    {"GFormThank", "Support us", false},
};

// Icon strips without a window row above, with their frame counts.
struct ExtraStrip {
    std::string_view name;
    int frames;
};
inline constexpr ExtraStrip kExtraStrips[] = {{"GIcon48Adv", 10}, {"GIcon48Thank", 10}, {"GIcon48", 10}};

// The burst drawn at the mouse pointer: frames of kTouchSize x kTouchSize side by side.
inline constexpr std::string_view kTouchStrip = "GTouch";
inline constexpr int kTouchFrames = 30;
inline constexpr int kTouchSize = 100;

// Windows whose icon runs from their creation; the others start it when they are shown.
inline constexpr std::string_view kIconFromCreation[] = {"EndG", "TopTen"};
// Windows whose closing buttons ("Ok", "Cancel", "Close") play the burst before the window closes.
inline constexpr std::string_view kSalutingWindows[] = {"Wait", "Pass", "TopTen", "ServerW", "History", "Opt", "Count",
                                                        "AccR", "Acc",  "Radio",  "Chat",    "Stat",    "Tour",
                                                        "GuestBook"};

constexpr bool Listed(std::string_view code, const auto& list) {
    for (std::string_view listed : list) {
        if (listed == code) return true;
    }
    return false;
}

// A lettered title that was drawn only in English also comes in each language that has lettered
// pictures of its own: the name followed by the image language code ("Rus"). Japanese and Korean
// show the English pictures, as every other lettered picture does for them. The window falls back
// to the English picture when the library lacks the language's one.
inline bool HasOwnLanguageTitle(const WindowPictures& window, int language) {
    language = EffectiveLanguage(language);
    if (window.lettered.empty() || window.letteredLanguage) return false;
    return ImageLanguageCode(language) != ImageLanguageCode(kEnglish);
}
inline std::string OwnLanguageTitle(std::string_view lettered, int language) {
    return std::string(lettered).append(ImageLanguageCode(language));
}

constexpr const WindowPictures* FindWindowPictures(std::string_view code) {
    for (const WindowPictures& window : kWindowPictures) {
        if (window.code == code) return &window;
    }
    return nullptr;
}

}  // namespace kavra
