// LAN tables in the real game window: a host window and a client window in one process over
// loopback, each with its own game, driven through the name window, the wait window and the table's
// buttons, as two people on one network would.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTcpServer>
#include <QTest>

#include "app/game_table.h"
#include "app/main_window.h"
#include "app/popup_menus.h"
#include "app/session_starter.h"
#include "app/sessions/lan_client_session.h"
#include "app/sessions/lan_host_session.h"
#include "app_fixture.h"
#include "engine/seat_numbering.h"
#include "net/lan/headless_copy.h"
#include "offline_services.h"
#include "records/club.h"
#include "records/history.h"
#include "tests/support/closed_port.h"
#include "ui/graphics/cards_button.h"
#include "ui/layout/table_motion.h"
#include "ui/media/sound_effects.h"
#include "ui/table/table_session.h"
#include "ui/windows/connection_wait_window.h"
#include "ui/windows/player_name_window.h"

namespace kavra {
namespace {

using testing::AppFolder;
using testing::RecordingMessages;
using testing::WaitUntil;

const QString kInterrupted =
    QStringLiteral("One of the players has interrupted the game!\nPress OK to return to the main menu...");

// One copy of the game: its folder, its window and its table.
struct Copy {
    Copy() {
        folder.WriteGoodInstallation();
        window = std::make_unique<MainWindow>(folder.Path(), &messages);
        session = AttachCardTable(*window);
        Table().view().SetPacing(false);
        window->show();
        EXPECT_TRUE(WaitUntil([&] { return !window->FirstPaintPending(); }));
        QTest::keyRelease(window.get(), Qt::Key_Space);
        window->Records().settings.NetworkGame = true;
        // The sounds are noted, not played: the sanitizer run cannot follow them into the audio libraries.
        session->Effects().SetQuiet(true);
        window->Records().settings.MusicOn = false;
        window->RefreshMenu(0);
    }
    // Destroys the window and its table as a killed process would leave them: the sockets close.
    void Kill() {
        session.reset();
        window.reset();
    }

    TableSession& Table() { return session->Table().Session(); }
    const TableState& State() { return Table().game().table; }
    // The LAN session the window holds, and its parts; null when it holds none.
    LanSession* Lan() { return dynamic_cast<LanSession*>(window->Session()); }
    bool LanActive() { return Lan() && Lan()->Active(); }
    ConnectionWaitWindow* WaitWindow() { return Lan() ? Lan()->WaitWindow() : nullptr; }
    lan::LanHost* Host() {
        auto* host = dynamic_cast<LanHostSession*>(window->Session());
        return host ? host->Host() : nullptr;
    }
    lan::LanClient* Client() {
        auto* client = dynamic_cast<LanClientSession*>(window->Session());
        return client ? client->Client() : nullptr;
    }
    PlayerNameWindow* OpenNameWindow() {
        window->Starter()->ChoosePlayer(kNewPlayerSlot);
        return window->findChild<PlayerNameWindow*>();
    }
    CardsButton* Button(int which) {
        TableView& view = Table().view();
        return which == 7 ? view.StartFoldButton() : which == 8 ? view.CallButton() : view.RaiseButton();
    }
    bool Ready(int which) { return Button(which)->isEnabled() && Button(which)->isVisible(); }
    // The chips of player 1..4 as this copy's table shows them.
    std::array<std::int32_t, 5> ChipsByPlayer() {
        std::array<std::int32_t, 5> chips{};
        const int own = Lan()->OwnPlayer();
        for (int player = 1; player <= kSeats; ++player) chips[player] = State().Chips[LocalSeatOfPlayer(own, player)];
        return chips;
    }

