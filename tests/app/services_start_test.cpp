// The main window with real web services on loopback: our services server up, every service down,
// and services that answer too slowly. The window must come up within the request limits.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "app/account_windows.h"
#include "app/main_window.h"
#include "app/side_icons.h"
#include "app_fixture.h"
#include "loopback_services.h"
#include "net/web/curl_transport.h"
#include "records/cipher.h"
#include "records/file_system.h"
#include "records/services_address.h"
#include "records/settings.h"
#include "server/http_server.h"
#include "server/sqlite_store.h"
#include "tests/net/local_ftp_server.h"
#include "ui/windows/account_window.h"
#include "ui/windows/profile_window.h"
#include "ui/windows/services_page.h"
#include "ui/windows/statistics_window.h"

namespace kavra {
namespace {

using testing::AppFolder;
using testing::RecordingMessages;
using testing::WaitUntil;

// A stand-in for a services host: its directory sends every service to `target`.
class StubHost {
public:
    StubHost() {
        server_.Get("/directory", [this](const httplib::Request&, httplib::Response& r) {
            std::string text;
            const auto entry = [&](const char* key, const std::string& path, std::uint16_t startKey = kPasswordKey) {
                text += std::string(key) + "=" + EncipherText(target + path, startKey) + "#\n";
            };
            entry("WTGamesPatt", "/world");
            entry("StatPath", "/stat");
            entry("AccPath", "/account");
            entry("PicPath", "/pic/");
            entry("EchoPath", "/get_ip.php");
            entry("TourPath", "/tour", kTournamentKey);
            r.set_content(text, "text/plain");
        });
        // Every service of the slow host holds its answer until the test ends.
        server_.Post(R"(/slow/.*)", [this](const httplib::Request&, httplib::Response& r) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(15), [this] { return release_; });
            r.set_content("$1", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~StubHost() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    std::string target;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

class ServicesStart : public ::testing::Test {
protected:
    ServicesStart() {
        folder.WriteGoodInstallation();
        WebServices::SetTransportFactory(
            [](std::stop_token stop) { return std::make_unique<web::CurlTransport>(stop); });
    }
    ~ServicesStart() override { ::unsetenv(kDirectoryVariable); }

    // Starts the window with the directory at `directory`; returns the milliseconds until it is up.
    // `introPaints`, when given, counts the paints of the intro meanwhile.
    qint64 Start(const std::string& directory, int* introPaints = nullptr) {
        // No directory: the variable is not set, as for a game started from the menu.
        if (directory.empty()) ::unsetenv(kDirectoryVariable);
        else ::setenv(kDirectoryVariable, directory.c_str(), 1);
        QElapsedTimer timer;
        timer.start();
        window = std::make_unique<MainWindow>(folder.Path(), &messages);
        testing::PaintCounter counter(window->findChild<IntroView*>());
        window->show();
        EXPECT_TRUE(WaitUntil([&] { return !window->FirstPaintPending(); }, 20000));
        if (introPaints) *introPaints = counter.Paints();
        const qint64 elapsed = timer.elapsed();
        QTest::keyRelease(window.get(), Qt::Key_Space);
        EXPECT_TRUE(window->MenuMode());
        return elapsed;
    }
    // Our services server, in this process on a free loopback port; returns its base URL.
    std::filesystem::path ServerData() const {
        const std::filesystem::path data = std::filesystem::path(folder.Parent().toStdString()) / "server-data";
        std::filesystem::create_directories(data / "pictures");
        return data;
    }
    std::string StartOurServer(const std::string& ftpUrl = {}) {
        services = std::make_unique<testing::InProcessServices>(ServerData(), ftpUrl);
        EXPECT_FALSE(services->Base().empty());
        return services->Base();
    }
    // The window's connections close with it; a server waits for open ones when it stops.
    void StopAll() {
        window.reset();
        services.reset();
    }
    // The statistics window once its figures are in.
    StatisticsWindow* OpenStatistics() {
        window->Icons().ShowStatistics();
        StatisticsWindow* stat = window->findChild<StatisticsWindow*>();
        if (stat) {
            EXPECT_TRUE(WaitUntil([&] { return !stat->Reading(); }, 15000));
        }
        return stat;
    }
    // The account window once what it reads at opening is in.
    AccountWindow* OpenAccount() {
        window->AccountWindowsOf().Open(false);
        AccountWindow* account = window->findChild<AccountWindow*>();
        if (account) {
            Settle(*account);
        }
        return account;
    }
    template <typename Window>
    static void Settle(const Window& window) {
        EXPECT_TRUE(WaitUntil([&] { return !window.Busy(); }, 15000));
    }

    AppFolder folder;
    RecordingMessages messages;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<testing::InProcessServices> services;
};

TEST_F(ServicesStart, OurServerCountsTheLaunchAndFillsTheStatisticsWindow) {
    const std::string base = StartOurServer();
    Start(base + "/directory");
    const Settings& settings = window->Records().settings;
    EXPECT_EQ(settings.StatisticsUrl, base + "/stat");
    EXPECT_EQ(settings.WorldTopTenUrl, base + "/world");
    EXPECT_EQ(settings.AddressEchoUrl, base + "/get_ip.php");
    // The jobs, run here on the test's own thread.
    EXPECT_EQ(window->Web().PublicAddressJob()({}), "127.0.0.1");

    // The menu board reads the same services.
    const auto games = window->Web().BoardJob(2, {})({});
    ASSERT_TRUE(games);
    EXPECT_EQ(games->value, "0");
    const auto best = window->Web().BoardJob(3, {})({});
    ASSERT_TRUE(best);
    EXPECT_EQ(best->name, "No");
    EXPECT_TRUE(window->Web().BoardJob(7, {})({}));

    window->Records().settings.WorldNick = "Incognito";
    window->Records().settings.LikeSent = false;
    StatisticsWindow* stat = OpenStatistics();
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(stat->Value(0)->text(), "1") << "the launch report was counted";
    EXPECT_EQ(stat->Value(2)->text(), "0");
    EXPECT_EQ(stat->Note()->text(), "This statistic is maintained since version 5.7");
    ASSERT_TRUE(stat->LikeButton()->isEnabled());

    // The vote asks for a nick first; a one-letter nick is asked again, a good one is sent.
    stat->LikeButton()->click();
    ASSERT_NE(stat->NickQuestion(), nullptr);
    stat->NickQuestion()->setTextValue("A");
    stat->NickQuestion()->accept();
    ASSERT_NE(stat->NickQuestion(), nullptr);
    stat->NickQuestion()->setTextValue("Vera");
    stat->NickQuestion()->accept();
    EXPECT_EQ(stat->NickQuestion(), nullptr);
    stat->LikeButton()->click();  // a second press while the vote is on its way sends nothing
    ASSERT_TRUE(WaitUntil([&] { return !stat->Voting(); }, 15000));
    EXPECT_EQ(stat->Value(2)->text(), "1");
    EXPECT_EQ(stat->Value(3)->text(), "Vera");
    EXPECT_FALSE(stat->LikeButton()->isEnabled());
    EXPECT_TRUE(settings.LikeSent);
    EXPECT_EQ(settings.WorldNick, "Vera");
    EXPECT_EQ(services->Store().ReadStatistics(815).stat4, "Vera");
    stat->close();
    StopAll();
}

// A game started from the menu cannot set KAVRA_DIRECTORY: the account window's page "Services"
// takes a community's address, reads its directory at once and keeps it for the next start; the
// variable, when set, still wins.
TEST_F(ServicesStart, TheServicesPageTakesACommunityAtOnceAndTheVariableStillWins) {
    const std::string base = StartOurServer();
    Start("");
    EXPECT_NE(window->Records().settings.StatisticsUrl, base + "/stat");
    AccountWindow* account = OpenAccount();
    ASSERT_NE(account, nullptr);
    auto* page = account->findChild<ServicesPage*>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->AddressField()->text().isEmpty());
    EXPECT_TRUE(page->UseButton()->isEnabled());

    // Not an address: said so, nothing kept.
    page->AddressField()->setText(QStringLiteral("ftp://kavra.example.org"));
    page->UseButton()->click();
    EXPECT_EQ(page->StatusLabel()->text(), "The address must begin with http:// or https://");
    const std::string file = folder.File(kServicesFileName);
    EXPECT_FALSE(std::filesystem::exists(file));

    // The community's base address: its directory is read at once, and the next request goes there.
    page->AddressField()->setText(QString::fromStdString(base + "/"));
    page->UseButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return !page->StatusLabel()->text().isEmpty(); }, 15000));
    EXPECT_EQ(page->StatusLabel()->text(), "The services answer.");
    EXPECT_EQ(page->AddressField()->text().toStdString(), base + "/directory");
    const Settings& settings = window->Records().settings;
    EXPECT_EQ(settings.StatisticsUrl, base + "/stat");
    EXPECT_EQ(settings.AddressEchoUrl, base + "/get_ip.php");
    EXPECT_EQ(window->Web().PublicAddressJob()({}), "127.0.0.1");
    account->close();
    window.reset();
    LocalFileSystem files;
    EXPECT_EQ(files.ReadFile(file), base + "/directory\n");

