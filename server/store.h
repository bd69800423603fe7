#pragma once
// Storage of the services behind a small interface, so that a large installation can move it to a
// database server. SQLite (sqlite_store.h) is the default. Texts are Windows-1251 and already
// validated by the caller; the store never sees raw request text.
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/web_fields.h"

namespace kavra::server {

// Any failure of the database (a full disk, a read-only folder, a lost connection): the request
// that met it changed nothing and is answered as a failure.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The connection went while a write was being committed: it may have been made or not. A caller
// that would make it twice by trying again must not.
class StoreCommitUnknown : public StoreError {
public:
    using StoreError::StoreError;
};

// The database did not answer within the bound a call may wait (another process holds a lock it
// needs, every connection is busy): nothing was changed, and the same call may succeed later.
class StoreBusy : public StoreError {
public:
    using StoreError::StoreError;
};

// A serving store frees the tournament's seats left by an earlier run; a command that only adds
// data (--add-news) beside a running server must not.
// One of several servers on the database (each serving some of the tables) frees no seats when it
// opens it: each table server frees the seats of its own tables as it starts.
enum class StoreUse { Serving, Command, SharingTables };

struct WorldRow {
    std::int32_t place = 0;
    std::int32_t score = 0;
    std::string nick, country, city, r07, r08, r09, r10;
};

// Totals in 64 bits: they never wrap nor stop at the 32-bit maximum, however long the server runs.
struct Statistics {
    std::int64_t stat1 = 0, stat2 = 0, stat3 = 0;
    std::string stat4;  // nick of the last like
    std::array<std::int64_t, 12> statX{};
};

struct Account {
    std::string nick;
    std::string passwordHash;  // only ever a salted hash
    std::string city, country1, country2, sex, email, dateR, r01, r02, r03;
    std::int32_t r04 = 0, r05 = 0, r06 = 0;
};

// Public profile fields in reply order.
inline constexpr int kProfileFields = static_cast<int>(protocol::web::field::kProfileFields);
using Profile = std::array<std::string, kProfileFields>;

struct GameRecord {
    std::int32_t kon = 0, best = 0, sessions = 0, konL = 0, score = 0, r1 = 0;
    double rating = 0;
    std::string r2;
};

struct AccountTopRow {
    std::string nick, city, country1, country2, sex;
    double rating = 0;
};

enum class TransferResult { Done, NoPayer, NoRecipient, NotEnough };

// The online tournament: ten tables of four seats.
inline constexpr std::int32_t kTourTables = 10;
inline constexpr std::int32_t kTourSeats = 4;

// A seat holder as the lobby shows him. Score, deals and rating are the tournament's own figures.
struct TourSeat {
    std::int32_t table = 0, seat = 0;
    std::string nick, country, city, sex, ip;
    std::int32_t score = 0, kon = 0, rating = 0;
    // What the seat's table connection presents (protocol/seat_secret.h); empty for a computer
    // player. Only ReadTourSeat reads it back: the table list never shows it.
    std::string secret;
};

// The process that serves a table: the address and port the table list announces for it, and
// whether it deals there the classic way (the whole deck to every copy) for older copies.
struct TourTableOwner {
    std::int32_t table = 0;
    std::string address;
    std::int32_t port = 0;
    bool classic = false;
    friend bool operator==(const TourTableOwner&, const TourTableOwner&) = default;
};

enum class SeatResult { Done, Taken, Refused };

// The table server's computer players sit under the nicks "Bot1", "Bot2", ... : seat s of table t is
// "Bot" and (t - 1) * 3 + s - 1, so no two seats share one (seat 1 always holds a person). No
// account may take such a name, in any letter case.
inline std::string BotNick(std::int32_t table, std::int32_t seat) {
    return "Bot" + std::to_string((table - 1) * (kTourSeats - 1) + seat - 1);
}
inline bool IsBotNick(std::string_view nick) {
    if (nick.size() < 4 || nick.size() > 12 || (nick[0] | 0x20) != 'b' || (nick[1] | 0x20) != 'o' ||
        (nick[2] | 0x20) != 't')
        return false;
    for (const char c : nick.substr(3))
        if (c < '0' || c > '9') return false;
    return true;
}

// An account's tournament figures: score summed over its games, deals played, rating.
struct TourRecord {
    std::int32_t score = 0, kon = 0, rating = 0;
};

struct TourTopRow {
    std::string nick, city, country, sex;
    std::int32_t value = 0;
};

enum class TourCriterion { Score, Rating, Deals };

// A news item of the news page; its number counts up from 1.
struct NewsItem {
    std::int32_t number = 0;
    std::string text;  // UTF-8, as the operator wrote it
    std::string date;  // "YYYY-MM-DD", UTC
};

// Every method is safe to call from many threads at once, and from several processes sharing one
// database: what must not interleave runs in one database transaction. Methods throw StoreError
// when the database fails.
class ServiceStore {
public:
    virtual ~ServiceStore() = default;

