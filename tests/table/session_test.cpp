// Whole sessions through the real main window: the menu's "New Player", the name window, the
// table's buttons hand after hand, "Exit to menu", and the files the session leaves behind.
#ifdef KAVRA_TABLE_TEST_APP
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "app/game_table.h"
#include "app/main_window.h"
#include "app/popup_menus.h"
#include "records/club.h"
#include "records/codec1251.h"
#include "records/history.h"
#include "records/settings.h"
#include "tests/app/app_fixture.h"
#include "tests/app/offline_services.h"
#ifdef KAVRA_TABLE_TEST_SERVER
#include <cstdlib>
#include <filesystem>

#include "tests/app/loopback_services.h"
#include "ui/windows/account_window.h"
#endif
#include "session_probe.h"
#include "ui/media/sound_effects.h"
#include "ui/table/table_session.h"
#include "ui/table/table_view.h"
#include "ui/windows/player_name_window.h"

namespace kavra {
namespace {

using testing::AppFolder;
using testing::RecordingMessages;
using testing::WaitUntil;

// The table session with the menu music kept out of the speakers: the test only notes the switch.
class QuietTableSession : public GameTable {
public:
    // Records each music switch in the bool passed in instead of playing; the first test compares
    // it with the MusicOn setting after leaving to the menu.
    QuietTableSession(MainWindow& window, bool& musicOn) : GameTable(window), musicOn_(musicOn) {}
    void SetMusicPlaying(bool on) override { musicOn_ = on; }

private:
    bool& musicOn_;
};

// Answers the modal window that the last action opened (windows open without a nested event loop,
// so it is up as soon as the action returns).
void AnswerModal(const std::function<void(QWidget*)>& act) {
    // A failed ASSERT_NE returns only from this helper, so the calling test goes on and fails at
    // its next check.
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    act(modal);
}

// Each test builds a fresh app folder, window and table session through StartWindow; window, table
// and probe are members so the tests can reset them in an order of their choosing.
class Session : public ::testing::Test {
protected:
    // Order matters: the folder is written before the window reads it, the table session is built
    // on the window, and the end-of-game hook and NoPauses are in place before the window shows
    // and any session is started from the menu.
    void StartWindow(const std::vector<std::string>& members = {}, bool offline = true) {
        // The server test passes offline = false so the transport it installed itself stays in
        // use.
        if (offline) testing::UseOfflineServices();
        folder.WriteGoodInstallation(members);
        window = std::make_unique<MainWindow>(folder.Path(), &messages);
        table = std::make_unique<QuietTableSession>(*window, musicOn);
        table->Effects().SetQuiet(true);
        // Counted by the hook below; the first test expects 0 after an unfinished game, and the
        // fiftieth-hand test expects 1.
        endOfGameShown = 0;
        probe = std::make_unique<TableProbe>(*table);
        probe->OnEndOfGame([this](const SessionEndOutcome& outcome) {
            ++endOfGameShown;
            topTenPoints = outcome.TopTenPoints;
            topTenPlace = outcome.TopTenPlace;
        });
        probe->NoPauses();
        window->show();
        ASSERT_TRUE(WaitUntil([&] { return !window->FirstPaintPending(); }));
        QTest::keyRelease(window.get(), Qt::Key_Space);
        ASSERT_TRUE(window->MenuMode());
    }
    const TableProbe& view() { return *probe; }

    // Types the same password into both password fields, then confirms; the form is taken from
    // activeModalWidget right after the click.
    void NewPlayer(const QString& name, const QString& password) {
        window->Menu()->Button(MenuButton::NewPlayer)->click();
        AnswerModal([name, password](QWidget* modal) {
            auto* form = qobject_cast<PlayerNameWindow*>(modal);
            ASSERT_NE(form, nullptr);
            form->NameEdit()->setText(name);
            form->PasswordEdit()->setText(password);
            form->PasswordAgainEdit()->setText(password);
            form->OkClicked();
        });
    }

