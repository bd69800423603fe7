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

void AccountWindows::Open(bool fromGameStart, std::function<void()> closed) {
    MainWindow& window = window_;
    window.PlayEffect("WOpenFo");
    const auto requests = std::make_shared<AccountService>(window.Records());
    AccountWindowSetup setup;
    setup.requests = requests;
    setup.files = &window.Files();
    setup.userFilePath = UserFilePath(window.Records().AppFolder());
    setup.today = [] { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString(); };
    setup.message = [&window](MessageKind kind, const QString& text, MessageAnswered answered) {
        window.Message(kind, text, std::move(answered));
    };
    setup.openUrl = [&window](const QString& url) { window.OpenInBrowser(QUrl(url)); };
    setup.paymentPage = QString::fromStdString(window.Records().settings.PointsPageUrl);
    setup.sessionRunning = window.SessionRunning();
    setup.editProfile = [this, requests](std::function<void()> closed) { OpenProfile(requests, std::move(closed)); };
    auto* account = new AccountWindow(window.WordTable(), window.Account(), std::move(setup), fromGameStart,
                                      AuxLookFor(window.Records()), &window);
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

void AccountWindows::OpenProfile(std::shared_ptr<const AccountRequests> requests, std::function<void()> closed) {
    MainWindow& window = window_;
    ProfileWindowSetup profile;
    profile.requests = std::move(requests);
    profile.message = [&window](MessageKind kind, const QString& text, MessageAnswered answered) {
        window.Message(kind, text, std::move(answered));
    };
    auto* editor = new ProfileWindow(window.WordTable(), window.Account(), std::move(profile),
                                     AuxLookFor(window.Records()), &window);
    QObject::connect(editor, &QDialog::finished, &window, [closed = std::move(closed)] {
        if (closed) closed();
    });
    window.OpenDialog(editor);
}

}  // namespace kavra
