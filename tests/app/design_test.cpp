// The secondary windows' designs: readable text over its ground in every design, the shadow colour, the graphics
// library found beside the game or in its parent (and refused when damaged), the switch to design 2 when it is missing,
// and the speed window's layout in each design.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "records/clock.h"
#include "records/records_context.h"
#include "records/records_ui.h"
#include "records/settings.h"
#include "tests/windows/recorded_account_owner.h"
#include "ui/render/contrast.h"
#include "ui/render/window_design.h"
#include "ui/render/window_pictures.h"
#include "ui/table/speed_window.h"
#include "ui/table/table_pictures.h"
#include "ui/windows/account_data.h"
#include "ui/windows/account_window.h"
#include "ui/windows/chat_window.h"
#include "ui/windows/club_windows.h"
#include "ui/windows/help_window.h"
#include "ui/windows/options_window.h"
#include "ui/windows/world_top_ten_window.h"

namespace kavra {
namespace {

// The file name the windows load the graphics library under. Tests use it to place, damage or look
// for the library, and as the name a missing library is reported by.
const QString kLibrary = QStringLiteral("ZuZCGraph1.dll");

// Discards errors and warnings, so setting up the records context shows nothing.
class SilentUi : public RecordsUi {
public:
    void ShowError(const std::string&) override {}
    void ShowWarning(const std::string&) override {}
};

TEST(ShadowText, ShadowIsTheColourHalvedAndRoundedToEven) {
    const struct {
        QColor colour, shadow;
    } cases[] = {
        {QColor(255, 255, 0), QColor(128, 128, 0)},   // 127.5 rounds to the even 128
        {QColor(200, 175, 50), QColor(100, 88, 25)},  // 87.5 rounds to 88
        {QColor(1, 3, 5), QColor(0, 2, 2)},           // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2
        {QColor(0, 0, 0), QColor(0, 0, 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(ShadowColour(c.colour), c.shadow) << c.colour.name().toStdString();
}

// Antialiasing is off, so only three colours can appear: the white ground, the yellow text
// 0xFFFF00 and its halved shadow 0x808000. Any other pixel is counted in `others`.
TEST(ShadowText, DrawsTheShadowOnePixelRightAndDownUnderTheText) {
    testing::EnsureApplication();
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(20);
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        ShadowText(QStringLiteral("I"), 0, 60, 'l', QColor(255, 255, 0), painter, 2);
    }
    // Both left edges start at the image width, 60. A colour that never appears leaves its edge
    // there, and the assertion below then stops the test.
    int textLeft = 60, shadowLeft = 60, others = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            if (pixel == 0xFFFF00) textLeft = std::min(textLeft, x);
            else if (pixel == 0x808000) shadowLeft = std::min(shadowLeft, x);
            else if (pixel != 0xFFFFFF) ++others;
        }
    }
    EXPECT_EQ(others, 0);
    ASSERT_LT(textLeft, 60);
    // The shadow shows only where the text does not cover it: along the right edge of the stem.
    EXPECT_GT(shadowLeft, textLeft);
}

// Every test gets a fresh good installation and records context. `missing` collects each file name
// the look reports as missing, so tests can count the messages.
class WindowDesigns : public ::testing::Test {
protected:
    void SetUp() override {
        folder.WriteGoodInstallation();
        records = std::make_unique<RecordsContext>(folder.Path().toStdString(), files, ui, words, clock);
    }
    // Copies the build's graphics library into the folder under kLibrary. QFile::copy fails when
    // the target already exists.
    void PutLibrary(const QString& into) const {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KAVRA_GRAPHICS_LIBRARY_FILE), QDir(into).filePath(kLibrary)));
    }
    // The look is worked out from the settings at the moment of the call. ChooseDesign only
    // changes the settings, so tests call Look() after it.
    AuxLook Look() {
        return AuxLookOf(records->settings, folder.Path(), [this](const QString& file) { missing << file; });
    }
    void ChooseDesign(bool design4, int design) const {
        records->settings.AuxWindowsDesign4 = design4;
        records->settings.AuxWindowsDesign = design;
    }

    testing::AppFolder folder;
    LocalFileSystem files;
    SilentUi ui;
    Words words;
    SystemClock clock;
    std::unique_ptr<RecordsContext> records;
    QStringList missing;
};

