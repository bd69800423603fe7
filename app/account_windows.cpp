/*
 * Opens the account window and the profile editor over the host, and answers the account window's
 * questions. The AccountService made in the constructor reads its addresses from the host's
 * records and serves both windows. Open adds a services page whose choice goes through
 * UseServices, which stores the address, updates the settings, and reads the service directory in
 * the background before reporting back. The login-file, date, page and message answers go to the
 * host's records and dialogs.
 */
#include "app/account_windows.h"

#include <QDate>

#include <cstdlib>

#include "app/account_service.h"
#include "app/web_services.h"
#include "app/window_host.h"
#include "app/window_look.h"
#include "net/web/service_directory.h"
#include "records/records_context.h"
#include "records/services_address.h"
#include "ui/jobs/background_job.h"
#include "ui/windows/account_window.h"
#include "ui/windows/profile_window.h"
#include "ui/windows/services_page.h"

namespace kavra {

AccountWindows::AccountWindows(WindowHost& host, AccountData& account)
    : host_(host), account_(account), requests_(std::make_unique<AccountService>(host.Records())) {}

AccountWindows::~AccountWindows() = default;

const AccountRequests& AccountWindows::Requests() const { return *requests_; }

bool AccountWindows::KeepLogIn(const std::string& nick, const std::string& cipheredPassword) {
    // The user file sits in the application folder. The password arrives already ciphered and is
    // written as given.
    return WriteUserFile(host_.Records().files, UserFilePath(host_.Records().AppFolder()), nick, cipheredPassword);
}

bool AccountWindows::ForgetLogIn() {
    return DeleteUserFile(host_.Records().files, UserFilePath(host_.Records().AppFolder()));
}

std::string AccountWindows::Today() const {
    // The date is written day.month.year, with two digits for day and month and four for the year.
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
}

void AccountWindows::Message(MessageKind kind, const QString& text, MessageAnswered answered) {
    host_.Message(kind, text, std::move(answered));
}

QString AccountWindows::PointsPage() const {
    return QString::fromStdString(host_.Records().settings.PointsPageUrl);
}

bool AccountWindows::SessionRunning() const { return host_.SessionRunning(); }

void AccountWindows::Open(bool fromGameStart, std::function<void()> closed) {
    host_.PlayEffect("WOpenFo");
    auto* account = new AccountWindow(host_.WordTable(), account_, *this, fromGameStart, AuxLookFor(host_.Records()),
                                      host_.DialogParent());
    connect(account, &AccountWindow::PageWanted, this, [this](const QString& url) { host_.OpenInBrowser(QUrl(url)); });
    ServicesPageSetup services;
    services.chosen = host_.Records().settings.ServicesAddress;
    // The page shows the environment's directory address only when DirectoryFromEnvironment
    // reports one.
    if (DirectoryFromEnvironment()) services.fromEnvironment = std::getenv(kDirectoryVariable);
    services.use = [this](const std::string& address, std::function<void(bool)> done) {
        UseServices(address, std::move(done));
    };
    account->Pages()->addTab(new ServicesPage(host_.WordTable(), *account, std::move(services)),
                             WordText(host_.WordTable(), "Services"));
    // The window's closing signal is emitted before the caller's callback runs.
    connect(account, &QDialog::finished, this, [this, closed = std::move(closed)] {
        emit AccountWindowClosed();
        if (closed) closed();
    });
    host_.OpenDialog(account);
}

void AccountWindows::UseServices(const std::string& address, std::function<void(bool)> done) {
    RecordsContext& records = host_.Records();
    // When the address cannot be written, the settings are left unchanged and the directory is not
    // read.
    if (!WriteServicesAddress(records.files, records.AppFolder(), address)) {
        done(false);
        return;
    }
    records.settings.ServicesAddress = address;
    RunInBackground<std::optional<std::string>>(
        this, WebServices::DirectoryJob(ServiceDirectoryUrl(records.settings)),
        [&records, done = std::move(done)](std::optional<std::string> answer) {
            MergeServiceDirectory(records.settings, answer);
            done(answer.has_value());
        },
        Waiting::Player);
}

void AccountWindows::EditProfile(std::function<void()> closed) {
    auto* editor = new ProfileWindow(host_.WordTable(), account_, *requests_, AuxLookFor(host_.Records()),
                                     host_.DialogParent());
    connect(editor, &ProfileWindow::MessageWanted, this,
            [this](const QString& text) { host_.Message(MessageKind::Notice, text, {}); });
    connect(editor, &QDialog::finished, this, [closed = std::move(closed)] {
        // The callback is optional; an empty one is skipped.
        if (closed) closed();
    });
    host_.OpenDialog(editor);
}

}  // namespace kavra
