// Every service against a real server on a free loopback port, read back with the game's reply
// rules (reply_rules.h). Bad requests must read as failures and leave the stored data alone.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "net/web/requests.h"
#include "net/web/transport.h"
#include "records/cipher.h"
#include "protocol/service_directory.h"
#include "records/settings.h"
#include "reply_rules.h"
#include "server/http_server.h"
#include "server/request.h"
#include "server/services.h"
#include "server/sqlite_store.h"
#include "test_store.h"

namespace kavra::server {
namespace {

using namespace kavra::server::testing;
namespace fs = std::filesystem;

// The registration body that most tests reuse. R04=7 names a points value, but
// AccountRegisterReadAndGameRecord shows registration ignores it. The city with a space comes back
// as "New_York".
const std::string kBob =
    "nick=Bob&pw=s3cret&city=New York&country1=US&country2=US&sex=M&email=bob@example.org&dater=01.02.2026"
    "&R01=a&R02=b&R03=c&R04=7&R05=0&R06=1";

// Each test gets its own temporary folder and database, an HttpServer on a port the system picks,
// and one httplib client that is kept across requests.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter keeps folders of tests in one process apart, and the process id keeps test
        // processes apart.
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("kavra-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "pictures");
        // database_ outlives store_ and server_. TearDown stops the server first, then drops the
        // store, then the database, and removes the folder last.
        database_ = std::make_unique<TestDatabase>(dir_);
        StartServer();
    }
    void TearDown() override {
        StopServer();
        database_.reset();
        fs::remove_all(dir_);
    }
    void StartServer() {
        store_ = database_->Open();
        server_ = std::make_unique<HttpServer>(*store_, dir_);
        // Port 0 lets the system choose, and Start returns the bound port. It returns 0 on
        // failure, as SecondServerOnTheSamePortFailsToStart shows, so the port must be above zero.
        port_ = server_->Start("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
        // The client is rebuilt on every StartServer because a restart binds a new port.
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_connection_timeout(3, 0);
        client_->set_read_timeout(10, 0);
    }
    void StopServer() {
        // Teardown order: the client first, then the server built over *store_, and only then the
        // store itself.
        client_.reset();
        server_.reset();
        store_.reset();
    }
    // The reply body, or "status N" for an HTTP error (which the game reads as a failure).
    std::string Post(const std::string& path, const std::string& body) {
        // Every request from this helper carries this User-Agent and the form content type.
        httplib::Headers headers{{"User-Agent", "RuzaviDidarod"}};
        const auto res = client_->Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
        if (!res) return "no connection";
        if (res->status != 200) return "status " + std::to_string(res->status);
        return res->body;
    }
    std::string Get(const std::string& path, int* status = nullptr) {
        // Without a response, the status is 0 and the body is empty.
        const auto res = client_->Get(path.c_str());
        if (status) *status = res ? res->status : 0;
        return res ? res->body : std::string();
    }
    // Posts a full result to category 815 with fixed R7 to R10 values. The reply carries the place
    // the score took.
    std::string WorldResult(const std::string& nick, int score, const std::string& city = "Riga") {
        return Post("/world", "gid=815&nick=" + nick + "&city=" + city + "&country=LV&score=" + std::to_string(score) +
                                  "&R7=M&R8=5.7f&R9=&R10=*");
    }

    fs::path dir_;
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<ServiceStore> store_;
    std::unique_ptr<HttpServer> server_;
    std::unique_ptr<httplib::Client> client_;
    int port_ = 0;
};

TEST_F(ServerTest, WorldResultsGivePlacesTopTenOwnPlaceAndSize) {
    // Places are traced here. A (100) takes place 1. B (300) then takes place 1 above A. C (100)
    // is third behind both. D (-40) is fourth.
    EXPECT_EQ(NumberRule(WorldResult("A", 100)), 1);
    EXPECT_EQ(NumberRule(WorldResult("B", 300)), 1);
    EXPECT_EQ(NumberRule(WorldResult("C", 100)), 3);  // an equal score ranks after the earlier one
    EXPECT_EQ(NumberRule(WorldResult("D", -40)), 4);
    // Eight more results, E0 to E7 with scores 50 to 57, make twelve rows. rgid=815 gives that
    // count, and the unused category 915 gives 0.
    for (int i = 0; i < 8; ++i) WorldResult(std::string(1, 'E').append(std::to_string(i)), 50 + i);
    EXPECT_EQ(NumberRule(Post("/world", "rgid=815")), 12);
    EXPECT_EQ(NumberRule(Post("/world", "rgid=915")), 0);

    // The top ten in score order is B 300, A 100, C 100, then E7 down to E2 (57 to 52), so place
    // 10 holds E1 with 51. Field 1 is the place, field 3 the score and field 4 the nick.
    const auto top = ListRule(Post("/world", "gid=815"));
    ASSERT_EQ(top.size(), 10u);
    // The fields after the city are R7 to R10 as WorldResult sent them: "M", "5.7f" and two empty
    // values.
    EXPECT_EQ(top[0], (std::vector<std::string>{"", "1", "0", "300", "B", "LV", "Riga", "M", "5.7f", "", ""}));
    EXPECT_EQ(top[9][1], "10");
    EXPECT_EQ(top[9][3], "51");

    // D is last (12th): the rows around it are places 10 to 12.
    const auto around = ListRule(Post("/world", "gid=815&nick=D&city=Riga"));
    ASSERT_EQ(around.size(), 3u);
    EXPECT_EQ(around[0][1], "10");
    // The last of the three rows is D's own, since no row lies below the twelfth place.
    EXPECT_EQ(around[2][4], "D");
    // Empty tables read as a success with empty rows.
    for (const char* body : {"gid=815&nick=D&city=Oslo", "gid=915"}) {
        web::Rows<web::TZuZRecord> rows;
        // An unknown city and an unknown category both give a reply WorldRowsReply accepts. In
        // that reply, the first row's nick "#" stands for an empty row.
        EXPECT_TRUE(protocol::web::WorldRowsReply(Post("/world", body), rows)) << body;
        EXPECT_EQ(rows[0].Nick, "#") << body;
    }
}

TEST_F(ServerTest, BadRequestsReadAsFailuresAndChangeNothing) {
    // A world result and Bob's account exist before the bad requests. The checks after the loop
    // can then show that none of them changed anything.
    WorldResult("A", 100);
    // The registration itself must not read as a failure.
    ASSERT_TRUE(ReadsAsFailure(Post("/account", kBob)) == false);
    struct Case {
        const char* path;
        std::string body;
    };
    // The cases include: a score with letters, an empty nick, a 21-character nick, a "$" in a
    // nick, a negative or repeated gid, and an empty body. They also include an empty password, a
    // two-letter sex, points that are not a number, an unknown account, saves with a missing or
    // wrong password, malformed statistics and an unknown field.
    const std::vector<Case> cases = {
        {"/world", "gid=815&nick=X&city=Riga&country=LV&score=12a&R7=M&R8=5.7f&R9=&R10=*"},
        {"/world", "gid=815&nick=&city=Riga&country=LV&score=1&R7=M&R8=5.7f&R9=&R10=*"},
        {"/world", "gid=815&nick=Toolongnicknameforus1&city=Riga&country=LV&score=1*"},
        {"/world", "gid=815&nick=X$&city=Riga&country=LV&score=1&R7=M*"},
        {"/world", "gid=-1"},
        {"/world", "gid=815&gid=815"},
        {"/world", ""},
        {"/world", "\xFF\xFE"},
        {"/account",
         "nick=Eve&pw=&city=A&country1=B&country2=C&sex=F&email=e@x&dater=x&R01=&R02=&R03=&R04=0&R05=0&R06=0"},
        {"/account",
         "nick=Eve&pw=x&city=A&country1=B&country2=C&sex=FF&email=e@x&dater=x&R01=&R02=&R03=&R04=0&R05=0&R06=0"},
        {"/account", "nick=Bob&labelzuzsave=0&R04=ten"},
        {"/account", "nick=Nobody&labelzuzsave=0&R04=10"},
        {"/account", "nick=Bob&labelinfosave=0&namei=I know it&name2="},
        {"/account", "nick=Bob&pw=wrong&egfmsschkon=5&best=1&rating=1&ses=1&konl=1&score=1&R1=0&R2="},
        {"/account", "egfmsschrating=abc"},
        {"/account", "hello=world"},
        {"/stat", "gid=815&stat1=5&stat2=1"},
        {"/stat", "gid=815&R1=1&R2=2"},
        {"/stat", "gid=815&stat3=1&stat4=a b"},
        {"/stat", "gid=x"},
        {"/tour", "client4on1=0&gid=95&num=1&can=1"},
    };
    for (const auto& c : cases) {
        const std::string reply = Post(c.path, c.body);
        // ReadsAsFailure requires no "$" and neither the "ok" nor the "is" token in the reply.
        EXPECT_TRUE(ReadsAsFailure(reply)) << c.path << " " << c.body << " -> " << reply;
    }
    // Everything is still as before the loop: one world result, one account, zero points for Bob,
    // a zero statistics counter and a game record whose best is 0.
    EXPECT_EQ(NumberRule(Post("/world", "rgid=815")), 1);
    EXPECT_EQ(NumberRule(Post("/account", "label1=0")), 1);
    EXPECT_EQ(PointsRule(Post("/account", "nick=Bob&pw=s3cret&labelzuzread=0")), 0);
    EXPECT_EQ(SingleRecord(Post("/stat", "gid=815"))->at(1), "0");
    EXPECT_EQ(SingleRecord(Post("/account", "nick=Bob&pw=s3cret&egfmsschbest=0"))->at(1), "0");
}

TEST_F(ServerTest, BodiesOverTheLimitAreRefused) {
    // The city alone is kMaxBodyBytes long, so the whole body is over the limit. It is refused,
    // and the world count stays at 0.
    const std::string big =
        "gid=815&nick=A&city=" + std::string(protocol::web::kMaxBodyBytes, 'x') + "&country=LV&score=1*";
    EXPECT_TRUE(ReadsAsFailure(Post("/world", big)));
    EXPECT_EQ(NumberRule(Post("/world", "rgid=815")), 0);
    // Just under the limit is parsed and refused by the value checks, not by size.
    const std::string exact = "gid=815&R9=" + std::string(protocol::web::kMaxBodyBytes - 11, 'y');
    EXPECT_EQ(Post("/stat", exact), std::string(kFailure));
    EXPECT_TRUE(ReadsAsFailure(Post("/stat", exact + "y")));
}

TEST_F(ServerTest, AccountRegisterReadAndGameRecord) {
    EXPECT_EQ(Post("/account", kBob), "ok");
    // Registration replies "ok" for a new nick.
    EXPECT_EQ(Post("/account", kBob), "is");  // the nick is taken

    // label0 with nick and password reads the account. A reply without the "no" token is the
    // account's record.
    const std::string read = Post("/account", "nick=Bob&pw=s3cret&label0=0");
    ASSERT_FALSE(HasToken(read, "no")) << read;
    const auto account = SingleRecord(read);
    // The record fields are city, both countries, sex, email, dater, R01 to R03, then the points
    // and R05 and R06.
    ASSERT_TRUE(account);
    // The points start at zero although the registration said 7: registering mints nothing.
    EXPECT_EQ(*account, (std::vector<std::string>{"", "New_York", "US", "US", "M", "bob@example.org", "01.02.2026", "a",
                                                  "b", "c", "0", "0", "1"}));
    // A wrong password and an unknown nick both give the "no" token.
    EXPECT_TRUE(HasToken(Post("/account", "nick=Bob&pw=wrong&label0=0"), "no"));
    EXPECT_TRUE(HasToken(Post("/account", "nick=Nobody&pw=x&label0=0"), "no"));

    // The password is stored only as a salted hash.
    EXPECT_TRUE(store_->FindAccount("Bob")->passwordHash.starts_with("$argon2id$"));
    // Only a SQLite database is a single file whose raw bytes can be searched for the plain
    // password.
    if (!database_->postgres()) {
        std::ifstream db(database_->sqliteFile(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(db)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("s3cret"), std::string::npos);
    }

    // The game record save takes the rating with a decimal comma. The read back at 796 gives
    // "12.75".
    EXPECT_EQ(
        Post("/account", "nick=Bob&pw=s3cret&egfmsschkon=5&best=120&rating=12,75&ses=2&konl=3&score=40&R1=1&R2=x"),
        "ok");
    const auto game = SingleRecord(Post("/account", "nick=Bob&pw=s3cret&egfmsschbest=0"));
    ASSERT_TRUE(game);
    EXPECT_EQ(*game, (std::vector<std::string>{"", "5", "120", "12.75", "2", "3", "40", "1", "x"}));

    // egfmsschkon=0 lists accounts with a game record. Bob's row has place 1, the nick, city, both
    // countries, sex and the rating.
    const auto top = ListRule(Post("/account", "egfmsschkon=0"));
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0], (std::vector<std::string>{"", "1", "Bob", "New_York", "US", "US", "M", "12.75"}));
    // egfmsschrating gives the place a rating would take: 13 lies above Bob's 12.75 and takes
    // place 1, while 12.5 lies below it and takes place 2.
    EXPECT_EQ(NumberRule(Post("/account", "egfmsschrating=13")), 1);
    EXPECT_EQ(NumberRule(Post("/account", "egfmsschrating=12.5")), 2);
    // label1 gives the number of accounts.
    EXPECT_EQ(NumberRule(Post("/account", "label1=0")), 1);
}

// The names of the table server's computer players are taken in any letter case; similar names
// are not.
TEST_F(ServerTest, ComputerPlayerNamesCannotBeRegistered) {
    // "Bot" followed by digits is refused with "is" in any case. A bare "Bot", a letter after the
    // digits, or letters before "Bot" register normally.
    for (const auto& [nick, reply] : std::vector<std::pair<std::string, std::string>>{
             {"Bot1", "is"}, {"bot27", "is"}, {"BOT4", "is"}, {"Bot", "ok"}, {"Bot1x", "ok"}, {"Robot1", "ok"}}) {
        std::string body = kBob;
        // Only the first "Bob" in kBob is replaced, which is the nick field.
        body.replace(body.find("Bob"), 3, nick);
        EXPECT_EQ(Post("/account", body), reply) << nick;
    }
}

TEST_F(ServerTest, ParallelRegistrationsOfOneNickGiveOneAccount) {
    std::vector<std::string> replies(4);
    std::vector<std::thread> threads;
    // Each thread uses its own client so that the four registrations really run at once.
    for (std::size_t i = 0; i < replies.size(); ++i)
        threads.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", port_);
            // The long read time-out lets a request that waits behind another registration still
            // get its reply.
            client.set_read_timeout(20, 0);
            const auto res = client.Post("/account", kBob, "application/x-www-form-urlencoded");
            replies[i] = res ? res->body : "no connection";
        });
    for (auto& t : threads) t.join();
    // Exactly one registration wins; the other three see the nick as taken, and only one account
    // exists.
    EXPECT_EQ(std::count(replies.begin(), replies.end(), "ok"), 1);
    EXPECT_EQ(std::count(replies.begin(), replies.end(), "is"), 3);
    EXPECT_EQ(NumberRule(Post("/account", "label1=0")), 1);
}

