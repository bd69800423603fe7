// The options dialog on its own: each control writes its field at once, the filling rules, and the
// fall-backs when a library is missing. Its signals are recorded instead of acting on a main window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "tests/windows/recorded_options_owner.h"
#include "ui/windows/options_window.h"
#include "windows_fixture.h"

namespace kavra {
namespace {

// Fixture for the options dialog. Each Open builds a new OptionsWindow over the fixture's own
// words and settings, so a test acts on the dialog and then reads the settings record directly.
// Every owner request lands in the vectors and counters below instead of on a main window.
class OptionsDialog : public ::testing::Test {
protected:
    // The app folder is a Kavra subfolder of a temporary parent, so a library can be placed in
    // either the app folder or its parent. Every hook captures this, so they record only while the
    // fixture lives.
    OptionsDialog() {
        testing::StartApplication();
        QDir(parentFolder.path()).mkdir(QStringLiteral("Kavra"));
        // The screen size is read through this hook when a dialog opens, so a test sets screen
        // before Open to change which window sizes are offered.
        hooks.screenSize = [this] { return screen; };
        hooks.playEffect = [this](const QString& name) { effects.push_back(name); };
        hooks.message = [this](const QString& text) { messages.push_back(text); };
        hooks.musicChanged = [this](bool on) { music.push_back(on); };
        hooks.windowSizeChanged = [this] { ++resized; };
        hooks.languageChanged = [this] { ++recaptioned; };
    }

