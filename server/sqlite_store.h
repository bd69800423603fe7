#pragma once
// The default store: one SQLite database file in WAL mode. One writer connection takes the writes
// one at a time, each in its own transaction; a pool of read-only connections serves the reads
// beside it, so a read never waits for a write. Every statement is prepared once per connection
// with bound parameters and reset as soon as its call is done. Other processes (the operator's
// sqlite3, kavra-server --add-news) may write to the same file at any time.
//
// Schema (sqlite_schema.cpp; see also server/README.md):
//   world_result(id INTEGER PRIMARY KEY, gid, score, tie, nick, country, city, r07, r08, r09, r10)
//     index world_rank (gid, score DESC, tie)          -- top ten, rows around a place
//     index world_player (gid, nick, city, score DESC, tie) -- a player's best result
//   world_rank_count(gid, level, prefix, n)  -- results per node of the score tree (world_ranking.h),
//     kept by triggers on world_result
//   statistics(gid PRIMARY KEY, stat1, stat2, stat3, stat4, x1 .. x12)
//   account(nick PRIMARY KEY, pw_hash, city, country1, country2, sex, email, dater, r01 .. r06,
//           p1 .. p14 (profile), has_game, kon, best, rating, sessions, konl, score, g_r1, g_r2,
//           cycle_open, cycle_result, session_booked, settled_sessions (cycle_rules.h))
//     index account_rating (has_game, rating DESC)  -- account top ten and places
//   tour_seat(tbl, seat, nick UNIQUE, country, city, sex, ip, secret; PRIMARY KEY (tbl, seat))
//     -- the tournament's seats, emptied when the server starts; secret: what the seat's table
//        connection presents
//   tour_table(tbl PRIMARY KEY, address, port) -- the process serving each table
//   tour_playing(tbl PRIMARY KEY)  -- tables whose game runs; their seats are the table server's
//   tour_record(nick PRIMARY KEY, score, kon, rating) -- tournament figures, indexed by each
//   news(number INTEGER PRIMARY KEY AUTOINCREMENT, text, date) -- the news page's items
//   Chat lines are world_result rows of the chat's table, the message number as their score.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "sqlite_connection.h"
#include "store.h"

namespace kavra::server {

class SqliteStore final : public ServiceStore {
public:
    using Use = StoreUse;
    // Opens or creates the database file; throws StoreError when it cannot. A file on a folder that
    // cannot be written is opened for reading only: every write then fails.
    explicit SqliteStore(const std::filesystem::path& file, Use use = Use::Serving);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool Writable() const override { return writer_ != nullptr; }
    void Ping() override;

    std::int32_t AddWorldResult(std::int32_t gid, const WorldRow& row) override;
    std::vector<WorldRow> WorldTopTen(std::int32_t gid) override;
    std::vector<WorldRow> WorldAround(std::int32_t gid, const std::string& nick, const std::string& city) override;
    std::int32_t WorldCount(std::int32_t gid) override;
    std::int32_t AddChatLine(std::int32_t gid, const WorldRow& row) override;
    std::int32_t AddNews(const std::string& text, const std::string& date) override;
    std::vector<NewsItem> LatestNews(std::int32_t limit) override;

    Statistics ReadStatistics(std::int32_t gid) override;
    Statistics AddStart(std::int32_t gid, std::int32_t stat1, std::int32_t stat2) override;
    Statistics AddLike(std::int32_t gid, std::int32_t stat3, const std::string& nick) override;
    Statistics AddGameReport(std::int32_t gid, const std::array<std::int32_t, 12>& counters) override;

    bool CreateAccount(const Account& account) override;
    std::optional<Account> FindAccount(const std::string& nick) override;
    std::int32_t AccountCount() override;
    bool AddPoints(const std::string& nick, std::int32_t points) override;
    TransferResult TransferPoints(const std::string& payer, const std::string& recipient, std::int32_t points) override;
    std::optional<Profile> ReadProfile(const std::string& nick) override;
    bool SaveProfile(const std::string& nick, const Profile& profile) override;
    std::optional<GameRecord> ReadGameRecord(const std::string& nick) override;
    bool SaveGameRecord(const std::string& nick, const GameRecord& record) override;
    std::optional<std::int32_t> AddCycleResult(std::int32_t gid, const WorldRow& row) override;
    std::vector<AccountTopRow> AccountTopTen() override;
    std::int32_t AccountPlace(double rating) override;

    std::vector<TourSeat> TourSeats() override;
    SeatResult TakeTourSeat(const TourSeat& seat) override;
    SeatResult TakeBotSeat(const TourSeat& seat) override;
    bool ClearTourSeat(std::int32_t table, std::int32_t seat) override;
    void SetTourTablePlaying(std::int32_t table, bool playing) override;
    void FreeTourTable(std::int32_t table) override;
    std::optional<TourRecord> ReadTourRecord(const std::string& nick) override;
    bool AddTourResult(const std::string& nick, std::int32_t chips, std::int32_t deals) override;
    std::vector<TourTopRow> TourTopTen(TourCriterion criterion) override;
    std::int32_t TourPlace(TourCriterion criterion, std::int32_t value) override;

    std::optional<TourSeat> ReadTourSeat(std::int32_t table, std::int32_t seat) override;
    bool ClearOwnTourSeat(std::int32_t table, std::int32_t seat, const std::string& nick) override;
    void SetTourTableOwner(const TourTableOwner& owner) override;
    void ClearTourTableOwner(const TourTableOwner& owner) override;
    std::optional<TourTableOwner> ReadTourTableOwner(std::int32_t table) override;
    std::vector<TourTableOwner> TourTableOwners() override;

private:
    // The writer, held for one call: throws StoreError when the database is read-only, StoreBusy when
    // another call holds it past sqlite::kLockWait.
    class Writing {
    public:
        explicit Writing(SqliteStore& store);
        sqlite::Connection& operator*() const { return *connection_; }
        sqlite::Connection* operator->() const { return connection_; }

    private:
        std::unique_lock<std::timed_mutex> lock_;
        sqlite::Connection* connection_;
    };

    SeatResult TakeSeat(const TourSeat& seat, bool account);
    // Enters a result and returns its place; inside the caller's write transaction.
    static std::int32_t AddWorldRow(sqlite::Connection& writer, std::int32_t gid, const WorldRow& row);
    // The place of a stored result of `score` whose rank among equal scores is `tie`.
    static std::int32_t PlaceOf(sqlite::Connection& connection, std::int32_t gid, std::int32_t score, std::int64_t tie);
    static bool Credit(sqlite::Connection& writer, const std::string& nick, std::int32_t points);

    // The write-ahead log is checkpointed on a thread of its own, so no write waits for the copy
    // into the database file and its sync. Readers that never stop would keep the log from ever
    // starting over; past kRestartFrames the thread holds the writers for the last pages and the
    // readers for the reads under way, and the next write starts the log afresh.
    static int OnCommit(void* store, struct sqlite3* db, const char* name, int frames);
    void Maintain();
    bool RestartLog();

    std::timed_mutex writeMutex_;
    std::timed_mutex writeGate_;  // passed by every write on its way to writeMutex_ (see RestartLog)
    std::unique_ptr<sqlite::Connection> writer_;  // null when the folder is read-only
    std::unique_ptr<sqlite::ReaderPool> readers_;
    std::unique_ptr<sqlite::Connection> checkpointer_;
    std::atomic<int> logFrames_{0};
    std::mutex maintenanceMutex_;
    std::condition_variable maintenanceWanted_;
    bool stopping_ = false;
    std::thread maintenance_;
};

}  // namespace kavra::server
