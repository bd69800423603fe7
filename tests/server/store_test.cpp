// The store itself, on SQLite and on PostgreSQL: places against a count over every row, through the
// operator's own inserts, deletes and score changes; what several processes writing at once must
// never break; seats and table owners for servers sharing the tables; and writes from outside the
// server, seen at once.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "reply_rules.h"
#include "server/http_server.h"
#include "server/services.h"
#include "test_store.h"

namespace kavra::server {
namespace {

using namespace kavra::server::testing;
namespace fs = std::filesystem;

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("kavra-store-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "pictures");
        database_ = std::make_unique<TestDatabase>(dir_);
        store_ = database_->Open();
    }
    void TearDown() override {
        store_.reset();
        database_.reset();
        fs::remove_all(dir_);
    }
    static WorldRow Row(const std::string& nick, std::int32_t score) {
        WorldRow row;
        row.nick = nick, row.city = "Riga", row.country = "LV", row.r07 = "M", row.score = score;
        return row;
    }
    void Register(const std::string& nick, std::int32_t points = 0) {
        Account a;
        a.nick = nick, a.passwordHash = "x", a.city = "Riga";
        ASSERT_TRUE(store_->CreateAccount(a));
        if (points != 0) {
            ASSERT_TRUE(store_->AddPoints(nick, points));
        }
    }

    fs::path dir_;
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<ServiceStore> store_;
};

// The places as a count over every row would give them: higher scores first, then the earlier
// result. A result whose score the operator changes counts as entered at that moment.
class PlaceModel {
public:
    void Add(const std::string& nick, std::int32_t score) { rows_.push_back({nick, score, next_++}); }
    void Remove(const std::string& nick) {
        std::erase_if(rows_, [&](const Entry& e) { return e.nick == nick; });
    }
    void Move(const std::string& nick, std::int32_t score) {
        for (auto& e : rows_)
            if (e.nick == nick) e.score = score, e.order = next_++;
    }
    std::vector<std::pair<std::string, std::int32_t>> Ranked() const {
        auto sorted = rows_;
        std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
            return a.score != b.score ? a.score > b.score : a.order < b.order;
        });
        std::vector<std::pair<std::string, std::int32_t>> ranked;
        for (std::size_t i = 0; i < sorted.size(); ++i)
            ranked.emplace_back(sorted[i].nick, static_cast<std::int32_t>(i + 1));
        return ranked;
    }
    std::int32_t PlaceOf(const std::string& nick) const {
        for (const auto& [name, place] : Ranked())
            if (name == nick) return place;
        return 0;
    }
    std::size_t size() const { return rows_.size(); }

private:
    struct Entry {
        std::string nick;
        std::int32_t score;
        long order;
    };
    std::vector<Entry> rows_;
    long next_ = 0;
};

std::vector<std::string> Places(const std::vector<WorldRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(std::to_string(r.place) + ":" + r.nick);
    return out;
}

