// The PostgreSQL store's online tournament. Every change to one table's seats holds that table's
// advisory lock until commit, so the seat order and the table's play flag are checked and changed
// as one step however many processes share the database.
#include "postgres_rows.h"
#include "postgres_store.h"
#include "tour_rating.h"

namespace kavra::server {

using postgres::FromDatabase;
using postgres::LockKind;
using postgres::Session;
using postgres::ToDatabase;

std::vector<TourSeat> PostgresStore::TourSeats() {
    return readers_->WithRetry([&](Session& session) {
        pqxx::nontransaction transaction(session.connection());
        std::vector<TourSeat> seats;
        // The LEFT JOIN keeps seats whose nick has no tour_record, such as bots or first games,
        // and reports zero score, kon and rating for them. The rows come sorted by table, then
        // seat. The secret column is not selected here.
        for (const auto& row :
             session.Run(transaction,
                         "SELECT s.tbl, s.seat, s.nick, s.country, s.city, s.sex, s.ip, COALESCE(r.score, 0), "
                         "COALESCE(r.kon, 0), COALESCE(r.rating, 0) FROM tour_seat s LEFT JOIN tour_record r ON r.nick "
                         "= s.nick "
                         "ORDER BY s.tbl, s.seat")) {
            TourSeat t;
            t.table = row[0].as<std::int32_t>(), t.seat = row[1].as<std::int32_t>();
            t.nick = FromDatabase(row[2]), t.country = FromDatabase(row[3]), t.city = FromDatabase(row[4]);
            t.sex = FromDatabase(row[5]), t.ip = FromDatabase(row[6]);
            t.score = row[7].as<std::int32_t>(), t.kon = row[8].as<std::int32_t>(),
            t.rating = row[9].as<std::int32_t>();
            seats.push_back(std::move(t));
        }
        return seats;
    });
}

// Account seats must name an existing account. Bot seats, below, skip that check.
SeatResult PostgresStore::TakeTourSeat(const TourSeat& seat) { return TakeSeat(seat, true); }

SeatResult PostgresStore::TakeBotSeat(const TourSeat& seat) { return TakeSeat(seat, false); }

SeatResult PostgresStore::TakeSeat(const TourSeat& seat, bool account) {
    // A table below 1 or a seat outside 1..kTourSeats is refused without touching the database.
    if (seat.table < 1 || seat.seat < 1 || seat.seat > kTourSeats) return SeatResult::Refused;
    return writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        // The table's lock is taken before any check, so the holder, play-flag and order checks
        // and the insert see no other process's seat change in between. Every early return rolls
        // back and releases it.
        postgres::LockUntilCommit(session, transaction, LockKind::TourTable, seat.table);
        const auto holder =
            session.Run(transaction, "SELECT nick FROM tour_seat WHERE tbl = $1 AND seat = $2", seat.table, seat.seat);
        // Asking again for a seat this nick already holds answers Done, so a repeated request
        // succeeds. A seat held by another nick answers Taken.
        if (!holder.empty()) return FromDatabase(holder[0][0]) == seat.nick ? SeatResult::Done : SeatResult::Taken;
        if (!session.Run(transaction, "SELECT 1 FROM tour_playing WHERE tbl = $1", seat.table).empty())
            return SeatResult::Taken;
        const auto before = session.Run(transaction, "SELECT COUNT(*) FROM tour_seat WHERE tbl = $1 AND seat < $2",
                                        seat.table, seat.seat);
        // Seats fill in order, so every lower seat must already be held. Example: with seats 1 and
        // 2 taken, a request for seat 4 counts 2 rather than 3 and is refused.
        if (before[0][0].as<std::int32_t>() != seat.seat - 1) return SeatResult::Refused;
        if (account && session.Run(transaction, "SELECT 1 FROM account WHERE nick = $1", ToDatabase(seat.nick)).empty())
            return SeatResult::Refused;
        // The nick is unique among the seats: a second seat of the same account is not inserted.
        const auto inserted =
            session.Run(transaction,
                        "INSERT INTO tour_seat(tbl, seat, nick, country, city, sex, ip, secret) "
                        "VALUES($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT DO NOTHING",
                        seat.table, seat.seat, ToDatabase(seat.nick), ToDatabase(seat.country), ToDatabase(seat.city),
                        ToDatabase(seat.sex), ToDatabase(seat.ip), ToDatabase(seat.secret));
        // An insert that hit a conflict is refused. Skipping the commit rolls the transaction
        // back.
        if (inserted.affected_rows() != 1) return SeatResult::Refused;
        transaction.commit();
        return SeatResult::Done;
    });
}