    // Plays the hand from "To Begin" to its end: seat 4 raises when it may on the flop, else calls.
    void PlayHand() {
        // Must be called while the table offers the hand's start; calling it when the button reads
        // Next game fails here.
        ASSERT_EQ(view().StartFoldButton()->text().toStdString(), "To Begin");
        QTest::mouseClick(view().StartFoldButton(), Qt::LeftButton);
        // Each pass either clicks for seat 4 or ticks the loop once; the bound of 300 keeps a
        // stuck hand from hanging the test, and the assert below then reports it.
        for (int guard = 0; guard < 300 && probe->Turn() != kProbeHandOver; ++guard) {
            if (probe->Turn() == kProbeOwnSeat) {
                // Following this helper's comment, street 3 is the flop; on any other street, or
                // when Raise is disabled, seat 4 calls.
                const bool raise = probe->Street() == 3 && view().RaiseButton()->isEnabled();
                QTest::mouseClick(raise ? view().RaiseButton() : view().CallButton(), Qt::LeftButton);
            } else {
                probe->Tick();
            }
        }
        ASSERT_EQ(probe->Turn(), kProbeHandOver);
    }

    AppFolder folder;
    RecordingMessages messages;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<GameTable> table;
    std::unique_ptr<TableProbe> probe;
    bool musicOn = false;
    int endOfGameShown = 0;
    // Set from the outcome when the end-of-game hook fires; -1 means it never fired.
    int topTenPoints = -1;
    int topTenPlace = -1;
};

// Five hands, the first on the real timer, then a speed change, leaving to the menu, and checks on
// the club file, the history, the statistics request and the settings file.
TEST_F(Session, NewPlayerPlaysHandsAndTheClubHistoryAndSettingsFollow) {
    StartWindow();
    NewPlayer(QStringLiteral("Тестер"), QStringLiteral("12345"));
    ASSERT_TRUE(window->SessionRunning());
    ASSERT_TRUE(view().View()->isVisible());
    EXPECT_EQ(probe->OwnSeatName(), "Тестер") << "the table shows the name in UTF-8";

    // The first hand runs on the real driver timer: 200 ms ticks until seat 4 is to act.
    EXPECT_FALSE(probe->DriverTimerActive()) << "stopped until the hand is started";
    QTest::mouseClick(view().StartFoldButton(), Qt::LeftButton);
    EXPECT_TRUE(probe->DriverTimerActive());
    EXPECT_EQ(probe->DriverTimerInterval(), 200);
    // 10 s leaves room for the 200 ms ticks of the computer seats before seat 4; the hand may also
    // end before seat 4 acts.
    ASSERT_TRUE(WaitUntil([&] { return probe->Turn() == kProbeOwnSeat || probe->Turn() == kProbeHandOver; }, 10000));
    if (probe->Turn() == kProbeOwnSeat) {
        QTest::mouseClick(view().StartFoldButton(), Qt::LeftButton);  // fold: the computer seats play it out
    }
    ASSERT_TRUE(WaitUntil([&] { return probe->Turn() == kProbeHandOver; }, 20000));
    EXPECT_EQ(view().StartFoldButton()->text().toStdString(), "Next game");
    QTest::mouseClick(view().StartFoldButton(), Qt::LeftButton);
    // After Next game the timer stays off until the new hand is started, as it was before the
    // first hand.
    EXPECT_FALSE(probe->DriverTimerActive());

    // hands includes the timer hand, so the club later shows 5 deals.
    const int hands = 5;
    for (int hand = 2; hand <= hands; ++hand) {
        SCOPED_TRACE(hand);
        PlayHand();
        EXPECT_EQ(probe->ConsistencyFaults(), "");
        EXPECT_EQ(view().StartFoldButton()->text().toStdString(), "Next game");
        EXPECT_EQ(view().CallButton()->text().toStdString(), "Exit to menu");
        EXPECT_TRUE(view().CallButton()->isEnabled());
        EXPECT_FALSE(view().RaiseButton()->isEnabled());
        // The last hand is not continued, so that Exit to menu ends the session on its result.
        if (hand < hands) QTest::mouseClick(view().StartFoldButton(), Qt::LeftButton);
    }
    // Kept for the club, rating and report checks made after the session ends.
    const int chips = probe->OwnChips();

    // The speed window from the pop-up menu: the new speed goes to the settings at once.
    window->OpenOtherWindow(QStringLiteral("Speed"));
    AnswerModal([](QWidget* modal) {
        auto* slider = modal->findChild<QSlider*>();
        ASSERT_NE(slider, nullptr);
        slider->setValue(6);
        modal->close();
    });
    // The slider sets the value at once; the reread at the end checks that it reached the file.
    EXPECT_EQ(window->Records().settings.GameSpeed, 6);

    // Call reads Exit to menu at this point, so this click leaves the session.
    QTest::mouseClick(view().CallButton(), Qt::LeftButton);
    EXPECT_TRUE(window->MenuMode());
    EXPECT_FALSE(view().View()->isVisible());
    EXPECT_FALSE(probe->TableActive());
    EXPECT_EQ(musicOn, window->Records().settings.MusicOn);
    // No end-of-game window appears, because five deals do not complete a game.
    EXPECT_EQ(endOfGameShown, 0);

    // The club: the new member on line 1 with 4 deals, the chips as points, and valid sums.
    const std::vector<std::string> club = folder.ReadLines(kClubFileName);
    // The club file keeps its fixed line count after the new member is added.
    ASSERT_EQ(club.size(), static_cast<std::size_t>(kClubLineCount));
    EXPECT_TRUE(ClubFileFaults(club).empty());
    // Fixed columns: name 0 to 19, rating 20 to 29, deals 30 to 36, points 38 to 43; the name is
    // converted with Utf8To1251 and padded to 20.
    EXPECT_EQ(club[0].substr(0, 20), PadRight(Utf8To1251("Тестер"), 20)) << "the club keeps it in 8 bits";
    const double rating = ParseRating(club[0].substr(20, 10));
    EXPECT_DOUBLE_EQ(rating, probe->LastOutcome().newRating);
    // A new member starts from rating 0.0 and 0 earlier deals, so UpdateRating(5, chips, 0.0, 0)
    // must give the stored value.
    EXPECT_DOUBLE_EQ(rating, UpdateRating(hands, chips, 0.0, 0));
    EXPECT_EQ(std::stoi(club[0].substr(30, 7)), hands);
    EXPECT_EQ(std::stoi(club[0].substr(38, 6)), chips);

    // One valid history record.
    const HistoryFileState history = CheckHistoryFile(window->Records(), 1);
    // File number 1 is the one HistoryFileName(1) names, which this session writes.
    EXPECT_TRUE(history.valid);
    EXPECT_EQ(history.recordCount, 1);
    const std::vector<HistoryRow> rows = ReadHistoryRecords(window->Records(), 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].player.find("Тестер"), std::string::npos) << rows[0].player;
    EXPECT_EQ(std::stoi(rows[0].games), hands);
    EXPECT_EQ(rows[0].kind, 'L');