TEST_F(ServerTest, PointsMoveOnlyByATransferWithThePayersPassword) {
    ASSERT_EQ(Post("/account", kBob), "ok");
    ASSERT_EQ(Post("/account",
                   "nick=Ann&pw=pw2&city=Riga&country1=Latvia&country2=3-021&sex=W&email=a@x&dater=x"
                   "&R01=&R02=&R03=&R04=0&R05=0&R06=0"),
              "ok");
    // Points are added straight in the store, not through a request, so Bob starts with 30.
    ASSERT_TRUE(store_->AddPoints("Bob", 30));  // an operator's refill
    const auto points = [&](const char* nick) {
        const std::string password = std::string(nick) == "Bob" ? "s3cret" : "pw2";
        return PointsRule(Post("/account", std::string("nick=") + nick + "&pw=" + password + "&labelzuzread=0"));
    };

    struct Case {
        const char* why;
        const char* body;
    };
    const Case refused[] = {
        {"no payer: the old, unsafe add", "nick=Ann&labelzuzsave=0&R04=5"},
        {"no payer password", "nick=Ann&labelzuzsave=0&R04=5&from=Bob"},
        {"empty payer password", "nick=Ann&labelzuzsave=0&R04=5&from=Bob&frompw="},
        {"wrong payer password", "nick=Ann&labelzuzsave=0&R04=5&from=Bob&frompw=wrong"},
        {"unknown payer", "nick=Ann&labelzuzsave=0&R04=5&from=Nobody&frompw=s3cret"},
        {"unknown recipient", "nick=Nobody&labelzuzsave=0&R04=5&from=Bob&frompw=s3cret"},
        {"more than the payer holds", "nick=Ann&labelzuzsave=0&R04=31&from=Bob&frompw=s3cret"},
        {"zero", "nick=Ann&labelzuzsave=0&R04=0&from=Bob&frompw=s3cret"},
        {"negative: would take from the recipient", "nick=Ann&labelzuzsave=0&R04=-5&from=Bob&frompw=s3cret"},
        {"payer is the recipient", "nick=Bob&labelzuzsave=0&R04=5&from=Bob&frompw=s3cret"},
        {"the recipient's own debit as the game used to send it", "nick=Bob&labelzuzsave=0&R04=-5"},
    };
    // The wrong-password reply is the reference: every refusal below must match it byte for byte.
    const std::string wrongPassword = Post("/account", refused[3].body);
    for (const auto& c : refused) {
        const std::string reply = Post("/account", c.body);
        EXPECT_TRUE(ReadsAsFailure(reply)) << c.why << ": " << reply;
        EXPECT_EQ(reply, wrongPassword) << c.why;  // no refusal tells more than another
        // Balances are read after each refusal, so a case that moved points would be caught at
        // once.
        EXPECT_EQ(points("Bob"), 30) << c.why;
        EXPECT_EQ(points("Ann"), 0) << c.why;
    }

    // A transfer of 12 leaves Bob 30 - 12 = 18 and Ann 12. A second transfer of 18 empties Bob.
    EXPECT_EQ(Post("/account", "nick=Ann&labelzuzsave=0&R04=12&from=Bob&frompw=s3cret"), "ok");
    EXPECT_EQ(points("Bob"), 18);
    EXPECT_EQ(points("Ann"), 12);
    EXPECT_EQ(Post("/account", "nick=Ann&labelzuzsave=0&R04=18&from=Bob&frompw=s3cret"), "ok");  // all of it
    EXPECT_EQ(points("Bob"), 0);
    EXPECT_EQ(points("Ann"), 30);

    // A balance at the top of its range takes no more rather than losing part of a transfer.
    ASSERT_TRUE(store_->AddPoints("Bob", 2147483647 - 5));
    EXPECT_TRUE(ReadsAsFailure(Post("/account", "nick=Bob&labelzuzsave=0&R04=6&from=Ann&frompw=pw2")));
    EXPECT_EQ(points("Ann"), 30);
    EXPECT_EQ(Post("/account", "nick=Bob&labelzuzsave=0&R04=5&from=Ann&frompw=pw2"), "ok");
    EXPECT_EQ(points("Bob"), 2147483647);
}