    // False when the database could be opened only for reading: every write then fails.
    virtual bool Writable() const { return true; }
    // Asks the database something trivial: throws StoreError when it does not answer.
    virtual void Ping() {}

    // Account pictures kept in the database itself (PostgreSQL), so that processes on several
    // machines share them without a shared folder. A store that keeps none (SQLite: the pictures are
    // files in the data folder) says false, and the picture calls are not made.
    virtual bool KeepsPictures() const { return false; }
    // `nick` as stored (Windows-1251); the JPEG's bytes replace any earlier picture.
    virtual void SavePicture(const std::string& /*nick*/, std::string_view /*jpeg*/) {
        throw StoreError("this store keeps no pictures");
    }
    virtual std::optional<std::string> ReadPicture(const std::string& /*nick*/) { return std::nullopt; }

    // World top ten: each result is a row; places run by score, earlier results first on ties.
    virtual std::int32_t AddWorldResult(std::int32_t gid, const WorldRow& row) = 0;  // returns the place
    virtual std::vector<WorldRow> WorldTopTen(std::int32_t gid) = 0;
    // The rows around the best result of `nick` from `city`; empty when there is none.
    virtual std::vector<WorldRow> WorldAround(std::int32_t gid, const std::string& nick, const std::string& city) = 0;
    virtual std::int32_t WorldCount(std::int32_t gid) = 0;
    // A chat line into table `gid`: its score becomes the next message number of that table,
    // assigned here so that two players posting at once never share one. Returns the number.
    virtual std::int32_t AddChatLine(std::int32_t gid, const WorldRow& row) = 0;

    // News items: AddNews returns the new item's number; LatestNews the newest first.
    virtual std::int32_t AddNews(const std::string& text, const std::string& date) = 0;
    virtual std::vector<NewsItem> LatestNews(std::int32_t limit) = 0;

    virtual Statistics ReadStatistics(std::int32_t gid) = 0;
    virtual Statistics AddStart(std::int32_t gid, std::int32_t stat1, std::int32_t stat2) = 0;
    virtual Statistics AddLike(std::int32_t gid, std::int32_t stat3, const std::string& nick) = 0;
    virtual Statistics AddGameReport(std::int32_t gid, const std::array<std::int32_t, 12>& counters) = 0;

