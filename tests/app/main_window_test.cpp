/*
 * Drives the main window through start-up, the menu, sessions and closing, each test against a
 * temporary application folder. A test writes club files, and sometimes a settings file or a
 * library, into an AppFolder, builds MainWindow with a RecordingMessages sink, shows it and waits
 * until FirstPaintPending turns false, then acts through key releases, clicks and direct calls.
 * The recorder keeps every message shown and hands out queued answers, so questions return at
 * once. Tests that pass no recorder get real QMessageBoxes and answer them by clicking the active
 * modal box. The fixture selects offline services first, so network requests from the window fail.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include "app/main_window.h"
#include "app/popup_menus.h"
#include "app_fixture.h"
#include "offline_services.h"
#include "records/club.h"
#include "records/file_system.h"
#include "records/records_ui.h"
#include "records/settings.h"
#include "ui/extras/calendar_panel.h"
#include "ui/windows/club_windows.h"
#include "ui/windows/player_name_window.h"
#include "ui/windows/world_top_ten_window.h"

#include <QFile>
#include <algorithm>

namespace kavra {
namespace {

using testing::AppFolder;
using testing::RecordingMessages;
using testing::WaitUntil;

// Drops every error and warning; it is given to SaveSettings when a test writes a settings file
// before any window exists.
class SilentRecordsUi : public RecordsUi {
public:
    void ShowError(const std::string&) override {}
    void ShowWarning(const std::string&) override {}
};

// Each test gets a fresh AppFolder and message recorder; offline services are chosen in the
// constructor, before any window is built.
class MainWindowStart : public ::testing::Test {
protected:
    MainWindowStart() { testing::UseOfflineServices(); }
    // Shows the window and waits until the start-up work has run (or ended the application).
    std::unique_ptr<MainWindow> Start() {
        // Passing the recorder makes every message and question go to it instead of a real box.
        auto window = std::make_unique<MainWindow>(folder.Path(), &messages);
        window->show();
        // EXPECT rather than ASSERT, so the window is returned even if the wait times out; Start
        // does not check whether start-up ended the application.
        EXPECT_TRUE(WaitUntil([&] { return !window->FirstPaintPending(); }));
        return window;
    }
    // Releasing Space leaves the splash for the menu, as KeyPressShowsTheMenuAtOnce shows.
    std::unique_ptr<MainWindow> StartToMenu() {
        auto window = Start();
        QTest::keyRelease(window.get(), Qt::Key_Space);
        EXPECT_TRUE(window->MenuMode());
        return window;
    }

    AppFolder folder;
    RecordingMessages messages;
};

TEST_F(MainWindowStart, MissingClubFilesEndStartUpWithTheExactMessage) {
    struct Case {
        bool clb, net;
        const char* missing;
    };
    // "Kavra.clb" is checked first; with it in place the missing "Kavra.net" is reported.
    const Case cases[] = {{true, false, kNetClubFileName}, {false, true, kClubFileName}, {false, false, kClubFileName}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // A fresh folder per case, so a club file written for one case cannot hide the missing
        // file of the next.
        AppFolder local;
        if (c.clb) local.WriteClub(kClubFileName, testing::ClubLines());
        if (c.net) local.WriteClub(kNetClubFileName, testing::ClubLines());
        RecordingMessages shown;
        MainWindow window(local.Path(), &shown);
        window.show();
        ASSERT_TRUE(WaitUntil([&] { return !window.FirstPaintPending(); }));
        // Exactly one message: start-up stops at the first missing file.
        ASSERT_EQ(shown.shown.size(), 1u);
        EXPECT_EQ(shown.shown[0].kind, MessageKind::Error);
        // local.File gives the full path, so the message names the file with its folder.
        EXPECT_EQ(shown.shown[0].text.toStdString(), "Can't find the file \"" + local.File(c.missing) + "\"!");
        EXPECT_TRUE(window.StartUpFailed());
        // With the recorder the error returns at once and the window is already hidden; with a
        // real box it stays until OK, as RealBoxesReturnAtOnceAndTheAnswerCarriesOn shows.
        EXPECT_FALSE(window.isVisible());
        // Nothing is saved while a club file is missing.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(local.File("Kavra.ini"))));
    }
}

TEST_F(MainWindowStart, DamagedClubFileEndsStartUp) {
    auto lines = testing::ClubLines();
    lines[2][3] = 'X';  // one character of line 3
    folder.WriteClub(kClubFileName, lines);
    folder.WriteClub(kNetClubFileName, testing::ClubLines());
    auto window = Start();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text.toStdString(), "The incorrect file \"" + folder.File(kClubFileName) + "\"!");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->MenuMode());
}

// The holiday cards flank the menu only when the calendar library is installed, and go with the
// menu when a game starts.
TEST_F(MainWindowStart, CalendarCardsFlankTheMenuWhenTheLibraryIsThere) {
    for (const bool library : {false, true}) {
        SCOPED_TRACE(library ? "with the library" : "without it");
        AppFolder local;
        local.WriteGoodInstallation();
        if (library) {
            // The library built for the tests is copied under the file name the window loads.
            ASSERT_TRUE(QFile::copy(QStringLiteral(KAVRA_TEST_CALENDAR_LIBRARY),
                                    QDir(local.Path()).filePath(QStringLiteral("ZuZCalendar01.dll"))));
        }
        RecordingMessages shown;
        MainWindow window(local.Path(), &shown);
        window.show();
        ASSERT_TRUE(WaitUntil([&] { return !window.FirstPaintPending(); }));
        QTest::keyRelease(&window, Qt::Key_Space);
        const QList<CalendarCardElement*> cards = window.Menu()->findChildren<CalendarCardElement*>();
        // Both cards exist either way; only their visibility depends on the library.
        ASSERT_EQ(cards.size(), 2);
        // isVisibleTo judges visibility relative to the window itself, not to the screen.
        for (const CalendarCardElement* card : cards) EXPECT_EQ(card->isVisibleTo(&window), library);
        // StartSession is called with no club session prepared, which is enough to hide the cards.
        window.StartSession();
        for (const CalendarCardElement* card : cards) EXPECT_FALSE(card->isVisibleTo(&window));
    }
}

TEST_F(MainWindowStart, KeyPressShowsTheMenuAtOnce) {
    folder.WriteGoodInstallation();
    auto window = Start();
    // After start-up the splash is up and the menu is not, with no message shown.
    EXPECT_TRUE(window->SplashShown());
    EXPECT_FALSE(window->MenuMode());
    EXPECT_TRUE(messages.shown.empty());
    QTest::keyRelease(window.get(), Qt::Key_Space);
    EXPECT_FALSE(window->SplashShown());
    EXPECT_TRUE(window->MenuMode());
    EXPECT_FALSE(window->SessionRunning());
    EXPECT_TRUE(window->Menu()->isVisible());
    EXPECT_EQ(window->Menu()->Button(MenuButton::NewPlayer)->text(), QStringLiteral("New Player"));
    // Empty places show their "#" fields.
    EXPECT_TRUE(window->Menu()->Row(1)->text().startsWith(QStringLiteral("####")));
    // The size that follows from the good installation's settings; WindowSizesFollowTheSetting
    // shows the larger sizes.
    EXPECT_EQ(window->width(), 760);
    EXPECT_EQ(window->height(), 500);
}

TEST_F(MainWindowStart, ClickOnTheIntroAlsoShowsTheMenu) {
    folder.WriteGoodInstallation();
    auto window = Start();
    // IntroView is the splash view; the click at (300, 300) lands inside it.
    auto* intro = window->findChild<IntroView*>();
    ASSERT_NE(intro, nullptr);
    QTest::mouseClick(intro, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_TRUE(window->MenuMode());
}

TEST_F(MainWindowStart, ClosingFromTheMenuAsksNothingAndSavesTheSettings) {
    folder.WriteGoodInstallation();
    auto window = StartToMenu();
    // The start-up already saved the settings once; remove them to see the save at close.
    QFile::remove(QString::fromStdString(folder.File("Kavra.ini")));
    // Changed in memory only; the check below finds it as the fifth character of the ini file's
    // second line.
    window->Records().settings.ClubViewMode = 2;
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(messages.shown.empty());
    const auto lines = folder.ReadLines("Kavra.ini");
    // The saved settings file has 35 lines.
    ASSERT_EQ(lines.size(), 35u);
    EXPECT_EQ(lines[1][4], '2');
}

TEST_F(MainWindowStart, ClosingDuringASessionAsksAndAbandons) {
    // The password is padded to five characters before encoding, while StartClubSession is given
    // it unpadded.
    const std::string member = BuildMemberLine("Anna", 1.5, 10, 20, EncodePassword("abc  ")).value();
    folder.WriteGoodInstallation({member});
    auto window = StartToMenu();
    // Slot 1 is the first member, which is line index 0 of the club file.
    StartClubSession(window->Records(), 1, "Anna", "abc");
    window->StartSession();
    ASSERT_TRUE(window->SessionRunning());

    // The recorder answers the next question No, so close is refused.
    messages.answers = {MessageAnswer::No};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->SessionRunning());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Do you want to quit the game?\nAnna will be taken out of the club and the whole career will "
                             "be lost (hands: 10, rating: 1,50, points of the current game: 20)."));
    // After No the member's line is untouched.
    EXPECT_EQ(folder.ReadLines(kClubFileName)[0], member);

    messages.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(window->close());
    // After Yes the member is removed from the club file and the settings are still saved at
    // close.
    EXPECT_EQ(folder.ReadLines(kClubFileName)[0], kEmptyMemberLine);
    EXPECT_EQ(folder.ReadLines("Kavra.ini").size(), 35u);
}

// With the real boxes nothing waits in a nested event loop: the call returns with the box up, and
// the answer carries the work on when the person gives it.
TEST_F(MainWindowStart, RealBoxesReturnAtOnceAndTheAnswerCarriesOn) {
    // Clicks a button of the modal box that is up; an ASSERT inside a void lambda only leaves the
    // lambda, so the test then goes on.
    const auto answer = [](QMessageBox::StandardButton button) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(button)->click();
    };
    {
        // A missing club file: the window stays until its message has been read.
        AppFolder local;
        local.WriteClub(kClubFileName, testing::ClubLines());
        // No recorder here: the window shows real message boxes.
        MainWindow window(local.Path());
        window.show();
        ASSERT_TRUE(WaitUntil([&] { return !window.FirstPaintPending(); }));
        EXPECT_TRUE(window.StartUpFailed());
        // The error call returned with its box still open, so the window stays visible until OK.
        EXPECT_TRUE(window.isVisible());
        answer(QMessageBox::Ok);
        EXPECT_FALSE(window.isVisible());
    }
    folder.WriteGoodInstallation();
    MainWindow window(folder.Path());
    window.show();
    ASSERT_TRUE(WaitUntil([&] { return !window.FirstPaintPending(); }));
    QTest::keyRelease(&window, Qt::Key_Space);
    // kNewPlayerSlot with an empty password starts a session for a player who is not a member.
    StartClubSession(window.Records(), kNewPlayerSlot, "Bob", "");
    window.StartSession();
    // While the question is up, close has already returned false; the answer decides later.
    EXPECT_FALSE(window.close()) << "the close waits for the answer";
    answer(QMessageBox::No);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.SessionRunning());
    // ExitToMenu asks too; Yes brings the menu back.
    window.ExitToMenu();
    answer(QMessageBox::Yes);
    EXPECT_TRUE(window.MenuMode());
    StartClubSession(window.Records(), kNewPlayerSlot, "Bob", "");
    window.StartSession();
    EXPECT_FALSE(window.close());
    // Yes to the close question hides the window and leaves no modal box behind.
    answer(QMessageBox::Yes);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowStart, ExitToMenuAsksAndReturnsToTheMenu) {
    folder.WriteGoodInstallation();
    auto window = StartToMenu();
    // From the menu the item does nothing.
    window->ExitToMenu();
    // Asking nothing from the menu shows that no question was raised.
    EXPECT_TRUE(messages.shown.empty());
    StartClubSession(window->Records(), kNewPlayerSlot, "Bob", "");
    window->StartSession();
    // Answers are taken in order: No for the first ExitToMenu, Yes for the second.
    messages.answers = {MessageAnswer::No, MessageAnswer::Yes};
    window->ExitToMenu();
    EXPECT_TRUE(window->SessionRunning());
    window->ExitToMenu();
    EXPECT_TRUE(window->MenuMode());
    // Both questions were recorded; the second has the same text as the first.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text,
              QStringLiteral("Do you want to leave for the main menu?\nThe hands of this session will not be recorded."));
}

// Leaving a club member's session takes the member out of the club: the question says so, with the
// career that goes, in the interface's language, and the safe answer is the default.
TEST_F(MainWindowStart, LeavingAMembersSessionSaysWhatIsLostAndDefaultsToKeepingIt) {
    const std::string member = BuildMemberLine("Tester", 1.5, 50, 20, EncodePassword("abc  ")).value();
    folder.WriteGoodInstallation({member});
    MainWindow window(folder.Path());
    window.show();
    ASSERT_TRUE(WaitUntil([&] { return !window.FirstPaintPending(); }));
    QTest::keyRelease(&window, Qt::Key_Space);
    // Language 1 is the Russian interface, as ClubFileChoicesAtStartUp shows; set after the menu
    // is up, so the question uses it.
    window.WordTable().SetLanguage(1);
    ASSERT_TRUE(StartClubSession(window.Records(), 1, "Tester", "abc"));
    window.StartSession();
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "closing the window" : "Exit to menu");
        // With a real box, close returns false while the question waits.
        if (close) EXPECT_FALSE(window.close());
        else window.ExitToMenu();
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains(QStringLiteral("\nTester будет исключён из клуба"))) << box->text().toStdString();
        EXPECT_TRUE(box->text().contains(QStringLiteral("раздач: 50, рейтинг: 1,50, очки текущей игры: 20")))
            << box->text().toStdString();
        // No is the default button, so the Return key below keeps the session running.
        ASSERT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Нет"));
        EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("Да"));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(window.SessionRunning());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // After both questions were refused the member's line still starts with the name.
    EXPECT_EQ(ReadMemberLine(window.Records(), 1).substr(0, 6), "Tester") << "still in the club";
}

TEST_F(MainWindowStart, ModeButtonSwitchesTheClubList) {
    const std::string member = BuildMemberLine("Anna", 1.5, 100, 20, EncodePassword("abc  ")).value();
    folder.WriteGoodInstallation({member});
    auto window = StartToMenu();
    // Mode 1: 100 deals show the deal number 0 of the current game, right-aligned in 3 columns.
    EXPECT_EQ(window->Menu()->Row(1)->text(), QStringLiteral("Anna                      0        20"));
    // One click switches the view mode from 1 to 2 and redraws the rows and the header.
    window->Menu()->Button(MenuButton::Mode)->click();
    EXPECT_EQ(window->Records().settings.ClubViewMode, 2);
    EXPECT_EQ(window->Menu()->Row(1)->text(), QStringLiteral("Anna                      100    1,50"));
    EXPECT_EQ(window->Menu()->Header()->text(), QStringLiteral(" The members of club    Games   Rating "));
}

TEST_F(MainWindowStart, WindowSizesFollowTheSetting) {
    folder.WriteGoodInstallation();
    // The first club row's top is y 265: 344.5 rounds to even in "Average window 1".
    struct Case {
        int size;
        int width, height, firstRowTop;
    };
    // Size 3 gives 990×650 with the first row at y 344; size 5 gives 1520×1000 with it at y 530.
    for (const Case& c : {Case{3, 990, 650, 344}, Case{5, 1520, 1000, 530}}) {
        const int size = c.size;
        SCOPED_TRACE(size);
        // A new window per case on the same folder; the size is set before the Space release, so
        // the menu is laid out with it.
        auto window = Start();
        window->Records().settings.WindowSize = size;
        QTest::keyRelease(window.get(), Qt::Key_Space);
        EXPECT_EQ(window->width(), c.width);
        EXPECT_EQ(window->height(), c.height);
        EXPECT_EQ(window->Menu()->Row(1)->geometry().top(), c.firstRowTop);
        // Only the large window has the clock and the board; the offline services' answer comes in
        // the background, and the board reports the failed request.
        EXPECT_EQ(window->Menu()->Geometry().ClocksShown, size == 5);
        if (size == 5) {
            // Up to 5000 ms for the background answer to reach the board.
            EXPECT_TRUE(
                WaitUntil([&] { return window->Menu()->BoardHint().endsWith(QStringLiteral(": NO CONNECT")); }, 5000));
        }
    }
}

// The window is centred when its size is applied; a window the player moved keeps its place when
// the menu is drawn again (after Options, after a session), until its size changes.
TEST_F(MainWindowStart, AMovedWindowKeepsItsPlaceUntilItsSizeChanges) {
    folder.WriteGoodInstallation();
    auto window = StartToMenu();
    // Moves the window 23 pixels left and 17 down from where it was centred.
    const QPoint moved = window->pos() + QPoint(-23, 17);
    window->move(moved);
    // Redraws the menu with the size unchanged, so the moved place is kept.
    window->RefreshMenu(0);
    EXPECT_EQ(window->pos(), moved) << "the menu drawn again";
    StartClubSession(window->Records(), kNewPlayerSlot, "Bob", "");
    window->StartSession();
    // SessionFinished brings the menu back; the window must not be centred again.
    window->SessionFinished();
    ASSERT_TRUE(window->MenuMode());
    EXPECT_EQ(window->pos(), moved) << "back from a session";
    // Size 3 differs from the size in use (760×500), so the redraw applies a new size and centres
    // the window.
    window->Records().settings.WindowSize = 3;
    window->RefreshMenu(0);
    EXPECT_NE(window->pos(), moved) << "a new size is centred";
}

TEST_F(MainWindowStart, ClubFileChoicesAtStartUp) {
    // Column 1 of line 17 "1" forces Russian; "idd" in columns 7..9 of the file checked last skips
    // the start-up save.
    struct Case {
        const char* clubLine17;
        const char* netLine17;
        bool russian;
        bool savedAtStart;
    };
    const Case cases[] = {{"0#####k57#", "0#####k57#", false, true},
                          {"1#####k57#", "0#####k57#", true, true},
                          {"0#####k57#", "0#####idd#", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clubLine17);
        AppFolder local;
        auto club = testing::ClubLines();
        club[16] = c.clubLine17;
        SealClubLines(club);
        auto net = testing::ClubLines();
        net[16] = c.netLine17;
        SealClubLines(net);
        local.WriteClub(kClubFileName, club);
        local.WriteClub(kNetClubFileName, net);
        RecordingMessages shown;
        MainWindow window(local.Path(), &shown);
        window.show();
        ASSERT_TRUE(WaitUntil([&] { return !window.FirstPaintPending(); }));
        EXPECT_TRUE(shown.shown.empty());
        EXPECT_EQ(window.WordTable().Language(), c.russian ? 1 : 0);
        EXPECT_EQ(window.windowTitle(), c.russian ? QStringLiteral("Кавра") : QStringLiteral("Kavra"));
        EXPECT_EQ(QFile::exists(QString::fromStdString(local.File("Kavra.ini"))), c.savedAtStart);
        QTest::keyRelease(&window, Qt::Key_Space);
        // The expected text comes from the word table, so it matches whichever language was
        // chosen.
        EXPECT_EQ(window.Menu()->Button(MenuButton::NewPlayer)->text(),
                  QString::fromStdString(window.WordTable().Word("New Player")));
    }
}

TEST_F(MainWindowStart, NewButtonsSettingChoosesTheAlternativeSkins) {
    folder.WriteGoodInstallation();
    for (bool newButtons : {false, true}) {
        auto window = Start();
        // Set before the Space release, so the menu is built with the chosen skin.
        window->Records().settings.NewButtons = newButtons;
        QTest::keyRelease(window.get(), Qt::Key_Space);
        EXPECT_EQ(window->Menu()->Button(MenuButton::Exit)->Nata(), newButtons);
        EXPECT_EQ(window->Menu()->Row(3)->Nata(), newButtons);
        // The header's font is blue with the new buttons and light cyan (200, 255, 255) without
        // them.
        EXPECT_EQ(window->Menu()->Header()->FontColor(), newButtons ? QColor(Qt::blue) : QColor(200, 255, 255));
    }
}

TEST_F(MainWindowStart, ChangeNameRewritesTheMemberLine) {
    const std::string member = BuildMemberLine("Anna", 1.5, 10, 20, EncodePassword("abc  ")).value();
    folder.WriteGoodInstallation({member});
    auto window = StartToMenu();
    StartClubSession(window->Records(), 1, "Anna", "abc");
    window->StartSession();
    // The name window opens modally and the call returns at once: fill it in.
    window->Popups().ChangeName();
    auto* form = qobject_cast<PlayerNameWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->NameEdit()->setText(QStringLiteral("Annette"));
    form->PasswordEdit()->setText(QStringLiteral("xy"));
    form->PasswordAgainEdit()->setText(QStringLiteral("xy"));
    // Calls the OK handler directly instead of clicking the button.
    form->OkClicked();
    const std::string line = folder.ReadLines(kClubFileName)[0];
    // The name field is 20 columns, padded with spaces; columns 20 to 43 hold rating, deals and
    // points; the encoded five-character password follows from column 44.
    EXPECT_EQ(line.substr(0, 20), "Annette             ");
    EXPECT_EQ(line.substr(20, 24), member.substr(20, 24));  // rating, deals and points stay
    EXPECT_EQ(line.substr(44), EncodePassword("xy   "));
    // Deals are kept right-aligned in seven columns, and the slot is unchanged.
    EXPECT_EQ(window->Records().club.player.DealsAtStart, "     10");
    EXPECT_EQ(window->Records().club.player.Slot, 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.endsWith(QStringLiteral("New name: Annette")));
    // The file is still a valid club file.
    EXPECT_TRUE(ClubFileFaults(folder.ReadLines(kClubFileName)).empty());
}

TEST_F(MainWindowStart, ChangeNameKeepsACyrillicNameAndRefusesAChineseOne) {
    const std::string member = BuildMemberLine("Anna", 1.5, 10, 20, EncodePassword("abc  ")).value();
    folder.WriteGoodInstallation({member});
    auto window = StartToMenu();
    StartClubSession(window->Records(), 1, "Anna", "abc");
    window->StartSession();
    // giveUp rejects the form after OK, for a name that OK refuses and so leaves the form open.
    const auto changeName = [&window](const QString& name, bool giveUp) {
        window->Popups().ChangeName();
        auto* form = qobject_cast<PlayerNameWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->NameEdit()->setText(name);
        form->OkClicked();
        if (giveUp) form->reject();
    };
    changeName(QStringLiteral("Аннушка"), false);
    const auto renamed = folder.ReadLines(kClubFileName);
    // The file's name field holds the given byte string padded to 20 columns, and ReadClubListing
    // reads it back as the name entered.
    EXPECT_EQ(renamed[0].substr(0, 20), PadRight("\xC0\xED\xED\xF3\xF8\xEA\xE0", 20));
    EXPECT_EQ(ReadClubListing(window->Records()).members[0].name, "Аннушка");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.endsWith(QStringLiteral("New name: Аннушка")));

    // OK refuses this name; the form is then rejected, the file and the in-memory name stay as
    // they were, and no message is added.
    changeName(QStringLiteral("王小明"), true);
    EXPECT_EQ(folder.ReadLines(kClubFileName), renamed);
    EXPECT_EQ(window->Records().club.player.Name, "Аннушка");
    EXPECT_EQ(messages.shown.size(), 1u) << "no news of a change";
}

TEST_F(MainWindowStart, PopupItemsFollowTheSession) {
    folder.WriteGoodInstallation();
    auto window = StartToMenu();
    const auto items = window->Popups().Main()->actions();
    // Searches the actions taken from the main popup menu once by their text, giving null when
    // none matches.
    const auto find = [&](const QString& text) {
        for (QAction* action : items)
            if (action->text() == text) return action;
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_NE(find("Exit to menu"), nullptr);
    // In the menu, leaving to the menu and the general score are disabled, while the radio stays
    // available.
    EXPECT_FALSE(find("Exit to menu")->isEnabled());
    EXPECT_FALSE(find("General score")->isEnabled());
    EXPECT_TRUE(find("Radio")->isEnabled());
    StartClubSession(window->Records(), kNewPlayerSlot, "Bob", "");
    window->StartSession();
    // A running session enables leaving to the menu and changing the name.
    EXPECT_TRUE(find("Exit to menu")->isEnabled());
    EXPECT_TRUE(find("Change the name")->isEnabled());
}

// The purple menu design needs "BGLilu" from the graphics library: with it the menu is purple and
// the choice stays; without it both designs fall back with one message naming the file.
TEST_F(MainWindowStart, PurpleMenuDesignNeedsTheGraphicsLibrary) {
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "library present" : "library missing");
        AppFolder local;
        local.WriteGoodInstallation();
        if (present) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(KAVRA_GRAPHICS_LIBRARY_FILE),
                                    QDir(local.Path()).filePath(QStringLiteral("ZuZCGraph1.dll"))));
        }
        // The settings file is written before the window exists, with both designs set to 1 from
        // the defaults.
        const Words words;
        Settings settings = DefaultSettings(words);
        settings.MainMenuDesign = 1;
        settings.TableDesign = 1;
        LocalFileSystem files;
        SilentRecordsUi ui;
        ASSERT_TRUE(SaveSettings(settings, files, local.File(kSettingsFileName), words, ui, false));
        RecordingMessages shown;
        MainWindow window(local.Path(), &shown);
        window.show();
        ASSERT_TRUE(WaitUntil([&] { return !window.FirstPaintPending(); }));
        QTest::keyRelease(&window, Qt::Key_Space);
        // Without the library both designs fall back to 0.
        EXPECT_EQ(window.Records().settings.MainMenuDesign, present ? 1 : 0);
        EXPECT_EQ(window.Records().settings.TableDesign, present ? 1 : 0);
        // Counts the messages naming the library: none when it is there, exactly one for both
        // designs when it is missing.
        const auto named = std::count_if(shown.shown.begin(), shown.shown.end(), [](const auto& message) {
            return message.text.contains(QStringLiteral("ZuZCGraph1.dll"));
        });
        EXPECT_EQ(named, present ? 0 : 1);
        // A spot of cloth beside the menu's centre: purple velvet, or the classic green baize.
        const QColor cloth = window.grab().toImage().pixelColor(window.width() / 2, window.height() - 12);
        EXPECT_EQ(cloth.blue() > cloth.green(), present) << cloth.name().toStdString();
    }
}

// The menu's "Top Ten" opens the club's own window, or in the dark design the world tables on the
// club's table: the local club's, or the network club's while network games are chosen.
TEST_F(MainWindowStart, TopTenButtonOpensTheClubTableAmongTheWorldTablesInDesign4) {
    const struct {
        bool design4, network;
        int worldTable;  // 0: the club's own window
    } cases[] = {{false, false, 0}, {false, true, 0}, {true, false, 6}, {true, true, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "design 4 " << c.design4 << " network " << c.network);
        AppFolder local;
        local.WriteGoodInstallation();
        // The graphics library is present in every case, so design 4 is never reset at start-up.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KAVRA_GRAPHICS_LIBRARY_FILE),
                                QDir(local.Path()).filePath(QStringLiteral("ZuZCGraph1.dll"))));
        RecordingMessages shown;
        MainWindow window(local.Path(), &shown);
        window.show();
        ASSERT_TRUE(WaitUntil([&] { return !window.FirstPaintPending(); }));
        QTest::keyRelease(&window, Qt::Key_Space);
        // Both settings are changed in memory after the menu is up and before the click.
        window.Records().settings.AuxWindowsDesign4 = c.design4;
        window.Records().settings.NetworkGame = c.network;
        window.Menu()->Button(MenuButton::TopTen)->click();
        const auto* world = window.findChild<WorldTopTenWindow*>();
        const auto* club = window.findChild<ClubTopTenWindow*>();
        if (c.worldTable == 0) {
            EXPECT_EQ(world, nullptr);
            EXPECT_NE(club, nullptr);
        } else {
            ASSERT_NE(world, nullptr);
            EXPECT_EQ(club, nullptr);
            EXPECT_EQ(world->Table(), c.worldTable);
            EXPECT_EQ(world->Design(), 4);
            EXPECT_EQ(world->Showing().rows.size(), 10u) << "the club file's top ten, read without network";
        }
        // Opening either window shows no message.
        EXPECT_TRUE(shown.shown.empty());
    }
}

}  // namespace
}  // namespace kavra
