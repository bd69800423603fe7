// The options dialog opened from the real main window: its changes reach the window, the menu, the
// music and the card table at once.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QWindow>

#include "app/game_table.h"
#include "app/main_window.h"
#include "app/options_effects.h"
#include "app/popup_menus.h"
#include "app_fixture.h"
#include "offline_services.h"
#include "ui/media/sound_effects.h"
#include "ui/table/speed_window.h"
#include "ui/windows/options_window.h"
#include "ui/windows/world_top_ten_window.h"

namespace kavra {
namespace {

using testing::AppFolder;
using testing::RecordingMessages;
using testing::WaitUntil;

// A table that only notes what the window asks of it.
class NotingSession : public SharedTable {
public:
    // Keeps each effect name in call order, so a test can compare the whole sequence.
    void PlayEffect(const QString& name) override { effects.push_back(name); }
    // Keeps each on or off request in order; two toggles give two entries.
    void SetMusicPlaying(bool on) override { music.push_back(on); }
    void DeleteMusicFile() override {}
    bool OpenWindow(const QString&) override { return false; }
    std::vector<bool> music;
    std::vector<QString> effects;
};

// Each test gets a fresh folder with a good installation and a MainWindow built on it; the window
// is not shown until StartToMenu.
class OptionsInMainWindow : public ::testing::Test {
protected:
    OptionsInMainWindow() {
        // Set before the MainWindow is constructed, so the window is built with the offline
        // services already in place.
        testing::UseOfflineServices();
        folder.WriteGoodInstallation();
        window = std::make_unique<MainWindow>(folder.Path(), &messages);
    }
    void StartToMenu() {
        window->show();
        ASSERT_TRUE(WaitUntil([&] { return !window->FirstPaintPending(); }));
        // Releasing space leaves the start screen, and the following assert checks that the window
        // really reached the menu.
        QTest::keyRelease(window.get(), Qt::Key_Space);
        ASSERT_TRUE(window->MenuMode());
    }
    // Through the menu button, as a player opens it.
    OptionsWindow& OpenOptions() {
        // Opens the dialog the way a player does, then finds it with findChild, because the click
        // does not return it.
        window->Menu()->Button(MenuButton::Options)->click();
        auto* options = window->findChild<OptionsWindow*>();
        EXPECT_NE(options, nullptr);
        return *options;
    }

