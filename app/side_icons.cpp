#include "app/side_icons.h"

#include <QDir>
#include <QFileInfo>

#include "app/account_windows.h"
#include "app/main_window.h"
#include "app/session_starter.h"
#include "app/web_services.h"
#include "app/window_look.h"
#include "app/world_windows.h"
#include "records/club.h"
#include "ui/windows/help_window.h"
#include "ui/windows/statistics_window.h"

namespace kavra {

SideIcons::SideIcons(MainWindow& window) : QObject(&window), window_(window) {}

void SideIcons::Clicked(SideIcon which) {
    switch (which) {
        case SideIcon::Help:
            ShowHelp();
            return;
        case SideIcon::Statistics:
            ShowStatistics();
            return;
        case SideIcon::Account:
            window_.AccountWindowsOf().Open(false);
            return;
        case SideIcon::WorldTopTen:
            window_.World().OpenFromMenu(&window_);
            return;
        case SideIcon::Tournament:
            OpenTournament();
            return;
        default:
            ShowNotice(which);
    }
}

void SideIcons::OpenTournament() {
    if (!window_.MenuMode()) return;
    window_.PlayEffect("WOpenFo");
    if (window_.Account().AccountState < kLoggedIn) {
        window_.Notice(window_.WordText("Log in to your account!"));
        return;
    }
    if (SessionStarter* starter = window_.Starter()) starter->OpenTournament();
}

void SideIcons::ShowStatistics() {
    MainWindow& window = window_;
    window.PlayEffect("WOpenFo");
    auto* statistics = new StatisticsWindow(window.WordTable(), window.Records().settings, window.Web(), kGameNumber,
                                            AuxLookFor(window.Records()), &window);
    QObject::connect(statistics, &StatisticsWindow::SettingsChanged, &window, [&window] { window.Records().Save(); });
    window.OpenDialog(statistics);
}

void SideIcons::ShowHelp() {
    MainWindow& window = window_;
    window.PlayEffect("WOpenFo");
    const QString appFolder = QString::fromStdString(window.Records().AppFolder());
    // The compiled help file wins when an installation supplies one; otherwise our own manual.
    if (!QFileInfo::exists(QDir(appFolder).filePath(QString::fromLatin1(kHelpFileName)))) {
        window.OpenDialog(new HelpWindow(window.WordTable(), AuxLookFor(window.Records()), &window));
        return;
    }
    if (window.WordTable().Language() == 0) {
        window.Message(MessageKind::Notice,
                       window.WordText("Excuse!\n\rThe file of the help is not translated to the English language."),
                       [this](MessageAnswer) { OpenHelpFile(); });
        return;
    }
    OpenHelpFile();
}

void SideIcons::OpenHelpFile() {
    const QString helpPath =
        QDir(QString::fromStdString(window_.Records().AppFolder())).filePath(QString::fromLatin1(kHelpFileName));
    if (!QFileInfo::exists(helpPath) || !window_.OpenInBrowser(QUrl::fromLocalFile(helpPath))) {
        window_.Notice(window_.WordText("Can`t find the file") + " " + QString::fromLatin1(kHelpFileName));
    }
}

void SideIcons::ShowNotice(SideIcon which) {
    QString notice;
    switch (which) {
        case SideIcon::MoreGames:
            notice =
                window_.WordText("There are no other games of ours yet: Kavra is the first. Thank you for playing it!");
            break;
        case SideIcon::Support:
            notice = window_.WordText(
                "Thank you for wanting to help! Kavra is free software: the best support is to play it, "
                "tell your friends about it and report the faults you find.");
            break;
        case SideIcon::Download:
            notice =
                window_.WordText("Kavra for phones and tablets is not made yet. This version runs on your computer.");
            break;
        default:
            return;
    }
    window_.PlayEffect("WOpenFo");
    window_.Notice(notice);
}

}  // namespace kavra