TEST_F(StoreTest, PlacesMatchACountOverEveryRowThroughTheOperatorsOwnChanges) {
    constexpr std::int32_t kGid = 815;
    PlaceModel model;
    std::mt19937 random(20260213);
    // Few distinct scores, so most results tie, and the ends of the range.
    const std::vector<std::int32_t> extremes{std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max(),
                                             -1000000000,
                                             1000000000,
                                             -1,
                                             0,
                                             15,
                                             16,
                                             255,
                                             256};
    std::uniform_int_distribution<int> pick(0, 29);
    int serial = 0;
    const auto add = [&] {
        const int k = pick(random);
        const std::int32_t score = k < 10 ? extremes[static_cast<std::size_t>(k)] : (k - 10) * 7 - 50;
        const std::string nick = "n" + std::to_string(serial++);
        model.Add(nick, score);
        ASSERT_EQ(store_->AddWorldResult(kGid, Row(nick, score)), model.PlaceOf(nick)) << nick << " " << score;
    };
    for (int i = 0; i < 150; ++i) add();
    // Another table beside it changes nothing here.
    for (int i = 0; i < 20; ++i) store_->AddWorldResult(kGid + 100, Row("other" + std::to_string(i), 0));

    // The operator removes some results and changes the scores of others, by hand.
    for (int i = 0; i < 15; ++i) {
        const std::string gone = "n" + std::to_string(i * 9);
        database_->OperatorSql("DELETE FROM world_result WHERE nick = '" + gone + "'");
        model.Remove(gone);
        const std::string moved = "n" + std::to_string(i * 9 + 4);
        const std::int32_t score = (i % 3) * 7 - 50;
        database_->OperatorSql("UPDATE world_result SET score = " + std::to_string(score) + " WHERE nick = '" + moved +
                               "'");
        model.Move(moved, score);
    }
    database_->OperatorSql(
        "INSERT INTO world_result(gid, score, nick, country, city, r07, r08, r09, r10) "
        "VALUES(815, 15, 'byhand', 'LV', 'Riga', 'M', '', '', '')");
    model.Add("byhand", 15);
    for (int i = 0; i < 50; ++i) add();

    const auto ranked = model.Ranked();
    EXPECT_EQ(store_->WorldCount(kGid), static_cast<std::int32_t>(model.size()));
    std::vector<std::string> top;
    for (std::size_t i = 0; i < 10; ++i) top.push_back(std::to_string(ranked[i].second) + ":" + ranked[i].first);
    EXPECT_EQ(Places(store_->WorldTopTen(kGid)), top);
    // The rows around every result: two above it (fewer near the top), five in all.
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        const std::size_t first = i >= 2 ? i - 2 : 0;
        std::vector<std::string> around;
        for (std::size_t k = first; k < std::min(first + 5, ranked.size()); ++k)
            around.push_back(std::to_string(ranked[k].second) + ":" + ranked[k].first);
        ASSERT_EQ(Places(store_->WorldAround(kGid, ranked[i].first, "Riga")), around) << ranked[i].first;
    }
}

// Several processes on one database: two stores, each written by several threads at once.
TEST_F(StoreTest, WritersInSeveralProcessesNeverShareAPlaceANumberOrASeatAndNeverOverdraw) {
    const auto second = database_->Open(StoreUse::Command);
    ServiceStore* stores[] = {store_.get(), second.get()};
    for (const char* nick : {"Ann", "Bob", "Cid", "Dan"}) Register(nick, 1000);
    constexpr int kThreads = 4, kEach = 25;
    std::vector<std::int32_t> places, numbers;
    std::vector<SeatResult> seats;
    std::mutex mutex;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ServiceStore& store = *stores[t % 2];
            const char* nicks[] = {"Ann", "Bob", "Cid", "Dan"};
            for (int i = 0; i < kEach; ++i) {
                const std::int32_t place = store.AddWorldResult(815, Row("t" + std::to_string(t), 500));
                const std::int32_t number = store.AddChatLine(100, Row("t" + std::to_string(t), 0));
                // Money goes round in a circle and back, so opposite transfers meet.
                store.TransferPoints(nicks[(t + i) % 4], nicks[(t + i + 1 + t % 2 * 2) % 4], 7 + i);
                TourSeat seat;
                seat.table = 1 + i % 10, seat.seat = 1, seat.nick = nicks[t];
                const SeatResult taken = store.TakeTourSeat(seat);
                if (taken == SeatResult::Done) store.ClearTourSeat(seat.table, 1);
                std::lock_guard lock(mutex);
                places.push_back(place);
                numbers.push_back(number);
                seats.push_back(taken);
            }
        });
    for (auto& t : threads) t.join();

    // Equal scores: every result ranks after all entered before it, so the places are 1..N.
    std::sort(places.begin(), places.end());
    std::sort(numbers.begin(), numbers.end());
    for (int i = 0; i < kThreads * kEach; ++i) {
        ASSERT_EQ(places[static_cast<std::size_t>(i)], i + 1);
        ASSERT_EQ(numbers[static_cast<std::size_t>(i)], i + 1);
    }
    std::int64_t total = 0;
    for (const char* nick : {"Ann", "Bob", "Cid", "Dan"}) {
        const auto account = store_->FindAccount(nick);
        ASSERT_TRUE(account);
        EXPECT_GE(account->r04, 0) << nick;
        total += account->r04;
    }
    EXPECT_EQ(total, 4000) << "no point made or lost";
    EXPECT_TRUE(store_->TourSeats().empty());
    EXPECT_EQ(store_->WorldCount(815), kThreads * kEach);
}