    AppFolder folder;
    RecordingMessages messages;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<GameTable> session;
};

// Set before any window is made: no window of these tests reaches a real services server.
struct OfflineFirst {
    OfflineFirst() { testing::UseOfflineServices(); }
};

class LanWindows : public ::testing::Test, private OfflineFirst {
protected:
    // The host opens its table on a free port and the client joins it; both tables open.
    void SeatBoth() {
        PlayerNameWindow* hostName = host->OpenNameWindow();
        ASSERT_NE(hostName, nullptr);
        hostName->NameEdit()->setText(QStringLiteral("Hugo"));
        hostName->ServerChoice()->setChecked(true);
        hostName->PortEdit()->setText(QStringLiteral("0"));
        hostName->OkClicked();
        ASSERT_NE(host->Host(), nullptr);
        ConnectionWaitWindow* wait = host->WaitWindow();
        ASSERT_NE(wait, nullptr);
        EXPECT_EQ(wait->FirstLine()->text(), QStringLiteral("Waiting for the other players to connect..."));
        EXPECT_FALSE(wait->OkButton()->isEnabled());

        PlayerNameWindow* clientName = client->OpenNameWindow();
        ASSERT_NE(clientName, nullptr);
        clientName->NameEdit()->setText(QStringLiteral("Cleo"));
        clientName->ClientChoice()->setChecked(true);
        clientName->AddressEdit()->setText(QStringLiteral("127.0.0.1"));
        clientName->PortEdit()->setText(QString::number(host->Host()->port()));
        clientName->OkClicked();
        ASSERT_NE(client->WaitWindow(), nullptr);
        EXPECT_EQ(client->WaitWindow()->FirstLine()->text(), QStringLiteral("Waiting for the game..."));

        ASSERT_TRUE(WaitUntil([&] { return wait->OkButton()->isEnabled(); }));
        EXPECT_TRUE(wait->PlayerLine(2)->isVisibleTo(wait));
        EXPECT_FALSE(wait->PlayerLine(3)->isVisibleTo(wait));
        EXPECT_FALSE(wait->CancelButton()->isEnabled());
        // The client's table is open before the first deal, the host's seat saying what it waits for.
        ASSERT_TRUE(WaitUntil([&] { return client->window->SessionRunning(); }));
        EXPECT_EQ(client->Table().view().Shown().table.SeatName[4], "Cleo");
        EXPECT_FALSE(client->window->Popups().Main()->actions()[2]->isEnabled());
        wait->OkButton()->click();
        ASSERT_TRUE(host->window->SessionRunning());
        // The first deal gives the client its cards.
        ASSERT_TRUE(WaitUntil([&] { return client->State().HoleText[kOwnSeat][1] != kNoCard; }));
        ASSERT_TRUE(WaitUntil([&] { return !client->Table().view().Playing(); }));
        EXPECT_EQ(client->Table().view().SpeechText(LocalSeatOfPlayer(2, 1)), QStringLiteral("Hugo"));
    }

    // One pass of both players: the host starts hands and ticks its driver; each copy's own player
    // calls, and the client raises once a hand while it may.
    void PlayOnce() {
        if (host->State().Phase == HandPhase::kDealt && host->Ready(7)) host->Button(7)->click();
        for (Copy* copy : {host.get(), client.get()}) {
            const TableState& t = copy->State();
            if (t.Phase != HandPhase::kBetting || t.Turn != kOwnSeat || !copy->Ready(8)) continue;
            const bool raise = copy == client.get() && t.Street == 1 && t.RoundBet[kOwnSeat] <= kSmallBetUnit;
            copy->Button(raise && copy->Ready(12) ? 12 : 8)->click();
        }
        host->Table().loop().Tick();
    }