    // The session's contribution to the statistics went out after the history record.
    const std::string report =
        "gid=815&R1=" + std::to_string(hands) + "&R2=0&R3=" + std::to_string(std::max(chips, 0)) +
        "&R4=" + std::to_string(std::max(-chips, 0)) + "&R5=0&R6=0&R7=0&R8=0&R9=0&R10=0&R11=0&R12=0";
    // It goes out in the background.
    EXPECT_TRUE(WaitUntil(
        [&] {
            // The log is read again on each poll, and the body must match exactly. R3 and R4 split
            // the chip result by sign: chips = -120 gives R3=0 and R4=120, while chips = 40 gives
            // R3=40 and R4=0.
            const auto requests = testing::OfflineTransport::Log();
            return std::any_of(requests.begin(), requests.end(), [&](const auto& r) { return r.body == report; });
        },
        5000))
        << report;

    // The settings are written at close and keep the speed.
    window->close();
    Settings reread;
    LocalFileSystem files;
    // Loaded from the file after close, so the check sees what was written rather than the
    // settings in memory.
    reread = LoadSettings(files, folder.File(kSettingsFileName), window->WordTable());
    EXPECT_EQ(reread.GameSpeed, 6);
}

TEST_F(Session, APauseKeepsTheWindowPaintingAndAnsweringWhileStepsWaitTheirTurn) {
    StartWindow();
    NewPlayer(QStringLiteral("Ann"), QStringLiteral("12345"));
    ASSERT_TRUE(window->SessionRunning());
    TableSession& session = table->Table().Session();
    TableView& tableView = session.view();
    // Turns pacing back on, undoing NoPauses from StartWindow, so that frames take real time.
    tableView.SetPacing(true);

    // Starting the hand with pacing on: the engine's step is done at once, its frames still play, and
    // the player's buttons are not enabled before the frame that enables them.
    QTest::mouseClick(view().StartFoldButton(), Qt::LeftButton);
    // Right after the click, frames are still playing and the buttons are still disabled.
    EXPECT_TRUE(tableView.Playing());
    EXPECT_FALSE(view().CallButton()->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return !tableView.Playing(); }, 20000));
    // Stops the loop's own driving; the steps posted below are still expected to run once playing
    // ends.
    session.loop().Stop();

    // A two-second pause: whatever asks for a repaint gets one, and a close request is answered.
    tableView.Pause(2000);
    ASSERT_TRUE(tableView.Playing());
    std::vector<std::string> order;
    // Posted while Playing is true, so the steps must wait and then keep their order.
    session.loop().Post([&] { order.push_back("first"); });
    session.loop().Post([&] { order.push_back("second"); });
    EXPECT_TRUE(order.empty()) << "steps wait while frames play";
    QTimer expose;
    // Asks for a repaint every 100 ms, which is about 20 requests over the 2 s pause; at least 10
    // paints are required.
    QObject::connect(&expose, &QTimer::timeout, [&] { tableView.update(); });
    expose.start(100);
    bool closeAnsweredDuringPause = false;
    // At 500 ms, mid-pause, a close request must already show a confirmation; messages.answers is
    // empty here, and the window is expected to stay visible.
    QTimer::singleShot(500, [&] {
        window->close();
        closeAnsweredDuringPause =
            tableView.Playing() && !messages.shown.empty() && messages.shown.back().kind == MessageKind::Confirmation;
    });
    const int paintsBefore = tableView.PaintCount();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(WaitUntil([&] { return !tableView.Playing(); }, 5000));
    const qint64 paused = clock.elapsed();
    const int paints = tableView.PaintCount() - paintsBefore;
    expose.stop();
    RecordProperty("paintsDuringPause", paints);
    // The bound of 1900 ms allows 100 ms under the requested 2000.
    EXPECT_GE(paused, 1900);
    EXPECT_GE(paints, 10) << "the window painted " << paints << " times in " << paused << " ms";
    EXPECT_TRUE(closeAnsweredDuringPause);
    EXPECT_TRUE(window->isVisible()) << "the player said no";
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"})) << "then the steps ran, in order";
}