bool PostgresStore::ClearTourSeat(std::int32_t table, std::int32_t seat) {
    return writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        postgres::LockUntilCommit(session, transaction, LockKind::TourTable, table);
        // Seats of a playing table cannot be freed, and the result is false in that case.
        // Otherwise the result is true even when no seat was there to delete.
        if (!session.Run(transaction, "SELECT 1 FROM tour_playing WHERE tbl = $1", table).empty()) return false;
        // Seats fill in order, so the seats after a freed one go with it.
        session.Run(transaction, "DELETE FROM tour_seat WHERE tbl = $1 AND seat >= $2", table, seat);
        transaction.commit();
        return true;
    });
}

void PostgresStore::SetTourTablePlaying(std::int32_t table, bool playing) {
    writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        postgres::LockUntilCommit(session, transaction, LockKind::TourTable, table);
        // Both branches run under the table's lock, so a seat cannot be taken between the play
        // check in TakeSeat and this change. Marking an already playing table again is a no-op
        // through ON CONFLICT. The lambda's 0 is discarded.
        session.Run(transaction,
                    playing ? "INSERT INTO tour_playing(tbl) VALUES($1) ON CONFLICT DO NOTHING"
                            : "DELETE FROM tour_playing WHERE tbl = $1",
                    table);
        transaction.commit();
        return 0;
    });
}

void PostgresStore::FreeTourTable(std::int32_t table) {
    writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        postgres::LockUntilCommit(session, transaction, LockKind::TourTable, table);
        // Both deletes commit together, so no process sees a table with its seats gone but still
        // marked as playing, or the reverse.
        session.Run(transaction, "DELETE FROM tour_seat WHERE tbl = $1", table);
        session.Run(transaction, "DELETE FROM tour_playing WHERE tbl = $1", table);
        transaction.commit();
        return 0;
    });
}

std::optional<TourRecord> PostgresStore::ReadTourRecord(const std::string& nick) {
    return readers_->WithRetry([&](Session& session) -> std::optional<TourRecord> {
        pqxx::nontransaction transaction(session.connection());
        const auto result =
            session.Run(transaction, "SELECT score, kon, rating FROM tour_record WHERE nick = $1", ToDatabase(nick));
        // A nick with no tournament games yet has no record and gets nullopt.
        if (result.empty()) return std::nullopt;
        return TourRecord{result[0][0].as<std::int32_t>(), result[0][1].as<std::int32_t>(),
                          result[0][2].as<std::int32_t>()};
    });
}