TEST_F(WindowDesigns, LibraryIsFoundBesideTheGameOrInItsParentAndADamagedOneIsRefused) {
    // An unreadable build library gives an empty array, which the size check rejects.
    const QByteArray real = [] {
        QFile file(QStringLiteral(KAVRA_GRAPHICS_LIBRARY_FILE));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_GT(real.size(), 100000);
    const struct {
        const char* name;
        bool inParent;
        QByteArray bytes;  // empty: no file
        bool opens;
    } cases[] = {
        {"in the application folder", false, real, true},
        {"in its parent", true, real, true},
        {"nowhere", false, {}, false},
        {"not a resource file", false, QByteArray("MZ this is not a library at all"), false},
        {"cut short", false, real.left(real.size() / 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses its own folder, apart from the fixture's, so a file placed for one case
        // is never found in another.
        testing::AppFolder place;
        if (!c.bytes.isEmpty()) {
            QFile file(QDir(c.inParent ? place.Parent() : place.Path()).filePath(kLibrary));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        // Open and Picture must agree: when the library does not open, even a picture the whole
        // library holds comes back null.
        const GraphicsLibraryPass library(place.Path());
        EXPECT_EQ(library.Open(), c.opens);
        const QImage purple = library.Picture(QStringLiteral("BGLilu"));
        EXPECT_EQ(!purple.isNull(), c.opens);
    }
}

TEST_F(WindowDesigns, MissingLibrarySwitchesEveryWindowToDesign2WithOneMessage) {
    const struct {
        const char* name;
        bool design4;
        int design;
        int shown;
        int messages;
    } cases[] = {
        {"design 4 needs the background", true, 1, 2, 1},
        {"design 1 needs the heading picture", false, 1, 2, 1},
        {"design 3 draws its built-in ribbon without the lettering", false, 3, 3, 0},
        {"design 2 needs nothing from the library", false, 2, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        missing.clear();
        ChooseDesign(c.design4, c.design);
        // Two windows in a row. The first falls back and saves design 2 with the design-4 flag
        // cleared, so the second starts straight in design 2. That is why one message is expected,
        // not two.
        ClubTopTenWindow first(*records, Look());
        first.show();
        EXPECT_EQ(first.Design(), c.shown);
        ClubTopTenWindow second(*records, Look());
        second.show();
        EXPECT_EQ(second.Design(), c.shown);
        // The fallback is written into the settings: the flag is false and the stored design is
        // the one shown.
        EXPECT_EQ(records->settings.AuxWindowsDesign4, false);
        EXPECT_EQ(records->settings.AuxWindowsDesign, c.shown);
        EXPECT_EQ(missing.size(), c.messages);
        if (c.messages > 0) {
            EXPECT_EQ(missing.front(), kLibrary);
        }
    }
}

TEST_F(WindowDesigns, WithTheLibraryDesign4PaintsItsBackgroundAndTitleAndStays) {
    // A library in the parent folder is enough. The flag set over design 3 still shows design 4.
    PutLibrary(folder.Parent());
    ChooseDesign(true, 3);
    ClubTopTenWindow window(*records, Look());
    window.show();
    EXPECT_EQ(window.Design(), 4);
    EXPECT_TRUE(records->settings.AuxWindowsDesign4);
    EXPECT_FALSE(window.Background().isNull());
    EXPECT_FALSE(window.LetteredTitle().isNull());
    // The icon strip is 20 square frames of kWindowIconSize side by side. Its timer runs in design
    // 4 and is stopped in design 1 below.
    EXPECT_EQ(window.IconStrip().size(), QSize(20 * kWindowIconSize, kWindowIconSize));
    EXPECT_TRUE(window.IconTimer().isActive());
    EXPECT_TRUE(missing.isEmpty());
    // The next showing applies a design chosen in between.
    window.hide();
    ChooseDesign(false, 1);
    window.show();
    EXPECT_EQ(window.Design(), 1);
    EXPECT_FALSE(window.IconTimer().isActive());
}

// The speed window's layout by design, in window coordinates.
TEST_F(WindowDesigns, SpeedWindowHeightsAndControlTopsByDesign) {
    PutLibrary(folder.Path());
    TablePictures pictures;
    pictures.appFolder = folder.Path();
    const WordLookup word = [this](std::string_view english) { return words.Word(english); };
    // Design 2 places every top and the height 15 lower than design 1, for example 260 → 275 and
    // 55 → 70. Design 3 and design 4 share one layout.
    const struct {
        bool design4;
        int design;
        int clientHeight, panelTop, pictureTop, captionTop, trackBarTop, numbersTop, buttonTop;
    } cases[] = {
        {false, 1, 260, 55, 70, 80, 120, 160, 205},
        {false, 2, 275, 70, 85, 95, 135, 175, 220},
        {false, 3, 295, 95, 105, 115, 155, 195, 240},
        {true, 1, 295, 95, 105, 115, 155, 195, 240},  // design 4 keeps the layout of design 3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "design " << (c.design4 ? 4 : c.design));
        Settings& settings = records->settings;
        ChooseDesign(c.design4, c.design);
        SpeedWindow window(settings, pictures, word);
        window.show();
        // Each widget's origin is mapped into window coordinates, so nesting inside panels does
        // not change the tops.
        const auto top = [&window](const QWidget* widget) { return widget->mapTo(&window, QPoint(0, 0)).y(); };
        EXPECT_EQ(window.width(), 310);
        EXPECT_EQ(window.height(), c.clientHeight);
        EXPECT_EQ(window.PanelTop(), c.panelTop);
        EXPECT_EQ(top(window.PreviewStrip()), c.pictureTop);
        EXPECT_EQ(top(window.TrackBar()), c.trackBarTop);
        // Word-wrapped labels are captions and all others are the numbers, so each label is
        // checked against one of the two tops.
        for (QLabel* label : window.findChildren<QLabel*>()) {
            const int expected = label->wordWrap() ? c.captionTop : c.numbersTop;
            EXPECT_EQ(top(label), expected) << label->text().toStdString();
        }
        const auto buttons = window.findChildren<CardsButton*>();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(top(buttons.front()), c.buttonTop);
        // Design 4 gives the only button DCards and hides the preview strip. The other designs use
        // DRed and show the strip.
        EXPECT_EQ(buttons.front()->ColorSB(), c.design4 ? DCards : DRed);
        EXPECT_EQ(window.PreviewStrip()->isVisible(), !c.design4);
    }
    EXPECT_TRUE(missing.isEmpty());
}

// The speed window's icon runs at the pace of the chosen speed, 40 ms at speed 5.
TEST_F(WindowDesigns, SpeedIconFollowsTheGameSpeed) {
    PutLibrary(folder.Path());
    TablePictures pictures;
    pictures.appFolder = folder.Path();
    ChooseDesign(true, 2);
    records->settings.GameSpeed = 5;
    SpeedWindow window(records->settings, pictures, {});
    window.show();
    ASSERT_TRUE(window.IconTimer().isActive());
    // Speed 5 gives 40. Moving the track bar to 1 changes the interval to 110 at once, without
    // opening the window again.
    EXPECT_EQ(window.IconTimer().interval(), 40);
    window.TrackBar()->setValue(1);
    EXPECT_EQ(window.IconTimer().interval(), 110);
    // The counter must change within 2000, which shows the timer really fires and is not just
    // active.
    const int before = window.IconCounter();
    EXPECT_TRUE(testing::WaitUntil([&] { return window.IconCounter() != before; }, 2000));
}

// Design 4 offers all seven world tables on a column of buttons; the other designs offer the three
// score tables on icons.
TEST_F(WindowDesigns, WorldTopTenOffersEveryTableInDesign4AndTheScoreTablesElsewhere) {
    PutLibrary(folder.Path());
    const char* titles[kWorldTables] = {"ACCOUNT. RATING. ALL GAMES",
                                        "ACCOUNT. SCORE. GAMES IN CYCLE",
                                        "WINDOWS. SCORE. GAMES IN CYCLE",
                                        "ANDROID. SCORE. GAMES IN CYCLE",
                                        "WINDOWS. ONLINE TOURNAMENT",
                                        "WINDOWS. LOCAL GAMES WITH PC",
                                        "WINDOWS. NET GAMES"};
    const struct {
        bool design4;
        int design;
    } cases[] = {{true, 2}, {false, 1}, {false, 2}, {false, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "design " << (c.design4 ? 4 : c.design));
        ChooseDesign(c.design4, c.design);
        // The services never answer; the club tables are empty.
        struct : WorldTopTenOwner {
            std::vector<int> clubAsked;
            Job<WorldTable> ReadTableJob(int, char) override {
                return [](std::stop_token) { return WorldTable{}; };
            }
            // Records each club table asked for. Only design 4 asks, and then for tables 6 and 7,
            // the local and net-game tables in `titles`.
            WorldRows ClubTable(int table) override {
                clubAsked.push_back(table);
                return {};
            }
            void OpenPassportOver(QWidget*, std::function<void()>) override {}
        } owner;
        WorldTopTenWindow window(words, owner, 3, Look());
        window.show();
        ASSERT_EQ(window.Design(), c.design4 ? 4 : c.design);
        for (int table = 1; table <= kWorldTables; ++table) {
            SCOPED_TRACE(table);
            // Every table has a button in every design, but only design 4 shows it. Icons exist
            // for some tables only, and where there is one it shows in the other designs.
            CardsButton* button = window.TableButton(table);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isVisible(), c.design4);
            if (CardsButton* icon = window.TableIcon(table)) {
                EXPECT_EQ(icon->isVisible(), !c.design4);
            }
            // Only design 4 clicks each button, checking the table number and title it switches
            // to. The other designs check visibility alone.
            if (!c.design4) continue;
            button->click();
            EXPECT_EQ(window.Table(), table);
            EXPECT_EQ(window.Showing().title.toStdString(), titles[table - 1]);
            // The criterion buttons belong to the tournament table only.
            EXPECT_EQ(window.CriterionButton('s')->isVisible(), table == kTournamentWorldTable);
        }
        EXPECT_EQ(owner.clubAsked, c.design4 ? (std::vector<int>{6, 7}) : (std::vector<int>{}));
    }
    EXPECT_TRUE(missing.isEmpty());
}

// The columns from the first to the last letter of a lettered title: the columns that hold ink,
// less a small ornament at either end that stands apart from the word.
std::pair<int, int> LetteringSpan(const QImage& title) {
    // Finds runs of neighbouring columns with ink, meaning alpha above 128 in any row. The first
    // or last run is dropped when it is at most 24 columns wide and at least 6 columns from its
    // neighbour. Example: runs [0,10], [20,100] and [108,115]. The first has width 11 and gap 20 −
    // 10 = 10, the last width 8 and gap 108 − 100 = 8, so both are dropped and the span is
    // 20..100.
    constexpr int kOrnamentWidth = 24;
    constexpr int kOrnamentGap = 6;
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < title.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < title.height() && !ink; ++y) ink = qAlpha(title.pixel(x, y)) > 128;
        if (!ink) continue;
        // A column right after the current run extends that run; any other ink column starts a new
        // one.
        if (!runs.empty() && runs.back().second == x - 1) runs.back().second = x;
        else runs.emplace_back(x, x);
    }
    const auto ornament = [&](std::size_t run, std::size_t neighbour) {
        const int width = runs[run].second - runs[run].first + 1;
        // One of the two differences is negative, so the maximum gives the gap on whichever side
        // the neighbour lies. One lambda then serves both ends.
        const int gap = std::max(runs[neighbour].first - runs[run].second, runs[run].first - runs[neighbour].second);
        return width <= kOrnamentWidth && gap >= kOrnamentGap;
    };
    std::size_t first = 0, last = runs.size();
    if (runs.size() >= 2 && ornament(0, 1)) first = 1;
    // Counting from `first` means that when only two runs exist and the first was dropped, the one
    // left is never dropped too.
    if (runs.size() - first >= 2 && ornament(runs.size() - 1, runs.size() - 2)) last = runs.size() - 1;
    // With no runs, or none left, {1, 0} is returned, and its left above its right marks an empty
    // span.
    if (first >= last) return {1, 0};
    return {runs[first].first, runs[last - 1].second};
}

// A board that the services never answer: the windows show their headings over "No Connect".
class UnansweredBoard : public ChatWindowOwner {
public:
    Job<std::optional<ChatLines>> ReadJob() override {
        return [](std::stop_token) -> std::optional<ChatLines> { return std::nullopt; };
    }
    Job<bool> PostJob(const QString&) override {
        return [](std::stop_token) { return false; };
    }
    bool PassportValid() const override { return false; }
    QDialog* OpenPassport(QWidget*) override { return nullptr; }
};

// Shows the window and grabs only the strip above its panel, which is its heading.
QImage HeadingOf(AuxWindow& window) {
    window.show();
    return window.grab(QRect(0, 0, window.width(), window.PanelTop())).toImage();
}

// The guest book has a heading of its own in every design; it once showed the chat's lettered
// "ZUZ GAMES CHAT" in designs 1, 3 and 4.
TEST_F(WindowDesigns, TheGuestBookHeadingIsNotTheChats) {
    PutLibrary(folder.Path());
    UnansweredBoard board;
    const struct {
        bool design4;
        int design;
    } designs[] = {{false, 1}, {false, 2}, {false, 3}, {true, 3}};
    for (const auto& d : designs) {
        const int shown = d.design4 ? 4 : d.design;
        SCOPED_TRACE(shown);
        ChooseDesign(d.design4, d.design);
        // The two windows share the board and the look, so only the board kind can make their
        // headings differ.
        ChatWindow chat(words, board, {}, Look(), nullptr, ChatBoard::Chat);
        ChatWindow book(words, board, {}, Look(), nullptr, ChatBoard::GuestBook);
        const QImage chatHeading = HeadingOf(chat);
        const QImage bookHeading = HeadingOf(book);
        ASSERT_EQ(book.Design(), shown);
        ASSERT_EQ(chat.Design(), shown);
        EXPECT_NE(bookHeading, chatHeading);
    }
    EXPECT_TRUE(missing.isEmpty());
}

// In the dark design a window's lettered title speaks the player's language where the words table
// does, Japanese included, and falls back to the English picture where the library has no other.
TEST_F(WindowDesigns, Design4TitlesAreLetteredInThePlayersLanguage) {
    PutLibrary(folder.Path());
    UnansweredBoard board;
    const GraphicsLibraryPass library(folder.Path());
    ASSERT_TRUE(library.Open());
    ChooseDesign(true, 3);
    const struct {
        int language;
        ChatBoard which;
        const char* shown;  // the library picture the window shows
    } cases[] = {
        {kEnglish, ChatBoard::Chat, "GFormChatL"},
        {kRussian, ChatBoard::Chat, "GFormChatLRus"},
        // Japanese and Korean show the English lettered pictures.
        {kJapanese, ChatBoard::Chat, "GFormChatL"},
        {kGerman, ChatBoard::GuestBook, "GFormGuestBookLDeu"},
        {kJapanese, ChatBoard::GuestBook, "GFormGuestBookLEng"},
        {kKorean, ChatBoard::GuestBook, "GFormGuestBookLEng"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The language goes into both the settings and the word table, and a new window is built
        // in each case so it picks its title for that language.
        records->settings.Language = c.language;
        words.SetLanguage(c.language);
        ChatWindow window(words, board, {}, Look(), nullptr, c.which);
        // The window's lettered title must equal, pixel for pixel, the library picture named in
        // the case.
        const QImage expected = library.Picture(QString::fromLatin1(c.shown));
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(window.LetteredTitle(), expected);
    }
    // The pictures differ by language: the Russian title is not the English one.
    EXPECT_NE(library.Picture(QStringLiteral("GFormChatLRus")), library.Picture(QStringLiteral("GFormChatL")));
}

// Choosing another language in the options redraws the dialog's own lettered title (designs 3 and
// 4) and heading picture (design 1) in it at once, not at the next opening; design 2 titles it in
// words.
TEST_F(WindowDesigns, OptionsTitlePicturesFollowALanguageChangeAtOnce) {
    PutLibrary(folder.Path());
    const GraphicsLibraryPass library(folder.Path());
    ASSERT_TRUE(library.Open());
    for (const int design : {1, 2, 3, 4}) {
        SCOPED_TRACE(design);
        // Design 4 is stored as the flag over design 2, as elsewhere in these tests.
        ChooseDesign(design == 4, design == 4 ? 2 : design);
        records->settings.Language = kEnglish;
        words.SetLanguage(kEnglish);
        OptionsWindow options(words, records->settings, folder.Path(), nullptr, Look());
        options.show();
        ASSERT_EQ(options.AuxWindow::Design(), design);
        // The English lettered title is checked in all four designs, design 2 included.
        EXPECT_EQ(options.LetteredTitle(), library.Picture(QStringLiteral("GFormOptEng")));
        const QImage englishWindow = options.grab().toImage();
        // The language list's index is the language number, so kGerman selects German.
        options.LanguageList()->setCurrentIndex(kGerman);
        EXPECT_EQ(options.AuxWindow::Design(), design);
        EXPECT_EQ(options.LetteredTitle(), library.Picture(QStringLiteral("GFormOptDeu")));
        EXPECT_EQ(options.HeadingPicture(), library.Picture(QStringLiteral("OptionsDeu")));
        EXPECT_EQ(options.windowTitle(), WordText(words, "Options"));
        EXPECT_NE(options.LetteredTitle(), library.Picture(QStringLiteral("GFormOptEng")));
        // What the window shows above its tabs changed with it.
        const QRect heading(0, 0, options.width(), options.PanelTop());
        EXPECT_NE(options.grab().toImage().copy(heading), englishWindow.copy(heading));
    }
    // The shared word table is set back to English so later tests start from it.
    words.SetLanguage(kEnglish);
}

// In design 4 no window's running icon covers a letter of its lettered title (the statistics
// window's icon once hid the "W" of "WORLD STATS").
TEST_F(WindowDesigns, Design4IconsLeaveTheLetteredTitlesClear) {
    PutLibrary(folder.Path());
    const GraphicsLibraryPass library(folder.Path());
    ASSERT_TRUE(library.Open());
    for (const WindowPictures& window : kWindowPictures) {
        // Only windows with an icon, a lettered title and a background are checked. The icon's
        // square at iconX, iconY is tested against the letters of every title picture the window
        // can show.
        if (window.icon.empty() || window.lettered.empty() || window.background.empty()) continue;
        const QRect icon(window.iconX, window.iconY, kWindowIconSize, kWindowIconSize);
        QStringList names;
        for (int language = 0; language < kLanguageCount; ++language) {
            // Each name is the lettered base plus the language code when the window's titles vary
            // by language. A window's own title for a language is added too, and duplicates are
            // removed so each picture is checked once.
            names << QString::fromLatin1(window.lettered.data(), static_cast<int>(window.lettered.size())) +
                         (window.letteredLanguage ? QString::fromLatin1(ImageLanguageCode(language).data()) : QString());
            if (HasOwnLanguageTitle(window, language))
                names << QString::fromStdString(OwnLanguageTitle(window.lettered, language));
        }
        names.removeDuplicates();
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            const QImage title = library.Picture(name);
            // Names the library does not hold are skipped.
            if (title.isNull()) continue;
            const auto [left, right] = LetteringSpan(title);
            // A title with no letters left once its end ornaments are dropped is skipped.
            if (left > right) continue;
            // Top and bottom are taken only from the letter columns, so end ornaments cannot make
            // the box taller.
            int top = title.height(), bottom = -1;
            for (int y = 0; y < title.height(); ++y) {
                for (int x = left; x <= right; ++x) {
                    if (qAlpha(title.pixel(x, y)) <= 128) continue;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            const QRect letters(QPoint(left, top), QPoint(right, bottom));
            EXPECT_FALSE(icon.intersects(letters)) << "icon " << icon.left() << "," << icon.top() << " letters " << left
                                                   << "," << top << ".." << right << "," << bottom;
        }
    }
}

}  // namespace
}  // namespace kavra

namespace kavra {
namespace {

// Every text of a window reads over what is behind it: labels over their ground, fields and lists
// in their own colours; with `lockedFieldsToo` also the fields a player cannot change now (a
// logged-in account's data), which still show what they hold.
void ExpectReadable(AuxWindow& window, bool lockedFieldsToo = false) {
    // The window is shown first. Labels and check boxes with visible, non-blank text are checked
    // against GroundOf with kLeastContrast. Visible line edits, text edits and item views are
    // checked against their own base colour with kReadableContrast.
    window.show();
    for (QWidget* label : window.findChildren<QWidget*>()) {
        auto* text = qobject_cast<QLabel*>(label);
        auto* box = qobject_cast<QCheckBox*>(label);
        const QString shown = text ? text->text() : box ? box->text() : QString();
        // isVisibleTo skips widgets on pages that are not current, so only the current page of a
        // tab widget is checked.
        if (!label->isVisibleTo(&window) || shown.trimmed().isEmpty()) continue;
        const QColor ink = label->palette().color(QPalette::WindowText);
        const QColor ground = window.GroundOf(label);
        EXPECT_GE(ContrastRatio(ink, ground), kLeastContrast)
            << shown.toStdString() << ": " << ink.name().toStdString() << " on " << ground.name().toStdString();
    }
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const bool field = qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) ||
                           qobject_cast<QAbstractItemView*>(widget);
        // Disabled fields are skipped unless lockedFieldsToo is set. When they are checked, the
        // Disabled colour group is used, the colours they are drawn in.
        if (!field || !widget->isVisibleTo(&window) || (!widget->isEnabled() && !lockedFieldsToo)) continue;
        const QPalette& palette = widget->palette();
        const QPalette::ColorGroup group = widget->isEnabled() ? QPalette::Active : QPalette::Disabled;
        const QColor text = palette.color(group, QPalette::Text);
        const QColor base = palette.color(group, QPalette::Base);
        EXPECT_GE(ContrastRatio(text, base), kReadableContrast)
            << widget->metaObject()->className() << (widget->isEnabled() ? " " : " (locked) ")
            << text.name().toStdString() << " on " << base.name().toStdString();
    }
}

TEST(Contrast, RatiosOfKnownPairs) {
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::yellow, Qt::yellow), 1.0, 1e-9);
    EXPECT_LT(ContrastRatio(Qt::yellow, QColor(250, 246, 232)), kLeastContrast);  // yellow on cream
    // The wanted colour stays while it reads; otherwise the better of the two.
    EXPECT_EQ(ReadableInk(Qt::yellow, QColor(128, 0, 0), Qt::black), QColor(Qt::yellow));
    // Yellow on cream falls below kLeastContrast, as checked above, so the dark red is returned.
    EXPECT_EQ(ReadableInk(Qt::yellow, QColor(128, 0, 0), QColor(250, 246, 232)), QColor(128, 0, 0));
}

