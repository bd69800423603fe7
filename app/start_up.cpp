// The start-up work of the main window after its first paint. Its requests (the service directory,
// the radio list, the launch report, the account's log-in) keep their order but run as jobs off the
// UI thread, so the intro paints and animates while they are under way; the intro can be dismissed
// once they are done.
#include <QDir>

#include "app/main_window.h"
#include "app/texts.h"
#include "net/web/file_download.h"
#include "records/service_directory.h"
#include "ui/extras/mp3_player.h"
#include "ui/extras/radio.h"
#include "ui/render/pictures.h"

namespace kavra {

namespace {

// Loading the settings asks the directory at most once, and only when the settings file says so;
// this remembers whether and where, answering as a failed request would.
class DirectoryQuestion : public DirectoryTransport {
public:
    std::optional<std::string> Get(const std::string& url) override {
        url_ = url;
        return std::nullopt;
    }
    const std::optional<std::string>& Url() const { return url_; }

private:
    std::optional<std::string> url_;
};

// Gives the answer a job fetched.
class DirectoryAnswer : public DirectoryTransport {
public:
    explicit DirectoryAnswer(std::optional<std::string> text) : text_(std::move(text)) {}
    std::optional<std::string> Get(const std::string&) override { return text_; }

private:
    std::optional<std::string> text_;
};

}  // namespace

void MainWindow::OnFirstPaint() {
    if (!firstPaintPending_) return;
    // 2. Settings and the service directory.
    DirectoryQuestion question;
    records_->Load(&question);
    if (!question.Url()) {
        StartUpWithSettings();
        return;
    }
    RunInBackground<std::optional<std::string>>(
        this, WebServices::DirectoryJob(*question.Url()),
        [this](std::optional<std::string> text) {
            DirectoryAnswer answer(std::move(text));
            records_->Load(&answer);
            StartUpWithSettings();
        },
        Waiting::Player);
}

void MainWindow::StartUpWithSettings() {
    RecordsContext& records = *records_;
    words_.SetLanguage(InterfaceLanguage(records.settings));
    // 3. The intro, then the layout check, which may switch the interface to Russian.
    IntroContent intro;
    intro.background = Picture(QStringLiteral("FonG"));
    intro.windowColour = WindowColour();
    intro.title = ProductNameText(words_);
    intro.logo = Picture(QStringLiteral("GLogo"));
    if (intro.logo.isNull()) intro.logo = Picture(QStringLiteral("PngMenu1"));
    Image1->SetContent(intro);
    Image1->Draw(introTick_);
    CheckClubLayout(records);
    words_.SetLanguage(InterfaceLanguage(records.settings));
    // 4. Both club files; a missing or damaged one ends the application.
    if (!VerifyClubFile(records, records.ClubPath(), true) || !VerifyClubFile(records, records.NetClubPath(), true)) {
        firstPaintPending_ = false;
        startUpFailed_ = true;
        Timer1->stop();
        if (openBoxes_ == 0) close();
        return;
    }
    // 6. Remember the music choice.
    musicWasOn_ = records.settings.MusicOn;
    // 7. Pointers, background, colours, button style and captions; the radio list last.
    ApplyCursors();
    LoadBackground();
    intro.background = Picture(QStringLiteral("FonG"));
    intro.windowColour = WindowColour();
    intro.title = ProductNameText(words_);
    Image1->SetContent(intro);
    ApplyLanguage();
    LoadRadio([this] { StartUpRequests(); });
}

void MainWindow::StartUpRequests() {
    // 10. The playlist comes from our web site, beside its address-echo page, in the background;
    // the menu music starts, and the intro may go.
    const auto done = [this] {
        firstPaintPending_ = false;
        mp3_->LoadPlaylist(QString::fromStdString(SiteUrl()));
        if (records_->settings.MusicOn && session_) session_->SetMusicPlaying(true);
        Image1->Draw(introTick_);
        // Measurements and screenshots start on the menu without a key press, and a key pressed
        // while the start-up was under way counts now.
        if (dismissWhenStarted_ || qEnvironmentVariable("KAVRA_START_SCREEN") == QLatin1String("menu")) DismissSplash();
    };
    // 9. The account of the user file logs in; the file is read on the worker as well.
    const auto logIn = [this, done] {
        const std::string path = UserFilePath(records_->AppFolder());
        const bool userFile = ReadUserFile(files_, path).has_value();
        RunInBackground<AccountData>(
            this,
            [account = account_, path, url = web_->AccountUrl()](std::stop_token stop) mutable {
                const auto net = WebServices::MakeTransport(std::move(stop));
                LocalFileSystem files;
                LogInFromUserFile(account, files, path, *net, url);
                return account;
            },
            [this, done](AccountData account) {
                account_ = std::move(account);
                done();
            },
            userFile ? Waiting::Player : Waiting::Background);
    };
    // 8. The launch report and the settings, except for the developers' own installation.
    if (records_->club.installationId == "idd") {
        logIn();
        return;
    }
    RunInBackground<bool>(this, web_->LaunchReportJob(), [this, logIn](bool sent) {
        Settings& settings = records_->settings;
        if (!settings.InstallReported) settings.InstallReported = sent;
        records_->Save();
        logIn();
    });
}

void MainWindow::LoadRadio(std::function<void()> then) {
    radio_->Init(
        records_->settings.RadioListFromServerFirst, SiteUrl(),
        [](const std::string& url, const std::string& target) {
            return WebServices::DownloadJob(url, target, web::kListDownloadLimitMs);
        },
        std::move(then));
}

}  // namespace kavra