    // The next start reads it from the very first request.
    Start("");
    EXPECT_EQ(window->Records().settings.StatisticsUrl, base + "/stat");
    window.reset();

    // KAVRA_DIRECTORY wins: the page shows it and takes no other.
    Start("http://127.0.0.1:9/directory");
    // (Its directory does not answer, so the addresses the settings file kept from the last start
    // stay, as for any directory that is down.)
    EXPECT_EQ(ServiceDirectoryUrl(window->Records().settings), "http://127.0.0.1:9/directory");
    account = OpenAccount();
    ASSERT_NE(account, nullptr);
    page = account->findChild<ServicesPage*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->AddressField()->text(), "http://127.0.0.1:9/directory");
    EXPECT_TRUE(page->AddressField()->isReadOnly());
    EXPECT_FALSE(page->UseButton()->isEnabled());
    EXPECT_EQ(page->StatusLabel()->text(), "Set by KAVRA_DIRECTORY, which wins.");
    account->close();
    StopAll();
}

TEST_F(ServicesStart, TheAccountOfTheUserFileLogsInAtStartUp) {
    const std::string base = StartOurServer();
    auto net = std::make_unique<web::CurlTransport>();
    web::TZuZUser user;
    user.Nick = "Vera", user.Pw = "s3#cret", user.City = "Omsk", user.Country1 = "Russia", user.Country2 = "1-001";
    user.Sex = 'W', user.EMail = "vera@example.org";
    // The stored password's "#" logs in as "-": that is the password the account was made with.
    user.Pw = "s3-cret";
    ASSERT_EQ(web::RegisterAccount(*net, base + "/account", user), web::TokenReply::Done);
    net.reset();  // its kept-alive connection would hold the server's stop
    const std::string userFile = (folder.Parent() + "/ZuZUser.zuz").toStdString();
    LocalFileSystem files;
    ASSERT_TRUE(WriteUserFile(files, userFile, "Vera", EncipherText("s3#cret")));

    Start(base + "/directory");
    EXPECT_EQ(window->Account().AccountState, kLoggedIn);
    EXPECT_EQ(window->Account().user.City, "Omsk");
    EXPECT_EQ(window->Menu()->AccountState(), kLoggedIn) << "the menu's lamp";
    window.reset();

    // A password the service refuses starts the game not logged in, the user file kept.
    ASSERT_TRUE(WriteUserFile(files, userFile, "Vera", EncipherText("wrong")));
    Start(base + "/directory");
    EXPECT_EQ(window->Account().AccountState, kNotLoggedIn);
    EXPECT_TRUE(window->Account().userFile);
    EXPECT_TRUE(files.Exists(userFile));
    StopAll();
}