TEST_F(ServerTest, ParallelTransfersNeverOverdraw) {
    ASSERT_EQ(Post("/account", kBob), "ok");
    ASSERT_EQ(Post("/account",
                   "nick=Ann&pw=pw2&city=Riga&country1=Latvia&country2=3-021&sex=W&email=a@x&dater=x"
                   "&R01=&R02=&R03=&R04=0&R05=0&R06=0"),
              "ok");
    // With 25 points, four parallel transfers of 10 can only succeed twice (25, 15, 5). A third
    // would overdraw, which leaves Bob 5 and Ann 20.
    ASSERT_TRUE(store_->AddPoints("Bob", 25));
    std::vector<std::string> replies(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < replies.size(); ++i)
        threads.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", port_);
            client.set_read_timeout(20, 0);
            // Each thread has its own client, so the four transfers race on the server.
            const auto res = client.Post("/account", "nick=Ann&labelzuzsave=0&R04=10&from=Bob&frompw=s3cret",
                                         "application/x-www-form-urlencoded");
            replies[i] = res ? res->body : "no connection";
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(std::count(replies.begin(), replies.end(), "ok"), 2);
    EXPECT_EQ(PointsRule(Post("/account", "nick=Bob&pw=s3cret&labelzuzread=0")), 5);
    EXPECT_EQ(PointsRule(Post("/account", "nick=Ann&pw=pw2&labelzuzread=0")), 20);
}

