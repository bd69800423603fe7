// The world windows of the real main window against our services server in-process on loopback:
// results posted through the request layer are read back in the world top-ten window, the result
// window's Send puts a score into the table, and with the server gone every area says
// "No Connect" while the windows stay usable.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "app/main_window.h"
#include "app/world_windows.h"
#include "app_fixture.h"
#include "loopback_services.h"
#include "net/web/curl_transport.h"
#include "net/web/requests.h"
#include "records/cipher.h"
#include "server/http_server.h"
#include "server/sqlite_store.h"

namespace kavra {
namespace {

using testing::AppFolder;
using testing::RecordingMessages;
using testing::WaitUntil;

// One result as the tests post it; Post copies nick, city, country, sex and score into a request
// row, so the country may be a code such as "1-035" or a name such as "Italy", as the table being
// tested expects.
struct Posted {
    const char *nick, *city, *country, *sex;
    int score;
};

// Each test gets a fresh program folder, a services store and server inside it on a free loopback
// port, a shown main window, and world windows built over that main window's records.
class WorldServices : public ::testing::Test {
protected:
    // Members are built in declaration order: folder (whose path data_ needs) comes first; then
    // data_, store_ and host_. The comma inside store_'s initializer creates the pictures folder
    // before the store opens its database file.
    WorldServices()
        : data_(std::filesystem::path(folder.Path().toStdString()) / "server-data"),
          store_((std::filesystem::create_directories(data_ / "pictures"), data_ / "kavra-services.db")),
          host_(store_, data_) {
        // This runs after every member is built, so it cannot affect the paths that data_ and
        // store_ took from folder.
        folder.WriteGoodInstallation();
        // The web services then make curl transports, so the windows' requests really reach the
        // server on loopback.
        WebServices::SetTransportFactory(
            [](std::stop_token stop) { return std::make_unique<web::CurlTransport>(stop); });
        // Port 0 lets the system choose a free port; Start returns the port it bound, and anything
        // not above zero counts as a failure.
        const int port = host_.Start("127.0.0.1", 0);
        EXPECT_GT(port, 0);
        base_ = "http://127.0.0.1:" + std::to_string(port);
        ::setenv(kDirectoryVariable, (base_ + "/directory").c_str(), 1);
        // The directory variable is set on the line above, before the main window is made.
        window = std::make_unique<MainWindow>(folder.Path(), &messages);
        window->show();
        // The first paint may take up to 20 seconds; the window is only used after it.
        EXPECT_TRUE(WaitUntil([&] { return !window->FirstPaintPending(); }, 20000));
        QTest::keyRelease(window.get(), Qt::Key_Space);
        // The world windows get the main window's records and the recorded messages, a default
        // look and an empty effect player.
        world = std::make_unique<WorldWindows>(
            window->Records(), messages, [] { return AuxLook{}; }, EffectPlayer{});
    }
    // The world windows go first because they were given the main window's records, then the main
    // window; the server is stopped only after both are gone.
    ~WorldServices() override {
        world.reset();
        window.reset();
        host_.Stop();
        ::unsetenv(kDirectoryVariable);
    }

    // An account's cycle result is taken only once its game record has completed a cycle: five
    // sessions, each booked (ten more games) and settled afterwards, the fifth with one more cycle.
    void CompleteAccountCycle(const std::string& nick, const std::string& city) {
        // ASSERT inside a void helper only leaves the helper; the test goes on, and gtest reports
        // the failure.
        web::CurlTransport net;
        web::TZuZUser user;
        user.Nick = nick, user.Pw = "pw12", user.City = city, user.Sex = 'M';
        ASSERT_EQ(web::RegisterAccount(net, base_ + "/account", user), web::TokenReply::Done);
        web::TZuZGame game;
        // The starting record: Kon 50 in one session.
        game.Kon = 50, game.Sessions = 1;
        ASSERT_TRUE(web::SaveGameRecord(net, base_ + "/account", nick, "pw12", game));
        // Trace: session 1 saves Kon 60 with KonL 0, then KonL 10; session 4 saves Kon 90, then
        // KonL 40; session 5 saves Kon 100, then Sessions 2 with KonL 0.
        for (int session = 1; session <= 5; ++session) {
            game.Kon = 50 + session * 10, game.Sessions = 1, game.KonL = 0;
            ASSERT_TRUE(web::SaveGameRecord(net, base_ + "/account", nick, "pw12", game)) << session;
            game.Sessions = session == 5 ? 2 : 1, game.KonL = session == 5 ? 0 : session * 10;
            ASSERT_TRUE(web::SaveGameRecord(net, base_ + "/account", nick, "pw12", game)) << session;
        }
    }

