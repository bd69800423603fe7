// The SQLite store's accounts: registration, points, profiles, game records and account cycles.
#include "cycle_rules.h"
#include "sqlite_store.h"

namespace kavra::server {

using sqlite::Connection;
using sqlite::Transaction;

// Wraps an SQL expression so that its result stays within the 32-bit signed range; for example,
// r04 at 2147483600 plus 100 is stored as 2147483647 instead of overflowing.
#define KAVRA_CLAMP(x) "MIN(2147483647, MAX(-2147483648, " x "))"

// Inserts a new account row; a nick that already exists is left untouched. Taking the writer
// throws when the database is read-only or the writer stays busy.
bool SqliteStore::CreateAccount(const Account& a) {
    Writing writer(*this);
    auto s = writer->Prepare(
        "INSERT INTO account(nick, pw_hash, city, country1, country2, sex, email, dater, r01, r02, r03, r04, r05, r06) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14) ON CONFLICT(nick) DO NOTHING");
    s.Bind(a.nick)
        .Bind(a.passwordHash)
        .Bind(a.city)
        .Bind(a.country1)
        .Bind(a.country2)
        .Bind(a.sex)
        .Bind(a.email)
        .Bind(a.dateR)
        .Bind(a.r01)
        .Bind(a.r02)
        .Bind(a.r03)
        .Bind(a.r04)
        .Bind(a.r05)
        .Bind(a.r06)
        .Run();
    // A conflict makes the insert do nothing and leaves Changes at 0, so false means the nick was
    // taken.
    return writer->Changes() == 1;
}

std::optional<Account> SqliteStore::FindAccount(const std::string& nick) {
    auto reader = readers_->Acquire();
    auto s = reader->Prepare(
        "SELECT pw_hash, city, country1, country2, sex, email, dater, r01, r02, r03, r04, r05, r06 "
        "FROM account WHERE nick = ?1");
    s.Bind(nick);
    if (!s.Step()) return std::nullopt;
    Account a;
    a.nick = nick;
    a.passwordHash = s.Text(0);
    a.city = s.Text(1);
    a.country1 = s.Text(2);
    a.country2 = s.Text(3);
    a.sex = s.Text(4);
    a.email = s.Text(5);
    a.dateR = s.Text(6);
    a.r01 = s.Text(7);
    a.r02 = s.Text(8);
    a.r03 = s.Text(9);
    // The last three are read as integers; r04 is the balance that Credit and TransferPoints
    // change.
    a.r04 = s.Int(10);
    a.r05 = s.Int(11);
    a.r06 = s.Int(12);
    return a;
}

std::int32_t SqliteStore::AccountCount() {
    auto reader = readers_->Acquire();
    auto s = reader->Prepare("SELECT COUNT(*) FROM account");
    // COUNT(*) always yields one row; the 0 fallback covers only a failed step.
    return s.Step() ? s.Int(0) : 0;
}

// Runs inside whatever transaction the caller holds, or on its own if none. It returns false when
// no account has the nick, and the clamp keeps the balance within int32.
bool SqliteStore::Credit(Connection& writer, const std::string& nick, std::int32_t points) {
    writer.Prepare("UPDATE account SET r04 = " KAVRA_CLAMP("r04 + ?2") " WHERE nick = ?1")
        .Bind(nick)
        .Bind(points)
        .Run();
    return writer.Changes() == 1;
}

bool SqliteStore::AddPoints(const std::string& nick, std::int32_t points) {
    Writing writer(*this);
    return Credit(*writer, nick, points);
}

TransferResult SqliteStore::TransferPoints(const std::string& payer, const std::string& recipient,
                                           std::int32_t points) {
    // Zero, negative or self transfers are refused before the writer is taken, and are reported as
    // NotEnough.
    if (points <= 0 || payer == recipient) return TransferResult::NotEnough;
    Writing writer(*this);
    // The balance check, the credit and the debit share one write transaction, and only the final
    // Commit keeps them. Each early return leaves before that Commit.
    Transaction transaction(*writer, Transaction::Kind::Write);
    {
        auto balance = writer->Prepare("SELECT r04 FROM account WHERE nick = ?1");
        balance.Bind(payer);
        if (!balance.Step()) return TransferResult::NoPayer;
        // For example, a balance of 50 against 80 points gives NotEnough.
        if (balance.Int64(0) < points) return TransferResult::NotEnough;
    }
    // The recipient's balance must take the points whole: a clamped credit would lose some.
    writer->Prepare("UPDATE account SET r04 = r04 + ?2 WHERE nick = ?1 AND r04 <= 2147483647 - ?2")
        .Bind(recipient)
        .Bind(points)
        .Run();
    // Zero changes means either no such recipient or a balance that would pass 2147483647. For
    // example, 2147483600 plus 100 fails the guard, and both cases are reported as NoRecipient.
    if (writer->Changes() != 1) return TransferResult::NoRecipient;
    // No clamp is needed here: the check above ensures the balance is at least the points, so the
    // debit ends at zero or more.
    writer->Prepare("UPDATE account SET r04 = r04 - ?2 WHERE nick = ?1").Bind(payer).Bind(points).Run();
    transaction.Commit();
    return TransferResult::Done;
}

std::optional<Profile> SqliteStore::ReadProfile(const std::string& nick) {
    auto reader = readers_->Acquire();
    auto s = reader->Prepare(
        "SELECT p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14 FROM account WHERE nick = ?1");
    s.Bind(nick);
    if (!s.Step()) return std::nullopt;
    Profile p;
    // Columns p1 to p14 are read in order into the profile's slots 0 to 13.
    for (int i = 0; i < kProfileFields; ++i) p[static_cast<std::size_t>(i)] = s.Text(i);
    return p;
}

bool SqliteStore::SaveProfile(const std::string& nick, const Profile& p) {
    Writing writer(*this);
    auto s = writer->Prepare(
        "UPDATE account SET p1 = ?2, p2 = ?3, p3 = ?4, p4 = ?5, p5 = ?6, p6 = ?7, p7 = ?8, p8 = ?9, p9 = ?10, "
        "p10 = ?11, p11 = ?12, p12 = ?13, p13 = ?14, p14 = ?15 WHERE nick = ?1");
    s.Bind(nick);
    // Fields are bound in order after the nick, so profile slot i fills ?(i+2), which is p(i+1).
    for (const auto& field : p) s.Bind(field);
    s.Run();
    return writer->Changes() == 1;
}

std::optional<GameRecord> SqliteStore::ReadGameRecord(const std::string& nick) {
    auto reader = readers_->Acquire();
    auto s =
        reader->Prepare("SELECT kon, best, rating, sessions, konl, score, g_r1, g_r2 FROM account WHERE nick = ?1");
    s.Bind(nick);
    if (!s.Step()) return std::nullopt;
    GameRecord g;
    g.kon = s.Int(0);
    g.best = s.Int(1);
    g.rating = s.Real(2);
    g.sessions = s.Int(3);
    g.konL = s.Int(4);
    g.score = s.Int(5);
    g.r1 = s.Int(6);
    g.r2 = s.Text(7);
    return g;
}

bool SqliteStore::SaveGameRecord(const std::string& nick, const GameRecord& g) {
    Writing writer(*this);
    Transaction transaction(*writer, Transaction::Kind::Write);
    CycleState stored;
    {
        auto read = writer->Prepare(
            "SELECT kon, sessions, session_booked, settled_sessions, cycle_open FROM account WHERE nick = ?1");
        read.Bind(nick);
        if (!read.Step()) return false;
        // The stored cycle state is read inside the same transaction as the update, so AfterSave
        // works from the values this update replaces.
        stored = {read.Int(0), read.Int(1), read.Int(2) != 0, read.Int(3), read.Int(4) != 0};
    }
    const CycleState next = AfterSave(stored, g);
    auto s = writer->Prepare(
        "UPDATE account SET has_game = 1, kon = ?2, best = ?3, rating = ?4, sessions = ?5, konl = ?6, score = ?7, "
        "g_r1 = ?8, g_r2 = ?9, session_booked = ?10, settled_sessions = ?11, cycle_open = ?12 WHERE nick = ?1");
    // has_game is set to 1 here, which is what lets the account appear in AccountTopTen and
    // AccountPlace.
    s.Bind(nick)
        .Bind(g.kon)
        .Bind(g.best)
        .Bind(g.rating)
        .Bind(g.sessions)
        .Bind(g.konL)
        .Bind(g.score)
        .Bind(g.r1)
        .Bind(g.r2)
        .Bind(std::int32_t{next.sessionBooked})
        .Bind(next.settledSessions)
        .Bind(std::int32_t{next.cycleOpen})
        .Run();
    transaction.Commit();
    return true;
}

std::optional<std::int32_t> SqliteStore::AddCycleResult(std::int32_t gid, const WorldRow& row) {
    // Unreachable scores are rejected before the writer is taken, so they cost no lock.
    if (!IsReachableCycleScore(row.score)) return std::nullopt;
    Writing writer(*this);
    Transaction transaction(*writer, Transaction::Kind::Write);
    bool open = false;
    std::int64_t last = 0;
    {
        auto account = writer->Prepare("SELECT cycle_open, cycle_result FROM account WHERE nick = ?1");
        account.Bind(row.nick);
        if (!account.Step()) return std::nullopt;
        open = account.Int(0) != 0;
        last = account.Int64(1);
    }
    if (!open) {
        // The game repeats a result whose reply it did not get: the same score again is answered
        // with the place the recorded result holds now, and earns nothing twice.
        auto recorded = writer->Prepare("SELECT tie FROM world_result WHERE id = ?1 AND gid = ?2 AND score = ?3");
        recorded.Bind(last).Bind(gid).Bind(row.score);
        if (!recorded.Step()) return std::nullopt;
        return PlaceOf(*writer, gid, row.score, recorded.Int64(0));
    }
    // AddWorldRow inserts the result. The LastInsertId read just below is therefore the new
    // world_result id.
    const std::int32_t place = AddWorldRow(*writer, gid, row);
    // This closes the cycle and keeps the result's id, so a repeated report is matched by id, gid
    // and score and is answered without a second insert.
    writer->Prepare("UPDATE account SET cycle_open = 0, cycle_result = ?2 WHERE nick = ?1")
        .Bind(row.nick)
        .Bind(writer->LastInsertId())
        .Run();
    transaction.Commit();
    return place;
}

std::vector<AccountTopRow> SqliteStore::AccountTopTen() {
    auto reader = readers_->Acquire();
    auto s = reader->Prepare(
        "SELECT nick, city, country1, country2, sex, rating FROM account WHERE has_game = 1 "
        "ORDER BY rating DESC, nick LIMIT 10");
    std::vector<AccountTopRow> rows;
    while (s.Step()) rows.push_back({s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Text(4), s.Real(5)});
    return rows;
}

std::int32_t SqliteStore::AccountPlace(double rating) {
    auto reader = readers_->Acquire();
    auto s = reader->Prepare("SELECT COUNT(*) FROM account WHERE has_game = 1 AND rating > ?1");
    s.Bind(rating);
    // The place is the number of strictly higher ratings plus one, so equal ratings share a place.
    // For example, with ratings 9, 7 and 7, a rating of 7 gets place 2.
    return s.Step() ? s.Int(0) + 1 : 1;
}

}  // namespace kavra::server