// The table of account cycles takes a result only for a cycle whose five sessions the account booked
// and settled under its password, one result a cycle, and only a score that fifty hands can reach.
// No place earns points: the server cannot tell a cycle played on the player's machine from a
// forged one.
class CycleTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // Every cycle test starts with Bob registered and with kon_, sessions_ and progress_ at
        // zero.
        ASSERT_EQ(Post("/account", kBob), "ok");
    }
    // Writes Bob's game record with the given kon, ses and konl, and fixed best, rating and score.
    std::string Save(int kon, int sessions, int konl, const char* password = "s3cret") {
        return Post("/account", std::string("nick=Bob&pw=") + password + "&egfmsschkon=" + std::to_string(kon) +
                                    "&best=0&rating=1&ses=" + std::to_string(sessions) +
                                    "&konl=" + std::to_string(konl) + "&score=0&R1=0&R2=");
    }
    // A session as the game plays it: booked first (ten more games, the cycle's progress sent as
    // zero), settled afterwards with the progress, or with one more finished cycle after the fifth.
    void Book() {
        // A booking raises kon by ten and sends konl as 0. kon_ only moves once the server has
        // accepted the booking.
        ASSERT_EQ(Save(kon_ + 10, sessions_, 0), "ok");
        kon_ += 10;
    }
    void Settle() {
        // Each settle adds 10 to the progress. The fifth settle would reach 50, so it counts one
        // more finished cycle and resets the progress to 0 instead. For example, the progress goes
        // 10, 20, 30, 40, then sessions + 1 with 0.
        if (progress_ + 10 >= 50) ++sessions_, progress_ = 0;
        else progress_ += 10;
        ASSERT_EQ(Save(kon_, sessions_, progress_), "ok");
    }
    void PlaySessions(int n) {
        for (int i = 0; i < n; ++i) {
            Book();
            Settle();
        }
    }
    // Posts a result to category 1115 with a fixed city and fixed R7 to R10 values.
    std::string Result(int score, const char* nick = "Bob") {
        return Post("/world", std::string("gid=1115&nick=") + nick + "&city=New York&country=US&score=" +
                                  std::to_string(score) + "&R7=M&R8=5.7f&R9=#&R10=#*");
    }
    // Gives -1 when the points reply cannot be read, so a failed read cannot pass as a balance.
    long long Points() { return PointsRule(Post("/account", "nick=Bob&pw=s3cret&labelzuzread=0")).value_or(-1); }

    // These mirror the game record Bob last saved, so each booking and settle continues from it.
    int kon_ = 0, sessions_ = 0, progress_ = 0;
};

