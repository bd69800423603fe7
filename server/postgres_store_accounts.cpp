// The PostgreSQL store's accounts: registration, points, profiles, game records and account cycles.
// A change that reads before it writes locks the account's row first (FOR UPDATE), so two
// processes cannot both act on the same old value.
#include "cycle_rules.h"
#include "postgres_rows.h"
#include "postgres_store.h"

namespace kavra::server {

using postgres::FromDatabase;
using postgres::Session;
using postgres::ToDatabase;

// Wraps a SQL expression, pasted in as a string literal, in LEAST/GREATEST so the stored value
// stays within the 32-bit range. For example, 2147483600 + 100 computes as 2147483700 and is
// stored as 2147483647.
#define KAVRA_PG_CLAMP(x) "LEAST(2147483647, GREATEST(-2147483648, " x "))"

namespace {

// Adds `points` to the account's r04 inside the caller's transaction. The points may be negative.
// The single UPDATE reads and writes the row in one statement, so no separate FOR UPDATE read is
// needed. Returns true only when exactly one row matched, which means the nick exists.
bool Credit(Session& session, pqxx::transaction_base& transaction, const std::string& nick, std::int32_t points) {
    return session
               .Run(transaction, "UPDATE account SET r04 = " KAVRA_PG_CLAMP("r04::bigint + $2") " WHERE nick = $1",
                    ToDatabase(nick), points)
               .affected_rows() == 1;
}

}  // namespace

// A nick that already exists inserts zero rows through ON CONFLICT DO NOTHING, so the result is
// false rather than an error. The transaction commits either way. passwordHash and r04 to r06 go
// in without ToDatabase, matching how FindAccount reads them back.
bool PostgresStore::CreateAccount(const Account& a) {
    return writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        const auto result = session.Run(
            transaction,
            "INSERT INTO account(nick, pw_hash, city, country1, country2, sex, email, dater, r01, r02, r03, r04, r05, "
            "r06) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14) ON CONFLICT(nick) DO NOTHING",
            ToDatabase(a.nick), a.passwordHash, ToDatabase(a.city), ToDatabase(a.country1), ToDatabase(a.country2),
            ToDatabase(a.sex), ToDatabase(a.email), ToDatabase(a.dateR), ToDatabase(a.r01), ToDatabase(a.r02),
            ToDatabase(a.r03), a.r04, a.r05, a.r06);
        transaction.commit();
        return result.affected_rows() == 1;
    });
}

// Runs as a single autocommitted statement on the reader pool. The returned nick is the argument,
// not a column read back.
std::optional<Account> PostgresStore::FindAccount(const std::string& nick) {
    return readers_->WithRetry([&](Session& session) -> std::optional<Account> {
        pqxx::nontransaction transaction(session.connection());
        const auto result =
            session.Run(transaction,
                        "SELECT pw_hash, city, country1, country2, sex, email, dater, r01, r02, r03, r04, r05, r06 "
                        "FROM account WHERE nick = $1",
                        ToDatabase(nick));
        if (result.empty()) return std::nullopt;
        const auto& row = result[0];
        Account a;
        a.nick = nick;
        // pw_hash is read as a raw string, without FromDatabase, because CreateAccount stored it
        // without ToDatabase.
        a.passwordHash = row[0].as<std::string>();
        a.city = FromDatabase(row[1]);
        a.country1 = FromDatabase(row[2]);
        a.country2 = FromDatabase(row[3]);
        a.sex = FromDatabase(row[4]);
        a.email = FromDatabase(row[5]);
        a.dateR = FromDatabase(row[6]);
        a.r01 = FromDatabase(row[7]);
        a.r02 = FromDatabase(row[8]);
        a.r03 = FromDatabase(row[9]);
        a.r04 = row[10].as<std::int32_t>();
        a.r05 = row[11].as<std::int32_t>();
        a.r06 = row[12].as<std::int32_t>();
        return a;
    });
}

std::int32_t PostgresStore::AccountCount() {
    return readers_->WithRetry([&](Session& session) {
        pqxx::nontransaction transaction(session.connection());
        return session.Run(transaction, "SELECT COUNT(*) FROM account")[0][0].as<std::int32_t>();
    });
}

// A negative `points` debits the account. An overflow in either direction is clamped rather than
// refused. The result is false only when no account has this nick.
bool PostgresStore::AddPoints(const std::string& nick, std::int32_t points) {
    return writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        const bool credited = Credit(session, transaction, nick, points);
        transaction.commit();
        return credited;
    });
}

