// Looking at the whole road of a session in the real main window: the menu, the new player, the
// table at "To Begin", seat 4 to act, the end of the hand and the menu again, one screenshot each.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" kavra-app-shot <folder for the pictures>
#include <QApplication>
#include <QTest>
#include <cstdio>

#include "app/game_table.h"
#include "app/main_window.h"
#include "session_probe.h"
#include "tests/app/app_fixture.h"
#include "tests/app/screen_shot.h"
#include "ui/windows/player_name_window.h"

using kavra::testing::Shot;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavra-app-shot <folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    kavra::testing::EnsureApplication();
    kavra::testing::AppFolder folder;
    folder.WriteGoodInstallation();
    kavra::testing::RecordingMessages messages;
    kavra::MainWindow window(folder.Path(), &messages);
    // No menu music during the pictures.
    struct SilentSession : kavra::GameTable {
        using GameTable::GameTable;
        void SetMusicPlaying(bool) override {}
    };
    const auto table = std::make_unique<SilentSession>(window);
    const kavra::TableProbe probe(*table);
    probe.NoPauses();
    window.show();
    kavra::testing::WaitUntil([&] { return !window.FirstPaintPending(); });
    QTest::keyRelease(&window, Qt::Key_Space);
    bool ok = Shot(window, out + QStringLiteral("app_1_menu.png"));

    // The name window opens without a nested event loop: it is up once the click returns.
    window.Menu()->Button(kavra::MenuButton::NewPlayer)->click();
    if (auto* form = qobject_cast<kavra::PlayerNameWindow*>(QApplication::activeModalWidget())) {
        form->NameEdit()->setText(QStringLiteral("Dana"));
        form->PasswordEdit()->setText(QStringLiteral("12345"));
        form->PasswordAgainEdit()->setText(QStringLiteral("12345"));
        form->OkClicked();
    }
    ok = Shot(window, out + QStringLiteral("app_2_to_begin.png")) && ok;

    QTest::mouseClick(probe.StartFoldButton(), Qt::LeftButton);
    for (int guard = 0; guard < 100 && probe.Turn() != kavra::kProbeOwnSeat && probe.Turn() != kavra::kProbeHandOver;
         ++guard) {
        probe.Tick();
    }
    ok = Shot(window, out + QStringLiteral("app_3_own_turn.png")) && ok;
    for (int guard = 0; guard < 300 && probe.Turn() != kavra::kProbeHandOver; ++guard) {
        if (probe.Turn() == kavra::kProbeOwnSeat) QTest::mouseClick(probe.CallButton(), Qt::LeftButton);
        else probe.Tick();
    }
    ok = Shot(window, out + QStringLiteral("app_4_hand_over.png")) && ok;
    QTest::mouseClick(probe.CallButton(), Qt::LeftButton);
    ok = Shot(window, out + QStringLiteral("app_5_menu_again.png")) && ok;
    return ok ? 0 : 1;
}