TEST_F(CycleTest, ACycleIsFiveBookedAndSettledSessionsAndEarnsOneResult) {
    EXPECT_TRUE(ReadsAsFailure(Result(500))) << "no cycle completed yet";
    EXPECT_TRUE(ReadsAsFailure(Result(500, "Nobody")));
    PlaySessions(4);
    EXPECT_TRUE(ReadsAsFailure(Result(500))) << "four sessions are not a cycle";
    // Save is called directly here, so kon_ does not advance. The next Book starts from the same
    // kon.
    EXPECT_TRUE(ReadsAsFailure(Save(kon_ + 10, sessions_, 0, "wrong")));
    EXPECT_TRUE(ReadsAsFailure(Result(500))) << "a booking refused for its password books nothing";
    EXPECT_EQ(NumberRule(Post("/world", "rgid=1115")), 0);

    // The fifth booked and settled session completes the cycle. Its result takes place 1, and
    // Bob's points stay at 0.
    PlaySessions(1);
    EXPECT_EQ(NumberRule(Result(500)), 1);
    EXPECT_EQ(Points(), 0);
    EXPECT_TRUE(ReadsAsFailure(Result(900))) << "one result a cycle";
    // The repeated result takes its place again without adding a row: the count at 966 is still 1.
    EXPECT_EQ(NumberRule(Result(500)), 1) << "a repeat of the result gets its place";
    ASSERT_EQ(Save(kon_, sessions_, 0), "ok");  // saving the same record again completes nothing
    EXPECT_TRUE(ReadsAsFailure(Result(900)));
    EXPECT_EQ(NumberRule(Post("/world", "rgid=1115")), 1);
}

// What an owner could do before: claim a finished cycle with every save and send the highest score
// there is, filling the top ten for good.
TEST_F(CycleTest, ClaimedCyclesWithoutBookedSessionsEarnNothing) {
    for (int cycle = 1; cycle <= 10; ++cycle) {
        // Each save raises kon by 50 and claims one more finished cycle, with no booking or
        // settling in between. None of these cycles is accepted.
        ASSERT_EQ(Save(kon_ + 50, cycle, 0), "ok");
        kon_ += 50;
        // 14400 is a score the range allows, as OnlyScoresThatFiftyHandsCanReachAreTaken shows. It
        // is still refused here because no cycle was played.
        EXPECT_TRUE(ReadsAsFailure(Result(2147483647))) << cycle;
        EXPECT_TRUE(ReadsAsFailure(Result(14400))) << cycle;
    }
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(NumberRule(Post("/world", "rgid=1115")), 0);
}

TEST_F(CycleTest, AnAbandonedSessionStartsTheCycleAgainAndARepeatedBookingCountsOnce) {
    PlaySessions(4);
    // After this, the game starts a new cycle with a progress of 0.
    Book();  // never settled: the game starts the cycle again with the next booking
    progress_ = 0;
    // One booked and settled session of the new cycle brings the progress to 10.
    PlaySessions(1);
    EXPECT_TRUE(ReadsAsFailure(Result(300))) << "only one session of the new cycle";
    // The game repeats a booking whose reply it lost: the same record again.
    Book();
    // The booking repeated with the same record must not count as a second session.
    ASSERT_EQ(Save(kon_, sessions_, 0), "ok");
    Settle();
    // Settle, then two more sessions, bring the progress to 40, which counts as four sessions. The
    // next session completes the cycle.
    PlaySessions(2);
    EXPECT_TRUE(ReadsAsFailure(Result(300))) << "four sessions, whatever the game claims";
    PlaySessions(1);
    EXPECT_EQ(NumberRule(Result(300)), 1);
}

TEST_F(CycleTest, OnlyScoresThatFiftyHandsCanReachAreTaken) {
    // A seat puts in at most 2 x 16 + 2 x 32 = 96 chips a hand and wins at most three times that.
    struct Case {
        int score;
        bool taken;
    };
    // Fifty hands of at most 96 chips put in give a floor of -4800. Winning at most 288 a hand
    // gives a ceiling of 14400. One past either bound is refused, and so is a far larger score.
    for (const Case c : {Case{-4801, false}, Case{-4800, true}, Case{0, true}, Case{14400, true}, Case{14401, false},
                         Case{1000000000, false}}) {
        // Each case gets a fresh cycle of five sessions, and its result uses that cycle up.
        PlaySessions(5);
        const std::string reply = Result(c.score);
        EXPECT_EQ(!ReadsAsFailure(reply), c.taken) << c.score << " -> " << reply;
        if (!c.taken) {
            // A refused score does not use up the cycle, so a valid score of 1000 is still taken.
            EXPECT_FALSE(ReadsAsFailure(Result(1000))) << "a refused score leaves the cycle to the right one";
        }
    }
}

