/*
 * Routes clicks on the icons beside the main menu to what they open. Clicked dispatches help,
 * statistics, the account window, the world top ten and the tournament; every other icon goes to
 * ShowNotice, which has a text for three web-page icons and does nothing for the rest. Windows
 * made here get the host's dialog parent and are shown through OpenDialog. The tournament path
 * only emits TournamentWanted, so whoever connects that signal opens the lobby. The help prefers
 * an installed compiled help file and falls back to the built-in HelpWindow.
 */
#include "app/side_icons.h"

#include <QDir>
#include <QFileInfo>

#include "app/account_windows.h"
#include "app/web_services.h"
#include "app/window_host.h"
#include "app/window_look.h"
#include "app/world_windows.h"
#include "records/club.h"
#include "records/records_context.h"
#include "ui/windows/account_data.h"
#include "ui/windows/help_window.h"
#include "ui/windows/statistics_window.h"

namespace kavra {

// The object is parented to the host's dialog parent, so Qt deletes it with that widget; the host,
// account and window objects held by reference must outlive it.
SideIcons::SideIcons(WindowHost& host, const AccountData& account, AccountWindows& accountWindows, WebServices& web,
                     WorldWindows& world)
    : QObject(host.DialogParent()),
      host_(host),
      account_(account),
      accountWindows_(accountWindows),
      web_(web),
      world_(world) {}

QString SideIcons::Word(const char* key) const { return WordText(host_.WordTable(), key); }

// Each case returns at once; the default hands any other icon to ShowNotice.
void SideIcons::Clicked(SideIcon which) {
    switch (which) {
        case SideIcon::Help:
            ShowHelp();
            return;
        case SideIcon::Statistics:
            ShowStatistics();
            return;
        case SideIcon::Account:
            accountWindows_.Open(false);
            return;
        case SideIcon::WorldTopTen:
            world_.OpenFromMenu(host_.DialogParent());
            return;
        case SideIcon::Tournament:
            OpenTournament();
            return;
        default:
            ShowNotice(which);
    }
}

// Nothing happens, not even the sound, unless the menu is shown; the sound plays before the log-in
// check, so an account below kLoggedIn hears it and gets the notice instead of the signal.
void SideIcons::OpenTournament() {
    if (!host_.MenuShown()) return;
    host_.PlayEffect("WOpenFo");
    if (account_.AccountState < kLoggedIn) {
        host_.Notice(Word("Log in to your account!"));
        return;
    }
    emit TournamentWanted();
}

void SideIcons::ShowStatistics() {
    host_.PlayEffect("WOpenFo");
    auto* statistics = new StatisticsWindow(host_.WordTable(), host_.Records().settings, web_, kGameNumber,
                                            AuxLookFor(host_.Records()), host_.DialogParent());
    // The connection is tied to this object, and each settings change in the window saves the
    // records at once.
    connect(statistics, &StatisticsWindow::SettingsChanged, this, [this] { host_.Records().Save(); });
    host_.OpenDialog(statistics);
}

void SideIcons::ShowHelp() {
    host_.PlayEffect("WOpenFo");
    const QString appFolder = QString::fromStdString(host_.Records().AppFolder());
    // The compiled help file wins when an installation supplies one; otherwise our own manual.
    if (!QFileInfo::exists(QDir(appFolder).filePath(QString::fromLatin1(kHelpFileName)))) {
        host_.OpenDialog(new HelpWindow(host_.WordTable(), AuxLookFor(host_.Records()), host_.DialogParent()));
        return;
    }
    // With language 0 a notice comes first; its callback ignores the answer, so the file opens
    // however the box is closed.
    if (host_.WordTable().Language() == 0) {
        host_.Message(MessageKind::Notice,
                      Word("Excuse!\n\rThe file of the help is not translated to the English language."),
                      [this](MessageAnswer) { OpenHelpFile(); });
        return;
    }
    OpenHelpFile();
}

// The file's existence is checked again because this also runs after the notice box is answered; a
// missing file and a browser that refuses the local URL end in the same notice naming
// kHelpFileName.
void SideIcons::OpenHelpFile() {
    const QString helpPath =
        QDir(QString::fromStdString(host_.Records().AppFolder())).filePath(QString::fromLatin1(kHelpFileName));
    if (!QFileInfo::exists(helpPath) || !host_.OpenInBrowser(QUrl::fromLocalFile(helpPath))) {
        host_.Notice(Word("Can`t find the file") + " " + QString::fromLatin1(kHelpFileName));
    }
}

// Only MoreGames, Support and Download have a text; any other icon returns before the sound, so
// nothing is played or shown.
void SideIcons::ShowNotice(SideIcon which) {
    QString notice;
    switch (which) {
        case SideIcon::MoreGames:
            notice =
                Word("There are no other games of ours yet: Kavra is the first. Thank you for playing it!");
            break;
        case SideIcon::Support:
            notice = Word(
                "Thank you for wanting to help! Kavra is free software: the best support is to play it, "
                "tell your friends about it and report the faults you find.");
            break;
        case SideIcon::Download:
            notice =
                Word("Kavra for phones and tablets is not made yet. This version runs on your computer.");
            break;
        default:
            return;
    }
    host_.PlayEffect("WOpenFo");
    host_.Notice(notice);
}

}  // namespace kavra
