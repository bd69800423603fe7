// The start-up work of the main window after its first paint, as named steps in their order: the
// settings with the service directory, the installation's club files, the settings applied to the
// window, the radio list, the launch report, the account's log-in, and the menu music. The requests
// keep their order but run as jobs off the UI thread, so the intro paints and animates while they
// are under way; the intro can be dismissed once they are done.
#include <QDir>

#include "app/main_window.h"
#include "app/menu_extras.h"
#include "app/session_starter.h"
#include "app/texts.h"
#include "app/web_services.h"
#include "app/window_background.h"
#include "net/account/account.h"
#include "net/web/requests.h"
#include "net/web/service_directory.h"
#include "records/club.h"
#include "records/settings.h"
#include "ui/extras/mp3_player.h"
#include "ui/jobs/background_job.h"
#include "ui/render/intro_view.h"
#include "ui/render/pictures.h"

namespace kavra {

namespace {

IntroContent IntroFor(const Words& words, const Settings& settings) {
    IntroContent intro;
    intro.background = Picture(QStringLiteral("FonG"));
    intro.windowColour = WindowColour(settings);
    intro.title = ProductNameText(words);
    intro.logo = Picture(QStringLiteral("GLogo"));
    if (intro.logo.isNull()) intro.logo = Picture(QStringLiteral("PngMenu1"));
    return intro;
}

}  // namespace

void MainWindow::QueueFirstPaint() {
    // The start-up work may show message boxes and close the window, so it runs right after the
    // paint rather than inside it.
    if (firstPaintPending_ && !firstPaintQueued_) {
        firstPaintQueued_ = true;
        QTimer::singleShot(0, this, &MainWindow::OnFirstPaint);
    }
}

void MainWindow::OnFirstPaint() {
    if (!firstPaintPending_) return;
    const auto withSettings = [this] {
        if (!CheckInstallation()) return;
        ApplySettings();
        LoadRadio([this] { ReportLaunch([this] { LogInAccount([this] { FinishStartUp(); }); }); });
    };
    // The settings once; the service directory's answer is merged into them when it comes.
    const std::optional<std::string> directory = records_->Load();
    if (!directory) {
        withSettings();
        return;
    }
    RunInBackground<std::optional<std::string>>(
        this, WebServices::DirectoryJob(*directory),
        [this, withSettings](std::optional<std::string> answer) {
            MergeServiceDirectory(records_->settings, answer);
            withSettings();
        },
        Waiting::Player);
}

bool MainWindow::CheckInstallation() {
    RecordsContext& records = *records_;
    words_.SetLanguage(InterfaceLanguage(records.settings));
    // The intro, then the layout check, which may switch the interface to Russian.
    intro_->SetContent(IntroFor(words_, records.settings));
    intro_->Draw(introTick_);
    CheckClubLayout(records);
    words_.SetLanguage(InterfaceLanguage(records.settings));
    // Both club files; a missing or damaged one ends the application.
    if (VerifyClubFile(records, records.ClubPath(), true) && VerifyClubFile(records, records.NetClubPath(), true)) {
        return true;
    }
    firstPaintPending_ = false;
    startUpFailed_ = true;
    menuTimer_->stop();
    if (openBoxes_ == 0) close();
    return false;
}

void MainWindow::ApplySettings() {
    // Pointers, background, colours, button style and captions; the radio list follows.
    ApplyCursors();
    background_ = LoadWindowBackground(*records_, layout_);
    IntroContent intro = IntroFor(words_, records_->settings);
    intro_->SetContent(intro);
    ApplyLanguage();
}

void MainWindow::LoadRadio(std::function<void()> then) {
    extras_->LoadRadio(records_->settings.RadioListFromServerFirst, SiteUrl(), std::move(then));
}

void MainWindow::ReportLaunch(std::function<void()> then) {
    // Not from the developers' own installation; the settings are written after the report.
    if (records_->club.installationId == "idd") {
        then();
        return;
    }
    RunInBackground<bool>(this, web_->LaunchReportJob(), [this, then](bool sent) {
        Settings& settings = records_->settings;
        if (!settings.InstallReported) settings.InstallReported = sent;
        records_->Save();
        then();
    });
}

void MainWindow::LogInAccount(std::function<void()> then) {
    // The account of the user file logs in; the file is read on the worker as well.
    const std::string path = UserFilePath(records_->AppFolder());
    const bool userFile = ReadUserFile(files_, path).has_value();
    RunInBackground<AccountData>(
        this,
        [account = account_, path, url = web_->AccountUrl()](std::stop_token stop) mutable {
            const auto net = WebServices::MakeTransport(std::move(stop));
            LocalFileSystem files;
            account.AccountState = LogInFromUserFile(account.user, account.userFile, files, path, *net, url);
            // The account's record shows on the menu's member button 5 from the start.
            if (account.AccountState >= kLoggedIn) {
                account.gameRead = web::ReadGameRecord(*net, url, account.user.Nick, account.user.Pw, account.game);
            }
            return account;
        },
        [this, then](AccountData account) {
            account_ = std::move(account);
            then();
        },
        userFile ? Waiting::Player : Waiting::Background);
}

void MainWindow::LoadPlaylist() {
    Mp3Player* player = extras_->MusicPlayer();
    const auto place = PlaylistAt(QString::fromStdString(SiteUrl()));
    if (!place) {
        player->PlaylistArrived(std::nullopt, {});
        return;
    }
    player->PlaylistAsked();
    RunInBackground<std::optional<std::string>>(
        this, WebServices::PageJob(place->page.toStdString(), kPlaylistMaxBytes),
        [player, folder = place->folder](std::optional<std::string> page) {
            player->PlaylistArrived(page ? std::optional(QByteArray::fromStdString(*page)) : std::nullopt, folder);
        },
        Waiting::Background);
}

void MainWindow::FinishStartUp() {
    // The playlist comes from our web site, beside its address-echo page, in the background; the
    // menu music starts, and the intro may go.
    firstPaintPending_ = false;
    LoadPlaylist();
    if (records_->settings.MusicOn && table_) table_->SetMusicPlaying(true);
    intro_->Draw(introTick_);
    // Measurements and screenshots start on the menu without a key press, and a key pressed while
    // the start-up was under way counts now.
    // "table" goes on to a game against the computer, as the member chosen last (idle measurements
    // at the table).
    const QString screen = qEnvironmentVariable("KAVRA_START_SCREEN");
    const bool table = screen == QLatin1String("table");
    if (dismissWhenStarted_ || table || screen == QLatin1String("menu")) DismissSplash();
    if (table && starter_) starter_->StartComputerGame();
}

}  // namespace kavra
