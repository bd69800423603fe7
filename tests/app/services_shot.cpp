// Looking at what the web services fill in: the menu's status board at window size 4 and the
// statistics window, the account window's pages. Point KAVRA_DIRECTORY at a running kavra-server
// first (or, to see the page "Services" take a community, set KAVRA_SHOT_SERVICES to its address
// instead):
//
//   KAVRA_DIRECTORY=http://127.0.0.1:8095/directory xvfb-run -a -s "-screen 0 1600x1200x24"
//     kavra-services-shot <folder for the pictures>
#include <QApplication>
#include <QTest>
#include <cstdio>

#include "app/account_windows.h"
#include "app/main_window.h"
#include "app/side_icons.h"
#include "app_fixture.h"
#include "screen_shot.h"
#include "ui/windows/account_window.h"
#include "ui/windows/profile_window.h"
#include "ui/windows/services_page.h"
#include "ui/windows/statistics_window.h"

using kavra::testing::Shot;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavra-services-shot <folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    kavra::testing::EnsureApplication();
    kavra::testing::AppFolder folder;
    folder.WriteGoodInstallation();
    kavra::testing::RecordingMessages messages;
    kavra::MainWindow window(folder.Path(), &messages);
    window.show();
    kavra::testing::WaitUntil([&] { return !window.FirstPaintPending(); });
    QTest::keyRelease(&window, Qt::Key_Space);
    window.Records().settings.WindowSize = 4;
    window.ApplyWindowSize();
    window.RefreshMenu(0);
    bool ok = Shot(window, out + QStringLiteral("services_1_menu_board.png"));

    window.Records().settings.LikeSent = false;
    window.Icons().ShowStatistics();
    auto* stat = window.findChild<kavra::StatisticsWindow*>();
    if (!stat) return 1;
    kavra::testing::WaitUntil([&] { return !stat->Reading(); });
    ok = Shot(*stat, out + QStringLiteral("services_2_statistics.png")) && ok;
    stat->close();

    // The account window, logged in as the account named by KAVRA_SHOT_ACCOUNT ("nick:password").
    const QStringList login = qEnvironmentVariable("KAVRA_SHOT_ACCOUNT").split(QLatin1Char(':'));
    window.AccountWindowsOf().Open(false);
    auto* account = window.findChild<kavra::AccountWindow*>();
    if (!account) return 1;
    const auto settle = [&] { kavra::testing::WaitUntil([&] { return !account->Busy(); }); };
    settle();
    if (login.size() == 2) {
        QTest::keyClicks(account->NickField(), login[0]);
        QTest::keyClicks(account->PasswordField(), login[1]);
        account->LogInButton()->click();
        settle();
    }
    for (int page = 0; page < account->Pages()->count(); ++page) {
        account->Pages()->setCurrentIndex(page);
        ok = Shot(*account, out + QStringLiteral("services_3_account_%1.png").arg(page + 1)) && ok;
    }
    // The page "Services" taking the community named by KAVRA_SHOT_SERVICES (without KAVRA_DIRECTORY).
    if (auto* services = account->findChild<kavra::ServicesPage*>();
        services && qEnvironmentVariableIsSet("KAVRA_SHOT_SERVICES")) {
        account->Pages()->setCurrentWidget(services);
        services->AddressField()->setText(qEnvironmentVariable("KAVRA_SHOT_SERVICES"));
        services->UseButton()->click();
        kavra::testing::WaitUntil([&] { return !services->StatusLabel()->text().isEmpty(); });
        ok = Shot(*account, out + QStringLiteral("services_3_account_services_used.png")) && ok;
    }
    // The profile window, from the "About me" page.
    account->Pages()->setCurrentIndex(4);
    if (auto* refresh = account->Pages()->widget(4)->findChild<kavra::CardsButton*>()) refresh->click();
    if (auto* profile = window.findChild<kavra::ProfileWindow*>())
        ok = Shot(*profile, out + QStringLiteral("services_4_profile.png")) && ok;
    return ok ? 0 : 1;
}