bool PostgresStore::AddTourResult(const std::string& nick, std::int32_t chips, std::int32_t deals) {
    // A negative deal count is refused. chips may be negative.
    if (deals < 0) return false;
    return writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        const std::string name = ToDatabase(nick);
        if (session.Run(transaction, "SELECT 1 FROM account WHERE nick = $1", name).empty()) return false;
        // The figures are summed under the record's row lock; a first game makes the row first.
        session.Run(transaction,
                    "INSERT INTO tour_record(nick, score, kon, rating) VALUES($1, 0, 0, 0) ON CONFLICT DO NOTHING",
                    name);
        const auto stored =
            session.Run(transaction, "SELECT score, kon FROM tour_record WHERE nick = $1 FOR UPDATE", name);
        // The sums are taken in 64 bits, so adding chips cannot overflow before ClampTourFigure
        // narrows them. TourRating receives the unnarrowed sums. Example: score 100 with chips -30
        // and kon 5 with deals 2 store 70 and 7.
        const std::int64_t score = stored[0][0].as<std::int64_t>() + chips;
        const std::int64_t kon = stored[0][1].as<std::int64_t>() + deals;
        session.Run(transaction, "UPDATE tour_record SET score = $2, kon = $3, rating = $4 WHERE nick = $1", name,
                    ClampTourFigure(score), ClampTourFigure(kon), TourRating(score, kon));
        transaction.commit();
        return true;
    });
}

std::vector<TourTopRow> PostgresStore::TourTopTen(TourCriterion criterion) {
    // Any criterion other than Score or Rating ranks by kon. The inner JOIN leaves out records
    // with no matching account. Ties are ordered by nick byte by byte.
    const char* sql = criterion == TourCriterion::Score
                          ? "SELECT r.nick, a.city, a.country1, a.sex, r.score FROM tour_record r JOIN account a "
                            "ON a.nick = r.nick ORDER BY r.score DESC, r.nick COLLATE \"C\" LIMIT 10"
                      : criterion == TourCriterion::Rating
                          ? "SELECT r.nick, a.city, a.country1, a.sex, r.rating FROM tour_record r JOIN account a "
                            "ON a.nick = r.nick ORDER BY r.rating DESC, r.nick COLLATE \"C\" LIMIT 10"
                          : "SELECT r.nick, a.city, a.country1, a.sex, r.kon FROM tour_record r JOIN account a "
                            "ON a.nick = r.nick ORDER BY r.kon DESC, r.nick COLLATE \"C\" LIMIT 10";
    return readers_->WithRetry([&](Session& session) {
        pqxx::nontransaction transaction(session.connection());
        std::vector<TourTopRow> rows;
        for (const auto& row : session.Run(transaction, sql))
            rows.push_back({FromDatabase(row[0]), FromDatabase(row[1]), FromDatabase(row[2]), FromDatabase(row[3]),
                            row[4].as<std::int32_t>()});
        return rows;
    });
}

std::int32_t PostgresStore::TourPlace(TourCriterion criterion, std::int32_t value) {
    // The criterion selects the column the same way as in TourTopTen, with kon as the fallback.
    // The place is one more than the number of strictly higher values, so equal values share a
    // place.
    const char* sql = criterion == TourCriterion::Score    ? "SELECT COUNT(*) FROM tour_record WHERE score > $1"
                      : criterion == TourCriterion::Rating ? "SELECT COUNT(*) FROM tour_record WHERE rating > $1"
                                                           : "SELECT COUNT(*) FROM tour_record WHERE kon > $1";
    return readers_->WithRetry([&](Session& session) {
        pqxx::nontransaction transaction(session.connection());
        return session.Run(transaction, sql, value)[0][0].as<std::int32_t>() + 1;
    });
}

// --- Seat secrets and table owners ---

std::optional<TourSeat> PostgresStore::ReadTourSeat(std::int32_t table, std::int32_t seat) {
    return readers_->WithRetry([&](Session& session) -> std::optional<TourSeat> {
        pqxx::nontransaction transaction(session.connection());
        // Unlike TourSeats, this query also returns the seat's secret. A seat without a
        // tour_record reports zero figures.
        const auto result =
            session.Run(transaction,
                        "SELECT s.nick, s.country, s.city, s.sex, s.ip, s.secret, COALESCE(r.score, 0), "
                        "COALESCE(r.kon, 0), COALESCE(r.rating, 0) FROM tour_seat s LEFT JOIN tour_record r ON "
                        "r.nick = s.nick WHERE s.tbl = $1 AND s.seat = $2",
                        table, seat);
        if (result.empty()) return std::nullopt;
        const auto row = result[0];
        TourSeat t;
        t.table = table, t.seat = seat;
        t.nick = FromDatabase(row[0]), t.country = FromDatabase(row[1]), t.city = FromDatabase(row[2]);
        t.sex = FromDatabase(row[3]), t.ip = FromDatabase(row[4]), t.secret = FromDatabase(row[5]);
        t.score = row[6].as<std::int32_t>(), t.kon = row[7].as<std::int32_t>(), t.rating = row[8].as<std::int32_t>();
        return t;
    });
}