    // False when the nick is taken.
    virtual bool CreateAccount(const Account& account) = 0;
    virtual std::optional<Account> FindAccount(const std::string& nick) = 0;
    virtual std::int32_t AccountCount() = 0;
    // Credits an account directly (an operator's refill); false: no such account.
    virtual bool AddPoints(const std::string& nick, std::int32_t points) = 0;
    // Moves `points` (> 0) from payer to recipient in one transaction; nothing changes unless both
    // accounts exist, the payer holds enough and the recipient's balance stays in range.
    virtual TransferResult TransferPoints(const std::string& payer, const std::string& recipient,
                                          std::int32_t points) = 0;
    virtual std::optional<Profile> ReadProfile(const std::string& nick) = 0;
    virtual bool SaveProfile(const std::string& nick, const Profile& profile) = 0;
    virtual std::optional<GameRecord> ReadGameRecord(const std::string& nick) = 0;  // nothing: no account
    // A save whose `sessions` exceeds the stored count completes a cycle: the account may then
    // enter one result in the table of account cycles (AddCycleResult).
    virtual bool SaveGameRecord(const std::string& nick, const GameRecord& record) = 0;
    // Enters the result of the cycle the account completed last, in one transaction: the row goes
    // into world table `gid` and the cycle is used up. Nothing when the account has no completed
    // cycle waiting for its result, except that the same score as the last cycle result entered
    // gets that result's place again. A place earns no points: the cycle was played on the player's
    // machine, where the server cannot tell it from a forged one.
    virtual std::optional<std::int32_t> AddCycleResult(std::int32_t gid, const WorldRow& row) = 0;
    virtual std::vector<AccountTopRow> AccountTopTen() = 0;
    virtual std::int32_t AccountPlace(double rating) = 0;  // 1 + accounts rated higher

    // Occupied seats of all tables, by table and seat.
    virtual std::vector<TourSeat> TourSeats() = 0;
    // Seats fill in order: seat k needs seats 1..k-1 taken (tables are numbered from 1; the
    // service admits the lobby's ten, a table server may run more); an account sits at one seat at most
    // and must exist. Taking the seat one already holds again is Done (a repeated request).
    virtual SeatResult TakeTourSeat(const TourSeat& seat) = 0;
    // The same for one of the table server's computer players: no account behind the nick.
    virtual SeatResult TakeBotSeat(const TourSeat& seat) = 0;
    // Frees a seat and the later seats of its table; freeing a free seat is no fault. False only
    // for a table in play.
    virtual bool ClearTourSeat(std::int32_t table, std::int32_t seat) = 0;
    // A table in play keeps its seats against the lobby's requests until the game frees it.
    virtual void SetTourTablePlaying(std::int32_t table, bool playing) = 0;
    // Frees every seat of a table and ends its play.
    virtual void FreeTourTable(std::int32_t table) = 0;
    virtual std::optional<TourRecord> ReadTourRecord(const std::string& nick) = 0;  // nothing: never played
    // Adds one game's chips and deals to an account and sets its rating, in one transaction.
    virtual bool AddTourResult(const std::string& nick, std::int32_t chips, std::int32_t deals) = 0;
    virtual std::vector<TourTopRow> TourTopTen(TourCriterion criterion) = 0;
    virtual std::int32_t TourPlace(TourCriterion criterion, std::int32_t value) = 0;  // 1 + players above

    // --- Seat secrets and table owners: tables served by several processes ---
    // One seat with its holder's secret, by its key; nothing when the seat is free.
    virtual std::optional<TourSeat> ReadTourSeat(std::int32_t table, std::int32_t seat) = 0;
    // Frees a seat and the later seats of its table when `nick` holds it or it is free already;
    // false when another account holds it or the table is in play.
    virtual bool ClearOwnTourSeat(std::int32_t table, std::int32_t seat, const std::string& nick) = 0;
    // The process serving a table, replacing any earlier one: which process serves which tables is
    // configuration, and the last process started for a table takes it over.
    virtual void SetTourTableOwner(const TourTableOwner& owner) = 0;
    // Forgets a table's owner when it is still `owner` (a process that stops).
    virtual void ClearTourTableOwner(const TourTableOwner& owner) = 0;
    virtual std::optional<TourTableOwner> ReadTourTableOwner(std::int32_t table) = 0;
    virtual std::vector<TourTableOwner> TourTableOwners() = 0;  // by table
};

}  // namespace kavra::server