TEST_F(Session, ADamagedHistoryFileIsKeptAsideAndThePlayerIsToldOnce) {
    StartWindow();
    // Bytes that are not a history file, placed where history file 1 goes before any player
    // exists.
    const std::string damaged = "not a history file \x1b[2J\n";
    QDir().mkpath(QString::fromStdString(window->Records().HistoryFolder()));
    const std::string path = window->Records().HistoryFolder() + HistoryFileName(1);
    LocalFileSystem files;
    ASSERT_TRUE(files.ReplaceFile(path, damaged));
    NewPlayer(QStringLiteral("Kim"), QStringLiteral("12345"));
    PlayHand();
    QTest::mouseClick(view().CallButton(), Qt::LeftButton);
    ASSERT_TRUE(window->MenuMode());

    // The outcome names the path the damaged file was moved to; its bytes must be unchanged, and a
    // new valid file holds only this session's record.
    const std::string keptAs = probe->LastOutcome().damagedHistoryKeptAs;
    ASSERT_FALSE(keptAs.empty());
    EXPECT_EQ(files.ReadFile(keptAs), damaged) << "the old hands are kept byte for byte";
    EXPECT_TRUE(CheckHistoryFile(window->Records(), 1).valid);
    EXPECT_EQ(ReadHistoryRecords(window->Records(), 1).size(), 1u);
    int told = 0;
    // Counts the warnings whose text contains that path; exactly one is expected.
    for (const auto& message : messages.shown) {
        if (message.kind == MessageKind::Warning && message.text.contains(QString::fromStdString(keptAs))) ++told;
    }
    EXPECT_EQ(told, 1);
}

