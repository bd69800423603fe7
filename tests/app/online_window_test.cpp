// The online tournament in the real game window: the lobby from the menu's tournament picture, a
// seat at table 1, three kavra-tool online-play copies at the other seats, a whole game at the
// window's table with its move clocks, and the lobby again once the records are written. Our
// services and table server run in this process on loopback; the three copies are processes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <array>
#include <functional>
#include <memory>

#include "app/game_table.h"
#include "app/main_window.h"
#include "app/popup_menus.h"
#include "app/sessions/online_table_session.h"
#include "app/side_icons.h"
#include "app_fixture.h"
#include "engine/seat_numbering.h"
#include "loopback_services.h"
#include "net/web/requests.h"
#include "records/history.h"
#include "ui/media/sound_effects.h"
#include "ui/table/table_session.h"
#include "ui/windows/tour_lobby.h"
#include "ui/windows/tour_top_ten_window.h"
#include "ui/windows/world_top_ten_window.h"

namespace kavra {
namespace {

using testing::AppFolder;
using testing::RecordingMessages;
using testing::WaitUntil;

constexpr const char* kDirectoryVariable = "KAVRA_DIRECTORY";
constexpr int kBots = 3;
// The accounts of the three copies (the service keeps "Bot" names for its own computer players).
const std::array<std::string, kBots> kCopyNicks{"Ann", "Bob", "Cid"};

class OnlineWindow : public ::testing::Test {
protected:
    OnlineWindow() {
        folder.WriteGoodInstallation();
        WebServices::SetTransportFactory(
            [](std::stop_token stop) { return std::make_unique<web::CurlTransport>(stop); });
        const std::filesystem::path data = std::filesystem::path(folder.Parent().toStdString()) / "server-data";
        services = std::make_unique<testing::InProcessServices>(data, std::string(), true);
    }
    ~OnlineWindow() override {
        for (auto& bot : bots) {
            if (bot && bot->state() != QProcess::NotRunning) {
                bot->kill();
                bot->waitForFinished(5000);
            }
        }
        session.reset();
        window.reset();
        services.reset();
        ::unsetenv(kDirectoryVariable);
    }

    void StartWindow() {
        ::setenv(kDirectoryVariable, services->Directory().c_str(), 1);
        window = std::make_unique<MainWindow>(folder.Path(), &messages);
        session = AttachCardTable(*window);
        Table().view().SetPacing(false);
        session->Effects().SetQuiet(true);
        window->Records().settings.MusicOn = false;
        window->show();
        ASSERT_TRUE(WaitUntil([&] { return !window->FirstPaintPending(); }, 20000));
        QTest::keyRelease(window.get(), Qt::Key_Space);
        ASSERT_TRUE(window->MenuMode());
    }

    // A copy of kavra-tool online-play at the next free seat of table 1; true once it holds it.
    bool StartBot(int n) {
        const std::string nick = kCopyNicks[static_cast<std::size_t>(n - 1)];
        const std::string pw = "pw" + std::to_string(n);
        web::CurlTransport net;
        web::TZuZUser user;
        user.Nick = nick, user.Pw = pw, user.City = "Riga", user.Sex = 'M', user.EMail = "bot@example.org";
        if (web::RegisterAccount(net, services->Base() + "/account", user) != web::TokenReply::Done) return false;
        auto& bot = bots[static_cast<std::size_t>(n - 1)];
        bot = std::make_unique<QProcess>();
        bot->start(
            QStringLiteral(KAVRA_TOOL),
            {QStringLiteral("online-play"), QStringLiteral("--services"), QString::fromStdString(services->Base()),
             QStringLiteral("--nick"), QString::fromStdString(nick), QStringLiteral("--pw"), QString::fromStdString(pw),
             QStringLiteral("--table"), QStringLiteral("1"), QStringLiteral("--seed"), QString::number(n)});
        // The seats fill in order: the next copy starts once this one sits.
        QByteArray said;
        return WaitUntil(
                   [&] {
                       said += bot->readAllStandardError();
                       return said.contains("seat ") || bot->state() == QProcess::NotRunning;
                   },
                   20000) &&
               said.contains("seat ");
    }