    // Posts results the way any game would, through the request layer.
    void Post(int category, const std::vector<Posted>& results) {
        // A new transport for each call, so the helper does not depend on the windows' own
        // connections.
        web::CurlTransport net;
        for (const Posted& p : results) {
            web::TZuZRecord row;
            // GID picks the category, such as the plain, account or Android world table.
            row.GID = category;
            row.Nick = p.nick;
            row.City = p.city;
            row.Country = p.country;
            row.R07 = p.sex;
            row.Score = p.score;
            row.R10.assign(1, '#');  // as the game sends it
            // The place the server answers is filled in but not checked here.
            int place = 0;
            // The first failed post stops the loop, so later results in the list are not sent.
            ASSERT_TRUE(web::WorldResult(net, base_ + "/world", row, place)) << p.nick;
        }
    }

    // Sends every service to a loopback port where nothing listens: connections are refused at once.
    void ServicesDown() {
        // Only the settings are changed; the fixture's server keeps running, but the windows no
        // longer reach it.
        const std::string dead = testing::DeadLoopbackAddress();
        Settings& settings = window->Records().settings;
        settings.WorldTopTenUrl = dead + "/world";
        // The account address is stored enciphered, unlike the two plain URLs next to it.
        settings.AccountAddress = EncipherText(dead + "/account");
        settings.OnlineTournamentUrl = dead + "/tour";
    }

    // Waits until the window's answer is in and drawn.
    static void Settle(const WorldTopTenWindow* read) {
        // Up to 15 seconds, since real HTTP requests are on the way.
        EXPECT_TRUE(WaitUntil([&] { return !read->Loading(); }, 15000));
    }
    // The result window counts as settled when it is no longer sending, whether the send worked or
    // not.
    static void Settle(const WorldResultWindow* result) {
        EXPECT_TRUE(WaitUntil([&] { return !result->Sending(); }, 15000));
    }

    // Declared before data_ on purpose: data_ is built from the folder's path.
    AppFolder folder;
    RecordingMessages messages;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<WorldWindows> world;

private:
    // The folder that holds the server's database and its pictures.
    std::filesystem::path data_;
    server::SqliteStore store_;
    server::HttpServer host_;
    std::string base_;
};

// Four plain results, with Vera twice, and one Android result that must not appear in table 3.
TEST_F(WorldServices, PostedResultsAreReadBackWithFlagsFacesSizeAndOwnResults) {
    Post(web::kWorldCategory, {{"Vera", "Oslo", "1-035", "W", 512},
                               {"Boris", "Kazan", "1-001", "M", 880},
                               {"Mila", "Lima", "4-010", "W", 300},
                               {"Vera", "Oslo", "1-035", "W", 120}});
    Post(web::kWorldCategoryAndroid, {{"Droid", "Rome", "Italy", "M", 50}});
    Settings& settings = window->Records().settings;
    settings.WorldNick = "Vera";
    settings.WorldCity = "Oslo";

    WorldTopTenWindow* read = world->OpenWorldTopTen(window.get(), 3);
    ASSERT_NE(read, nullptr);
    Settle(read);
    // Rows come out by score, highest first: 880, 512, 300, 120. Both of Vera's results stay as
    // separate places.
    EXPECT_EQ(read->RowTexts(),
              QStringList({"1. Boris Kazan 880", "2. Vera Oslo 512", "3. Mila Lima 300", "4. Vera Oslo 120"}));
    const WorldRows& rows = read->Showing().rows;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].countryCode, "1-001");
    EXPECT_EQ(rows[0].sex, 'M');
    EXPECT_EQ(rows[1].sex, 'W');
    // The size counts the four plain results only; the Android post is in another category.
    EXPECT_EQ(read->Showing().size, 4);
    ASSERT_FALSE(read->Showing().ownFailed);
    // The places around the player's best result.
    const WorldRows& own = read->Showing().own;
    // Index 1 is Vera's best (place 2, 512); the player flags mark both of Vera's rows, 1 and 3,
    // and no one else's.
    ASSERT_EQ(own.size(), 4u);
    EXPECT_EQ(own[1].place, 2);
    EXPECT_EQ(own[1].nick, "Vera");
    EXPECT_EQ(own[1].value, "512");
    const bool mine[] = {false, true, false, true};
    for (std::size_t i = 0; i < own.size(); ++i) EXPECT_EQ(own[i].player, mine[i]) << i;

