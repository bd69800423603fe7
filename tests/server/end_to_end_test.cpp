// Every request of the game's web layer, sent through the real libcurl transport to a kavra-server
// on loopback and read with the game's own reply rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>

#include "net/web/curl_transport.h"
#include "net/web/ftp_upload.h"
#include "net/web/requests.h"
#include "records/cipher.h"
#include "protocol/service_directory.h"
#include "records/settings.h"
#include "server/http_server.h"
#include "tests/net/local_ftp_server.h"
#include "tests/server/test_store.h"

namespace kavra::web {
namespace {

namespace fs = std::filesystem;

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ =
            fs::temp_directory_path() / ("kavra-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "pictures");
        database_ = std::make_unique<server::testing::TestDatabase>(dir_);
        store_ = database_->Open();
        StartServer();
    }
    void StartServer(const std::string& ftpUrl = {}) {
        net_.reset();
        server_ = std::make_unique<server::HttpServer>(*store_, dir_);
        const int port = server_->Start("127.0.0.1", 0, {}, ftpUrl);
        ASSERT_GT(port, 0);
        base_ = "http://127.0.0.1:" + std::to_string(port);
        net_ = std::make_unique<CurlTransport>();
    }
    void TearDown() override {
        net_.reset();  // its kept-alive connections first, or the server waits for them
        server_.reset();
        store_.reset();
        database_.reset();
        fs::remove_all(dir_);
    }
    std::string Url(const char* path) const { return base_ + path; }

