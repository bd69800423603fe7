// Pictures of what the last long play-test found, mended: the question before leaving a member's
// session, the account on member button 5 and the account window opened by it, the world result of
// another member, the end-of-game and general score windows, the purple check boxes, the mp3
// buttons beside the card fan, and the account's locked fields in the purple design. With
// "fullscreen" only the menu filling the screen (run it on a 1280 x 1024 screen).
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" kavra-play-shot <folder for the pictures>
//   xvfb-run -a -s "-screen 0 1280x1024x24" kavra-play-shot <folder> fullscreen
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

#include "app/account_windows.h"
#include "app/main_window.h"
#include "app/menu_extras.h"
#include "app/options_effects.h"
#include "app/popup_menus.h"
#include "app/window_look.h"
#include "app/world_windows.h"
#include "app_fixture.h"
#include "offline_services.h"
#include "records/club.h"
#include "screen_shot.h"
#include "ui/extras/mp3_player.h"
#include "ui/windows/account_window.h"
#include "ui/windows/club_windows.h"
#include "ui/windows/options_window.h"
#include "ui/windows/world_result_window.h"

using kavra::testing::Settle;
using kavra::testing::Shot;

namespace {

// The window shot with the box that stands over it, then the box answered No.
bool ShotWithBox(QWidget& window, const QString& path) {
    const bool ok = Shot(window, path);
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        QTest::keyClick(box, Qt::Key_Escape);
    }
    return ok;
}

template <typename Window>
Window* Opened(QWidget& parent) {
    Window* window = nullptr;
    kavra::testing::WaitUntil([&] { return (window = parent.findChild<Window*>()) != nullptr; });
    return window;
}

void LogInAccount(kavra::MainWindow& window) {
    kavra::AccountData& account = window.Account();
    account.AccountState = kavra::kLoggedIn;
    account.user.Nick = "Vera";
    account.user.Pw = "pw12";
    account.user.City = "Oslo";
    account.gameRead = true;
    account.game.Kon = 130;
    account.game.Score = 215;
    account.game.Rating = 3.25;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: kavra-play-shot <folder> [fullscreen]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const bool fullScreen = argc == 3 && QString::fromLocal8Bit(argv[2]) == QLatin1String("fullscreen");
    kavra::testing::EnsureApplication();
    kavra::testing::UseOfflineServices();
    kavra::testing::AppFolder folder;
    const std::string tester = kavra::BuildMemberLine("Tester", 1.5, 100, 20, kavra::EncodePassword("abc  ")).value();
    const std::string anna = kavra::BuildMemberLine("Anna", -2.25, 87, -263, kavra::EncodePassword("xyz  ")).value();
    folder.WriteGoodInstallation({tester, anna});
    QFile::copy(QStringLiteral(KAVRA_GRAPHICS_LIBRARY_FILE),
                QDir(folder.Path()).filePath(QStringLiteral("ZuZCGraph1.dll")));
    kavra::MainWindow window(folder.Path());
    window.SetBrowser([](const QUrl&) { return false; });
    window.show();
    kavra::testing::WaitUntil([&] { return !window.FirstPaintPending(); });
    kavra::Settings& settings = window.Records().settings;
    settings.NewButtons = true;
    settings.MusicOn = false;
    // The mp3 player's playlist, as our server would give it.
    window.Extras().MusicPlayer()->SetPlaylistPage(
        "Our band~Morning.mp3\nOur band~Noon.mp3\nOur band~Evening.mp3\nOur band~Night.mp3\nOur band~Dawn.mp3\n",
        QStringLiteral("http://127.0.0.1:9/musik/"));
    if (fullScreen) {
        settings.WindowSize = kavra::kFullScreenSize;
        QTest::keyRelease(&window, Qt::Key_Space);
        return Shot(window, out + QStringLiteral("play_13_fullscreen_1280x1024.png")) ? 0 : 1;
    }
    QTest::keyRelease(&window, Qt::Key_Space);
    bool ok = true;

    // Leaving a club member's session: what goes, in English and in Russian, No the default.
    kavra::StartClubSession(window.Records(), 1, "Tester", "abc");
    window.StartSession();
    window.ExitToMenu();
    ok = ShotWithBox(window, out + QStringLiteral("play_2_leave_question_en.png")) && ok;
    window.WordTable().SetLanguage(1);
    window.close();
    ok = ShotWithBox(window, out + QStringLiteral("play_2_close_question_ru.png")) && ok;
    window.WordTable().SetLanguage(0);
    // The general score window with its counters named.
    window.Popups().ShowGeneralScore();
    if (auto* count = Opened<kavra::CountWindow>(window)) {
        ok = Shot(*count, out + QStringLiteral("play_6_general_score.png")) && ok;
        delete count;
    }
    window.SessionFinished();

    // The end-of-game window says what a game is and what the club list counts next.
    {
        kavra::EndGameWindow end(window.WordTable(), 0, -263, kavra::GameKind::Computer, false,
                                 kavra::AuxLookFor(window.Records()), {}, &window);
        end.show();
        ok = Shot(end, out + QStringLiteral("play_6_end_of_game.png")) && ok;
    }

    // Anna's result offered to the world table under the installation's passport.
    settings.WorldNick = "Tester";
    settings.WorldCity = "London";
    if (kavra::WorldResultWindow* result = window.World().OpenWorldResult(&window, -263, QStringLiteral("Anna"))) {
        ok = Shot(*result, out + QStringLiteral("play_4_world_result.png")) && ok;
        delete result;
    }

    // An account logged in: member button 5 is the account's, and it opens the account window,
    // which says why it opened.
    LogInAccount(window);
    window.RefreshMenu(0);
    ok = Shot(window, out + QStringLiteral("play_3_menu_account.png")) && ok;
    // As button 5 opens it (the starter of a game table is not attached here).
    window.AccountWindowsOf().Open(true);
    if (auto* account = Opened<kavra::AccountWindow>(window)) {
        ok = Shot(*account, out + QStringLiteral("play_3_account_from_button5.png")) && ok;
        delete account;
    }

    // The purple design: ticked check boxes, and the logged-in account's locked fields.
    settings.AuxWindowsDesign4 = true;
    window.Options().Open();
    if (auto* options = Opened<kavra::OptionsWindow>(window)) {
        options->Tabs()->setCurrentIndex(0);
        ok = Shot(*options, out + QStringLiteral("play_9_purple_check_boxes.png")) && ok;
        delete options;
    }
    window.AccountWindowsOf().Open(false);
    if (auto* account = Opened<kavra::AccountWindow>(window)) {
        ok = Shot(*account, out + QStringLiteral("play_13_purple_account_locked_fields.png")) && ok;
        delete account;
    }
    settings.AuxWindowsDesign4 = false;

    // The largest window: the mp3 buttons beside the grown card fan.
    window.Account().AccountState = kavra::kNotLoggedIn;
    settings.WindowSize = 5;
    window.RefreshMenu(0);
    ok = Shot(window, out + QStringLiteral("play_10_menu_size5_mp3.png")) && ok;
    return ok ? 0 : 1;
}