    // Table 2 looks for the account's results; with nobody logged in there is nothing to ask.
    read->TableIcon(2)->click();
    Settle(read);
    EXPECT_FALSE(read->Showing().ownFailed);
    EXPECT_TRUE(read->Showing().own.empty());
    // The account must finish a cycle before the world account result for it is posted.
    CompleteAccountCycle("Acc", "Riga");
    Post(web::kWorldCategoryAccount, {{"Acc", "Riga", "Latvia", "M", 70}});
    // From here on the world windows know who is logged in, so a refresh can look up that
    // account's own results.
    world->SetAccountIdentity([] { return WorldWindows::AccountIdentity{"Acc", "Riga"}; });
    read->Refresh();
    Settle(read);
    ASSERT_EQ(read->Showing().own.size(), 1u);
    EXPECT_TRUE(read->Showing().own[0].player);
    // Tables 2 and 4 join the country to the city: "Riga, Latvia".
    EXPECT_EQ(read->RowTexts(), QStringList({"1. Acc Riga, Latvia 70"}));

    // Table 4 reads the Android category, which holds only Droid's 50.
    read->TableIcon(4)->click();
    Settle(read);
    EXPECT_EQ(read->RowTexts(), QStringList({"1. Droid Rome, Italy 50"}));
    EXPECT_EQ(read->Showing().size, 1);

    // The club tables come from the files beside the program.
    read->ChooseTable(6);
    EXPECT_EQ(read->RowTexts().front(), "1. Vera 400");
    EXPECT_EQ(read->RowTexts().size(), 10);
    read->close();
    // The main menu's button comes back to the last score table shown.
    EXPECT_EQ(world->LastTable(), 6);
    WorldTopTenWindow* again = world->OpenFromMenu(window.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Table(), 3);
    again->close();
}

TEST_F(WorldServices, TheResultWindowSendsThePassportAndTheWorldTableShowsIt) {
    // Boris holds 880, so a score of 1000 must come out first.
    Post(web::kWorldCategory, {{"Boris", "Kazan", "1-001", "M", 880}});
    Settings& settings = window->Records().settings;
    settings.WorldNick = "Vera";
    settings.WorldCity = "Oslo";
    settings.WorldCountry = "1-035";
    settings.WorldSex = "W";
    // The passport fields set above make Send enabled as soon as the window opens.
    WorldResultWindow* result = world->OpenWorldResult(window.get(), 1000);
    ASSERT_TRUE(result->SendButton()->isEnabled());
    result->SendButton()->click();
    Settle(result);
    EXPECT_EQ(result->Place(), 1);
    // After a successful send the button stays off, so one window sends one result.
    EXPECT_FALSE(result->SendButton()->isEnabled());
    result->close();

    WorldTopTenWindow* read = world->OpenWorldTopTen(window.get(), 3);
    Settle(read);
    EXPECT_EQ(read->RowTexts().front(), "1. Vera Oslo 1000");
    // The country code and sex come from the passport settings sent with the result.
    EXPECT_EQ(read->Showing().rows.front().countryCode, "1-035");
    EXPECT_EQ(read->Showing().rows.front().sex, 'W');
    read->close();
}