TransferResult PostgresStore::TransferPoints(const std::string& payer, const std::string& recipient,
                                             std::int32_t points) {
    // Zero or negative amounts and self-transfers are refused before any database access, all
    // reported as NotEnough.
    if (points <= 0 || payer == recipient) return TransferResult::NotEnough;
    return writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        // Both rows locked in one order (by nick, byte by byte), so two opposite transfers wait for
        // each other instead of deadlocking.
        const auto rows = session.Run(transaction,
                                      "SELECT nick, r04 FROM account WHERE nick = $1 OR nick = $2 "
                                      "ORDER BY nick COLLATE \"C\" FOR UPDATE",
                                      ToDatabase(payer), ToDatabase(recipient));
        // Each balance stays empty when its nick matched no row. Rows are told apart by comparing
        // the returned nick with the payer.
        std::optional<std::int64_t> payerBalance, recipientBalance;
        for (const auto& row : rows) {
            const std::string nick = FromDatabase(row[0]);
            (nick == payer ? payerBalance : recipientBalance) = row[1].as<std::int64_t>();
        }
        // Checks run in this order: missing payer, short payer balance, then missing or
        // overflowing recipient. An early return skips commit, so the transaction is rolled back
        // and both row locks are released. Example: a recipient at 2147483600 receiving 100
        // exceeds 2147483547 and gets NoRecipient.
        if (!payerBalance) return TransferResult::NoPayer;
        if (*payerBalance < points) return TransferResult::NotEnough;
        // The recipient's balance must take the points whole: a clamped credit would lose some.
        if (!recipientBalance || *recipientBalance > std::int64_t{2147483647} - points)
            return TransferResult::NoRecipient;
        // No clamp is needed here. The checks above keep the recipient at or below the 32-bit
        // maximum and leave the payer at zero or more.
        session.Run(transaction, "UPDATE account SET r04 = r04 + $2 WHERE nick = $1", ToDatabase(recipient), points);
        session.Run(transaction, "UPDATE account SET r04 = r04 - $2 WHERE nick = $1", ToDatabase(payer), points);
        transaction.commit();
        return TransferResult::Done;
    });
}

std::optional<Profile> PostgresStore::ReadProfile(const std::string& nick) {
    return readers_->WithRetry([&](Session& session) -> std::optional<Profile> {
        pqxx::nontransaction transaction(session.connection());
        const auto result = session.Run(
            transaction,
            "SELECT p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14 FROM account WHERE nick = $1",
            ToDatabase(nick));
        if (result.empty()) return std::nullopt;
        Profile p;
        // Column i of the row fills profile slot i through FromDatabase, so the SELECT order
        // p1..p14 decides the slot order.
        for (int i = 0; i < kProfileFields; ++i) p[static_cast<std::size_t>(i)] = FromDatabase(result[0][i]);
        return p;
    });
}

bool PostgresStore::SaveProfile(const std::string& nick, const Profile& p) {
    return writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        // The nick becomes $1 and the profile fields follow in order as $2 onward. The statement
        // names $1 through $15, so it needs the nick plus fourteen fields.
        std::vector<std::string> fields{ToDatabase(nick)};
        for (const auto& field : p) fields.push_back(ToDatabase(field));
        const auto result = session.Run(
            transaction,
            "UPDATE account SET p1 = $2, p2 = $3, p3 = $4, p4 = $5, p5 = $6, p6 = $7, p7 = $8, p8 = $9, p9 = $10, "
            "p10 = $11, p11 = $12, p12 = $13, p13 = $14, p14 = $15 WHERE nick = $1",
            pqxx::prepare::make_dynamic_params(fields));
        transaction.commit();
        // The result is false when no account has this nick. Nothing changes in that case, though
        // the commit still runs.
        return result.affected_rows() == 1;
    });
}

std::optional<GameRecord> PostgresStore::ReadGameRecord(const std::string& nick) {
    return readers_->WithRetry([&](Session& session) -> std::optional<GameRecord> {
        pqxx::nontransaction transaction(session.connection());
        const auto result = session.Run(
            transaction, "SELECT kon, best, rating, sessions, konl, score, g_r1, g_r2 FROM account WHERE nick = $1",
            ToDatabase(nick));
        if (result.empty()) return std::nullopt;
        const auto& row = result[0];
        GameRecord g;
        g.kon = row[0].as<std::int32_t>();
        g.best = row[1].as<std::int32_t>();
        g.rating = row[2].as<double>();
        g.sessions = row[3].as<std::int32_t>();
        g.konL = row[4].as<std::int32_t>();
        g.score = row[5].as<std::int32_t>();
        g.r1 = row[6].as<std::int32_t>();
        g.r2 = FromDatabase(row[7]);
        return g;
    });
}