    std::unique_ptr<Copy> host = std::make_unique<Copy>();
    std::unique_ptr<Copy> client = std::make_unique<Copy>();
};

TEST_F(LanWindows, HostAndClientPlayASessionWithTheSameBoardsAndChips) {
    SeatBoth();
    EXPECT_EQ(client->Lan()->OwnPlayer(), 2);
    // One client: it sits opposite the host, and the host plays seats 1 and 3.
    EXPECT_EQ(host->State().SeatName[2], "Cleo");
    EXPECT_EQ(host->State().SeatName[1], "PC  ");

    // A chat line reaches the other copy's board in the sender's colour.
    client->Table().view().ChatEdit()->setText(QStringLiteral("hello host"));
    QTest::keyClick(client->Table().view().ChatEdit(), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return !host->Lan()->Strip().lines()[0].text.empty(); }));
    EXPECT_EQ(host->Lan()->Strip().lines()[0].text, "hello host");
    EXPECT_EQ(host->Table().view().MemoLines()[0].colour, QColor(0, 0, 128));
    EXPECT_EQ(client->Lan()->Strip().lines()[0].text, "hello host");
    EXPECT_TRUE(client->Table().view().ChatEdit()->text().isEmpty());
    EXPECT_TRUE(host->Table().view().MemoHint().isEmpty()) << "a line shown whole needs no hint";
    // A line too long for the board is shortened there, and read whole under the pointer.
    // The field takes at most 15 characters, which the small board cannot show whole.
    const QString question = QStringLiteral("Who deals next?");
    client->Table().view().ChatEdit()->setText(question);
    QTest::keyClick(client->Table().view().ChatEdit(), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return !host->Lan()->Strip().lines()[1].text.empty(); }));
    EXPECT_TRUE(host->Table().view().MemoLines()[1].text.endsWith(QStringLiteral("...")));
    EXPECT_EQ(host->Table().view().MemoHint(), QStringLiteral("hello host\n") + question);
    // The chat sound is for lines of other players.
    EXPECT_TRUE(host->session->Effects().Played().contains(QStringLiteral("WToMenK")));
    EXPECT_FALSE(client->session->Effects().Played().contains(QStringLiteral("WToMenK")));
    // The send button also takes the typed code that shows the opponents' cards.
    QTest::keyClicks(host->Table().view().ChatSendButton(), QStringLiteral("94175"));
    EXPECT_TRUE(host->Table().game().revealOpponents);
    QTest::keyClicks(host->Table().view().ChatSendButton(), QStringLiteral("94175"));
    EXPECT_FALSE(host->Table().game().revealOpponents);

    int fullBoards = 0;
    for (int hand = 1; hand <= kHandsPerNetworkGame; ++hand) {
        ASSERT_TRUE(WaitUntil([&] {
            PlayOnce();
            return host->State().Turn == kTurnHandOver && client->State().Turn == kTurnHandOver &&
                   client->State().HandsInSession == hand;
        })) << "hand "
            << hand;
        EXPECT_EQ(host->State().HandsInSession, hand);
        EXPECT_EQ(host->State().BoardText, client->State().BoardText) << "hand " << hand;
        EXPECT_EQ(host->ChipsByPlayer(), client->ChipsByPlayer()) << "hand " << hand;
        if (client->State().BoardText[kBoardCards] != kNoCard) ++fullBoards;
        if (hand < kHandsPerNetworkGame) {
            ASSERT_TRUE(WaitUntil([&] { return host->Ready(7); }));
            EXPECT_FALSE(client->Ready(7));
            host->Button(7)->click();
        }
    }
    // Calls and raises carry most hands to the river.
    EXPECT_GT(fullBoards, 0);
    const std::array<std::int32_t, 5> hostChips = host->ChipsByPlayer();
    const std::int32_t clientChips = client->State().Chips[kOwnSeat];

    // After the tenth hand both may end the session; each copy writes its own records.
    ASSERT_TRUE(WaitUntil([&] { return host->Ready(8) && client->Ready(8); }));
    host->Button(8)->click();
    ASSERT_TRUE(WaitUntil([&] { return host->window->MenuMode(); }));
    client->Button(8)->click();
    ASSERT_TRUE(WaitUntil([&] { return client->window->MenuMode(); }));
    EXPECT_TRUE(host->messages.shown.empty());
    EXPECT_TRUE(client->messages.shown.empty());
    for (Copy* copy : {host.get(), client.get()}) {
        EXPECT_TRUE(copy->session->Ending().LastOutcome().clubUpdated);
        // The network club takes the player; the local one stays as it was.
        EXPECT_EQ(copy->folder.ReadLines(kClubFileName)[0], kEmptyMemberLine);
    }
    const std::string hostLine = host->folder.ReadLines(kNetClubFileName)[0];
    const std::string clientLine = client->folder.ReadLines(kNetClubFileName)[0];
    EXPECT_EQ(hostLine.substr(0, 4), "Hugo");
    EXPECT_EQ(clientLine.substr(0, 4), "Cleo");
    EXPECT_EQ(host->Host(), nullptr);
    EXPECT_EQ(client->Client(), nullptr);
    EXPECT_EQ(hostChips[2], clientChips);

    // The history names the table from each copy's own seats; only the host reports the session's
    // deals to the statistics.
    const struct {
        Copy* copy;
        const char* names;
    } histories[] = {{host.get(), "Hugo/PC/Cleo/PC"}, {client.get(), "Cleo/PC/Hugo/PC"}};
    for (const auto& h : histories) {
        const std::vector<HistoryRow> rows = ReadHistoryRecords(h.copy->window->Records(), 1);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back().player, h.names);
        EXPECT_EQ(rows.back().kind, 'N');
        EXPECT_EQ(rows.back().games, " 10");
    }
    const auto hostReports = [] {
        int reports = 0;
        for (const auto& request : testing::OfflineTransport::Log()) {
            if (request.body.find("R5=10") != std::string::npos) ++reports;
        }
        return reports;
    };
    // The reports go out in the background.
    EXPECT_TRUE(WaitUntil([&] { return hostReports() > 0; }, 5000));
    EXPECT_EQ(hostReports(), 1);
}