    TableSession& Table() { return session->Table().Session(); }
    const TableState& State() { return Table().game().table; }
    CardsButton* Button(int which) {
        TableView& view = Table().view();
        return which == 7 ? view.StartFoldButton() : which == 8 ? view.CallButton() : view.RaiseButton();
    }
    bool Ready(int which) { return Button(which)->isEnabled() && Button(which)->isVisible(); }
    // The online session the window holds, and its table connection.
    OnlineTableSession* OnlineSession() { return dynamic_cast<OnlineTableSession*>(window->Session()); }
    online::OnlineTable& Online() { return OnlineSession()->Play()->Table(); }

    // One pass of the window's player at online seat 1: start hands, call or check, ask for the
    // next deal, and tick the driver that closes the betting rounds.
    void PlayOnce() {
        const TableState& t = State();
        const bool ended = t.MayEndGame;
        if (!ended && t.Phase == HandPhase::kDealt && Ready(7)) Button(7)->click();
        if (t.Phase == HandPhase::kBetting && t.Turn == kOwnSeat && Ready(8)) Button(8)->click();
        if (!ended && t.Turn == kTurnHandOver && Ready(7) && !Table().view().Playing()) Button(7)->click();
        Table().loop().Tick();
    }

    void SitDownWithBots(bool shots = false);
    // The lobby from the menu's tournament picture, once its first read is shown (the welcome line
    // is empty until then). Waiting for the lobby to be idle instead never ends on a machine so busy
    // that a read outlasts the refresh interval: the refresh then queues the next read at once.
    TourLobbyWindow* OpenLobby() {
        window->Icons().OpenTournament();
        TourLobbyWindow* lobby = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            lobby = window->findChild<TourLobbyWindow*>();
            return lobby && !lobby->Welcome()->text().isEmpty();
        }));
        return lobby;
    }
    // Presses a seat button and waits for its answer and the read of the tables after it.
    static void TakeSeat(TourLobbyWindow& lobby, int table, int seat) {
        bool seated = false;
        bool readAfter = false;
        const QMetaObject::Connection seatWatch =
            QObject::connect(&lobby, &TourLobbyWindow::Seated, [&] { seated = true; });
        const QMetaObject::Connection readWatch =
            QObject::connect(&lobby, &TourLobbyWindow::Read, [&] { readAfter = readAfter || seated; });
        lobby.SeatButton(table, seat)->click();
        EXPECT_TRUE(WaitUntil([&] { return readAfter; }));
        QObject::disconnect(seatWatch);
        QObject::disconnect(readWatch);
    }
    // Plays until `done` holds, at most `ms`.
    bool PlayUntil(const std::function<bool()>& done, int ms) {
        return WaitUntil(
            [&] {
                PlayOnce();
                return done();
            },
            ms);
    }

    AppFolder folder;
    RecordingMessages messages;
    std::unique_ptr<testing::InProcessServices> services;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<GameTable> session;
    std::array<std::unique_ptr<QProcess>, kBots> bots;
};

TEST_F(OnlineWindow, TheTournamentPictureAsksForALogInFirst) {
    ASSERT_FALSE(services->Base().empty());
    StartWindow();
    ASSERT_EQ(window->Account().AccountState, kNotLoggedIn);
    window->Icons().OpenTournament();
    EXPECT_EQ(window->findChild<TourLobbyWindow*>(), nullptr);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().text, QStringLiteral("Log in to your account!"));
}