    // Each call replaces the previous dialog. Hooks are connected only after the constructor has
    // filled the controls from the settings. The music test relies on this: opening with MusicOn
    // set records nothing.
    OptionsWindow& Open() {
        dialog = std::make_unique<OptionsWindow>(words, settings, AppFolder(), &hooks, AuxLook());
        hooks.Connect(*dialog);
        return *dialog;
    }
    QString AppFolder() const { return QDir(parentFolder.path()).filePath(QStringLiteral("Kavra")); }
    // Creates an empty file under the given name, since only its presence is looked for. A failed
    // open ends this helper through ASSERT_TRUE, and the calling test then fails.
    void PutLibrary(const QString& folder, const char* name) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir parentFolder;
    Words words;
    Settings settings;
    testing::RecordedOptionsOwner hooks;
    QSize screen{1920, 1080};
    std::vector<QString> effects, messages;
    std::vector<bool> music;
    int resized = 0, recaptioned = 0;
    // Declared last, so it is destroyed before the hooks, words and settings it refers to.
    std::unique_ptr<OptionsWindow> dialog;
};

// Each case changes one control and checks the field it writes, starting from a default record.
// Toggles therefore show up as the negation of a default that is on (Sound, Music and the rest).
// The font cases also check that a neighbouring slot is untouched, so a write cannot hit the wrong
// slot. List positions and stored values can differ: window-size index 2 holds size 3, and
// background index 6 stores 7.
TEST_F(OptionsDialog, EachControlWritesItsFieldAtOnce) {
    struct Case {
        const char* what;
        std::function<void(OptionsWindow&)> act;
        std::function<bool(const Settings&)> written;
    };
    const Case cases[] = {
        {"Multiplayer", [](OptionsWindow& d) { d.Multiplayer()->click(); },
         [](const Settings& s) { return s.NetworkGame; }},
        {"Sound", [](OptionsWindow& d) { d.Multimedia(0)->click(); }, [](const Settings& s) { return !s.SoundOn; }},
        {"Music", [](OptionsWindow& d) { d.Multimedia(1)->click(); }, [](const Settings& s) { return !s.MusicOn; }},
        {"Gif-animation", [](OptionsWindow& d) { d.Multimedia(2)->click(); },
         [](const Settings& s) { return !s.GifAnimationOn; }},
        {"Fly cards", [](OptionsWindow& d) { d.Multimedia(3)->click(); },
         [](const Settings& s) { return !s.FlyingCardsOn; }},
        {"Red mouse cursor", [](OptionsWindow& d) { d.Multimedia(4)->click(); },
         [](const Settings& s) { return !s.OwnCursors; }},
        {"New buttons", [](OptionsWindow& d) { d.Multimedia(5)->click(); },
         [](const Settings& s) { return s.NewButtons; }},
        {"window size", [](OptionsWindow& d) { d.WindowSizeList()->setCurrentIndex(2); },
         [](const Settings& s) { return s.WindowSize == 3; }},
        {"card face", [](OptionsWindow& d) { d.FaceList()->setCurrentRow(14); },
         [](const Settings& s) { return s.CardFace == 14; }},
        {"card back", [](OptionsWindow& d) { d.BackList()->setCurrentRow(5); },
         [](const Settings& s) { return s.CardBack == 5; }},
        {"Always one", [](OptionsWindow& d) { d.Modification(1)->click(); },
         [](const Settings& s) { return s.CardBackFixed; }},
        {"Open cards at the end", [](OptionsWindow& d) { d.OpenCardsAtEnd()->click(); },
         [](const Settings& s) { return s.OpenCardsAtEnd; }},
        {"font of special slot 2",
         [](OptionsWindow& d) {
             d.FontSlotList()->setCurrentRow(3);
             d.FontList()->setCurrentText(QStringLiteral("DejaVu Sans"));
         },
         [](const Settings& s) { return s.FontSpecial2Name == "DejaVu Sans" && s.FontLargeName == "Comic Sans MS"; }},
        {"scale of the small font",
         [](OptionsWindow& d) {
             d.FontSlotList()->setCurrentRow(1);
             d.FontScale()->setValue(120);
         },
         [](const Settings& s) { return s.FontSmallScale == 120 && s.FontLargeScale == 100; }},
        {"background picture", [](OptionsWindow& d) { d.BackgroundList()->setCurrentIndex(6); },
         [](const Settings& s) { return s.Background == 7; }},
        {"background colour", [](OptionsWindow& d) { d.ColourList()->setCurrentIndex(4); },
         [](const Settings& s) { return s.BackgroundVariant == 4; }},
        {"Save games as GIFs", [](OptionsWindow& d) { d.SaveAsGif()->click(); },
         [](const Settings& s) { return s.SaveGamesAsGif; }},
        {"GIF delay", [](OptionsWindow& d) { d.GifDelay()->setValue(250); },
         [](const Settings& s) { return s.GifFrameDelay == 250; }},
        {"From disk", [](OptionsWindow& d) { d.RadioSource(1)->click(); },
         [](const Settings& s) { return !s.RadioListFromServerFirst; }},
        {"language", [](OptionsWindow& d) { d.LanguageList()->setCurrentIndex(kCzech); },
         [](const Settings& s) { return s.Language == kCzech; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record and English before every Open keep the cases independent, because the
        // dialog writes straight into settings.
        settings = Settings();
        words.SetLanguage(kEnglish);
        OptionsWindow& options = Open();
        c.act(options);
        EXPECT_TRUE(c.written(settings));
    }
}

// The screens bracket each size's threshold from both sides. Both 1289x1000 and 1300x869 miss size
// 4 by one pixel in just one dimension, while 1290x870 gets it. So a size is offered only when
// both width and height reach its limit, and the same holds for size 5 at 1520x1020.
TEST_F(OptionsDialog, SizeListKeepsOnlyTheSizesTheScreenHolds) {
    struct Case {
        QSize screen;
        std::vector<int> sizes;
    };
    const Case cases[] = {
        {{800, 600}, {1, 2}},
        {{1024, 768}, {1, 2, 3}},
        {{1289, 1000}, {1, 2, 3}},
        {{1300, 869}, {1, 2, 3}},
        {{1290, 870}, {1, 2, 3, 4}},
        {{1519, 1200}, {1, 2, 3, 4}},
        {{1520, 1020}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.screen.width()).arg(c.screen.height()).toStdString());
        screen = c.screen;
        OptionsWindow& options = Open();
        std::vector<int> listed;
        // The item data, not the text, carries the size number. The texts are not in size order,
        // as the 1024 x 768 list shows.
        for (int item = 0; item < options.WindowSizeList()->count(); ++item) {
            listed.push_back(options.WindowSizeList()->itemData(item).toInt());
        }
        EXPECT_EQ(listed, c.sizes);
    }
    // The 1024 x 768 list reads "Small window", "Full screen", "Medium window 1".
    screen = {1024, 768};
    OptionsWindow& options = Open();
    EXPECT_EQ(options.WindowSizeList()->itemText(2), QStringLiteral("Medium window 1"));
    // Index 1 holds size 2 in this list. resized is still 0 after the eight Opens above, so
    // filling the list never signals a size change; only this pick does.
    options.WindowSizeList()->setCurrentIndex(1);
    EXPECT_EQ(settings.WindowSize, 2);
    EXPECT_EQ(resized, 1);
}

TEST_F(OptionsDialog, ModificationFollowsTheBack) {
    // With the fixed-back flag set, the dialog opens on "Always one" with "Random" disabled, at
    // the default back.
    settings.CardBackFixed = true;
    OptionsWindow& options = Open();
    EXPECT_TRUE(options.Modification(1)->isChecked());
    EXPECT_FALSE(options.Modification(2)->isEnabled());
    // A picture back: only "Random", which lets the back change.
    options.BackList()->setCurrentRow(9);
    // Choosing a picture back also clears CardBackFixed in the record, not just the radio.
    EXPECT_TRUE(options.Modification(2)->isChecked());
    EXPECT_TRUE(options.Modification(2)->isEnabled());
    EXPECT_FALSE(options.Modification(0)->isEnabled());
    EXPECT_FALSE(options.Modification(1)->isEnabled());
    EXPECT_FALSE(settings.CardBackFixed);
    // Back to a classic back: the two choices return and "To change decks" is chosen.
    options.BackList()->setCurrentRow(3);
    EXPECT_TRUE(options.Modification(0)->isChecked());
    EXPECT_TRUE(options.Modification(0)->isEnabled());
    EXPECT_TRUE(options.Modification(1)->isEnabled());
    EXPECT_FALSE(options.Modification(2)->isEnabled());
    // Once the classic choices are back, the two radios write CardBackFixed at once in both
    // directions.
    options.Modification(1)->click();
    EXPECT_TRUE(settings.CardBackFixed);
    options.Modification(0)->click();
    EXPECT_FALSE(settings.CardBackFixed);
}

TEST_F(OptionsDialog, GifRecordingOnlyInTheSmallWindow) {
    {
        // Size 2 is larger than the small window, so the GIF option and its delay open disabled.
        settings.WindowSize = 2;
        OptionsWindow& options = Open();
        EXPECT_FALSE(options.SaveAsGif()->isEnabled());
        EXPECT_FALSE(options.GifDelay()->isEnabled());
        // Back to the small window, the option can be ticked, and ticking it opens the rest.
        options.WindowSizeList()->setCurrentIndex(0);
        EXPECT_TRUE(options.SaveAsGif()->isEnabled());
        // The capture scope stays disabled until Save as GIF is ticked, even in the small window.
        EXPECT_FALSE(options.GifScope(1)->isEnabled());
        options.SaveAsGif()->click();
        EXPECT_TRUE(options.GifScope(1)->isEnabled());
        EXPECT_TRUE(options.GifDelay()->isEnabled());
        options.GifScope(1)->click();
        // Scope radio 1 is stored as 2, so the field counts from one.
        EXPECT_EQ(settings.GifCaptureScope, 2);
        // A larger window takes the option away again.
        options.WindowSizeList()->setCurrentIndex(1);
        EXPECT_FALSE(options.SaveAsGif()->isEnabled());
        EXPECT_FALSE(options.GifScope(0)->isEnabled());
    }
}

// Background 0 disables only the colour list, and a non-zero table design disables both lists even
// with menu design 1. The trace packs the three numbers into digits, so 311 means background 3,
// menu design 1 and table design 1.
TEST_F(OptionsDialog, BackgroundListsFollowTheBackgroundAndTheDesigns) {
    struct Case {
        int background, menuDesign, tableDesign;
        bool pictures, colours;
    };
    const Case cases[] = {
        {2, 0, 0, true, true},
        {0, 0, 0, true, false},
        {3, 1, 0, true, true},
        {3, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background * 100 + c.menuDesign * 10 + c.tableDesign);
        settings.Background = c.background;
        settings.MainMenuDesign = c.menuDesign;
        settings.TableDesign = c.tableDesign;
        OptionsWindow& options = Open();
        EXPECT_EQ(options.BackgroundList()->isEnabled(), c.pictures);
        EXPECT_EQ(options.ColourList()->isEnabled(), c.colours);
    }
}

TEST_F(OptionsDialog, AuxiliaryDesignListShowsTheRecord) {
    struct Case {
        int design;
        bool design4;
        const char* shown;
    };
    const Case cases[] = {{1, false, "Gray concise"},
                          {2, false, "Gray aristocratic"},
                          {3, false, "Gray with red ribbons"},
                          {1, true, "Purple"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        settings.AuxWindowsDesign = c.design;
        settings.AuxWindowsDesign4 = c.design4;
        // AuxWindowsDesign4 overrides AuxWindowsDesign: design 1 with the flag set shows "Purple"
        // rather than "Gray concise".
        EXPECT_EQ(Open().AuxDesignList()->currentText(), QString::fromLatin1(c.shown));
    }
}

// No library exists in either folder here. Each of the three choices, the gray concise windows
// among them, puts back every design: aux design 2, flag cleared, table and menu designs 0. Each
// does this with exactly one message, never one per design.
TEST_F(OptionsDialog, MissingGraphicsLibraryPutsEveryDesignBackWithOneMessage) {
    struct Case {
        const char* what;
        std::function<void(OptionsWindow&)> choose;
    };
    const Case cases[] = {
        {"Purple windows", [](OptionsWindow& d) { d.AuxDesignList()->setCurrentIndex(3); }},
        {"Gray concise windows", [](OptionsWindow& d) { d.AuxDesignList()->setCurrentIndex(1); }},
        {"Purple table", [](OptionsWindow& d) { d.TableDesignList()->setCurrentIndex(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings = Settings();
        // Starting from design 3 makes the reset to 2 a visible change rather than the default.
        settings.AuxWindowsDesign = 3;
        // Messages accumulate in the fixture, so each case clears them before counting.
        messages.clear();
        OptionsWindow& options = Open();
        c.choose(options);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], QStringLiteral("Can't find the file ZuZCGraph1.dll"));
        EXPECT_FALSE(settings.AuxWindowsDesign4);
        EXPECT_EQ(settings.AuxWindowsDesign, 2);
        EXPECT_EQ(settings.TableDesign, 0);
        EXPECT_EQ(options.AuxDesignList()->currentText(), QStringLiteral("Gray aristocratic"));
        EXPECT_EQ(options.TableDesignList()->currentIndex(), 0);
        EXPECT_EQ(options.MenuDesignList()->currentIndex(), 0);
    }
}

TEST_F(OptionsDialog, GraphicsLibraryInTheParentFolderKeepsTheChoiceAndTheSalute) {
    settings.SaluteOnCards = true;
    {
        // Without the library the salute boxes are off and unticked.
        OptionsWindow& options = Open();
        // Opening without the library also clears SaluteOnCards in the record, not just the box.
        EXPECT_FALSE(options.SaluteOnCards()->isEnabled());
        EXPECT_FALSE(options.SaluteOnCards()->isChecked());
        EXPECT_FALSE(settings.SaluteOnCards);
    }
    // The library is placed in the parent folder, not the app folder, and is still found there.
    PutLibrary(parentFolder.path(), kGraphicsLibraryName);
    int designs = 0;
    hooks.designChanged = [&] { ++designs; };
    // Set again because the first dialog cleared it.
    settings.SaluteOnCards = true;
    OptionsWindow& options = Open();
    EXPECT_TRUE(options.SaluteOnCards()->isEnabled());
    EXPECT_TRUE(options.SaluteOnCards()->isChecked());
    options.SaluteOnButtons()->click();
    // A salute click writes whatever state the box now shows, whichever way it toggled.
    EXPECT_EQ(settings.SaluteOnButtons, options.SaluteOnButtons()->isChecked());
    options.AuxDesignList()->setCurrentIndex(3);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(settings.AuxWindowsDesign4);
    // The purple choice now succeeds silently and calls designChanged exactly once.
    EXPECT_EQ(designs, 1);
}

TEST_F(OptionsDialog, MusicBoxFilledFromTheRecordLeavesTheMusicAlone) {
    settings.MusicOn = true;
    OptionsWindow& options = Open();
    EXPECT_TRUE(options.Multimedia(1)->isChecked());
    EXPECT_TRUE(music.empty());
    options.Multimedia(1)->click();
    options.Multimedia(1)->click();
    // Each click reports the new state to the owner, so two clicks give off then on.
    EXPECT_EQ(music, (std::vector<bool>{false, true}));
}

// Row 0 is the large-font slot.
TEST_F(OptionsDialog, ScaleOutsideItsRangeIsIgnored) {
    OptionsWindow& options = Open();
    options.FontSlotList()->setCurrentRow(0);
    options.FontScale()->selectAll();
    QTest::keyClicks(options.FontScale(), QStringLiteral("151"));
    QTest::keyClick(options.FontScale(), Qt::Key_Return);
    // 151 lies outside the spin box's range, so even confirmed with Return it leaves the record at
    // its default of 100.
    EXPECT_EQ(settings.FontLargeScale, 100);
    options.FontScale()->selectAll();
    QTest::keyClicks(options.FontScale(), QStringLiteral("75"));
    // No Return is needed; a value in range is written as it is typed.
    EXPECT_EQ(settings.FontLargeScale, 75);
}

TEST_F(OptionsDialog, DefaultRestoresEveryFontAndRedraws) {
    int redraws = 0;
    hooks.fontsChanged = [&] { ++redraws; };
    settings.FontSmallName = "DejaVu Serif";
    settings.FontSpecial1Scale = 60;
    settings.FontSpecial2Name = "Liberation Mono";
    OptionsWindow& options = Open();
    // Row 2 is special slot 1, and the spin box shows that slot's stored scale of 60.
    options.FontSlotList()->setCurrentRow(2);
    EXPECT_EQ(options.FontScale()->value(), 60);
    options.DefaultFontsButton()->click();
    const Settings defaults;
    EXPECT_EQ(settings.FontSmallName, defaults.FontSmallName);
    EXPECT_EQ(settings.FontSpecial1Scale, 100);
    EXPECT_EQ(settings.FontSpecial2Name, defaults.FontSpecial2Name);
    EXPECT_EQ(options.FontScale()->value(), 100);
    // Three fields changed, yet the owner is asked to redraw only once.
    EXPECT_EQ(redraws, 1);
}

TEST_F(OptionsDialog, FaceOrBackThatCannotBeLoadedReturnsToTheFirst) {
    // The loader puts the field back, as the table's picture loader does without its library.
    hooks.reloadFaces = [this] { settings.CardFace = 0; };
    hooks.reloadBacks = [this] { settings.CardBack = 0; };
    OptionsWindow& options = Open();
    // The dialog reads the field back after the reload, so both the record and the list end on row
    // 0, not the row chosen.
    options.FaceList()->setCurrentRow(20);
    EXPECT_EQ(settings.CardFace, 0);
    EXPECT_EQ(options.FaceList()->currentRow(), 0);
    options.BackList()->setCurrentRow(10);
    EXPECT_EQ(settings.CardBack, 0);
    EXPECT_EQ(options.BackList()->currentRow(), 0);
    // Back 0 is a classic back, so "Random" is disabled again.
    EXPECT_FALSE(options.Modification(2)->isEnabled());
}

TEST_F(OptionsDialog, DownloadButtonsOnlyForLibrariesThatAreNowhere) {
    std::vector<int> asked;
    bool arrives = true;
    // The outer lambda captures arrives by reference, but the job captures it by value. Whether a
    // download succeeds is therefore fixed when the button is pressed. On success the job creates
    // the library file in the parent folder before answering.
    hooks.download = [&](int n) {
        asked.push_back(n);
        return testing::Answering([this, n, arrives] {
            if (arrives) PutLibrary(parentFolder.path(), kOptionalLibraries[static_cast<std::size_t>(n)]);
            return arrives;
        });
    };
    // The two files go into different folders and match entries 0 and 5. A library counts as
    // present in either folder, and only the others get an enabled button.
    PutLibrary(AppFolder(), "ZuZCards06A.dll");
    PutLibrary(parentFolder.path(), "ZuZRadio.rad");
    OptionsWindow& options = Open();
    for (std::size_t n = 0; n < kOptionalLibraries.size(); ++n) {
        const bool there = n == 0 || n == 5;
        EXPECT_EQ(options.DownloadButton(static_cast<int>(n))->isEnabled(), !there) << kOptionalLibraries[n];
    }
    // The shortcut on the "BG" tab fetches the background library into the parent folder.
    CardsButton* background = nullptr;
    // Shortcuts pairs extra buttons on other tabs with the library each one fetches.
    for (const auto& [button, library] : options.Shortcuts()) {
        if (library == kBackgroundLibrary) background = button;
    }
    ASSERT_NE(background, nullptr);
    // Downloads run asynchronously, so each check waits up to 5000 ms for the dialog to finish.
    const auto settle = [&] { EXPECT_TRUE(testing::WaitUntil([&] { return !options.Downloading(); }, 5000)); };
    background->click();
    options.DownloadButton(kBackgroundLibrary)->click();  // a second press while it comes does nothing
    settle();
    // A single request for the library, even after two presses.
    EXPECT_EQ(asked, std::vector<int>{kBackgroundLibrary});
    EXPECT_EQ(effects.back(), QStringLiteral("WToMenK"));
    EXPECT_FALSE(options.DownloadButton(kBackgroundLibrary)->isEnabled());
    // Once the file exists, both the tab's button and the shortcut are disabled.
    EXPECT_FALSE(background->isEnabled());
    // A failed download sounds wrong and changes nothing.
    arrives = false;
    options.DownloadButton(kGraphicsLibrary)->click();
    settle();
    // The failure sound plays and the button stays enabled, so the download can be tried again.
    EXPECT_EQ(effects.back(), QStringLiteral("WWrongs"));
    EXPECT_TRUE(options.DownloadButton(kGraphicsLibrary)->isEnabled());
    // Without a way to download, every button stays off.
    hooks.download = nullptr;
    EXPECT_FALSE(Open().DownloadButton(kGraphicsLibrary)->isEnabled());
}

TEST_F(OptionsDialog, LanguageRecaptionsTheDialog) {
    OptionsWindow& options = Open();
    // The change applies at once: words switches language and the owner is told once.
    options.LanguageList()->setCurrentIndex(kGerman);
    EXPECT_EQ(words.Language(), kGerman);
    EXPECT_EQ(recaptioned, 1);
    EXPECT_EQ(options.windowTitle(), QString::fromStdString(words.Word("Options")));
    EXPECT_EQ(options.Tabs()->tabText(OptionsWindow::General), QString::fromStdString(words.Word("General")));
    // Confirms the German caption differs from the English one, so the equalities above really
    // test the recaption.
    EXPECT_NE(options.Tabs()->tabText(OptionsWindow::General), QStringLiteral("General"));
    EXPECT_EQ(options.FaceList()->item(2)->text(), QString::fromStdString(words.Word("Modern")));
    // Language names stay in their native form rather than the chosen language.
    EXPECT_EQ(options.LanguageList()->itemText(kGerman), QString::fromStdString(NativeLanguageName(kGerman)));
    EXPECT_TRUE(options.SpeedButton()->text().startsWith(QString::fromStdString(words.Word("Speed")) + "="));
    // However long the words, all nine tabs show in full.
    EXPECT_LE(options.Tabs()->tabBar()->sizeHint().width(), options.Tabs()->width());
}

TEST_F(OptionsDialog, SpeedButtonShowsTheSpeedChosenInTheSpeedWindow) {
    QDialog* speedWindow = nullptr;
    // The speed window is parented to the options dialog, and the pointer lets the test accept it.
    hooks.showSpeed = [&](QWidget* parent) { return speedWindow = new QDialog(parent); };
    settings.GameSpeed = 4;
    OptionsWindow& options = Open();
    EXPECT_EQ(options.SpeedButton()->text(), QStringLiteral("Speed=4"));
    options.SpeedButton()->click();
    ASSERT_NE(speedWindow, nullptr);
    // The record is changed while the speed window is open. The button reads the speed from the
    // record once the window is accepted, not when it opened.
    settings.GameSpeed = 6;
    speedWindow->accept();
    EXPECT_EQ(options.SpeedButton()->text(), QStringLiteral("Speed=6"));
}

TEST_F(OptionsDialog, TheLastTabShownOpensNextTime) {
    hooks.lastTab = OptionsWindow::General;
    // The tab chosen in the first dialog reaches the owner, and the second Open, which replaces
    // the first dialog, starts on it.
    Open().Tabs()->setCurrentIndex(OptionsWindow::Fonts);
    EXPECT_EQ(Open().Tabs()->currentIndex(), OptionsWindow::Fonts);
    // Escape closes the window.
    dialog->show();
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
}  // namespace kavra
