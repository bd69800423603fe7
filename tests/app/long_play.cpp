// Memory over long play: the real main window at a window size, one game against the computer after
// another, the own seat calling at once, the resident memory printed every few hands. Whether the
// game's memory levels off is what this shows; nothing is asserted.
//
//   xvfb-run -a -s "-screen 0 2600x1800x24" kavra-long-play [--size 5] [--hands 600] [--every 50]
//                                                            [--seconds 1800] [--gif]
//
// Output: "hands N  rss KB  peak KB  seconds S" lines, then "done". Sound effects are off; the table
// runs without its pauses, so a hand takes milliseconds and the figures are per hand, not per minute.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/game_table.h"
#include "app/main_window.h"
#include "app/session_starter.h"
#include "app_fixture.h"
#include "engine/table_state.h"
#include "offline_services.h"
#include "records/club.h"
#include "ui/table/driver_loop.h"
#include "ui/table/table_session.h"
#include "ui/table/table_view.h"

namespace {

// VmRSS and VmHWM of this process, in kB.
std::pair<long, long> Memory() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long rss = 0, peak = 0;
    while (status >> key) {
        long value = 0;
        if (key == "VmRSS:" && status >> value) rss = value;
        else if (key == "VmHWM:" && status >> value) peak = value;
    }
    return {rss, peak};
}

}  // namespace

int main(int argc, char** argv) {
    int size = 5, hands = 600, every = 50, seconds = 1800;
    bool gif = false;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const auto value = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (flag == "--size") size = value();
        else if (flag == "--hands") hands = value();
        else if (flag == "--every") every = value();
        else if (flag == "--seconds") seconds = value();
        else if (flag == "--gif") gif = true;
        else {
            std::fprintf(stderr, "usage: %s [--size 1-5] [--hands N] [--every N] [--seconds N] [--gif]\n", argv[0]);
            return 2;
        }
    }
    if (size < 1 || size > 5 || hands < 1 || every < 1 || seconds < 1) return 2;

    kavra::testing::EnsureApplication();
    kavra::testing::UseOfflineServices();
    kavra::testing::AppFolder folder;
    folder.WriteGoodInstallation(
        {kavra::BuildMemberLine("Anna", 1.5, 10, 20, kavra::EncodePassword("abc  ")).value()});
    kavra::testing::RecordingMessages messages;
    kavra::MainWindow window(folder.Path(), &messages);
    const auto attached = kavra::AttachCardTable(window);
    window.show();
    if (!kavra::testing::WaitUntil([&] { return !window.FirstPaintPending(); })) return 1;
    QTest::keyRelease(&window, Qt::Key_Space);
    kavra::Settings& settings = window.Records().settings;
    settings.WindowSize = size;
    settings.SoundOn = false;
    settings.MusicOn = false;
    settings.SaveGamesAsGif = gif;
    window.ApplyWindowSize();
    const auto fail = [](const char* why) {
        std::fprintf(stderr, "kavra-long-play: %s\n", why);
        return 1;
    };
    if (!kavra::StartClubSession(window.Records(), 1, "Anna", "abc")) return fail("the member does not log in");
    if (!window.Starter()) return fail("no session starter");
    window.Starter()->StartComputerGame();
    if (!window.SessionRunning()) return fail("no game started");
    kavra::TableSession& session = attached->Session();
    session.view().SetPacing(false);
    std::printf("size %d  window %dx%d\n", size, window.width(), window.height());

    QElapsedTimer clock;
    clock.start();
    int played = 0, lastHand = -1, sessions = 1;
    const auto report = [&] {
        const auto [rss, peak] = Memory();
        std::printf("hands %5d  rss %7ld KB  peak %7ld KB  seconds %6.1f\n", played, rss, peak,
                    clock.elapsed() / 1000.0);
        std::fflush(stdout);
    };
    report();
    while (played < hands && clock.elapsed() < seconds * 1000LL) {
        QApplication::processEvents();
        // The end-of-game window is closed as a player would.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) dialog->accept();
        if (!window.SessionRunning()) {
            if (!window.MenuMode()) continue;
            if (!kavra::StartClubSession(window.Records(), 1, "Anna", "abc")) return fail("the member does not log in");
            window.Starter()->StartComputerGame();
            ++sessions;
            lastHand = -1;
            continue;
        }
        const kavra::TableState& t = session.game().table;
        if (t.Turn == kavra::kTurnHandOver && t.HandsInSession != lastHand) {
            lastHand = t.HandsInSession;
            if (++played % every == 0) report();
        }
        if (t.Phase == kavra::HandPhase::kDealt || t.Turn == kavra::kTurnHandOver) {
            // After the session's last hand the call button leaves for the menu.
            session.loop().PressStartFold();
            if (t.Turn == kavra::kTurnHandOver) session.loop().PressCall();
            session.loop().Tick();
        } else if (t.Turn == kavra::kOwnSeat) session.loop().PressCall();
        else session.loop().Tick();
    }
    report();
    std::printf("done: %d hands in %d sessions, %zu messages\n", played, sessions, messages.shown.size());
    window.Records().settings.SaveGamesAsGif = false;
    return 0;
}