// The lobby's "Top 10" opens the tournament top ten, or in the dark design the world tables on
// the tournament's table.
TEST_F(OnlineWindow, TheLobbysTopTenFollowsTheWindowDesign) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(KAVRA_GRAPHICS_LIBRARY_FILE),
                            QDir(folder.Path()).filePath(QStringLiteral("ZuZCGraph1.dll"))));
    ASSERT_TRUE(testing::AccountInUserFile(services->Base(), folder.Path().toStdString(), "Vera", "pw12"));
    StartWindow();
    for (const bool design4 : {false, true}) {
        SCOPED_TRACE(design4 ? "design 4" : "design 2");
        window->Records().settings.AuxWindowsDesign4 = design4;
        QPointer<TourLobbyWindow> lobby = OpenLobby();
        ASSERT_NE(lobby, nullptr);
        lobby->TopTenButton()->click();
        if (design4) {
            WorldTopTenWindow* world = nullptr;
            ASSERT_TRUE(WaitUntil([&] { return (world = lobby->findChild<WorldTopTenWindow*>()) != nullptr; }));
            EXPECT_EQ(world->Table(), kTournamentWorldTable);
            EXPECT_EQ(world->Design(), 4);
            EXPECT_EQ(lobby->findChild<TourTopTenWindow*>(), nullptr);
            world->close();
        } else {
            TourTopTenWindow* tour = nullptr;
            ASSERT_TRUE(WaitUntil([&] { return (tour = lobby->findChild<TourTopTenWindow*>()) != nullptr; }));
            EXPECT_EQ(lobby->findChild<WorldTopTenWindow*>(), nullptr);
            tour->close();
        }
        // The lobby goes, and the picture is pressed again before anything else runs: the session
        // the closed lobby dropped must not take the press and then vanish with it.
        lobby->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(lobby.isNull());
    }
}

// The window's player logs in, opens the lobby from the menu and takes seat 1 of table 1; three
// copies of online-play take the other seats, and the table opens with the first deal.
void OnlineWindow::SitDownWithBots(bool shots) {
    ASSERT_FALSE(services->Base().empty());
    ASSERT_GT(services->TableBasePort(), 0);
    ASSERT_TRUE(testing::AccountInUserFile(services->Base(), folder.Path().toStdString(), "Vera", "pw12"));
    StartWindow();
    ASSERT_EQ(window->Account().AccountState, kLoggedIn);
    const char* shotFolder = shots ? std::getenv("KAVRA_ONLINE_SHOTS") : nullptr;
    if (shotFolder) window->grab().save(QString::fromLocal8Bit(shotFolder) + "/online_0_menu.png");

    QPointer<TourLobbyWindow> lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->SeatButton(1, 1)->text(), QStringLiteral("Take a seat"));
    EXPECT_EQ(lobby->ServerPicture()->objectName(), QStringLiteral("GTourOn"));
    EXPECT_FALSE(lobby->ServerPicture()->pixmap().isNull());
    TakeSeat(*lobby, 1, 1);
    ASSERT_EQ(lobby->mySeat(), 1);
    EXPECT_EQ(lobby->SeatButton(1, 1)->text(), QStringLiteral("Leave the seat"));
    ASSERT_TRUE(WaitUntil([&] { return Online().state() == online::ConnectionState::kAnnounced; }));
    // Seated players stay in the lobby until the game starts.
    lobby->close();
    EXPECT_TRUE(lobby && lobby->isVisible());
    if (shotFolder) {
        lobby->RefreshTables();
        WaitUntil([&] { return !lobby->Busy(); });
        lobby->grab().save(QString::fromLocal8Bit(shotFolder) + "/online_1_lobby.png");
    }

    for (int n = 1; n <= kBots; ++n) ASSERT_TRUE(StartBot(n)) << "bot " << n;
    // The fourth seat starts the game: the lobby closes and the table opens with the first deal.
    ASSERT_TRUE(WaitUntil([&] { return window->SessionRunning(); }, 20000));
    EXPECT_TRUE(WaitUntil([&] { return lobby.isNull(); }));
    EXPECT_EQ(window->Records().club.player.Slot, kOnlineServerSlot);
    for (int seat = 2; seat <= kSeats; ++seat) {
        EXPECT_EQ(State().SeatName[LocalSeatOfPlayer(1, seat)], kCopyNicks[static_cast<std::size_t>(seat - 2)]);
    }
    EXPECT_EQ(State().SeatName[kOwnSeat], "Vera");
    EXPECT_FALSE(window->Popups().Main()->actions()[2]->isEnabled()) << "no change of name at an online table";
}