TEST_F(CycleTest, EveryCycleTakesItsPlaceAndNoPlaceEarnsPoints) {
    PlaySessions(5);
    EXPECT_EQ(NumberRule(Result(500)), 1);
    for (int i = 0; i < 9; ++i) {
        // Nine rows with scores 1000 to 1008 go straight into the store, all above Bob's 500.
        WorldRow row;
        row.nick = "P" + std::to_string(i), row.city = "Oslo", row.country = "Norway", row.score = 1000 + i;
        store_->AddWorldResult(kAccountCycleCategory, row);
    }
    PlaySessions(5);
    EXPECT_EQ(NumberRule(Result(600)), 10);  // 9 results above, Bob's 500 below
    EXPECT_TRUE(ReadsAsFailure(Result(500))) << "only the last cycle's result may be repeated";
    PlaySessions(5);
    // 100 lies under all eleven rows, so it takes place 12.
    EXPECT_EQ(NumberRule(Result(100)), 12);
    EXPECT_EQ(NumberRule(Post("/world", "rgid=1115")), 12);
    // A result in world category 815, whose table is still empty here, takes place 1 and still
    // earns no points.
    EXPECT_EQ(NumberRule(WorldResult("Bob", 100000)), 1);
    EXPECT_EQ(Points(), 0);
}

TEST_F(ServerTest, Profile) {
    ASSERT_EQ(Post("/account", kBob), "ok");

    EXPECT_EQ(
        Post("/account",
             "nick=Bob&pw=s3cret&labelinfosave=0&namei=Robert&name2=&about=Plays cards&telephone=&emailo=&website=w.org"
             "&skype=&ok=&vk=&telegram=@bob&facebook=&twitter=&instagramm=&youtube=yt"),
        "ok");
    // Reading the profile needs only the nick, not the password.
    const std::string reply = Post("/account", "nick=Bob&labelinforead=0");
    ASSERT_FALSE(HasToken(reply, "no"));
    // The profile is split on "~" into its 14 fields, plus the empty element 0. The fields follow
    // the order the save sent: namei, name2, about, telephone, emailo, website, skype, ok, vk,
    // telegram, facebook, twitter, instagramm, youtube.
    const auto profile = SingleRecord(reply, '~');
    ASSERT_TRUE(profile);
    ASSERT_EQ(profile->size(), 15u);
    EXPECT_EQ(profile->at(1), "Robert");
    EXPECT_EQ(profile->at(2), "");  // left empty: two adjacent "~"
    EXPECT_EQ(profile->at(3), "Plays cards");
    EXPECT_EQ(profile->at(6), "w.org");
    EXPECT_EQ(profile->at(10), "@bob");
    EXPECT_EQ(profile->at(14), "yt");
}

TEST_F(ServerTest, StatisticsCountStartsLikesAndGames) {
    // The second stat1 post raises the count to 2, whatever stat2 says.
    EXPECT_EQ(NumberRule(Post("/stat", "gid=815&stat1=1&stat2=1")), 1);
    EXPECT_EQ(NumberRule(Post("/stat", "gid=815&stat1=1&stat2=0")), 2);
    EXPECT_EQ(NumberRule(Post("/stat", "gid=815&stat3=1&stat4=Ann")), 1);
    std::string report = "gid=815";
    // The report sends R1 = 12, R3 = 40 and zero for R2 and R4 to R12.
    for (int i = 1; i <= 12; ++i) report += "&R" + std::to_string(i) + "=" + (i == 1 ? "12" : i == 3 ? "40" : "0");
    EXPECT_EQ(NumberRule(Post("/stat", report)), 12);
    const auto stats = SingleRecord(Post("/stat", "gid=815"));
    ASSERT_TRUE(stats);
    ASSERT_GE(stats->size(), 19u);
    // Fields 1 to 7 are the count of 2, the single stat2=1 post, the stat3 count, the stat4 name,
    // then R1, R2 and R3 as reported.
    EXPECT_EQ((std::vector<std::string>(stats->begin() + 1, stats->begin() + 8)),
              (std::vector<std::string>{"2", "1", "1", "Ann", "12", "0", "40"}));
}

TEST_F(ServerTest, TournamentListsAreEmpty) {
    // With no tournament data, the table list still reads as ten rows. The first seat holds "X"
    // and all four seats are free.
    web::Rows<web::TZuZTable_4> tables;
    EXPECT_TRUE(protocol::web::OnlineTablesReply(Post("/tour", "readtable410=95&gid=95"), tables));
    EXPECT_EQ(tables[0].Nick1, "X");  // the lobby's free seat
    EXPECT_EQ(tables[9].Free, 4);
    web::Rows<web::OnlineTopRow> top;
    EXPECT_TRUE(protocol::web::OnlineTopTenReply(Post("/tour", "top10s95=0&nick=z"), top));
    EXPECT_EQ(top[0].Nick, "#");
    web::Rows<web::TZuZTop10> accounts;
    EXPECT_TRUE(protocol::web::AccountTopTenReply(Post("/account", "egfmsschkon=0"), accounts));
    EXPECT_EQ(accounts[0].Nick, "#");
    // The rating of an unknown player reads as three zeros.
    EXPECT_EQ(*SingleRecord(Post("/tour", "readrating95=0&nick=Bob")), (std::vector<std::string>{"", "0", "0", "0"}));
    EXPECT_EQ(NumberRule(Post("/tour", "places95=0&score1=10")), 1);
}