TEST_F(LanWindows, AThirdPlayerFromAnotherCopyTakesTheHostsSeatThree) {
    PlayerNameWindow* hostName = host->OpenNameWindow();
    hostName->NameEdit()->setText(QStringLiteral("Hugo"));
    hostName->PortEdit()->setText(QStringLiteral("0"));
    hostName->OkClicked();
    ConnectionWaitWindow* wait = host->WaitWindow();
    ASSERT_NE(wait, nullptr);
    const quint16 port = host->Host()->port();
    PlayerNameWindow* clientName = client->OpenNameWindow();
    clientName->NameEdit()->setText(QStringLiteral("Cleo"));
    clientName->ClientChoice()->setChecked(true);
    clientName->AddressEdit()->setText(QStringLiteral("127.0.0.1"));
    clientName->PortEdit()->setText(QString::number(port));
    clientName->OkClicked();
    ASSERT_TRUE(WaitUntil([&] { return client->window->SessionRunning(); }));
    // The host's window says how the table will deal: fair while every copy can.
    ASSERT_TRUE(WaitUntil([&] { return wait->DealLine()->isVisibleTo(wait); }));
    EXPECT_EQ(wait->DealLine()->text(), QStringLiteral("Fair deal: every copy sees only its own cards."));
    // Player 3 is a copy without a window, its seat played by the computer, and an older one: the
    // table deals the classic way, and the window says so.
    lan::HeadlessOptions options;
    options.name = "Bot";
    options.clients = 0;
    options.plays = TableDeal::kClassic;
    lan::HeadlessCopy third(options);
    ASSERT_EQ(third.Join(QStringLiteral("127.0.0.1"), QString::number(port)), lan::JoinCheck::kOk);
    ASSERT_TRUE(WaitUntil([&] { return wait->PlayerLine(3)->isVisibleTo(wait); }));
    EXPECT_EQ(wait->DealLine()->text(),
              QStringLiteral("Classic deal: a player's copy is older and gets the whole deck."));
    EXPECT_TRUE(wait->OkButton()->isEnabled());
    // The first client learns of the third player before the first deal.
    ASSERT_TRUE(WaitUntil([&] { return client->State().SeatName[3] == "Bot "; }));
    wait->OkButton()->click();
    ASSERT_TRUE(host->window->SessionRunning());
    // The host plays only the fourth player's chair; the two clients' chairs are theirs.
    const Game& hostGame = host->Table().game();
    EXPECT_TRUE(hostGame.seat(LocalSeatOfPlayer(kHostPlayer, 2)).PlayedElsewhere());
    EXPECT_TRUE(hostGame.seat(LocalSeatOfPlayer(kHostPlayer, 3)).PlayedElsewhere());
    EXPECT_TRUE(hostGame.seat(LocalSeatOfPlayer(kHostPlayer, 4)).DecidesItself());

    for (int hand = 1; hand <= 2; ++hand) {
        ASSERT_TRUE(WaitUntil([&] {
            PlayOnce();
            return host->State().Turn == kTurnHandOver && client->State().Turn == kTurnHandOver &&
                   third.game().table.Turn == kTurnHandOver && third.game().table.HandsInSession == hand &&
                   client->State().HandsInSession == hand;
        })) << "hand "
            << hand;
        std::array<std::int32_t, 5> thirdChips{};
        for (int player = 1; player <= kSeats; ++player) {
            thirdChips[player] = third.game().table.Chips[LocalSeatOfPlayer(3, player)];
        }
        EXPECT_EQ(host->ChipsByPlayer(), client->ChipsByPlayer()) << "hand " << hand;
        EXPECT_EQ(host->ChipsByPlayer(), thirdChips) << "hand " << hand;
        EXPECT_EQ(host->State().BoardText, third.game().table.BoardText);
        if (hand == 1) {
            ASSERT_TRUE(WaitUntil([&] { return host->Ready(7); }));
            host->Button(7)->click();
        }
    }
}