TEST_F(OnlineWindow, AWholeGameThroughTheLobbyAgainstThreeOnlinePlayCopies) {
    SitDownWithBots(true);
    if (HasFatalFailure()) return;
    // The own chat line goes to the board in the own seat's colour.
    Table().view().ChatEdit()->setText(QStringLiteral("good luck"));
    QTest::keyClick(Table().view().ChatEdit(), Qt::Key_Return);
    EXPECT_EQ(Table().view().MemoLines()[0].text, QStringLiteral("good luck"));

    // The game: ten hands, the move clock running for whoever is to act.
    bool clockSeen = false;
    bool shotTaken = false;
    const bool ended = WaitUntil(
        [&] {
            PlayOnce();
            if (Online().clockRunning() && Online().clockValue() > 0) clockSeen = true;
            if (!shotTaken && State().Street >= 2 && Online().clockValue() < online::kClockStart &&
                !Table().view().Playing()) {
                if (const char* shots = std::getenv("KAVRA_ONLINE_SHOTS")) {
                    window->grab().save(QString::fromLocal8Bit(shots) + "/online_2_table.png");
                    shotTaken = true;
                }
            }
            return State().MayEndGame && Ready(8) && !Table().view().Playing();
        },
        180000);
    ASSERT_TRUE(ended) << "hands played: " << State().HandsInSession;
    EXPECT_TRUE(clockSeen);
    EXPECT_EQ(State().HandsInSession, 10);
    EXPECT_EQ(Button(8)->text(), QStringLiteral("Exit to menu"));

    // "Exit to menu" on seat 1 sends the result; the server tells the others the game is over. The
    // history keeps the online game, and the lobby opens again over the menu.
    const online::Chips4 chips = Online().ChipsBySeat();
    Button(8)->click();
    ASSERT_TRUE(WaitUntil([&] { return window->MenuMode(); }, 20000));
    EXPECT_TRUE(WaitUntil([&] { return window->findChild<TourLobbyWindow*>() != nullptr; }, 10000));
    const std::vector<HistoryRow> history = ReadHistoryRecords(window->Records(), 1);
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.back().kind, 'T');
    EXPECT_EQ(QString::fromStdString(history.back().games).trimmed(), QStringLiteral("10"));
    EXPECT_EQ(history.back().player, "Cid/Bob/Ann/Vera");
    // The row carries the rating after the game, as the service has recorded it.
    web::CurlTransport net;
    web::OnlineRating after;
    ASSERT_TRUE(web::ReadOnlineRating(net, services->Base() + "/tour", web::kGameNumber, "Vera", after));
    EXPECT_EQ(after.Kon, 10);
    EXPECT_DOUBLE_EQ(std::stod(history.back().rating), after.Rating);
    // Seat 1 counts the online game in the world-wide statistics.
    web::TZuZStat figures;
    EXPECT_TRUE(WaitUntil(
        [&] { return web::ReadStatistics(net, services->Base() + "/stat", figures) && figures.StatX[5] == 1; }, 10000))
        << "games played online: " << figures.StatX[5];

    // Every copy ended the game with the same chips by online seat.
    for (auto& bot : bots) {
        ASSERT_TRUE(bot->state() == QProcess::NotRunning || bot->waitForFinished(30000));
        EXPECT_EQ(bot->exitCode(), 0) << bot->readAllStandardError().toStdString();
        const QList<QByteArray> lines = bot->readAllStandardOutput().trimmed().split('\n');
        const QJsonObject summary = QJsonDocument::fromJson(lines.last()).object();
        EXPECT_EQ(summary.value("hands").toInt(), 10);
        const QJsonObject botChips = summary.value("chips").toObject();
        for (int seat = 1; seat <= kSeats; ++seat) {
            EXPECT_EQ(botChips.value(QString::number(seat)).toInt(), chips[static_cast<std::size_t>(seat - 1)])
                << "seat " << seat;
        }
    }

    web::Rows<web::OnlineTopRow> top;
    ASSERT_TRUE(WaitUntil(
        [&] {
            top = {};
            if (!web::OnlineTopTen(net, services->Base() + "/tour", web::kGameNumber, web::OnlineCriterion::Games, top))
                return false;
            return std::any_of(top.begin(), top.end(), [](const web::OnlineTopRow& row) { return row.Nick == "Vera"; });
        },
        10000));
}

