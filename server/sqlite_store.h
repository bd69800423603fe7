#pragma once
// The default store: one SQLite database file in WAL mode. Every statement is prepared once with
// bound parameters; one connection serves all request threads under a mutex.
//
// Schema (see also server/README.md):
//   world_result(id INTEGER PRIMARY KEY, gid, score, nick, country, city, r07, r08, r09, r10)
//     index world_rank (gid, score DESC, id)      -- places, top ten, table size
//     index world_player (gid, nick, city, score DESC) -- a player's best result
//   statistics(gid PRIMARY KEY, stat1, stat2, stat3, stat4, x1 .. x12)
//   account(nick PRIMARY KEY, pw_hash, city, country1, country2, sex, email, dater, r01 .. r06,
//           p1 .. p14 (profile), has_game, kon, best, rating, sessions, konl, score, g_r1, g_r2,
//           cycle_open (a completed cycle whose result may still be entered),
//           cycle_result (world_result id of the last cycle result entered))
//     index account_rating (has_game, rating DESC)  -- account top ten and places
//   tour_seat(tbl, seat, nick UNIQUE, country, city, sex, ip, secret; PRIMARY KEY (tbl, seat))
//     -- the tournament's seats, emptied when the server starts; secret: what the seat's table
//        connection presents
//   tour_table(tbl PRIMARY KEY, address, port) -- the process serving each table
//   tour_playing(tbl PRIMARY KEY)  -- tables whose game runs; their seats are the table server's
//   tour_record(nick PRIMARY KEY, score, kon, rating) -- tournament figures, indexed by each
//   news(number INTEGER PRIMARY KEY AUTOINCREMENT, text, date) -- the news page's items
//   Chat lines are world_result rows of the chat's table, the message number as their score.
#include <filesystem>
#include <memory>
#include <mutex>

#include "store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kavra::server {

class SqliteStore final : public ServiceStore {
public:
    // A serving store frees the tournament's seats left by an earlier run; a command that only
    // adds data (--add-news) beside a running server must not.
    // One of several servers on the database (each serving some of the tables) frees no seats when
    // it opens it: each table server frees the seats of its own tables as it starts.
    enum class Use { Serving, Command, SharingTables };
    // Opens or creates the database file; throws std::runtime_error when it cannot.
    explicit SqliteStore(const std::filesystem::path& file, Use use = Use::Serving);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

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
    SeatResult TakeSeat(const TourSeat& seat, bool account);
    class Statement;
    Statement& Prepare(const char* sql);
    Statistics ReadStatisticsLocked(std::int32_t gid);
    std::vector<WorldRow> WorldRows(std::int32_t gid, std::int32_t offset, std::int32_t limit);
    std::int32_t AddWorldResultLocked(std::int32_t gid, const WorldRow& row);
    std::int32_t PlaceLocked(std::int32_t gid, std::int64_t id, std::int32_t score);
    bool CreditLocked(const std::string& nick, std::int32_t points);
    void Exec(const char* sql);
    class Transaction;

    // The store's lock, taken by every call. Unlocking resets the statements the call used: a
    // statement left on a row keeps a read transaction open, and a server sharing the file with
    // others would go on reading the snapshot of that moment and could not start a write from it.
    class CallLock {
    public:
        void lock() { mutex_.lock(); }
        void unlock();
        void Used(Statement& statement) { used_.push_back(&statement); }

    private:
        std::mutex mutex_;
        std::vector<Statement*> used_;
    };
    CallLock mutex_;
    sqlite3* db_ = nullptr;
    std::vector<std::pair<const char*, std::unique_ptr<Statement>>> statements_;
};

}  // namespace kavra::server
