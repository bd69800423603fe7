// Looking at a LAN table from both sides: a host window and a client window of one game at the
// same hand, with a few chat lines on the message board. Both copies run in this process over
// loopback, with offline web services:
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" kavra-lan-shot <folder for the pictures>
#include <QApplication>
#include <QTest>
#include <cstdio>

#include "app/game_table.h"
#include "app/main_window.h"
#include "app/session_starter.h"
#include "app/sessions/lan_host_session.h"
#include "app_fixture.h"
#include "offline_services.h"
#include "records/club.h"
#include "screen_shot.h"
#include "ui/table/table_session.h"
#include "ui/windows/connection_wait_window.h"
#include "ui/windows/player_name_window.h"

namespace {

using kavra::testing::WaitUntil;

// One game copy with its own folder, message recorder, main window and attached card table; the
// constructor leaves it in network mode with sound and music off, its window placed at column x.
struct Copy {
    explicit Copy(int x) {
        folder.WriteGoodInstallation();
        window = std::make_unique<kavra::MainWindow>(folder.Path(), &messages);
        session = kavra::AttachCardTable(*window);
        window->show();
        // The Space release is sent only after the window's first paint has finished.
        WaitUntil([&] { return !window->FirstPaintPending(); });
        QTest::keyRelease(window.get(), Qt::Key_Space);
        window->Records().settings.NetworkGame = true;
        window->Records().settings.SoundOn = false;
        window->Records().settings.MusicOn = false;
        // The settings above change before RefreshMenu(0), so the menu is refreshed after them.
        window->RefreshMenu(0);
        window->move(x, 0);
    }
    kavra::TableSession& Table() { return session->Table().Session(); }
    const kavra::TableState& State() { return Table().game().table; }
    kavra::CardsButton* Button(int which) {
        kavra::TableView& view = Table().view();
        // Button 7 is start/fold and 8 is call; any other number gives the raise button.
        return which == 7 ? view.StartFoldButton() : which == 8 ? view.CallButton() : view.RaiseButton();
    }
    bool Ready(int which) { return Button(which)->isEnabled() && Button(which)->isVisible(); }
    kavra::PlayerNameWindow* Name(const char* name) {
        // Opens the name window for a new player; returns null when no such window is found, and
        // main then exits with 1.
        window->Starter()->ChoosePlayer(kavra::kNewPlayerSlot);
        auto* form = window->findChild<kavra::PlayerNameWindow*>();
        if (form) form->NameEdit()->setText(QString::fromLatin1(name));
        return form;
    }

    kavra::testing::AppFolder folder;
    kavra::testing::RecordingMessages messages;
    std::unique_ptr<kavra::MainWindow> window;
    std::unique_ptr<kavra::GameTable> session;
};

using kavra::testing::Settle;

// Two windows share one screen here, so each is grabbed from its own painting.
bool Shot(QWidget& window, const QString& path) {
    Settle();
    return window.grab().save(path);
}

void Chat(Copy& copy, const char* text) {
    copy.Table().view().ChatEdit()->setText(QString::fromUtf8(text));
    QTest::keyClick(copy.Table().view().ChatEdit(), Qt::Key_Return);
    Settle();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavra-lan-shot <folder>\n");
        return 2;
    }
    // The folder gets a trailing slash so picture names can be appended directly.
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    kavra::testing::EnsureApplication();
    // Offline services are set before either copy builds its window.
    kavra::testing::UseOfflineServices();
    Copy host(0);
    Copy client(780);

    kavra::PlayerNameWindow* hostName = host.Name("Hugo");
    if (!hostName) return 1;
    bool addressesShown = false;
    // The slot is connected before ShowOwnAddresses so an early AddressesShown signal still sets
    // the flag.
    QObject::connect(hostName, &kavra::PlayerNameWindow::AddressesShown, [&addressesShown] { addressesShown = true; });
    hostName->ShowOwnAddresses();
    WaitUntil([&] { return addressesShown; });
    bool ok = Shot(*hostName, out + QStringLiteral("lan_0_host_name_window.png"));
    // Port 0 lets the host take any free port; the client reads the real one from Host()->port().
    hostName->PortEdit()->setText(QStringLiteral("0"));
    hostName->OkClicked();
    auto* hostLan = dynamic_cast<kavra::LanHostSession*>(host.window->Session());
    if (!hostLan || !hostLan->Host()) return 1;
    kavra::PlayerNameWindow* clientName = client.Name("Cleo");
    if (!clientName) return 1;
    clientName->ClientChoice()->setChecked(true);
    clientName->AddressEdit()->setText(QStringLiteral("127.0.0.1"));
    clientName->PortEdit()->setText(QString::number(hostLan->Host()->port()));
    clientName->OkClicked();
    kavra::ConnectionWaitWindow* wait = hostLan->WaitWindow();
    // The wait window's OK button becomes enabled once the client has joined, and the host picture
    // is taken then.
    if (!wait || !WaitUntil([&] { return wait->OkButton()->isEnabled(); })) return 1;
    // Shot comes before && ok, so every picture is still attempted after an earlier save has
    // failed.
    ok = Shot(*wait, out + QStringLiteral("lan_0_host_wait.png")) && ok;
    if (!WaitUntil([&] { return client.window->SessionRunning(); })) return 1;
    ok = Shot(*client.window, out + QStringLiteral("lan_0_client_before_deal.png")) && ok;
    // Clicking OK on the host's wait window starts the first deal.
    wait->OkButton()->click();
    if (!WaitUntil([&] { return client.State().Phase == kavra::HandPhase::kDealt; })) return 1;

    Chat(client, "hello Hugo");
    Chat(host, "hi Cleo, go!");
    Chat(client, "good luck");
    // Both sides play the first hand up to the turn card, both calling.
    const bool reached = WaitUntil(
        [&] {
            // The host starts the hand once it is dealt and the start button is ready.
            if (host.State().Phase == kavra::HandPhase::kDealt && host.Ready(7)) host.Button(7)->click();
            for (Copy* copy : {&host, &client}) {
                const kavra::TableState& t = copy->State();
                // A copy at street 3 or beyond no longer calls, so both stop at the turn card.
                if (t.Street >= 3) continue;
                if (t.Phase == kavra::HandPhase::kBetting && t.Turn == kavra::kOwnSeat && copy->Ready(8)) {
                    copy->Button(8)->click();
                }
            }
            // Only the host ticks its driver loop, and it stops once the turn is reached.
            if (host.State().Street < 3) host.Table().loop().Tick();
            // The pictures wait until both copies reach the turn and neither view is still playing
            // frames.
            return host.State().Street >= 3 && client.State().Street >= 3 && !host.Table().view().Playing() &&
                   !client.Table().view().Playing();
        },
        120000);
    if (!reached) return 1;
    ok = Shot(*host.window, out + QStringLiteral("lan_1_host_table.png")) && ok;
    ok = Shot(*client.window, out + QStringLiteral("lan_2_client_table.png")) && ok;
    // The exit code is 0 only when every picture was saved.
    return ok ? 0 : 1;
}