    // Members are destroyed in reverse order, so the window goes first, while the folder and the
    // message recorder it was given still exist.
    AppFolder folder;
    RecordingMessages messages;
    std::unique_ptr<MainWindow> window;
};

// Effects are cleared after startup, so only the sound of opening the dialog is left: exactly one
// "WOpenFo".
TEST_F(OptionsInMainWindow, MenuButtonOpensTheDialogWithTheSound) {
    NotingSession session;
    window->Attach(&session);
    StartToMenu();
    session.effects.clear();
    OptionsWindow& options = OpenOptions();
    EXPECT_TRUE(options.isVisible());
    EXPECT_EQ(session.effects, std::vector<QString>{QStringLiteral("WOpenFo")});
    // Detached while the window still exists, because the local session is destroyed at the end of
    // the test and the fixture's window after it.
    window->Detach(&session);
}

// Full screen must change the window at once to the size LayoutForWindowSize gives for the
// screen's available area and frame; the small size must bring back the design size.
TEST_F(OptionsInMainWindow, WindowSizeResizesTheWindowAtOnce) {
    StartToMenu();
    EXPECT_EQ(window->size(), QSize(kDesignWidth, kDesignHeight));
    OptionsWindow& options = OpenOptions();
    const int fullScreen = options.WindowSizeList()->findData(kFullScreenSize);
    ASSERT_GE(fullScreen, 0);
    options.WindowSizeList()->setCurrentIndex(fullScreen);
    const QRect work = window->screen()->availableGeometry();
    // With no native window handle yet, zero margins are used.
    const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    const LayoutValues expected = LayoutForWindowSize(kFullScreenSize, work.width(), work.height(),
                                                      {frame.left(), frame.top(), frame.right(), frame.bottom()});
    // Without this check a screen whose full-screen layout equals the design size would let the
    // test pass without any resize.
    ASSERT_NE(QSize(expected.TableW, expected.TableH), QSize(kDesignWidth, kDesignHeight));
    EXPECT_EQ(window->size(), QSize(expected.TableW, expected.TableH));
    // The menu follows the window and must have the same size.
    EXPECT_EQ(window->Menu()->size(), window->size());
    options.WindowSizeList()->setCurrentIndex(options.WindowSizeList()->findData(kSmallWindowSize));
    EXPECT_EQ(window->size(), QSize(kDesignWidth, kDesignHeight));
}

TEST_F(OptionsInMainWindow, LanguageRecaptionsTheMainWindow) {
    StartToMenu();
    OptionsWindow& options = OpenOptions();
    struct Case {
        int language;
        const char* optionsButton;
    };
    // English comes last, so the window is left in its default language; Russian is written in
    // UTF-8 and read with fromUtf8.
    const Case cases[] = {{kGerman, "Optionen"}, {kRussian, "Настройки"}, {kEnglish, "Options"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.optionsButton);
        options.LanguageList()->setCurrentIndex(c.language);
        EXPECT_EQ(window->Records().settings.Language, c.language);
        EXPECT_EQ(window->Menu()->Button(MenuButton::Options)->text(), QString::fromUtf8(c.optionsButton));
        EXPECT_EQ(window->windowTitle(), QString::fromStdString(ProductName(c.language)));
        // The first action of the main popup menu must carry the word table's "General score" in
        // the chosen language.
        EXPECT_EQ(window->Popups().Main()->actions().at(0)->text(),
                  QString::fromStdString(window->WordTable().WordIn(c.language, "General score")));
        EXPECT_EQ(options.windowTitle(), QString::fromUtf8(c.optionsButton));
    }
}

// Two clicks turn the music one way and back again; with wasOn true the session sees {false,
// true}, and the setting ends where it began.
TEST_F(OptionsInMainWindow, MusicStartsAndStops) {
    NotingSession session;
    window->Attach(&session);
    StartToMenu();
    OptionsWindow& options = OpenOptions();
    session.music.clear();
    const bool wasOn = options.Multimedia(1)->isChecked();
    options.Multimedia(1)->click();
    options.Multimedia(1)->click();
    EXPECT_EQ(session.music, (std::vector<bool>{!wasOn, wasOn}));
    EXPECT_EQ(window->Records().settings.MusicOn, wasOn);
    window->Detach(&session);
}

// Each choice names a card set whose library is not installed; the choice must be undone, with the
// setting back at 0 and exactly one message shown.
TEST_F(OptionsInMainWindow, MissingPictureLibraryPutsTheSettingBackWithOneMessage) {
    const auto table = AttachCardTable(*window);
    table->Effects().SetQuiet(true);
    window->Records().settings.MusicOn = false;
    StartToMenu();
    OptionsWindow& options = OpenOptions();
    // The "Cards" tab shows four cards of the set in use.
    ASSERT_FALSE(options.SampleCards()->pixmap().isNull());
    struct Case {
        const char* what;
        // choose makes the selection in the dialog; field reads the setting that selection should
        // have changed.
        std::function<void()> choose;
        std::function<int()> field;
        const char* message;
    };
    Settings& settings = window->Records().settings;
    // A face set is named with what to do; a back set names its file.
    const Case cases[] = {
        {"face set 5", [&] { options.FaceList()->setCurrentRow(5); }, [&] { return settings.CardFace; },
         "Card set \"Celtic\": its picture file is not installed (ZuZCards06A.dll). Download it in the options, on "
         "the DLL page."},
        {"face set 44", [&] { options.FaceList()->setCurrentRow(44); }, [&] { return settings.CardFace; },
         "Card set \"Spanish 4\": its picture file is not installed (ZuZCards06C.dll). Download it in the options, "
         "on the DLL page."},
        {"back 3", [&] { options.BackList()->setCurrentRow(3); }, [&] { return settings.CardBack; },
         "Can't find the file ZuZCards06B.dll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        c.choose();
        // 0 is the value the setting holds before any case runs, so a refused choice leaves it
        // there.
        EXPECT_EQ(c.field(), 0);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.message));
    }
    // The lists go back to row 0 as well, so the dialog and the settings agree.
    EXPECT_EQ(options.FaceList()->currentRow(), 0);
    EXPECT_EQ(options.BackList()->currentRow(), 0);
}

// OwnCursors and NewButtons are set before the dialog opens, so its boxes start from those values.
TEST_F(OptionsInMainWindow, CursorsButtonsAndFontsChangeAtOnce) {
    StartToMenu();
    window->Records().settings.OwnCursors = true;
    window->Records().settings.NewButtons = false;
    OptionsWindow& options = OpenOptions();
    options.Multimedia(4)->setChecked(false);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(window->Cursors().Timer(OwnCursors::Hand).isActive()) << "the standard pointers do not animate";
    options.Multimedia(4)->setChecked(true);
    EXPECT_EQ(window->cursor().shape(), Qt::BitmapCursor);
    // The menu buttons' red hand runs through its frames.
    EXPECT_TRUE(window->Cursors().Timer(OwnCursors::Hand).isActive());
    EXPECT_EQ(window->Menu()->Button(MenuButton::Exit)->cursor().shape(), Qt::BitmapCursor);
    // After the box is turned on, both the menu's exit button and the dialog's speed button report
    // Nata().
    options.Multimedia(5)->setChecked(true);
    EXPECT_TRUE(window->Menu()->Button(MenuButton::Exit)->Nata());
    EXPECT_TRUE(options.SpeedButton()->Nata());
    // A smaller scale of the large font redraws the menu buttons' captions smaller at once (a larger
    // one may not grow them: they share the largest size in which the longest caption fits).
    const int before = window->Menu()->Button(MenuButton::Exit)->font().pixelSize();
    // Font slot 0 is the large font; a scale of 60 must give the exit button a smaller pixel size
    // than it had before.
    options.FontSlotList()->setCurrentRow(0);
    options.FontScale()->setValue(60);
    EXPECT_LT(window->Menu()->Button(MenuButton::Exit)->font().pixelSize(), before);
}

// Starting from speed 4, moving the track bar to 2 changes the setting before the speed window is
// accepted; the button caption shows the new speed only after accept.
TEST_F(OptionsInMainWindow, SpeedWindowSetsTheSpeedAndTheButtonShowsIt) {
    const auto table = AttachCardTable(*window);
    table->Effects().SetQuiet(true);
    window->Records().settings.MusicOn = false;
    window->Records().settings.GameSpeed = 4;
    StartToMenu();
    OptionsWindow& options = OpenOptions();
    options.SpeedButton()->click();
    auto* speed = options.findChild<SpeedWindow*>();
    ASSERT_NE(speed, nullptr);
    speed->TrackBar()->setValue(2);
    EXPECT_EQ(window->Records().settings.GameSpeed, 2);
    speed->accept();
    EXPECT_EQ(options.SpeedButton()->text(), QStringLiteral("Speed=2"));
}

// The passport button must create a PassportWindow as a child of the options dialog.
TEST_F(OptionsInMainWindow, PassportButtonOpensThePassport) {
    StartToMenu();
    OptionsWindow& options = OpenOptions();
    options.PassportButton()->click();
    EXPECT_NE(options.findChild<PassportWindow*>(), nullptr);
}

}  // namespace
}  // namespace kavra