// Closing the program while waiting at a table frees the seat on the service.
TEST_F(OnlineWindow, ClosingTheProgramWhileSeatedFreesTheSeat) {
    ASSERT_TRUE(testing::AccountInUserFile(services->Base(), folder.Path().toStdString(), "Vera", "pw12"));
    StartWindow();
    TourLobbyWindow* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    TakeSeat(*lobby, 1, 1);
    ASSERT_EQ(lobby->mySeat(), 1);
    web::CurlTransport net;
    const std::string tour = services->Base() + "/tour";
    web::TZuZClient seat;
    ASSERT_TRUE(web::ReadSeat(net, tour, web::kGameNumber, 1, 1, seat));
    EXPECT_EQ(seat.Nick, "Vera");
    session.reset();
    window.reset();
    // The leave goes out after the window has gone, as the program ends.
    EXPECT_TRUE(
        WaitUntil([&] { return web::ReadSeat(net, tour, web::kGameNumber, 1, 1, seat) && seat.Nick == "X"; }, 10000));
}

// A copy that dies mid-game: the server tells the window, which says who left, offers only "Exit to
// menu", and writes the game to the history like any other.
TEST_F(OnlineWindow, ABotKilledMidGameEndsItWithANoticeAndTheWindowMayLeave) {
    SitDownWithBots();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PlayUntil([&] { return State().HandsInSession >= 2 && State().Phase == HandPhase::kBetting; }, 60000));
    bots[1]->kill();  // Bob, online seat 3
    ASSERT_TRUE(PlayUntil([&] { return Online().state() == online::ConnectionState::kOver; }, 40000));
    ASSERT_TRUE(WaitUntil([&] { return !messages.shown.empty(); }));
    EXPECT_EQ(messages.shown.back().text, QStringLiteral("Player Bob interrupted the game!\nYou won!"));
    EXPECT_TRUE(session->Effects().Played().contains(QStringLiteral("WWrongs")));
    ASSERT_TRUE(WaitUntil([&] { return Ready(8) && !Table().view().Playing(); }));
    EXPECT_EQ(Button(8)->text(), QStringLiteral("Exit to menu"));
    EXPECT_FALSE(Ready(7));
    EXPECT_FALSE(Ready(12));
    Button(8)->click();
    ASSERT_TRUE(WaitUntil([&] { return window->MenuMode(); }, 20000));
    const std::vector<HistoryRow> history = ReadHistoryRecords(window->Records(), 1);
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.back().kind, 'T');
    for (int n : {1, 3}) {
        auto& bot = bots[static_cast<std::size_t>(n - 1)];
        ASSERT_TRUE(bot->state() == QProcess::NotRunning || bot->waitForFinished(30000));
        EXPECT_EQ(bot->exitCode(), 1) << "bot " << n;
    }
}

// "Exit to menu" from the pop-up menu mid-game: the window leaves the table and nothing reaches the
// records; the others learn that a player left.
TEST_F(OnlineWindow, LeavingForTheMenuMidGameInterruptsTheOthers) {
    SitDownWithBots();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PlayUntil([&] { return State().HandsInSession >= 2; }, 60000));
    messages.answers.push_back(MessageAnswer::Yes);
    window->ExitToMenu();
    ASSERT_TRUE(window->MenuMode());
    EXPECT_FALSE(OnlineSession() && OnlineSession()->Playing());
    EXPECT_TRUE(ReadHistoryRecords(window->Records(), 1).empty());
    for (auto& bot : bots) {
        ASSERT_TRUE(bot->state() == QProcess::NotRunning || bot->waitForFinished(30000));
        EXPECT_EQ(bot->exitCode(), 1);
    }
}

}  // namespace
}  // namespace kavra