TEST_F(LanWindows, StepsFromTheHostWaitBehindTheClientsFrames) {
    // The client shows its table at the fastest speed, with pauses and flights; the host shows none.
    client->window->Records().settings.GameSpeed = kFastestGameSpeed;
    client->Table().view().SetPacing(true);
    SeatBoth();
    bool sawWaitingStep = false;
    ASSERT_TRUE(WaitUntil(
        [&] {
            PlayOnce();
            TableSession& table = client->Table();
            if (table.loop().StepsWaiting()) {
                // A step waits only while frames play.
                EXPECT_TRUE(table.view().Playing());
            }
            // The host has gone on, and the client, still showing earlier steps, holds the next ones back.
            const auto staked = [](const TableState& t) {
                std::int32_t sum = t.Pot;
                for (int seat = 1; seat <= kSeats; ++seat) sum += t.RoundBet[seat];
                return std::pair(t.Phase, sum);
            };
            if (!sawWaitingStep && table.loop().StepsWaiting() && staked(host->State()) != staked(client->State())) {
                sawWaitingStep = true;
                // Seen once; the rest of the hand plays without pauses.
                table.view().SetPacing(false);
            }
            return host->State().Turn == kTurnHandOver && client->State().Turn == kTurnHandOver;
        },
        30000));
    EXPECT_TRUE(sawWaitingStep);
    EXPECT_EQ(host->State().BoardText, client->State().BoardText);
    EXPECT_EQ(host->ChipsByPlayer(), client->ChipsByPlayer());
}

TEST_F(LanWindows, ACopyKilledMidHandSendsTheOtherBackToTheMenu) {
    for (const bool killClient : {true, false}) {
        host = std::make_unique<Copy>();
        client = std::make_unique<Copy>();
        SeatBoth();
        ASSERT_TRUE(WaitUntil([&] {
            PlayOnce();
            return host->State().Phase == HandPhase::kBetting && client->State().Phase == HandPhase::kBetting;
        }));
        std::unique_ptr<Copy>& killed = killClient ? client : host;
        std::unique_ptr<Copy>& survivor = killClient ? host : client;
        killed->Kill();
        ASSERT_TRUE(WaitUntil([&] { return survivor->window->MenuMode(); })) << "client killed: " << killClient;
        ASSERT_EQ(survivor->messages.shown.size(), 1u);
        EXPECT_EQ(survivor->messages.shown[0].kind, MessageKind::Error);
        EXPECT_EQ(survivor->messages.shown[0].text, kInterrupted);
        EXPECT_TRUE(survivor->session->Effects().Played().contains(QStringLiteral("WWrongs")));
        EXPECT_FALSE(survivor->Table().view().ChatEdit()->isEnabled());
        EXPECT_FALSE(survivor->LanActive());
        // Nothing reached the records of an interrupted game.
        EXPECT_EQ(survivor->folder.ReadLines(kNetClubFileName)[0], kEmptyMemberLine);
    }
}