TEST_F(Session, FiftiethCareerHandLeavesOnlyExitAndOffersThePointsToTheTopTen) {
    // A member with 49 deals and 500 points: the next hand completes a game of 50.
    const std::string password = "54321";
    // The password is padded to kPasswordLength and encoded before the member line is built;
    // StartWindow then writes the line into the club.
    const std::string member =
        BuildMemberLine("Veteran", 1.5, 49, 500, EncodePassword(PadRight(password, kPasswordLength))).value();
    StartWindow({member});
    // Row 1 is the first member line, which holds Veteran; for an existing member only the
    // password is entered.
    window->Menu()->Row(1)->click();
    AnswerModal([password](QWidget* modal) {
        auto* form = qobject_cast<PlayerNameWindow*>(modal);
        ASSERT_NE(form, nullptr);
        form->PasswordEdit()->setText(QString::fromStdString(password));
        form->OkClicked();
    });
    ASSERT_TRUE(window->SessionRunning());
    PlayHand();
    // 49 earlier deals plus this one give hand number 50.
    EXPECT_EQ(probe->HandNo(), 50);
    EXPECT_FALSE(view().StartFoldButton()->isEnabled());
    EXPECT_TRUE(view().CallButton()->isEnabled());
    EXPECT_FALSE(view().RaiseButton()->isEnabled());
    // The button is disabled, so this click must not start hand 51.
    QTest::mouseClick(view().StartFoldButton(), Qt::LeftButton);
    EXPECT_EQ(probe->HandNo(), 50) << "a disabled Next game does nothing";

    QTest::mouseClick(view().CallButton(), Qt::LeftButton);
    EXPECT_TRUE(window->MenuMode());
    EXPECT_EQ(endOfGameShown, 1);
    // The points offered to the top ten equal the score at the hand's end.
    EXPECT_EQ(topTenPoints, probe->ScoreAtHandEnd());
    EXPECT_TRUE(probe->LastOutcome().gameCompleted);
    const std::vector<std::string> club = folder.ReadLines(kClubFileName);
    ASSERT_EQ(club.size(), static_cast<std::size_t>(kClubLineCount));
    EXPECT_TRUE(ClubFileFaults(club).empty());
    EXPECT_EQ(std::stoi(club[0].substr(30, 7)), 50);
    // Checked only when a place is reported: place p sits at index kFirstTopTenLine + p - 2, so
    // place 1 reads index kFirstTopTenLine - 1.
    if (topTenPlace >= 1) {
        EXPECT_EQ(club[static_cast<std::size_t>(kFirstTopTenLine - 1 + topTenPlace - 1)].substr(0, 7), "Veteran");
    }
}

TEST_F(Session, RenamingAndLeavingThroughThePopUpMenuThenANewSessionStartsClean) {
    StartWindow();
    NewPlayer(QStringLiteral("Ann"), QStringLiteral("11111"));
    // "To change a name" during the session: the own seat takes the new name.
    window->Popups().ChangeName();
    AnswerModal([](QWidget* modal) {
        auto* form = qobject_cast<PlayerNameWindow*>(modal);
        ASSERT_NE(form, nullptr);
        form->NameEdit()->setText(QStringLiteral("Anna"));
        form->PasswordEdit()->setText(QStringLiteral("11111"));
        form->PasswordAgainEdit()->setText(QStringLiteral("11111"));
        form->OkClicked();
    });
    EXPECT_EQ(probe->OwnSeatName(), "Anna");
    QTest::mouseClick(view().StartFoldButton(), Qt::LeftButton);
    // One tick after the start, so that the session is left mid-hand with the driver timer
    // running.
    probe->Tick();
    ASSERT_TRUE(probe->DriverTimerActive());
    // Queued for the confirmation that leaving during a hand asks for.
    messages.answers.push_back(MessageAnswer::Yes);
    window->ExitToMenu();
    ASSERT_TRUE(window->MenuMode());
    EXPECT_FALSE(view().View()->isVisible());
    EXPECT_FALSE(probe->DriverTimerActive()) << "no computer seat acts behind the menu";
    EXPECT_FALSE(probe->TableActive());

    NewPlayer(QStringLiteral("Bob"), QStringLiteral("22222"));
    ASSERT_TRUE(window->SessionRunning());
    EXPECT_EQ(probe->OwnSeatName(), "Bob");
    // The second player starts at hand 1 with 0 chips, and nothing carries over from Anna.
    EXPECT_EQ(probe->HandNo(), 1);
    EXPECT_EQ(probe->OwnChips(), 0);
    PlayHand();
    QTest::mouseClick(view().CallButton(), Qt::LeftButton);
    EXPECT_TRUE(window->MenuMode());
}