TEST_F(ServicesStart, TheAccountWindowCreatesAnAccountKeepsItAndLogsInAndOut) {
    const std::string base = StartOurServer();
    Start(base + "/directory");
    auto* account = OpenAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->StarName(), "StarR0");
    EXPECT_FALSE(account->PlayGlobalRating()->isEnabled()) << "only from a game start";
    EXPECT_FALSE(account->CreateButton()->isEnabled());

    QTest::keyClicks(account->NickField(), "Vera");
    QTest::keyClicks(account->PasswordField(), "pw12");
    QTest::keyClicks(account->CityField(), "Omsk");
    EXPECT_FALSE(account->CreateButton()->isEnabled()) << "the e-mail is still missing";
    QTest::keyClicks(account->EMailField(), "vera@example.org");
    ASSERT_TRUE(account->CreateButton()->isEnabled());
    account->CreateButton()->click();
    Settle(*account);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().text, "Your account has been successfully created!");
    EXPECT_EQ(window->Account().AccountState, kLoggedIn);
    EXPECT_EQ(account->StarName(), "StarY0");
    EXPECT_EQ(account->MembersLabel()->text(), "Club members: 1");
    EXPECT_EQ(account->LogInButton()->text(), "Sign out");
    EXPECT_FALSE(account->NickField()->isEnabled());
    EXPECT_TRUE(account->PageRows(2).contains("Games played: 0"));

    // Keep the log-in in the user file beside the application folder, then forget it again.
    const std::string userFile = (folder.Parent() + "/ZuZUser.zuz").toStdString();
    ASSERT_TRUE(account->SaveButton()->isEnabled());
    account->SaveButton()->click();
    LocalFileSystem files;
    ASSERT_TRUE(files.Exists(userFile));
    EXPECT_EQ(ReadUserFile(files, userFile)->nick, "Vera");
    EXPECT_TRUE(account->DeleteButton()->isEnabled());
    account->DeleteButton()->click();
    EXPECT_FALSE(files.Exists(userFile));

    // Out, a wrong password, and in again.
    account->LogInButton()->click();
    EXPECT_EQ(window->Account().AccountState, kNotLoggedIn);
    account->PasswordField()->clear();
    QTest::keyClicks(account->PasswordField(), "nope");
    account->LogInButton()->click();
    Settle(*account);
    EXPECT_EQ(messages.shown.back().text, "Login failed!");
    EXPECT_EQ(messages.shown.back().kind, MessageKind::Notice);
    EXPECT_EQ(window->Account().AccountState, kNotLoggedIn);
    // Guessing on: after the fifth wrong password the services make this address wait, and the
    // window says so instead of "Login failed!".
    const QString waitNotice = "Too many wrong passwords! Wait a moment and try again.";
    // A loaded machine may check a guess only after its wait has passed: the waits grow until one
    // lands within.
    for (int i = 0; i < 10 && messages.shown.back().text != waitNotice; ++i) {
        account->LogInButton()->click();
        Settle(*account);
    }
    EXPECT_EQ(messages.shown.back().text, waitNotice);
    EXPECT_EQ(window->Account().AccountState, kNotLoggedIn);
    account->PasswordField()->clear();
    QTest::keyClicks(account->PasswordField(), "pw12");
    // The wait is a second after the fifth and doubles with each further guess, up to a minute.
    for (int i = 0; i < 700 && window->Account().AccountState != kLoggedIn; ++i) {
        QTest::qWait(100);
        account->LogInButton()->click();
        Settle(*account);
    }
    EXPECT_EQ(window->Account().AccountState, kLoggedIn);
    EXPECT_EQ(window->Account().user.City, "Omsk");

    // A game record puts the account in the top ten.
    web::TZuZGame game;
    game.Kon = 10, game.Rating = 12.5;
    {
        web::CurlTransport net;
        ASSERT_TRUE(web::SaveGameRecord(net, base + "/account", "Vera", "pw12", game));
    }
    EXPECT_TRUE(account->PageRows(3).isEmpty());
    account->close();
    // The closed window goes at the next turn of the events.
    ASSERT_TRUE(WaitUntil([&] { return window->findChild<AccountWindow*>() == nullptr; }, 5000));
    account = OpenAccount();
    ASSERT_NE(account, nullptr);
    ASSERT_EQ(account->PageRows(3).size(), 1);
    EXPECT_TRUE(account->PageRows(3)[0].startsWith("1. Vera Omsk")) << account->PageRows(3)[0].toStdString();
    EXPECT_TRUE(account->PageRows(3)[0].endsWith("12,500"));
    EXPECT_TRUE(account->PageRows(2).contains("Rating: 12,500"));
    EXPECT_TRUE(account->PageRows(2).contains("Place: 1"));
    account->close();
    StopAll();
}