TEST_F(WindowDesigns, EveryTextReadsOverItsGroundInEveryDesign) {
    // The library is in the parent folder, so design 4 does not fall back.
    PutLibrary(folder.Parent());
    const struct {
        bool design4;
        int design;
    } designs[] = {{false, 1}, {false, 2}, {false, 3}, {true, 3}};
    testing::RecordedAccountOwner owner;
    for (const auto& d : designs) {
        SCOPED_TRACE(d.design4 ? 4 : d.design);
        ChooseDesign(d.design4, d.design);
        AccountData account;
        AccountWindow accountWindow(words, account, owner, false, Look());
        // ExpectReadable checks only what is visible, so each page of the account window is made
        // current in turn.
        for (int page = 0; page < accountWindow.Pages()->count(); ++page) {
            accountWindow.Pages()->setCurrentIndex(page);
            ExpectReadable(accountWindow);
        }
        HelpWindow help(words, Look(), nullptr);
        ExpectReadable(help);
        CountWindow count(words, QStringLiteral("Vera"), TCount{}, Look());
        ExpectReadable(count);
        ClubTopTenWindow topTen(*records, Look());
        ExpectReadable(topTen);
        if (d.design4) {
            // A logged-in account's fields are locked but show its data: still readable.
            AccountData loggedIn;
            // Only in design 4 is a logged-in account window also checked, with its locked fields
            // included.
            loggedIn.AccountState = kLoggedIn;
            loggedIn.user.Nick = "Vera";
            AccountWindow locked(words, loggedIn, owner, false, Look());
            ExpectReadable(locked, true);
        }
    }
}

}  // namespace
}  // namespace kavra
