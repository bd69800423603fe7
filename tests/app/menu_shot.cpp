// Looking at the rest of the main menu at window size 4 with the new button skins: the menu as it
// stands, the medal panels made visible over the title, the second pop-up menu over the caption,
// and the Russian notice of the "Our games" icon; then the menu with its calendar at sizes 1, 4 and 5.
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" kavra-menu-shot <folder for the pictures>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <cstdio>

#include "app/main_window.h"
#include "app/popup_menus.h"
#include "app_fixture.h"
#include "offline_services.h"
#include "records/club.h"
#include "screen_shot.h"

using kavra::testing::Shot;

namespace {

QPoint Centre(const kavra::PixelRect& rect) { return QPoint(rect.left + rect.width / 2, rect.top + rect.height / 2); }

// The menu of a fresh window over the given club file, in the large size with the new skins.
std::unique_ptr<kavra::MainWindow> MenuWindow(kavra::testing::AppFolder& folder, bool russian,
                                              kavra::MessageBoxes* messages) {
    auto club = kavra::testing::ClubLines();
    // A "1" in column 1 of the club file's last line switches the interface to Russian.
    if (russian) club[16] = "1#####k57#";
    kavra::SealClubLines(club);
    folder.WriteClub(kavra::kClubFileName, club);
    folder.WriteClub(kavra::kNetClubFileName, kavra::testing::ClubLines());
    auto window = std::make_unique<kavra::MainWindow>(folder.Path(), messages);
    window->SetBrowser([](const QUrl&) { return false; });
    window->show();
    kavra::testing::WaitUntil([&] { return !window->FirstPaintPending(); });
    window->Records().settings.WindowSize = 4;
    window->Records().settings.NewButtons = true;
    QTest::keyRelease(window.get(), Qt::Key_Space);
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavra-menu-shot <folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    kavra::testing::EnsureApplication();
    kavra::testing::UseOfflineServices();
    bool ok = true;
    {
        kavra::testing::AppFolder folder;
        kavra::testing::RecordingMessages messages;
        auto window = MenuWindow(folder, false, &messages);
        ok = Shot(*window, out + QStringLiteral("menu_1_large.png")) && ok;
        // On the menu the medal panels stay hidden under the title picture; shown here to see them.
        for (int panel = 1; panel <= kavra::kMedalPanels; ++panel) window->Menu()->MedalPanel(panel)->show();
        ok = Shot(*window, out + QStringLiteral("menu_2_medals.png")) && ok;
        for (int panel = 1; panel <= kavra::kMedalPanels; ++panel) window->Menu()->MedalPanel(panel)->hide();
        const QPoint caption = Centre(window->Menu()->Geometry().Caption);
        QContextMenuEvent event(QContextMenuEvent::Mouse, caption, window->mapToGlobal(caption));
        QApplication::sendEvent(window.get(), &event);
        ok = Shot(*window, out + QStringLiteral("menu_3_second_popup.png")) && ok;
        window->Popups().Second()->close();
    }
    {
        // The menu at sizes 1, 4 and 5 with the calendar beside it: the animations, candlesticks and
        // calendar cards grow with the larger windows.
        kavra::testing::AppFolder folder;
        kavra::testing::RecordingMessages messages;
        QFile::copy(QStringLiteral(KAVRA_CALENDAR_LIBRARY_FILE),
                    QDir(folder.Path()).filePath(QStringLiteral("ZuZCalendar01.dll")));
        auto window = MenuWindow(folder, false, &messages);
        for (const int size : {1, 4, 5}) {
            window->Records().settings.WindowSize = size;
            window->ApplyWindowSize();
            window->RefreshMenu(0);
            ok = Shot(*window, out + QStringLiteral("menu_size%1.png").arg(size)) && ok;
        }
    }
    {
        // Real message boxes: the notice stands over the Russian menu.
        kavra::testing::AppFolder folder;
        auto window = MenuWindow(folder, true, nullptr);
        const QPoint icon = Centre(window->Menu()->Geometry().SideIcons[static_cast<int>(kavra::SideIcon::MoreGames)]);
        QTest::mouseClick(window->Menu(), Qt::LeftButton, {}, icon);
        kavra::testing::Settle();
        ok = Shot(*window, out + QStringLiteral("menu_4_notice_ru.png")) && ok;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(top)) box->close();
        }
    }
    return ok ? 0 : 1;
}