// Our services announce the upload over HTTP, which the game takes; with only the FTP address
// announced (as other services may), the photo goes by FTP. The FTP server writes to a folder of
// its own here, so each upload shows which way it went.
TEST_F(ServicesStart, TheProfileWindowSavesItsTextsAndUploadsAPhotoOverHttpOrFtp) {
    const std::filesystem::path ftpFolder = ServerData() / "ftp";
    std::filesystem::create_directories(ftpFolder);
    web::testing::LocalFtpServer ftp(KAVRA_FTP_PYTHON, KAVRA_FTP_SERVER_SCRIPT, ftpFolder.string(), "kavra",
                                     "pictures12");
    if (ftp.missing()) GTEST_SKIP() << web::testing::LocalFtpServer::kMissing;
    ASSERT_GT(ftp.port(), 0) << ftp.problem();
    const std::string base = StartOurServer("ftp://kavra:pictures12@127.0.0.1:" + std::to_string(ftp.port()) + "/");
    ASSERT_TRUE(testing::AccountInUserFile(base, folder.Path().toStdString(), "Vera", "pw12"));
    Start(base + "/directory");
    ASSERT_EQ(window->Account().AccountState, kLoggedIn);
    ASSERT_FALSE(window->Records().settings.PictureUploadUrl.empty());

    auto* account = OpenAccount();
    ASSERT_NE(account, nullptr);
    account->Pages()->setCurrentIndex(4);
    auto* refresh = account->Pages()->widget(4)->findChild<CardsButton*>();
    ASSERT_NE(refresh, nullptr);
    refresh->click();
    auto* profile = window->findChild<ProfileWindow*>();
    ASSERT_NE(profile, nullptr);
    EXPECT_FALSE(profile->UpdateButton()->isEnabled());

    // "$" and "~" would break the reply: they are saved as spaces.
    QTest::keyClicks(profile->Field(0), "Vera$Li~Orlova");
    QTest::keyClicks(profile->Field(5), "https://example.org");
    ASSERT_TRUE(profile->UpdateButton()->isEnabled());
    profile->UpdateButton()->click();
    Settle(*profile);
    EXPECT_FALSE(profile->UpdateButton()->isEnabled());
    EXPECT_EQ(window->Account().user.Info.Name1, "Vera Li Orlova");
    EXPECT_EQ(window->Account().user.Info.WebSite, "https://example.org");

    // Only a JPEG of exactly 200 x 250 is taken.
    const QString dir = folder.Parent();
    QImage picture(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    picture.fill(QColor(90, 140, 200));
    ASSERT_TRUE(picture.save(dir + "/good.jpg", "JPG"));
    ASSERT_TRUE(picture.save(dir + "/png.jpg", "PNG"));
    ASSERT_TRUE(picture.copy(0, 0, kPhotoWidth, kPhotoHeight + 1).save(dir + "/tall.jpg", "JPG"));
    const QString refusal = "The photo must be a JPEG picture of 200 x 250 pixels!";
    for (const char* name : {"/png.jpg", "/tall.jpg", "/missing.jpg"}) {
        messages.shown.clear();
        profile->ChoosePhoto(dir + name);
        ASSERT_EQ(messages.shown.size(), 1u) << name;
        EXPECT_EQ(messages.shown[0].text, refusal) << name;
        EXPECT_FALSE(profile->PhotoButton()->isEnabled()) << name;
    }
    profile->ChoosePhoto(dir + "/good.jpg");
    ASSERT_TRUE(profile->PhotoButton()->isEnabled());
    profile->PhotoButton()->click();
    Settle(*profile);
    EXPECT_FALSE(profile->PhotoButton()->isEnabled());
    EXPECT_TRUE(window->Account().pictureLoaded[0]) << "read back from the picture store";
    EXPECT_TRUE(std::filesystem::exists(ServerData() / "pictures" / "Vera.jpg"));
    EXPECT_FALSE(std::filesystem::exists(ftpFolder / "Vera.jpg"));

    ASSERT_FALSE(window->Records().settings.PicturePostUrl.empty());
    window->Records().settings.PicturePostUrl.clear();
    profile->ChoosePhoto(dir + "/good.jpg");
    profile->PhotoButton()->click();
    Settle(*profile);
    EXPECT_FALSE(profile->PhotoButton()->isEnabled());
    EXPECT_TRUE(std::filesystem::exists(ftpFolder / "Vera.jpg"));
    profile->close();
    account->close();
    StopAll();
}

TEST_F(ServicesStart, EveryServiceDownStillStartsAtOnceAndSaysNoConnect) {
    StubHost host;
    host.target = testing::DeadLoopbackAddress();
    const qint64 elapsed = Start(host.Url("/directory"));
    EXPECT_LT(elapsed, 3000);
    EXPECT_EQ(window->Records().settings.StatisticsUrl, host.target + "/stat");
    StatisticsWindow* stat = OpenStatistics();
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(stat->Value(0)->text(), "No Connect");
    EXPECT_EQ(stat->Value(1)->text(), "");
    EXPECT_FALSE(window->Web().BoardJob(1, {})({}));
    stat->close();

    // The account window stays usable: its top ten says "No Connect", a log-in fails with a notice.
    auto* account = OpenAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->PageRows(3), QStringList(10, "No Connect"));
    QTest::keyClicks(account->NickField(), "Vera");
    QTest::keyClicks(account->PasswordField(), "pw12");
    account->LogInButton()->click();
    Settle(*account);
    EXPECT_EQ(messages.shown.back().text, "Login failed!");
    EXPECT_EQ(window->Account().AccountState, kNotLoggedIn);
    account->close();
    window.reset();
}

TEST_F(ServicesStart, ASlowServiceDelaysTheStartUpOnlyForTheShortLimitWhileTheIntroAnimates) {
    StubHost host;
    host.target = host.Url("/slow");
    // The directory answers at once; the launch report waits for a statistics service that never
    // answers, and gives up after its three seconds. The intro paints all the while.
    int introPaints = 0;
    const qint64 elapsed = Start(host.Url("/directory"), &introPaints);
    EXPECT_GE(elapsed, 2500);
    EXPECT_LT(elapsed, 8000);
    EXPECT_GE(introPaints, 10) << "in " << elapsed << " ms";
    EXPECT_TRUE(window->isVisible());
    window.reset();
}

}  // namespace
}  // namespace kavra