    fs::path dir_;
    std::unique_ptr<server::testing::TestDatabase> database_;
    std::unique_ptr<server::ServiceStore> store_;
    std::unique_ptr<server::HttpServer> server_;
    std::string base_;
    std::unique_ptr<CurlTransport> net_;
};

// No value a player may type changes how a reply reads: cities, e-mail addresses, profile texts and
// world rows holding the letters of the reply tokens ("no", "ok", "is") are taken by the services
// and read back by the game as they are, under every reply rule that carries them.
TEST_F(EndToEnd, TokenLettersInPlayersTextsReadBackUnderEveryRule) {
    const char* const values[] = {"Brno", "Reno", "Torino", "Hannover", "nora@example.org", "no", "oknois"};
    int n = 0;
    for (const std::string value : values) {
        SCOPED_TRACE(value);
        const std::string nick = "p" + std::to_string(++n);
        // Register: the token rule reads the service's own answer, never the values sent.
        TZuZUser user;
        user.Nick = nick, user.Pw = "pw", user.City = value, user.EMail = value, user.R01 = value, user.Sex = 'F';
        ASSERT_EQ(Ask(*net_, Url("/account"), request::RegisterAccount{user}).value, TokenReply::Done);

        // Read account: a single record; "no" inside it is the city, not a refusal.
        const auto account = Ask(*net_, Url("/account"), request::ReadAccount{nick, "pw"});
        ASSERT_TRUE(account.ok);
        EXPECT_EQ(account.value.City, value);
        EXPECT_EQ(account.value.EMail, value);

        // Read profile: a record separated by "~".
        TInfo14 info;
        info.Name1 = value, info.About = value, info.EMailO = value;
        ASSERT_TRUE(Ask(*net_, Url("/account"), request::SaveProfile{nick, "pw", info}).ok);
        const auto profile = Ask(*net_, Url("/account"), request::ReadProfile{nick});
        ASSERT_TRUE(profile.ok);
        EXPECT_EQ(profile.value.Name1, value);
        EXPECT_EQ(profile.value.About, value);

        // Read points: the number between the first two "$", whatever the account holds.
        EXPECT_TRUE(Ask(*net_, Url("/account"), request::ReadPoints{nick, "pw"}).ok);

        // World rows: list records.
        TZuZRecord row;
        row.GID = kWorldCategory, row.Nick = nick, row.City = value, row.Country = value, row.Score = n;
        row.R09 = value, row.R10 = "";
        const auto result = Ask(*net_, Url("/world"), request::WorldResult{row});
        ASSERT_TRUE(result.ok) << result.text.value_or("(no reply)");
        const auto top = Ask(*net_, Url("/world"), request::WorldTopTen{kWorldCategory});
        ASSERT_TRUE(top.ok);
        EXPECT_EQ(top.value[0].Nick, nick);
        EXPECT_EQ(top.value[0].City, value);
    }
    // A wrong password is still a refusal.
    const auto refused = Ask(*net_, Url("/account"), request::ReadAccount{"p1", "wrong"});
    EXPECT_FALSE(refused.ok);
    ASSERT_TRUE(refused.text);
    EXPECT_TRUE(protocol::web::IsRefusal(*refused.text));
}

TEST_F(EndToEnd, AccountService) {
    CurlTransport& net = *net_;
    const std::string url = Url("/account");
    TZuZUser user;
    user.Nick = "Vera", user.Pw = "s3cret", user.City = "\xD0\x9E\xD0\xBC\xD1\x81\xD0\xBA";  // Омск
    user.Country1 = "Russia", user.Country2 = "2-112", user.Sex = 'F', user.EMail = "vera@example.org";
    user.DateR = "01.02.2026", user.R04 = 5;  // the points a registration names are not granted
    EXPECT_EQ(RegisterAccount(net, url, user), TokenReply::Done);
    EXPECT_EQ(RegisterAccount(net, url, user), TokenReply::Taken);

    TZuZUser read;
    ASSERT_TRUE(ReadAccount(net, url, "Vera", "s3cret", read));
    EXPECT_EQ(read.City, user.City);
    EXPECT_EQ(read.Sex, 'F');
    EXPECT_EQ(read.Country1, "Russia");
    EXPECT_EQ(read.Country2, "2-112");
    EXPECT_EQ(read.R04, 0);
    // A wrong password and an unknown nick are refused alike.
    EXPECT_FALSE(ReadAccount(net, url, "Vera", "wrong", read));
    EXPECT_FALSE(ReadAccount(net, url, "Nobody", "s3cret", read));

    int count = 0;
    ASSERT_TRUE(ReadAccountCount(net, url, count));
    EXPECT_EQ(count, 1);

    TZuZGame game;
    game.Kon = 12, game.Best = 40, game.Rating = 12.75, game.Sessions = 1, game.KonL = 2, game.Score = 30;
    ASSERT_TRUE(SaveGameRecord(net, url, "Vera", "s3cret", game));
    EXPECT_FALSE(SaveGameRecord(net, url, "Vera", "wrong", game));
    TZuZGame stored;
    ASSERT_TRUE(ReadGameRecord(net, url, "Vera", "s3cret", stored));
    EXPECT_EQ(stored.Kon, 12);
    EXPECT_DOUBLE_EQ(stored.Rating, 12.75);
    EXPECT_EQ(stored.Score, 30);

    Rows<TZuZTop10> top;
    ASSERT_TRUE(ReadAccountTopTen(net, url, top));
    EXPECT_EQ(top[0].Nick, "Vera");
    EXPECT_EQ(top[0].City, user.City);
    EXPECT_EQ(top[0].Country, "2-112");  // the code the game draws the flag from
    EXPECT_EQ(top[0].Sex, 'F');
    EXPECT_DOUBLE_EQ(top[0].Rating, 12.75);
    EXPECT_EQ(top[1].Nick, "#");
    int place = 0;
    ASSERT_TRUE(AccountPlace(net, url, 13.0, place));
    EXPECT_EQ(place, 1);

    int points = -1;
    ASSERT_TRUE(ReadPoints(net, url, "Vera", "s3cret", points));
    EXPECT_EQ(points, 0);
    // A balance is its owner's: no read without the password.
    EXPECT_FALSE(ReadPoints(net, url, "Nobody", "s3cret", points));
    EXPECT_FALSE(ReadPoints(net, url, "Vera", "wrong", points));
    EXPECT_FALSE(ReadPoints(net, url, "Vera", "", points));

    TInfo14 info;
    info.Name1 = "Vera", info.About = "", info.WebSite = "https://example.org";
    ASSERT_TRUE(SaveProfile(net, url, "Vera", "s3cret", info));
    // Nobody else may overwrite it: a wrong or missing password, or an account that does not exist.
    TInfo14 forged;
    forged.Name1 = "Forged";
    EXPECT_FALSE(SaveProfile(net, url, "Vera", "wrong", forged));
    EXPECT_FALSE(SaveProfile(net, url, "Vera", "", forged));
    EXPECT_FALSE(SaveProfile(net, url, "Nobody", "s3cret", forged));
    TInfo14 profile;
    ASSERT_TRUE(ReadProfile(net, url, "Vera", profile));
    EXPECT_EQ(profile.Name1, "Vera");
    EXPECT_EQ(profile.About, "");
    EXPECT_EQ(profile.WebSite, "https://example.org");

    std::ofstream(dir_ / "pictures" / "Vera.jpg", std::ios::binary) << std::string("\xFF\xD8\xFF\xE0photo", 9);
    std::string jpeg;
    ASSERT_TRUE(ReadAccountPicture(net, Url("/pic/"), "Vera", jpeg));
    EXPECT_EQ(jpeg.size(), 9u);
    EXPECT_FALSE(ReadAccountPicture(net, Url("/pic/"), "Nobody", jpeg));
}

TEST_F(EndToEnd, TransferBetweenTwoAccounts) {
    CurlTransport& net = *net_;
    const std::string url = Url("/account");
    for (const char* nick : {"Ann", "Bob"}) {
        TZuZUser user;
        user.Nick = nick, user.Pw = std::string(nick) + "-pw", user.City = "Riga", user.Country1 = "Latvia";
        user.Country2 = "3-021", user.Sex = 'M', user.EMail = "x@example.org", user.DateR = "01.02.2026";
        ASSERT_EQ(RegisterAccount(net, url, user), TokenReply::Done) << nick;
    }
    ASSERT_TRUE(store_->AddPoints("Ann", 40));
    const auto points = [&](const char* nick) {
        int n = -1;
        return ReadPoints(net, url, nick, std::string(nick) + "-pw", n) ? n : -1;
    };

    // The add without a payer, as the game used to send both halves of a transfer, changes nothing.
    EXPECT_FALSE(AddPoints(net, url, "Bob", 15));
    EXPECT_FALSE(AddPoints(net, url, "Ann", -15));
    EXPECT_FALSE(TransferPoints(net, url, "Bob", 15, Payer{"Ann", "wrong"}));
    EXPECT_FALSE(TransferPoints(net, url, "Bob", 41, Payer{"Ann", "Ann-pw"}));
    EXPECT_FALSE(TransferPoints(net, url, "Nobody", 15, Payer{"Ann", "Ann-pw"}));
    EXPECT_EQ(points("Ann"), 40);
    EXPECT_EQ(points("Bob"), 0);

    ASSERT_TRUE(TransferPoints(net, url, "Bob", 15, Payer{"Ann", "Ann-pw"}));
    EXPECT_EQ(points("Ann"), 25);
    EXPECT_EQ(points("Bob"), 15);
}

// A rated account cycle as the game plays it: the booking and the settling of each session, the
// cycle's result sent to the table of account cycles, and the points read back (none for a place).
TEST_F(EndToEnd, ACompletedCycleTakesItsPlaceAndEarnsNoPoints) {
    CurlTransport& net = *net_;
    const std::string url = Url("/account");
    TZuZUser user;
    user.Nick = "Vera", user.Pw = "s3cret", user.City = "Omsk", user.Country1 = "Russia", user.Country2 = "2-112";
    user.Sex = 'F', user.EMail = "vera@example.org", user.DateR = "01.02.2026";
    ASSERT_EQ(RegisterAccount(net, url, user), TokenReply::Done);

    TZuZRecord result;
    result.GID = kWorldCategoryAccount, result.Nick = "Vera", result.City = "Omsk", result.Country = "Russia";
    result.R07 = "F", result.R09 = "#", result.R10 = "#";
    int place = 0;

    TZuZGame game;
    for (int session = 1; session <= 5; ++session) {
        ASSERT_TRUE(ReadGameRecord(net, url, "Vera", "s3cret", game)) << session;
        TZuZGame booked = game;
        booked.Kon = game.Kon + 10, booked.KonL = 0, booked.Score = 0;
        ASSERT_TRUE(SaveGameRecord(net, url, "Vera", "s3cret", booked)) << session;
        TZuZGame settled = booked;
        if (game.KonL + 10 >= 50) {
            settled.Best = std::max(game.Best, 700), settled.Sessions = game.Sessions + 1;
            settled.KonL = 0, settled.Score = 0;
        } else {
            settled.KonL = game.KonL + 10, settled.Score = 140 * session;
        }
        ASSERT_TRUE(SaveGameRecord(net, url, "Vera", "s3cret", settled)) << session;
        if (session < 5) {
            result.Score = 100;
            EXPECT_FALSE(WorldResult(net, Url("/world"), result, place)) << "no cycle completed in session " << session;
        }
    }
    ASSERT_TRUE(ReadGameRecord(net, url, "Vera", "s3cret", game));
    EXPECT_EQ(game.Sessions, 1);
    EXPECT_EQ(game.Kon, 50);
    EXPECT_EQ(game.Best, 700);

    result.Score = 700;
    ASSERT_TRUE(WorldResult(net, Url("/world"), result, place));
    EXPECT_EQ(place, 1);
    // The place earns no points (a cycle is played on the player's machine, where the server cannot
    // tell it from a forged one), and the game's own add of place points is refused.
    EXPECT_FALSE(AddPoints(net, url, "Vera", 25));
    int points = 0;
    ASSERT_TRUE(ReadPoints(net, url, "Vera", "s3cret", points));
    EXPECT_EQ(points, 0);
    // A repeat, as after a lost reply, gets the same place and no points; another score is refused.
    place = 0;
    ASSERT_TRUE(WorldResult(net, Url("/world"), result, place));
    EXPECT_EQ(place, 1);
    result.Score = 900;
    EXPECT_FALSE(WorldResult(net, Url("/world"), result, place)) << "one result a cycle";
    ASSERT_TRUE(ReadPoints(net, url, "Vera", "s3cret", points));
    EXPECT_EQ(points, 0);

    Rows<TZuZRecord> rows;
    ASSERT_TRUE(WorldTopTen(net, Url("/world"), kWorldCategoryAccount, rows));
    EXPECT_EQ(rows[0].Nick, "Vera");
    EXPECT_EQ(rows[0].Country, "Russia");
    EXPECT_EQ(rows[0].Score, 700);
    EXPECT_EQ(rows[1].Nick, "#");
}

// The photo as the game sends it: to the FTP address the service directory announces, into the
// folder the picture store serves, then read back over HTTP.
TEST_F(EndToEnd, PhotoUploadedByFtpIsServedByThePictureStore) {
    testing::LocalFtpServer ftp(KAVRA_FTP_PYTHON, KAVRA_FTP_SERVER_SCRIPT, (dir_ / "pictures").string(), "kavra-up",
                                "up@load");
    if (ftp.missing()) GTEST_SKIP() << testing::LocalFtpServer::kMissing;
    ASSERT_GT(ftp.port(), 0) << ftp.problem();
    const std::string ftpUrl = "ftp://kavra-up:up%40load@127.0.0.1:" + std::to_string(ftp.port()) + "/";
    StartServer(ftpUrl);
    CurlTransport& net = *net_;

    const auto directory = net.GetBytes(Url("/directory"), ReadTimeout::Default);
    ASSERT_TRUE(directory);
    const auto entry = DirectoryEntry(*directory, "FtpPath");
    ASSERT_TRUE(entry);
    const std::string upload = DecipherText(*entry);
    EXPECT_EQ(upload, ftpUrl);
    Settings settings;
    MergeServiceDirectory(settings, directory);  // the game's reader takes the new entry in its stride
    EXPECT_EQ(settings.PictureStoreUrl, Url("/pic/"));

    std::string jpeg("\xFF\xD8\xFF\xE0", 4);
    for (int i = 0; i < 50000; ++i) jpeg.push_back(static_cast<char>(i * 7));
    std::string error;
    ASSERT_TRUE(UploadAccountPicture(upload, "", "", "Vera", jpeg, &error)) << error;
    std::string read;
    ASSERT_TRUE(ReadAccountPicture(net, settings.PictureStoreUrl, "Vera", read));
    EXPECT_EQ(read, jpeg);

    // A new photo replaces the old one.
    jpeg.resize(1000);
    ASSERT_TRUE(UploadAccountPicture(upload, "", "", "Vera", jpeg, &error)) << error;
    ASSERT_TRUE(ReadAccountPicture(net, settings.PictureStoreUrl, "Vera", read));
    EXPECT_EQ(read, jpeg);
}

TEST_F(EndToEnd, WorldTablesOfEveryCategory) {
    CurlTransport& net = *net_;
    const std::string world = Url("/world");
    // Each table keeps its own rows: the same players with different scores in each. (The chat's
    // table numbers its lines itself: chat_news_test.cpp.)
    const int categories[] = {kWorldCategory, kWorldCategoryAndroid};
    const std::string women = "W", men = "M", none = "#";
    TZuZRecord row;
    row.City = "Oslo", row.Country = "3-066", row.R09 = none, row.R10 = none;
    for (int c = 0; c < static_cast<int>(std::size(categories)); ++c) {
        for (int i = 0; i < 12; ++i) {
            row.GID = categories[c], row.Nick = std::string(1, static_cast<char>('A' + i));
            row.Score = 100 * (c + 1) + i, row.R07 = i % 2 ? women : men;
            int place = 0;
            ASSERT_TRUE(WorldResult(net, world, row, place));
            EXPECT_EQ(place, 1);  // each a new best
        }
    }
    for (int c = 0; c < static_cast<int>(std::size(categories)); ++c) {
        SCOPED_TRACE(categories[c]);
        int size = 0;
        ASSERT_TRUE(WorldTableSize(net, world, categories[c], size));
        EXPECT_EQ(size, 12);
        Rows<TZuZRecord> rows;
        ASSERT_TRUE(WorldTopTen(net, world, categories[c], rows));
        EXPECT_EQ(rows[0].Place, 1);
        EXPECT_EQ(rows[0].Nick, "L");
        EXPECT_EQ(rows[0].Score, 100 * (c + 1) + 11);
        EXPECT_EQ(rows[0].R07, "W");
        EXPECT_EQ(rows[0].R08, "5.7f");  // the version every result carries
        EXPECT_EQ(rows[9].Nick, "C");
        // The rows around a player: two above, the player, two below.
        ASSERT_TRUE(WorldOwnPlace(net, world, categories[c], "F", "Oslo", rows));
        EXPECT_EQ(rows[0].Place, 5);
        EXPECT_EQ(rows[2].Nick, "F");
        EXPECT_EQ(rows[2].Place, 7);
        EXPECT_EQ(rows[4].Place, 9);
        EXPECT_EQ(rows[5].Nick, "#");
        // A player without a result there, or from another city, has no rows.
        ASSERT_TRUE(WorldOwnPlace(net, world, categories[c], "F", "Bergen", rows));
        EXPECT_EQ(rows[0].Nick, "#");
    }
    int size = -1;
    ASSERT_TRUE(WorldTableSize(net, world, kWorldCategoryAccount, size));
    EXPECT_EQ(size, 0);
}

TEST_F(EndToEnd, WorldTopTenStatisticsTournamentAndEcho) {
    CurlTransport& net = *net_;
    const std::string world = Url("/world");
    for (const auto& [nick, score] : {std::pair{"Ann", 120}, {"Bob", 300}, {"Cy", 200}}) {
        TZuZRecord row;
        row.GID = kWorldCategory, row.Nick = nick, row.City = "Oslo", row.Country = "3-066", row.Score = score;
        row.R07 = "M", row.R09 = "#", row.R10 = "#";  // as the game sends them
        int place = 0;
        ASSERT_TRUE(WorldResult(net, world, row, place)) << nick;
    }
    Rows<TZuZRecord> rows;
    ASSERT_TRUE(WorldTopTen(net, world, kWorldCategory, rows));
    EXPECT_EQ(rows[0].Nick, "Bob");
    EXPECT_EQ(rows[2].Score, 120);
    EXPECT_EQ(rows[3].Nick, "#");
    ASSERT_TRUE(WorldOwnPlace(net, world, kWorldCategory, "Ann", "Oslo", rows));
    EXPECT_EQ(rows[2].Nick, "Ann");
    EXPECT_EQ(rows[2].Place, 3);
    int size = 0;
    ASSERT_TRUE(WorldTableSize(net, world, kWorldCategory, size));
    EXPECT_EQ(size, 3);

    const std::string stat = Url("/stat");
    int number = 0;
    ASSERT_TRUE(StartReport(net, stat, kWorldCategory, 1, 1, number));
    ASSERT_TRUE(Like(net, stat, kWorldCategory, 1, "Ann", number));
    ASSERT_TRUE(GameReport(net, stat, kWorldCategory, {12, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0}, number));
    TZuZStat figures;
    ASSERT_TRUE(ReadStatistics(net, stat, figures));
    EXPECT_EQ(figures.Stat1, 1);
    EXPECT_EQ(figures.Stat2, 1);
    EXPECT_EQ(figures.Stat3, 1);
    EXPECT_EQ(figures.Stat4, "Ann");
    EXPECT_EQ(figures.StatX[0], 12);
    EXPECT_EQ(figures.StatX[2], 40);

    // The tournament is not played yet: empty lists read as such, seats cannot be taken.
    const std::string tour = Url("/tour");
    Rows<TZuZTable_4> tables;
    EXPECT_TRUE(OnlineTables(net, tour, kGameNumber, tables));
    Rows<OnlineTopRow> online;
    EXPECT_TRUE(OnlineTopTen(net, tour, kGameNumber, OnlineCriterion::Score, online));
    EXPECT_EQ(online[0].Nick, "#");
    OnlineRating rating;
    EXPECT_TRUE(ReadOnlineRating(net, tour, kGameNumber, "Ann", rating));
    EXPECT_TRUE(OnlinePlace(net, tour, kGameNumber, OnlineCriterion::Rating, 5, number));
    EXPECT_EQ(TakeOrLeaveSeat(net, tour, SeatRequest{}, TZuZClient{}), TokenReply::Failed);

    EXPECT_EQ(OwnPublicAddress(net, Url("/get_ip.php")), "127.0.0.1");
}

}  // namespace
}  // namespace kavra::web