TEST_F(ServerTest, DirectoryEchoAndPictures) {
    // Read with the game's own directory reader: the addresses point at this server.
    const std::string directory = Get("/directory");
    const std::string base = "http://127.0.0.1:" + std::to_string(port_);
    // No upload address was given to this HttpServer, so the directory names no FtpPath.
    EXPECT_EQ(directory.find("FtpPath"), std::string::npos) << "no upload address was given";
    // Both flags are set false first, so only the merged directory can turn them on.
    Settings s;
    s.WorldTopTenOpen = s.OnlineTournamentOpen = false;
    MergeServiceDirectory(s, directory);
    EXPECT_TRUE(s.WorldTopTenOpen);
    EXPECT_TRUE(s.OnlineTournamentOpen);
    EXPECT_EQ(s.WorldTopTenUrl, base + "/world");
    EXPECT_EQ(s.StatisticsUrl, base + "/stat");
    // The account address is stored ciphered and has to be deciphered before the comparison.
    EXPECT_EQ(DecipherText(s.AccountAddress), base + "/account");
    EXPECT_EQ(s.PictureStoreUrl, base + "/pic/");
    EXPECT_EQ(s.AddressEchoUrl, base + "/get_ip.php");
    EXPECT_EQ(s.OnlineTournamentUrl, base + "/tour");

    // The echo returns the caller's address, here the loopback one.
    EXPECT_EQ(Get("/get_ip.php"), "127.0.0.1");

    // Bob.jpg lies in the pictures folder. secret.jpg lies one level above it, where the escaped
    // ".." paths below would reach.
    std::ofstream(dir_ / "pictures" / "Bob.jpg", std::ios::binary) << std::string("\xFF\xD8\xFF\xE0jpeg", 8);
    std::ofstream(dir_ / "secret.jpg", std::ios::binary) << "secret";
    int status = 0;
    EXPECT_EQ(Get("/pic/Bob.jpg", &status), std::string("\xFF\xD8\xFF\xE0jpeg", 8));
    EXPECT_EQ(status, 200);
    for (const char* path : {"/pic/Ann.jpg", "/pic/..%2Fsecret.jpg", "/pic/%2E%2E/secret.jpg"}) {
        Get(path, &status);
        EXPECT_EQ(status, 404) << path;
    }
}

TEST_F(ServerTest, SecondServerOnTheSamePortFailsToStart) {
    // A second store on the same database lets a second HttpServer be built. Its Start on the
    // taken port must return 0.
    const auto other = database_->Open(StoreUse::Command);
    HttpServer second(*other, dir_);
    EXPECT_EQ(second.Start("127.0.0.1", port_), 0);
}

TEST_F(ServerTest, IdleKeptAliveConnectionsDoNotHoldOffOtherPlayers) {
    // The game keeps its connection open between requests. Many such players must not make the
    // next one wait past the game's short read time-out.
    std::vector<std::unique_ptr<httplib::Client>> idle;
    // Forty clients each make one request and then stay connected, idle, for the rest of the test.
    for (int i = 0; i < 40; ++i) {
        auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client->set_keep_alive(true);
        // kReadTimeoutMs is converted to whole seconds for httplib.
        client->set_read_timeout(web::kReadTimeoutMs / 1000, 0);
        const auto res = client->Post("/world", "rgid=815", "application/x-www-form-urlencoded");
        ASSERT_TRUE(res) << "player " << i;
        EXPECT_EQ(NumberRule(res->body), 0);
        idle.push_back(std::move(client));
    }
    client_->set_read_timeout(web::kReadTimeoutMs / 1000, 0);
    // The shared client, held to the same short time-out, must still be answered while the forty
    // connections sit open.
    EXPECT_EQ(NumberRule(Post("/world", "rgid=815")), 0);
}

TEST_F(ServerTest, RestartKeepsData) {
    ASSERT_EQ(Post("/account", kBob), "ok");
    WorldResult("A", 100);
    Post("/stat", "gid=815&stat1=1&stat2=1");
    // StopServer and StartServer reopen the store on the same database, so everything written
    // before must still be there.
    StopServer();
    StartServer();
    EXPECT_EQ(Post("/account", kBob), "is");
    EXPECT_EQ(NumberRule(Post("/world", "rgid=815")), 1);
    EXPECT_EQ(SingleRecord(Post("/stat", "gid=815"))->at(1), "1");
    EXPECT_TRUE(SingleRecord(Post("/account", "nick=Bob&pw=s3cret&label0=0")));
}