TEST_F(StoreTest, OneSeatGoesToOneOfManyAtOnce) {
    const auto second = database_->Open(StoreUse::Command);
    std::vector<std::string> nicks;
    for (int i = 0; i < 8; ++i) {
        nicks.push_back("P" + std::to_string(i));
        Register(nicks.back());
    }
    std::atomic<int> done{0}, taken{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            TourSeat seat;
            seat.table = 3, seat.seat = 1, seat.nick = nicks[static_cast<std::size_t>(i)];
            const SeatResult result = (i % 2 ? *second : *store_).TakeTourSeat(seat);
            (result == SeatResult::Done ? done : taken)++;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(done.load(), 1);
    EXPECT_EQ(taken.load(), 7);
    EXPECT_EQ(store_->TourSeats().size(), 1u);
}

// Servers sharing one database: the seat's secret is kept for its table connection only, a player
// frees only a seat of their own, each table has one serving process, and opening the database
// frees the seats only for a server that plays every table.
TEST_F(StoreTest, SeatSecretsAndTableOwnersForServersSharingTheTables) {
    for (const char* nick : {"Ann", "Bob"}) Register(nick);
    TourSeat seat;
    seat.table = 2, seat.seat = 1, seat.nick = "Ann", seat.secret = "0123456789abcdef0123456789abcdef";
    ASSERT_EQ(store_->TakeTourSeat(seat), SeatResult::Done);
    seat.seat = 2, seat.nick = "Bob", seat.secret = "fedcba9876543210fedcba9876543210";
    ASSERT_EQ(store_->TakeTourSeat(seat), SeatResult::Done);

    const auto held = store_->ReadTourSeat(2, 1);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->nick, "Ann");
    EXPECT_EQ(held->secret, "0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(store_->ReadTourSeat(2, 3)) << "a free seat";
    for (const auto& listed : store_->TourSeats()) EXPECT_EQ(listed.secret, "") << "the table list never shows it";

    EXPECT_FALSE(store_->ClearOwnTourSeat(2, 1, "Bob")) << "another account's seat";
    store_->SetTourTablePlaying(2, true);
    EXPECT_FALSE(store_->ClearOwnTourSeat(2, 2, "Bob")) << "a table in play";
    store_->SetTourTablePlaying(2, false);
    EXPECT_TRUE(store_->ClearOwnTourSeat(2, 3, "Bob")) << "a free seat is freed already";
    EXPECT_TRUE(store_->ClearOwnTourSeat(2, 2, "Bob"));
    EXPECT_FALSE(store_->ReadTourSeat(2, 2));
    EXPECT_TRUE(store_->ReadTourSeat(2, 1));

    store_->SetTourTableOwner({4, "192.0.2.1", 41004});
    store_->SetTourTableOwner({3, "192.0.2.1", 41003});
    store_->SetTourTableOwner({4, "192.0.2.2", 42004});  // a later server takes the table over
    store_->ClearTourTableOwner({4, "192.0.2.1", 41004});
    EXPECT_EQ(store_->ReadTourTableOwner(4), (TourTableOwner{4, "192.0.2.2", 42004})) << "the earlier owner stops";
    EXPECT_FALSE(store_->ReadTourTableOwner(5));
    EXPECT_EQ(store_->TourTableOwners(),
              (std::vector<TourTableOwner>{{3, "192.0.2.1", 41003}, {4, "192.0.2.2", 42004}}));

    const struct {
        StoreUse use;
        bool seatsKept;
    } cases[] = {{StoreUse::Command, true}, {StoreUse::SharingTables, true}, {StoreUse::Serving, false}};
    for (const auto& c : cases) {
        database_->Open(c.use);
        EXPECT_EQ(store_->ReadTourSeat(2, 1).has_value(), c.seatsKept) << static_cast<int>(c.use);
    }
    EXPECT_EQ(store_->TourTableOwners().size(), 2u) << "each table server replaces its own entries";
}

// The operator credits points and adds news in the database while the server runs, as the README
// says; the server sees both at once and goes on writing.
// The statistics' totals grow past the 32-bit maximum: they neither wrap nor stop there. A reply,
// which every game reads as a 32-bit number, shows that maximum.
TEST_F(StoreTest, StatisticsTotalsNeitherWrapNorStick) {
    database_->OperatorSql("INSERT INTO statistics(gid, stat1, x1) VALUES(815, 2147483640, 2147483000)");
    EXPECT_EQ(store_->AddStart(815, 1, 1).stat1, 2147483641);
    std::array<std::int32_t, 12> report{};
    report[0] = 1000;
    for (int i = 0; i < 3; ++i) store_->AddGameReport(815, report);
    EXPECT_EQ(store_->ReadStatistics(815).statX[0], 2147486000);
    for (int i = 0; i < 10; ++i) store_->AddStart(815, 1, 0);
    EXPECT_EQ(store_->ReadStatistics(815).stat1, 2147483651);
    Services services(*store_, "http://127.0.0.1:8095");
    const std::string read = services.Statistics("gid=815");
    EXPECT_TRUE(read.starts_with("$2147483647 1 0  2147483647 ")) << read;
    EXPECT_EQ(NumberRule(services.Statistics("gid=815&stat1=1&stat2=0")), 2147483647);
}

TEST_F(StoreTest, TheOperatorsWritesAreSeenAtOnceAndTheServerGoesOnWriting) {
    HttpServer server(*store_, dir_);
    const int port = server.Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10, 0);
    const auto post = [&](const std::string& path, const std::string& body) {
        const auto res = client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
        return res ? (res->status == 200 ? res->body : "status " + std::to_string(res->status)) : "no connection";
    };
    const std::string bob =
        "nick=Bob&pw=s3cret&city=Riga&country1=LV&country2=LV&sex=M&email=b@x.org&dater=x&R01=&R02=&R03=&R04=0"
        "&R05=0&R06=0";
    ASSERT_EQ(post("/account", bob), "ok");
    const auto points = [&] { return PointsRule(post("/account", "nick=Bob&pw=s3cret&labelzuzread=0")); };
    for (int round = 1; round <= 3; ++round) {
        // Every kind of read first: none may keep the database as it was.
        ASSERT_TRUE(SingleRecord(post("/account", "nick=Bob&pw=s3cret&label0=0")));
        post("/account", "nick=Bob&pw=s3cret&egfmsschbest=0");
        post("/world", "gid=815&nick=Bob&city=Riga");
        post("/world", "gid=815");
        post("/world", "rgid=815");
        post("/tour", "readtable410=95&gid=95");
        ASSERT_EQ(points(), (round - 1) * 100);

        database_->OperatorSql("UPDATE account SET r04 = r04 + 100 WHERE nick = 'Bob'");
        database_->OperatorSql("INSERT INTO news(text, date) VALUES('item " + std::to_string(round) +
                               "', '2026-02-13')");
        EXPECT_EQ(points(), round * 100) << "the refill is seen at once";
        const auto news = client.Get("/news/");
        ASSERT_TRUE(news);
        EXPECT_NE(news->body.find("item " + std::to_string(round)), std::string::npos);
        EXPECT_EQ(NumberRule(post("/world", "gid=815&nick=Bob&city=Riga&country=LV&score=" + std::to_string(round) +
                                                "&R7=M&R8=5.7f&R9=&R10=*")),
                  1)
            << "the next write succeeds";
        EXPECT_EQ(NumberRule(post("/stat", "gid=815&stat1=1&stat2=0")), round);
    }
}

}  // namespace
}  // namespace kavra::server