bool PostgresStore::ClearOwnTourSeat(std::int32_t table, std::int32_t seat, const std::string& nick) {
    return writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        postgres::LockUntilCommit(session, transaction, LockKind::TourTable, table);
        // The result is false while the table is playing or when another nick holds the seat. An
        // empty seat passes, and any later seats are deleted with it, keeping the seats in order.
        if (!session.Run(transaction, "SELECT 1 FROM tour_playing WHERE tbl = $1", table).empty()) return false;
        const auto holder =
            session.Run(transaction, "SELECT nick FROM tour_seat WHERE tbl = $1 AND seat = $2", table, seat);
        if (!holder.empty() && FromDatabase(holder[0][0]) != nick) return false;
        session.Run(transaction, "DELETE FROM tour_seat WHERE tbl = $1 AND seat >= $2", table, seat);
        transaction.commit();
        return true;
    });
}

void PostgresStore::SetTourTableOwner(const TourTableOwner& owner) {
    writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        // This is an upsert keyed by table, so each table keeps one owner row. A later call
        // replaces the address, port and classic flag, with classic stored as 1 or 0.
        session.Run(transaction,
                    "INSERT INTO tour_table(tbl, address, port, classic) VALUES($1, $2, $3, $4) ON CONFLICT (tbl) "
                    "DO UPDATE SET address = EXCLUDED.address, port = EXCLUDED.port, classic = EXCLUDED.classic",
                    owner.table, ToDatabase(owner.address), owner.port, owner.classic ? 1 : 0);
        transaction.commit();
        return 0;
    });
}

void PostgresStore::ClearTourTableOwner(const TourTableOwner& owner) {
    writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        // The row is deleted only when address and port both match. An owner that has since been
        // replaced by a later SetTourTableOwner therefore stays in place. This statement takes no
        // table lock.
        session.Run(transaction, "DELETE FROM tour_table WHERE tbl = $1 AND address = $2 AND port = $3", owner.table,
                    ToDatabase(owner.address), owner.port);
        transaction.commit();
        return 0;
    });
}

std::optional<TourTableOwner> PostgresStore::ReadTourTableOwner(std::int32_t table) {
    return readers_->WithRetry([&](Session& session) -> std::optional<TourTableOwner> {
        pqxx::nontransaction transaction(session.connection());
        const auto result =
            session.Run(transaction, "SELECT address, port, classic FROM tour_table WHERE tbl = $1", table);
        if (result.empty()) return std::nullopt;
        // The classic flag is stored as an integer and read back as `!= 0`.
        return TourTableOwner{table, FromDatabase(result[0][0]), result[0][1].as<std::int32_t>(),
                              result[0][2].as<int>() != 0};
    });
}

std::vector<TourTableOwner> PostgresStore::TourTableOwners() {
    return readers_->WithRetry([&](Session& session) {
        pqxx::nontransaction transaction(session.connection());
        std::vector<TourTableOwner> owners;
        for (const auto& row :
             session.Run(transaction, "SELECT tbl, address, port, classic FROM tour_table ORDER BY tbl"))
            owners.push_back({row[0].as<std::int32_t>(), FromDatabase(row[1]), row[2].as<std::int32_t>(),
                              row[3].as<int>() != 0});
        return owners;
    });
}

}  // namespace kavra::server