bool PostgresStore::SaveGameRecord(const std::string& nick, const GameRecord& g) {
    return writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        // The account row is locked before its cycle state is read. The read, AfterSave and the
        // write then act as one step against any other process saving or entering a cycle result
        // for the same nick.
        const auto read = session.Run(transaction,
                                      "SELECT kon, sessions, session_booked, settled_sessions, cycle_open "
                                      "FROM account WHERE nick = $1 FOR UPDATE",
                                      ToDatabase(nick));
        // A missing account returns without commit, which rolls the transaction back and releases
        // the lock.
        if (read.empty()) return false;
        const auto& row = read[0];
        // The initialization is positional, so the column order in the SELECT must stay in step
        // with CycleState. The integer flags become booleans through `!= 0`.
        const CycleState stored{row[0].as<std::int32_t>(), row[1].as<std::int32_t>(), row[2].as<std::int32_t>() != 0,
                                row[3].as<std::int32_t>(), row[4].as<std::int32_t>() != 0};
        const CycleState next = AfterSave(stored, g);
        // Setting has_game = 1 is what makes the account count in AccountTopTen and AccountPlace.
        // The cycle flags are written back as 0 or 1.
        session.Run(transaction,
                    "UPDATE account SET has_game = 1, kon = $2, best = $3, rating = $4, sessions = $5, konl = $6, "
                    "score = $7, g_r1 = $8, g_r2 = $9, session_booked = $10, settled_sessions = $11, cycle_open = $12 "
                    "WHERE nick = $1",
                    ToDatabase(nick), g.kon, g.best, g.rating, g.sessions, g.konL, g.score, g.r1, ToDatabase(g.r2),
                    std::int32_t{next.sessionBooked}, next.settledSessions, std::int32_t{next.cycleOpen});
        transaction.commit();
        return true;
    });
}

std::optional<std::int32_t> PostgresStore::AddCycleResult(std::int32_t gid, const WorldRow& row) {
    // Scores that IsReachableCycleScore rejects are turned away before any database work.
    if (!IsReachableCycleScore(row.score)) return std::nullopt;
    return writers_->WithRetry([&](Session& session) -> std::optional<std::int32_t> {
        pqxx::work transaction(session.connection());
        const auto account =
            session.Run(transaction, "SELECT cycle_open, cycle_result FROM account WHERE nick = $1 FOR UPDATE",
                        ToDatabase(row.nick));
        if (account.empty()) return std::nullopt;
        // A cycle_open value of 0 means this account's cycle has already been closed by an entered
        // result. That result's id is kept in cycle_result.
        if (account[0][0].as<std::int32_t>() == 0) {
            // The game repeats a result whose reply it did not get: the same score again is
            // answered with the place the recorded result holds now, and earns nothing twice.
            const auto recorded =
                session.Run(transaction, "SELECT tie FROM world_result WHERE id = $1 AND gid = $2 AND score = $3",
                            account[0][1].as<std::int64_t>(), gid, row.score);
            // The replay branch only reads and never commits. A score that differs from the
            // recorded one, or a record that is gone, yields nullopt.
            if (recorded.empty()) return std::nullopt;
            return postgres::PlaceOf(session, transaction, gid, row.score, recorded[0][0].as<std::int64_t>());
        }
        // Closing the cycle and storing the new world_result id in the same transaction as the
        // insert means a retry after commit takes the replay branch above. This way it cannot
        // enter a second row.
        const auto entered = postgres::AddWorldRow(session, transaction, gid, row);
        session.Run(transaction, "UPDATE account SET cycle_open = 0, cycle_result = $2 WHERE nick = $1",
                    ToDatabase(row.nick), entered.id);
        transaction.commit();
        return entered.place;
    });
}

std::vector<AccountTopRow> PostgresStore::AccountTopTen() {
    return readers_->WithRetry([&](Session& session) {
        pqxx::nontransaction transaction(session.connection());
        std::vector<AccountTopRow> rows;
        // Only accounts with a saved game take part. Equal ratings are ordered by nick byte by
        // byte (COLLATE "C"), so every process lists ties the same way whatever the database
        // locale.
        for (const auto& row : session.Run(transaction,
                                           "SELECT nick, city, country1, country2, sex, rating FROM account "
                                           "WHERE has_game = 1 ORDER BY rating DESC, nick COLLATE \"C\" LIMIT 10"))
            rows.push_back({FromDatabase(row[0]), FromDatabase(row[1]), FromDatabase(row[2]), FromDatabase(row[3]),
                            FromDatabase(row[4]), row[5].as<double>()});
        return rows;
    });
}

std::int32_t PostgresStore::AccountPlace(double rating) {
    return readers_->WithRetry([&](Session& session) {
        pqxx::nontransaction transaction(session.connection());
        // The place is one more than the number of strictly higher ratings, so ties share a place.
        // With ratings 9.5, 8.0 and 8.0, a rating of 8.0 counts one higher and gets place 2.
        return session.Run(transaction, "SELECT COUNT(*) FROM account WHERE has_game = 1 AND rating > $1", rating)[0][0]
                   .as<std::int32_t>() +
               1;
    });
}

}  // namespace kavra::server