TEST_F(LanWindows, AClientThatLeavesWhileAdmittingFreesItsPlace) {
    PlayerNameWindow* hostName = host->OpenNameWindow();
    hostName->NameEdit()->setText(QStringLiteral("Hugo"));
    hostName->PortEdit()->setText(QStringLiteral("0"));
    hostName->OkClicked();
    ConnectionWaitWindow* wait = host->WaitWindow();
    ASSERT_NE(wait, nullptr);
    PlayerNameWindow* clientName = client->OpenNameWindow();
    clientName->NameEdit()->setText(QStringLiteral("Cleo"));
    clientName->ClientChoice()->setChecked(true);
    clientName->AddressEdit()->setText(QStringLiteral("127.0.0.1"));
    clientName->PortEdit()->setText(QString::number(host->Host()->port()));
    clientName->OkClicked();
    ASSERT_TRUE(WaitUntil([&] { return wait->OkButton()->isEnabled(); }));
    client->Kill();
    ASSERT_TRUE(WaitUntil([&] { return !wait->OkButton()->isEnabled(); }));
    EXPECT_FALSE(wait->PlayerLine(2)->isVisibleTo(wait));
    EXPECT_TRUE(wait->CancelButton()->isEnabled());
    EXPECT_TRUE(host->messages.shown.empty());
    wait->CancelButton()->click();
    EXPECT_FALSE(host->LanActive());
    EXPECT_TRUE(host->window->MenuMode());
}

TEST_F(LanWindows, APortInUseIsSaidInTheNameWindow) {
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    PlayerNameWindow* name = host->OpenNameWindow();
    name->NameEdit()->setText(QStringLiteral("Hugo"));
    name->PortEdit()->setText(QString::number(taken.serverPort()));
    name->OkClicked();
    // A word of the words table, so every language says it.
    EXPECT_EQ(name->ErrorLabel()->text(),
              QStringLiteral("The port is already in use by another program! (%1)").arg(taken.serverPort()));
    EXPECT_FALSE(host->LanActive());
    EXPECT_EQ(host->WaitWindow(), nullptr);
    EXPECT_TRUE(host->window->MenuMode());
    EXPECT_EQ(name->result(), QDialog::Rejected);
}

TEST_F(LanWindows, CancelInTheWaitWindowKeepsTheNameWindowOpen) {
    // A client with nobody to join waits, saying so, until the player cancels.
    const test_support::ClosedPort closedPort;
    const quint16 port = closedPort.port();
    ASSERT_NE(port, 0);
    PlayerNameWindow* name = client->OpenNameWindow();
    name->NameEdit()->setText(QStringLiteral("Cleo"));
    name->ClientChoice()->setChecked(true);
    name->AddressEdit()->setText(QStringLiteral("127.0.0.1"));
    name->PortEdit()->setText(QString::number(port));
    name->OkClicked();
    ConnectionWaitWindow* wait = client->WaitWindow();
    ASSERT_NE(wait, nullptr);
    ASSERT_TRUE(
        WaitUntil([&] { return wait->FirstLine()->text() == QStringLiteral("There are no accessible games"); }));
    wait->CancelButton()->click();
    EXPECT_EQ(client->WaitWindow(), nullptr);
    EXPECT_FALSE(client->LanActive());
    EXPECT_TRUE(name->isVisible());
    EXPECT_TRUE(client->window->MenuMode());

    // A host whose name window closes while it waits stops listening: the next game is local.
    QPointer<PlayerNameWindow> closed = name;
    name->reject();
    ASSERT_TRUE(WaitUntil([&] { return closed.isNull(); }));
    PlayerNameWindow* hostName = client->OpenNameWindow();
    hostName->NameEdit()->setText(QStringLiteral("Hugo"));
    hostName->PortEdit()->setText(QStringLiteral("0"));
    hostName->OkClicked();
    ASSERT_TRUE(client->LanActive());
    hostName->reject();
    EXPECT_FALSE(client->LanActive());
    EXPECT_EQ(client->WaitWindow(), nullptr);
    QPointer<PlayerNameWindow> rejected = hostName;
    ASSERT_TRUE(WaitUntil([&] { return rejected.isNull(); }));
    client->window->Records().settings.NetworkGame = false;
    PlayerNameWindow* local = client->OpenNameWindow();
    ASSERT_NE(local, nullptr);
    local->NameEdit()->setText(QStringLiteral("Local"));
    local->OkClicked();
    ASSERT_NE(client->window->Session(), nullptr);
    EXPECT_EQ(client->window->Session()->Kind(), GameKind::Computer);
    EXPECT_EQ(client->State().SeatName[1], "PC");
}

}  // namespace
}  // namespace kavra
