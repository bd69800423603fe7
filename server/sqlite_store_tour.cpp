// The SQLite store's online tournament: seats, tables in play and the players' figures.
#include "sqlite_store.h"
#include "tour_rating.h"

namespace kavra::server {

using sqlite::Transaction;

// The LEFT JOIN keeps seats whose nick has no tour_record (computer players, or players with no
// result yet): IFNULL gives them score, kon and rating 0. The secret is not selected, so every
// returned seat carries an empty one.
std::vector<TourSeat> SqliteStore::TourSeats() {
    auto reader = readers_->Acquire();
    auto s = reader->Prepare(
        "SELECT s.tbl, s.seat, s.nick, s.country, s.city, s.sex, s.ip, IFNULL(r.score, 0), IFNULL(r.kon, 0), "
        "IFNULL(r.rating, 0) FROM tour_seat s LEFT JOIN tour_record r ON r.nick = s.nick ORDER BY s.tbl, s.seat");
    std::vector<TourSeat> seats;
    while (s.Step()) {
        TourSeat t;
        t.table = s.Int(0), t.seat = s.Int(1), t.nick = s.Text(2), t.country = s.Text(3), t.city = s.Text(4);
        t.sex = s.Text(5), t.ip = s.Text(6), t.score = s.Int(7), t.kon = s.Int(8), t.rating = s.Int(9);
        seats.push_back(std::move(t));
    }
    return seats;
}

SeatResult SqliteStore::TakeTourSeat(const TourSeat& seat) { return TakeSeat(seat, true); }

SeatResult SqliteStore::TakeBotSeat(const TourSeat& seat) { return TakeSeat(seat, false); }

// account is true for people and false for computer players. Every check and the insert share one
// write transaction, in the order range, holder, table in play, fill order, account, so two
// requests for one seat cannot both pass the checks.
SeatResult SqliteStore::TakeSeat(const TourSeat& seat, bool account) {
    // Only the seat has an upper bound (kTourSeats, 4); a table just has to be 1 or more. Seat 5
    // or seat 0 is Refused.
    if (seat.table < 1 || seat.seat < 1 || seat.seat > kTourSeats) return SeatResult::Refused;
    Writing writer(*this);
    Transaction transaction(*writer, Transaction::Kind::Write);
    {
        auto holder = writer->Prepare("SELECT nick FROM tour_seat WHERE tbl = ?1 AND seat = ?2");
        holder.Bind(seat.table).Bind(seat.seat);
        // The same nick already in the seat gives Done without a second insert, so a repeated
        // request is harmless; any other nick gives Taken.
        if (holder.Step()) return holder.Text(0) == seat.nick ? SeatResult::Done : SeatResult::Taken;
    }
    {
        auto playing = writer->Prepare("SELECT COUNT(*) FROM tour_playing WHERE tbl = ?1");
        playing.Bind(seat.table);
        // At a table in play every seat, free ones included, is reported Taken.
        if (playing.Step() && playing.Int(0) != 0) return SeatResult::Taken;
    }
    {
        auto before = writer->Prepare("SELECT COUNT(*) FROM tour_seat WHERE tbl = ?1 AND seat < ?2");
        before.Bind(seat.table).Bind(seat.seat);
        // The count of occupied seats below this one must be exactly seat - 1. Example: asking for
        // seat 3 while only seat 1 is taken counts 1, not 2, and is Refused.
        if (!before.Step() || before.Int(0) != seat.seat - 1) return SeatResult::Refused;
    }
    // Computer players skip this: their nick needs no account row, while a person's needs exactly
    // one.
    if (account) {
        auto owner = writer->Prepare("SELECT COUNT(*) FROM account WHERE nick = ?1");
        owner.Bind(seat.nick);
        if (!owner.Step() || owner.Int(0) != 1) return SeatResult::Refused;
    }
    // The nick is unique among the seats: a second seat of the same account fails here.
    auto insert = writer->Prepare(
        "INSERT INTO tour_seat(tbl, seat, nick, country, city, sex, ip, secret) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    if (!insert.Bind(seat.table)
             .Bind(seat.seat)
             .Bind(seat.nick)
             .Bind(seat.country)
             .Bind(seat.city)
             .Bind(seat.sex)
             .Bind(seat.ip)
             .Bind(seat.secret)
             .Run())
        return SeatResult::Refused;
    // Every earlier return skips Commit, so only a request that passed all checks and inserted its
    // row commits.
    transaction.Commit();
    return SeatResult::Done;
}

// False only for a table in play; clearing a seat that is already free deletes nothing and still
// returns true. Example: with seats 1 to 4 taken, clearing seat 2 leaves only seat 1.
bool SqliteStore::ClearTourSeat(std::int32_t table, std::int32_t seat) {
    Writing writer(*this);
    Transaction transaction(*writer, Transaction::Kind::Write);
    {
        auto playing = writer->Prepare("SELECT COUNT(*) FROM tour_playing WHERE tbl = ?1");
        playing.Bind(table);
        if (playing.Step() && playing.Int(0) != 0) return false;
    }
    // Seats fill in order, so the seats after a freed one go with it.
    writer->Prepare("DELETE FROM tour_seat WHERE tbl = ?1 AND seat >= ?2").Bind(table).Bind(seat).Run();
    transaction.Commit();
    return true;
}

// A single statement with no transaction. INSERT OR IGNORE makes marking a table twice harmless,
// and clearing a table not in play deletes nothing.
void SqliteStore::SetTourTablePlaying(std::int32_t table, bool playing) {
    Writing writer(*this);
    writer
        ->Prepare(playing ? "INSERT OR IGNORE INTO tour_playing(tbl) VALUES(?1)"
                          : "DELETE FROM tour_playing WHERE tbl = ?1")
        .Bind(table)
        .Run();
}

// tour_playing is not consulted here, so unlike ClearTourSeat this frees a table in play. Both
// deletes commit together.
void SqliteStore::FreeTourTable(std::int32_t table) {
    Writing writer(*this);
    Transaction transaction(*writer, Transaction::Kind::Write);
    writer->Prepare("DELETE FROM tour_seat WHERE tbl = ?1").Bind(table).Run();
    writer->Prepare("DELETE FROM tour_playing WHERE tbl = ?1").Bind(table).Run();
    transaction.Commit();
}

// No row, meaning the nick has never had a result added, gives nullopt.
std::optional<TourRecord> SqliteStore::ReadTourRecord(const std::string& nick) {
    auto reader = readers_->Acquire();
    auto s = reader->Prepare("SELECT score, kon, rating FROM tour_record WHERE nick = ?1");
    s.Bind(nick);
    if (!s.Step()) return std::nullopt;
    return TourRecord{s.Int(0), s.Int(1), s.Int(2)};
}

// Chips may be negative but deals may not. The read of the old figures and the write of the new
// ones share one transaction, so two results for one nick are both counted.
bool SqliteStore::AddTourResult(const std::string& nick, std::int32_t chips, std::int32_t deals) {
    if (deals < 0) return false;
    Writing writer(*this);
    Transaction transaction(*writer, Transaction::Kind::Write);
    {
        auto account = writer->Prepare("SELECT COUNT(*) FROM account WHERE nick = ?1");
        account.Bind(nick);
        if (!account.Step() || account.Int(0) != 1) return false;
    }
    // Sums are taken in 64 bits. Example: a stored score 100 and kon 20 plus chips -30 and deals 5
    // gives 70 and 25.
    std::int64_t score = chips, kon = deals;
    {
        auto read = writer->Prepare("SELECT score, kon FROM tour_record WHERE nick = ?1");
        read.Bind(nick);
        if (read.Step()) score += read.Int64(0), kon += read.Int64(1);
    }
    // INSERT OR REPLACE creates the row on the first result and overwrites it later. The stored
    // score and kon pass through ClampTourFigure, while TourRating receives the unclamped 64-bit
    // sums.
    writer->Prepare("INSERT OR REPLACE INTO tour_record(nick, score, kon, rating) VALUES(?1, ?2, ?3, ?4)")
        .Bind(nick)
        .Bind(ClampTourFigure(score))
        .Bind(ClampTourFigure(kon))
        .Bind(TourRating(score, kon))
        .Run();
    transaction.Commit();
    return true;
}

// The join drops records whose nick has no account row, and country is the account's country1.
// Ties go to the nick that sorts first, and any criterion other than Score or Rating ranks by
// deals.
std::vector<TourTopRow> SqliteStore::TourTopTen(TourCriterion criterion) {
    const char* sql = criterion == TourCriterion::Score
                          ? "SELECT r.nick, a.city, a.country1, a.sex, r.score FROM tour_record r JOIN account a "
                            "ON a.nick = r.nick ORDER BY r.score DESC, r.nick LIMIT 10"
                      : criterion == TourCriterion::Rating
                          ? "SELECT r.nick, a.city, a.country1, a.sex, r.rating FROM tour_record r JOIN account a "
                            "ON a.nick = r.nick ORDER BY r.rating DESC, r.nick LIMIT 10"
                          : "SELECT r.nick, a.city, a.country1, a.sex, r.kon FROM tour_record r JOIN account a "
                            "ON a.nick = r.nick ORDER BY r.kon DESC, r.nick LIMIT 10";
    auto reader = readers_->Acquire();
    auto s = reader->Prepare(sql);
    std::vector<TourTopRow> rows;
    while (s.Step()) rows.push_back({s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Int(4)});
    return rows;
}

// Only strictly higher values are counted, so equal values share a place: with values 50, 40 and
// 40, a value of 40 is place 2. A failed step gives 1.
std::int32_t SqliteStore::TourPlace(TourCriterion criterion, std::int32_t value) {
    const char* sql = criterion == TourCriterion::Score    ? "SELECT COUNT(*) FROM tour_record WHERE score > ?1"
                      : criterion == TourCriterion::Rating ? "SELECT COUNT(*) FROM tour_record WHERE rating > ?1"
                                                           : "SELECT COUNT(*) FROM tour_record WHERE kon > ?1";
    auto reader = readers_->Acquire();
    auto s = reader->Prepare(sql);
    s.Bind(value);
    return s.Step() ? s.Int(0) + 1 : 1;
}

// --- Seat secrets and table owners ---

std::optional<TourSeat> SqliteStore::ReadTourSeat(std::int32_t table, std::int32_t seat) {
    // The only read that returns the seat's secret. table and seat come from the arguments, and
    // the figures default to 0 through the LEFT JOIN.
    auto reader = readers_->Acquire();
    auto s = reader->Prepare(
        "SELECT s.nick, s.country, s.city, s.sex, s.ip, s.secret, IFNULL(r.score, 0), IFNULL(r.kon, 0), "
        "IFNULL(r.rating, 0) FROM tour_seat s LEFT JOIN tour_record r ON r.nick = s.nick WHERE s.tbl = ?1 AND "
        "s.seat = ?2");
    s.Bind(table).Bind(seat);
    if (!s.Step()) return std::nullopt;
    TourSeat t;
    t.table = table, t.seat = seat, t.nick = s.Text(0), t.country = s.Text(1), t.city = s.Text(2);
    t.sex = s.Text(3), t.ip = s.Text(4), t.secret = s.Text(5), t.score = s.Int(6), t.kon = s.Int(7);
    t.rating = s.Int(8);
    return t;
}

bool SqliteStore::ClearOwnTourSeat(std::int32_t table, std::int32_t seat, const std::string& nick) {
    Writing writer(*this);
    Transaction transaction(*writer, Transaction::Kind::Write);
    {
        auto playing = writer->Prepare("SELECT COUNT(*) FROM tour_playing WHERE tbl = ?1");
        playing.Bind(table);
        // The play check comes before the holder check, so a seat at a table in play is refused
        // even for the nick that holds it.
        if (playing.Step() && playing.Int(0) != 0) return false;
    }
    {
        auto holder = writer->Prepare("SELECT nick FROM tour_seat WHERE tbl = ?1 AND seat = ?2");
        holder.Bind(table).Bind(seat);
        // A free seat passes. Because seats fill in order, the seats after a free one are free
        // too, and the delete then removes nothing.
        if (holder.Step() && holder.Text(0) != nick) return false;
    }
    writer->Prepare("DELETE FROM tour_seat WHERE tbl = ?1 AND seat >= ?2").Bind(table).Bind(seat).Run();
    transaction.Commit();
    return true;
}

// classic is stored as 1 or 0. INSERT OR REPLACE lets the last call for a table overwrite an
// earlier owner.
void SqliteStore::SetTourTableOwner(const TourTableOwner& owner) {
    Writing writer(*this);
    writer->Prepare("INSERT OR REPLACE INTO tour_table(tbl, address, port, classic) VALUES(?1, ?2, ?3, ?4)")
        .Bind(owner.table)
        .Bind(owner.address)
        .Bind(owner.port)
        .Bind(owner.classic ? 1 : 0)
        .Run();
}

// Address and port must both match, so a stopping process that has already been replaced leaves
// the newer owner in place.
void SqliteStore::ClearTourTableOwner(const TourTableOwner& owner) {
    Writing writer(*this);
    writer->Prepare("DELETE FROM tour_table WHERE tbl = ?1 AND address = ?2 AND port = ?3")
        .Bind(owner.table)
        .Bind(owner.address)
        .Bind(owner.port)
        .Run();
}

// A table with no owner row gives nullopt. Any non-zero classic value reads back as true.
std::optional<TourTableOwner> SqliteStore::ReadTourTableOwner(std::int32_t table) {
    auto reader = readers_->Acquire();
    auto s = reader->Prepare("SELECT address, port, classic FROM tour_table WHERE tbl = ?1");
    s.Bind(table);
    if (!s.Step()) return std::nullopt;
    return TourTableOwner{table, s.Text(0), s.Int(1), s.Int(2) != 0};
}

// Rows come back ordered by table number.
std::vector<TourTableOwner> SqliteStore::TourTableOwners() {
    auto reader = readers_->Acquire();
    auto s = reader->Prepare("SELECT tbl, address, port, classic FROM tour_table ORDER BY tbl");
    std::vector<TourTableOwner> owners;
    while (s.Step()) owners.push_back({s.Int(0), s.Text(1), s.Int(2), s.Int(3) != 0});
    return owners;
}

}  // namespace kavra::server