// A database of the first layout (results ranked by counting rows, no cycle columns, seats without
// secrets) keeps its rows and their places, a cycle under way when the server is upgraded still
// completes, and seats keep their secrets.
TEST(SqliteStoreUpgrade, FirstLayoutKeepsItsRowsPlacesAndACycleUnderWay) {
    // The upgrade acts on a SQLite file, so the test is skipped under Postgres.
    if (UsingPostgres()) GTEST_SKIP() << "the upgrade of a SQLite file";
    const fs::path file = fs::temp_directory_path() / ("kavra-upgrade-" + std::to_string(::getpid()) + ".db");
    fs::remove(file);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // The first layout is written with raw SQL before any store opens the file. Its tables
        // have no cycle columns and no seat secret.
        const char* old = R"(
CREATE TABLE world_result(
  id INTEGER PRIMARY KEY, gid INTEGER NOT NULL, score INTEGER NOT NULL, nick TEXT NOT NULL,
  country TEXT NOT NULL, city TEXT NOT NULL, r07 TEXT NOT NULL, r08 TEXT NOT NULL,
  r09 TEXT NOT NULL, r10 TEXT NOT NULL);
CREATE INDEX world_rank ON world_result(gid, score DESC, id);
CREATE INDEX world_player ON world_result(gid, nick, city, score DESC);
INSERT INTO world_result(gid, score, nick, country, city, r07, r08, r09, r10) VALUES
  (815, 100, 'A', 'LV', 'Riga', 'M', '', '', ''), (815, 300, 'B', 'LV', 'Riga', 'M', '', '', ''),
  (815, 100, 'C', 'LV', 'Riga', 'M', '', '', ''), (815, 50, 'D', 'LV', 'Riga', 'M', '', '', ''),
  (915, 100, 'A', 'LV', 'Riga', 'M', '', '', '');
CREATE TABLE account(
  nick TEXT PRIMARY KEY, pw_hash TEXT NOT NULL, city TEXT NOT NULL, country1 TEXT NOT NULL,
  country2 TEXT NOT NULL, sex TEXT NOT NULL, email TEXT NOT NULL, dater TEXT NOT NULL,
  r01 TEXT NOT NULL, r02 TEXT NOT NULL, r03 TEXT NOT NULL, r04 INTEGER NOT NULL,
  r05 INTEGER NOT NULL, r06 INTEGER NOT NULL,
  p1 TEXT NOT NULL DEFAULT '', p2 TEXT NOT NULL DEFAULT '', p3 TEXT NOT NULL DEFAULT '',
  p4 TEXT NOT NULL DEFAULT '', p5 TEXT NOT NULL DEFAULT '', p6 TEXT NOT NULL DEFAULT '',
  p7 TEXT NOT NULL DEFAULT '', p8 TEXT NOT NULL DEFAULT '', p9 TEXT NOT NULL DEFAULT '',
  p10 TEXT NOT NULL DEFAULT '', p11 TEXT NOT NULL DEFAULT '', p12 TEXT NOT NULL DEFAULT '',
  p13 TEXT NOT NULL DEFAULT '', p14 TEXT NOT NULL DEFAULT '',
  has_game INTEGER NOT NULL DEFAULT 0, kon INTEGER NOT NULL DEFAULT 0, best INTEGER NOT NULL DEFAULT 0,
  rating REAL NOT NULL DEFAULT 0, sessions INTEGER NOT NULL DEFAULT 0, konl INTEGER NOT NULL DEFAULT 0,
  score INTEGER NOT NULL DEFAULT 0, g_r1 INTEGER NOT NULL DEFAULT 0, g_r2 TEXT NOT NULL DEFAULT '');
INSERT INTO account(nick, pw_hash, city, country1, country2, sex, email, dater, r01, r02, r03, r04, r05, r06,
  has_game, kon, sessions, konl) VALUES('Old', 'x', 'Riga', 'Latvia', '3-021', 'M', '', '', '', '', '', 17, 0, 0,
  1, 90, 2, 40);
CREATE TABLE tour_seat(
  tbl INTEGER NOT NULL, seat INTEGER NOT NULL, nick TEXT NOT NULL UNIQUE, country TEXT NOT NULL,
  city TEXT NOT NULL, sex TEXT NOT NULL, ip TEXT NOT NULL, PRIMARY KEY(tbl, seat));
)";
        ASSERT_EQ(sqlite3_exec(db, old, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    {
        SqliteStore store(file);
        std::vector<std::string> order;
        // The top ten joins nick and place: B with 300 first, then A and C with equal 100 in row
        // order, then D.
        for (const auto& row : store.WorldTopTen(815)) order.push_back(row.nick + std::to_string(row.place));
        EXPECT_EQ(order, (std::vector<std::string>{"B1", "A2", "C3", "D4"}));
        WorldRow row;
        row.nick = "E", row.city = "Riga", row.country = "LV", row.score = 100;
        EXPECT_EQ(store.AddWorldResult(815, row), 4) << "after the equal results entered before it";
        EXPECT_EQ(store.WorldCount(815), 5);
        // The rows around C, which is third, reach up to place 1.
        EXPECT_EQ(store.WorldAround(815, "C", "Riga").front().place, 1);

        // Four sessions into a cycle: the fifth completes it.
        GameRecord game = *store.ReadGameRecord("Old");
        row.nick = "Old", row.score = 300;
        EXPECT_FALSE(store.AddCycleResult(kAccountCycleCategory, row));
        // The booking raises kon by ten and sends konl 0. The settle then raises sessions to 3,
        // which completes the cycle, and the result takes place 1.
        game.kon = 100, game.konL = 0;
        ASSERT_TRUE(store.SaveGameRecord("Old", game));
        game.sessions = 3;
        ASSERT_TRUE(store.SaveGameRecord("Old", game));
        EXPECT_EQ(store.AddCycleResult(kAccountCycleCategory, row), 1);

        // The seats gain their secrets.
        TourSeat seat;
        // The seat table of the first layout had no secret column, so the upgraded file must keep
        // one.
        seat.table = 1, seat.seat = 1, seat.nick = "Old", seat.secret = "00112233445566778899aabbccddeeff";
        ASSERT_EQ(store.TakeTourSeat(seat), SeatResult::Done);
        EXPECT_EQ(store.ReadTourSeat(1, 1)->secret, seat.secret);
        // Owners of tour tables can be stored in the upgraded file.
        store.SetTourTableOwner({1, "127.0.0.1", 40001});
        EXPECT_EQ(store.TourTableOwners().size(), 1u);
    }
    SqliteStore reopened(file);  // the upgrade happens once
    // The account's r04 value of 17 from the first layout survives both openings.
    EXPECT_EQ(reopened.FindAccount("Old")->r04, 17);
    EXPECT_EQ(reopened.WorldCount(815), 5);
    fs::remove(file);
    // SQLite's write-ahead log files lie beside the database, so they are removed as well.
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
}

}  // namespace
}  // namespace kavra::server
