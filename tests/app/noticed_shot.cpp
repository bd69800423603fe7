// Pictures of what players noticed, each at the size and design where it was seen: the dark
// statistics window after the like was sent, the history viewer's headings, the account window's
// country, the main menu after the large font changed, and the lobby's seat buttons.
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" kavra-noticed-shot <folder for the pictures>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdio>

#include "app/account_windows.h"
#include "app/main_window.h"
#include "app/side_icons.h"
#include "app/window_look.h"
#include "app_fixture.h"
#include "offline_services.h"
#include "records/history.h"
#include "screen_shot.h"
#include "shown_lobby.h"
#include "ui/windows/account_window.h"
#include "ui/windows/history_window.h"
#include "ui/windows/options_window.h"
#include "ui/windows/statistics_window.h"
#include "ui/windows/tour_lobby.h"

using kavra::testing::Settle;
using kavra::testing::Shot;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavra-noticed-shot <folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    kavra::testing::EnsureApplication();
    kavra::testing::UseOfflineServices();
    kavra::testing::AppFolder folder;
    folder.WriteGoodInstallation();
    QFile::copy(QStringLiteral(KAVRA_GRAPHICS_LIBRARY_FILE),
                QDir(folder.Path()).filePath(QStringLiteral("ZuZCGraph1.dll")));
    kavra::testing::RecordingMessages messages;
    kavra::MainWindow window(folder.Path(), &messages);
    window.show();
    kavra::testing::WaitUntil([&] { return !window.FirstPaintPending(); });
    QTest::keyRelease(&window, Qt::Key_Space);
    kavra::Settings& settings = window.Records().settings;
    bool ok = true;

    // The statistics window after the like was sent, in the dark design and in design 2.
    settings.LikeSent = true;
    for (const bool design4 : {true, false}) {
        settings.AuxWindowsDesign4 = design4;
        settings.AuxWindowsDesign = 2;
        window.Icons().ShowStatistics();
        auto* stat = window.findChild<kavra::StatisticsWindow*>();
        if (!stat) return 1;
        kavra::testing::WaitUntil([&] { return !stat->Reading(); });
        ok = Shot(*stat, out + (design4 ? QStringLiteral("noticed_1_statistics_design4.png")
                                        : QStringLiteral("noticed_2_statistics_liked.png"))) &&
             ok;
        delete stat;
    }
    settings.AuxWindowsDesign4 = false;

    // The history viewer with a few games.
    kavra::AppendHistory(window.Records(), {{"Anna", 12, 35, 1.25, kavra::GameKind::Computer},
                                            {"Bob", 50, -135, -2.5, kavra::GameKind::Network}});
    int selected = 0;
    {
        kavra::HistoryWindow history(window.Records(), selected, kavra::AuxLookFor(window.Records()), &window);
        history.show();
        ok = Shot(history, out + QStringLiteral("noticed_3_history.png")) && ok;
    }

    // The account window with a country whose name has a space, and the country list open.
    window.AccountWindowsOf().Open(false);
    if (auto* account = window.findChild<kavra::AccountWindow*>()) {
        account->Pages()->setCurrentIndex(0);
        // As a player chooses them: Europe, then the Czech Republic.
        account->ContinentList()->setCurrentIndex(0);
        emit account->ContinentList()->activated(0);
        account->CountryList()->setCurrentIndex(10);
        emit account->CountryList()->activated(10);
        ok = Shot(*account, out + QStringLiteral("noticed_4_account_country.png")) && ok;
        account->CountryList()->showPopup();
        Settle();
        ok = Shot(*account, out + QStringLiteral("noticed_5_account_countries.png")) && ok;
        account->CountryList()->hidePopup();
        delete account;
    }

    // The main menu after the large font changed with the pointer resting on the options dialog.
    window.Menu()->Button(kavra::MenuButton::Options)->click();
    if (auto* options = window.findChild<kavra::OptionsWindow*>()) {
        QCursor::setPos(options->mapToGlobal(options->rect().center()));
        options->FontList()->setCurrentIndex((options->FontList()->currentIndex() + 1) % options->FontList()->count());
        Settle();
        options->close();
        QCursor::setPos(window.mapToGlobal(QPoint(window.width() - 5, window.height() - 5)));
        Settle();
        ok = Shot(window, out + QStringLiteral("noticed_6_menu_after_font.png")) && ok;
    }

    // The lobby's seat buttons.
    {
        kavra::testing::ShownLobby shown(true);
        kavra::TourLobbyWindow lobby(window.WordTable(), {"Vera", "Oslo", "10.0.0.9"}, shown,
                                     kavra::AuxLookFor(window.Records()), &window);
        lobby.show();
        kavra::testing::WaitUntil([&] { return !lobby.Busy(); });
        ok = Shot(lobby, out + QStringLiteral("noticed_7_lobby_seats.png")) && ok;
    }
    return ok ? 0 : 1;
}
