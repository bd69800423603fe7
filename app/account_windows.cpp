#include "app/account_windows.h"

#include <QDate>

#include <cstdlib>

#include "app/account_service.h"
#include "app/main_window.h"
#include "app/menu_texts.h"
#include "app/web_services.h"
#include "app/window_look.h"
#include "net/web/service_directory.h"
#include "records/services_address.h"
#include "ui/jobs/background_job.h"
#include "ui/windows/account_window.h"
#include "ui/windows/profile_window.h"
#include "ui/windows/services_page.h"

namespace kavra {

AccountWindows::AccountWindows(MainWindow& window)
    : window_(window), requests_(std::make_unique<AccountService>(window.Records())) {}

AccountWindows::~AccountWindows() = default;

const AccountRequests& AccountWindows::Requests() const { return *requests_; }

bool AccountWindows::KeepLogIn(const std::string& nick, const std::string& cipheredPassword) {
    return WriteUserFile(window_.Files(), UserFilePath(window_.Records().AppFolder()), nick, cipheredPassword);
}

bool AccountWindows::ForgetLogIn() {
    return DeleteUserFile(window_.Files(), UserFilePath(window_.Records().AppFolder()));
}

std::string AccountWindows::Today() const {
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
}

void AccountWindows::Message(MessageKind kind, const QString& text, MessageAnswered answered) {
    window_.Message(kind, text, std::move(answered));
}

QString AccountWindows::PointsPage() const {
    return QString::fromStdString(window_.Records().settings.PointsPageUrl);
}

bool AccountWindows::SessionRunning() const { return window_.SessionRunning(); }

void AccountWindows::Open(bool fromGameStart, std::function<void()> closed) {
    MainWindow& window = window_;
    window.PlayEffect("WOpenFo");
    auto* account = new AccountWindow(window.WordTable(), window.Account(), *this, fromGameStart,
                                      AuxLookFor(window.Records()), &window);
    QObject::connect(account, &AccountWindow::PageWanted, &window,
                     [&window](const QString& url) { window.OpenInBrowser(QUrl(url)); });
    ServicesPageSetup services;
    services.chosen = window.Records().settings.ServicesAddress;
    if (DirectoryFromEnvironment()) services.fromEnvironment = std::getenv(kDirectoryVariable);
    services.use = [this](const std::string& address, std::function<void(bool)> done) {
        UseServices(address, std::move(done));
    };
    account->Pages()->addTab(new ServicesPage(window.WordTable(), *account, std::move(services)),
                             WordText(window.WordTable(), "Services"));
    QObject::connect(account, &QDialog::finished, &window, [&window, closed = std::move(closed)] {
        // The lamp follows the state the window left, and member button 5 the account logged in
        // or out.
        window.ShowAccountState();
        if (window.MenuMode()) window.Menu()->ApplyTexts(BuildMenuTexts(window.Records(), window.Account()));
        if (closed) closed();
    });
    window.OpenDialog(account);
}

void AccountWindows::UseServices(const std::string& address, std::function<void(bool)> done) {
    MainWindow& window = window_;
    RecordsContext& records = window.Records();
    if (!WriteServicesAddress(window.Files(), records.AppFolder(), address)) {
        done(false);
        return;
    }
    records.settings.ServicesAddress = address;
    RunInBackground<std::optional<std::string>>(
        &window, WebServices::DirectoryJob(ServiceDirectoryUrl(records.settings)),
        [&window, done = std::move(done)](std::optional<std::string> answer) {
            MergeServiceDirectory(window.Records().settings, answer);
            done(answer.has_value());
        },
        Waiting::Player);
}

void AccountWindows::EditProfile(std::function<void()> closed) {
    MainWindow& window = window_;
    auto* editor =
        new ProfileWindow(window.WordTable(), window.Account(), *requests_, AuxLookFor(window.Records()), &window);
    QObject::connect(editor, &ProfileWindow::MessageWanted, &window,
                     [&window](const QString& text) { window.Message(MessageKind::Notice, text); });
    QObject::connect(editor, &QDialog::finished, &window, [closed = std::move(closed)] {
        if (closed) closed();
    });
    window.OpenDialog(editor);
}

}  // namespace kavra