TEST_F(Session, WithSaveGamesAsGifAPlayedHandAndALeftHandAreWrittenToGifGame) {
    StartWindow();
    // Changed in memory before the player is created, so the first hand's recording uses them.
    window->Records().settings.SaveGamesAsGif = true;
    window->Records().settings.GifFrameDelay = 200;
    NewPlayer(QStringLiteral("Gif"), QStringLiteral("33333"));
    GifRecorder& recorder = table->Table().Session().recorder();
    // Each Written signal carries the path, a success flag and a message, read below at indices 0,
    // 1 and 2.
    QSignalSpy written(&recorder, &GifRecorder::Written);
    EXPECT_TRUE(WaitUntil([&] { return recorder.Recording(); })) << "the first hand is set up";
    PlayHand();
    EXPECT_FALSE(recorder.Recording()) << "the hand's end finishes the recording";
    // The file is written after the hand ends, so the test waits up to 5 s for the first signal.
    ASSERT_TRUE(written.wait(5000));
    const QString path = written.at(0).at(0).toString();
    EXPECT_TRUE(written.at(0).at(1).toBool()) << written.at(0).at(2).toString().toStdString();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(folder.Path()).filePath(QStringLiteral("GIFGame")));
    QImageReader reader(path);
    ASSERT_TRUE(reader.canRead());
    EXPECT_EQ(reader.size(), window->size()) << "the client area at window size 1";
    const int frames = reader.imageCount();
    ASSERT_GE(frames, 1);
    int lastDelay = 0;
    for (int i = 0; i < frames; ++i) {
        ASSERT_FALSE(reader.read().isNull());
        lastDelay = reader.nextImageDelay();
    }
    // The last frame must stay 5000 ms, not the 200 ms frame delay set above.
    EXPECT_EQ(lastDelay, 5000);

    // The next hand is left through the pop-up menu: its recording is written too. It begins
    // with this hand's own table, not with the last picture of the hand before.
    const QImage lastOfHandBefore = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // lastOfHandBefore was grabbed at the end of the previous hand; the new recording's first
    // frame must differ from it and must equal a grab of the freshly set-up table.
    QTest::mouseClick(view().StartFoldButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return recorder.Recording(); }));
    ASSERT_GE(recorder.FrameCount(), 1);
    EXPECT_NE(recorder.Frames().front().pixels, lastOfHandBefore);
    EXPECT_EQ(recorder.Frames().front().pixels, window->grab().toImage().convertToFormat(QImage::Format_RGB32))
        << "the table as the new hand set it up";
    messages.answers.push_back(MessageAnswer::Yes);
    window->ExitToMenu();
    ASSERT_TRUE(window->MenuMode());
    EXPECT_FALSE(recorder.Recording());
    // The second signal may already have come during ExitToMenu; the test waits only if it has
    // not.
    ASSERT_TRUE(written.count() == 2 || written.wait(5000));
    EXPECT_TRUE(written.at(1).at(1).toBool());
}

TEST_F(Session, AtAWindowSizeThatOffersNoRecordingNoneRuns) {
    StartWindow();
    // Ticked once in the small window, then the window grew: the options grey the box out there.
    window->Records().settings.SaveGamesAsGif = true;
    // SaveGamesAsGif stays true while the window size becomes 3, where the options offer no
    // recording.
    window->Records().settings.WindowSize = 3;
    window->RefreshMenu(0);
    NewPlayer(QStringLiteral("Big"), QStringLiteral("44444"));
    GifRecorder& recorder = table->Table().Session().recorder();
    QSignalSpy written(&recorder, &GifRecorder::Written);
    // A short wait, so that a recording would already have begun had one been started.
    QTest::qWait(50);
    EXPECT_FALSE(recorder.Recording()) << "the hand is set up";
    PlayHand();
    // No file within 500 ms, and no GIFGame folder is created.
    EXPECT_FALSE(written.wait(500));
    EXPECT_FALSE(QDir(QDir(folder.Path()).filePath(QStringLiteral("GIFGame"))).exists());
}

}  // namespace
}  // namespace kavra
#endif