TEST_F(WorldServices, WithTheServerDownEveryAreaSaysNoConnectAndNothingIsLost) {
    Settings& settings = window->Records().settings;
    settings.WorldNick = "Vera";
    settings.WorldCity = "Oslo";
    // The nick and city are set first, so the own-results area also makes a request, and that
    // request fails.
    ServicesDown();

    WorldTopTenWindow* read = world->OpenWorldTopTen(window.get(), 3);
    Settle(read);
    EXPECT_TRUE(read->Showing().rowsFailed);
    EXPECT_TRUE(read->Showing().ownFailed);
    // A failed size request shows no size at all, that is zero.
    EXPECT_FALSE(read->Showing().size);
    // Every network table fails in the same way: 1 and 2 (account), 4 (Android) and 5
    // (tournament).
    for (const int table : {1, 2, 4, 5}) {
        read->ChooseTable(table);
        Settle(read);
        EXPECT_TRUE(read->Showing().rowsFailed) << table;
    }
    read->ChooseTable(7);
    EXPECT_EQ(read->RowTexts().front(), "1. Vera 400") << "the club tables need no network";
    // Even a refresh that fails hides the button.
    read->RefreshButton()->click();
    EXPECT_TRUE(read->RefreshButton()->isHidden());
    // Drawing the window with every area failed must work.
    read->grab();
    read->close();

    const std::size_t before = messages.shown.size();
    WorldResultWindow* result = world->OpenWorldResult(window.get(), 640);
    result->SendButton()->click();
    Settle(result);
    // Exactly one notice appears for the failed send; before is read just ahead of it, so earlier
    // notices do not count.
    ASSERT_EQ(messages.shown.size(), before + 1);
    EXPECT_EQ(messages.shown.back().text, "Unable to write the result of the game!");
    EXPECT_EQ(messages.shown.back().kind, MessageKind::Notice);
    EXPECT_TRUE(result->SendButton()->isEnabled()) << "the player may try again";
    EXPECT_EQ(result->Score(), 640);
    result->close();
    // The club file is read back line by line and compared with the lines the folder was given.
    EXPECT_EQ(folder.ReadLines(kClubFileName), testing::ClubLines()) << "nothing stored was touched";
}

TEST_F(WorldServices, AClosedServiceShowsTheNoticeInsteadOfTheWindow) {
    // With the service marked closed, the menu opens no window.
    window->Records().settings.WorldTopTenOpen = false;
    const std::size_t before = messages.shown.size();
    EXPECT_EQ(world->OpenFromMenu(window.get()), nullptr);
    ASSERT_EQ(messages.shown.size(), before + 1);
    EXPECT_EQ(messages.shown.back().text, "World Top Ten Tournament is temporarily unavailable!");
    EXPECT_EQ(messages.shown.back().kind, MessageKind::Notice);
}

TEST_F(WorldServices, ThePassportIsWrittenWithTheSettingsWhenItCloses) {
    bool closed = false;
    PassportWindow* passport = world->OpenPassport(window.get(), [&] { closed = true; });
    passport->NickField()->setText("Nadia");
    passport->CityField()->setText("Riga");
    // The test expects continent index 0 with country index 26 to be written to the settings file
    // as "1-026".
    passport->ContinentList()->setCurrentIndex(0);
    passport->CountryList()->setCurrentIndex(26);
    // Ok closes the passport, and that runs the callback given to OpenPassport.
    passport->OkButton()->click();
    EXPECT_TRUE(closed);
    const auto lines = folder.ReadLines(kSettingsFileName);
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    EXPECT_NE(all.find("Nadia"), std::string::npos);
    EXPECT_NE(all.find("Riga"), std::string::npos);
    EXPECT_NE(all.find("1-026"), std::string::npos);
}

}  // namespace
}  // namespace kavra