#ifdef KAVRA_TABLE_TEST_SERVER
namespace kavra {
namespace {

TEST_F(Session, ARatedAccountSessionIsBookedAndSettledOnOurServer) {
    // Our services server in this process, and an account that logs in from the user file.
    testing::InProcessServices services(std::filesystem::path(folder.Parent().toStdString()) / "server-data");
    // An empty base means the in-process server did not start.
    ASSERT_FALSE(services.Base().empty());
    server::SqliteStore& store = services.Store();
    ::setenv(kDirectoryVariable, services.Directory().c_str(), 1);
    // The HTTP transport replaces the offline one, which is why StartWindow below gets offline =
    // false.
    WebServices::SetTransportFactory([](std::stop_token stop) { return std::make_unique<web::CurlTransport>(stop); });
    ASSERT_TRUE(testing::AccountInUserFile(services.Base(), folder.Path().toStdString(), "Vera", "pw12"));
    StartWindow({}, false);
    ASSERT_EQ(window->Account().AccountState, kLoggedIn);

    // The account holds member button 5: it shows the account's record and opens the account
    // window, where the rated game is chosen.
    ASSERT_TRUE(window->Menu()->Row(5)->text().startsWith(QStringLiteral("Vera "))) << window->Menu()->Row(5)->text().toStdString();
    window->Menu()->Row(5)->click();
    AnswerModal([](QWidget* modal) {
        auto* account = qobject_cast<AccountWindow*>(modal);
        ASSERT_NE(account, nullptr);
        ASSERT_TRUE(account->PlayGlobalRating()->isEnabled());
        account->PlayGlobalRating()->setChecked(true);
        account->accept();
    });
    ASSERT_TRUE(WaitUntil([&] { return window->SessionRunning(); }, 5000));
    EXPECT_EQ(window->Records().club.player.Slot, kAccountGameSlot);
    EXPECT_EQ(window->Account().AccountState, kRatedGameChosen);
    EXPECT_EQ(probe->OwnSeatName(), "Vera");
    // The booking is on the service before the first card.
    EXPECT_DOUBLE_EQ(store.ReadGameRecord("Vera")->rating, -19.8);

    // Between these hands Exit to menu stays disabled, so only Next game leads on.
    for (int hand = 1; hand <= kHandsPerNetworkGame; ++hand) {
        SCOPED_TRACE(hand);
        PlayHand();
        if (hand < kHandsPerNetworkGame) {
            ASSERT_FALSE(view().CallButton()->isEnabled()) << "an account session runs its ten games";
            QTest::mouseClick(view().StartFoldButton(), Qt::LeftButton);
        }
    }
    EXPECT_FALSE(view().StartFoldButton()->isEnabled());
    ASSERT_TRUE(view().CallButton()->isEnabled());
    // Read before leaving, for comparison with the server's settled record.
    const int chips = probe->OwnChips();
    const int score = probe->ScoreAtHandEnd();
    QTest::mouseClick(view().CallButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return window->MenuMode(); }, 5000));

    // Settled: the booking replaced by the real result, the cycle progress kept.
    const auto record = store.ReadGameRecord("Vera");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->kon, 10);
    EXPECT_EQ(record->konL, 10);
    EXPECT_EQ(record->score, score);
    // The expected rating is chips / 10 + 0.2: for example, chips = 30 gives 3.2.
    EXPECT_NEAR(record->rating, chips / 10.0 + 0.2, 1e-9);
    EXPECT_EQ(window->Account().AccountState, kLoggedIn);
    EXPECT_EQ(ReadHistoryRecords(window->Records(), 1).size(), 1u);
    const std::vector<std::string> club = folder.ReadLines(kClubFileName);
    EXPECT_EQ(club, testing::ClubLines()) << "an account game leaves the club alone";
    // The window's connections close with it, before the server stops.
    probe.reset();
    table.reset();
    window.reset();
    ::unsetenv(kDirectoryVariable);
}

}  // namespace
}  // namespace kavra
#endif
