#pragma once
// Storage of the services behind a small interface, so that a large installation can move it to a
// database server. SQLite (sqlite_store.h) is the default. Texts are Windows-1251 and already
// validated by the caller; the store never sees raw request text.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kavra::server {

struct WorldRow {
    std::int32_t place = 0;
    std::int32_t score = 0;
    std::string nick, country, city, r07, r08, r09, r10;
};

struct Statistics {
    std::int32_t stat1 = 0, stat2 = 0, stat3 = 0;
    std::string stat4;  // nick of the last like
    std::array<std::int32_t, 12> statX{};
};

struct Account {
    std::string nick;
    std::string passwordHash;  // only ever a salted hash
    std::string city, country1, country2, sex, email, dateR, r01, r02, r03;
    std::int32_t r04 = 0, r05 = 0, r06 = 0;
};

// Public profile fields in reply order.
inline constexpr int kProfileFields = 14;
using Profile = std::array<std::string, kProfileFields>;

struct GameRecord {
    std::int32_t kon = 0, best = 0, sessions = 0, konL = 0, score = 0, r1 = 0;
    double rating = 0;
    std::string r2;
};

struct AccountTopRow {
    std::string nick, city, country, sex;
    double rating = 0;
};

class ServiceStore {
public:
    virtual ~ServiceStore() = default;

    // World top ten: each result is a row; places run by score, earlier results first on ties.
    virtual std::int32_t AddWorldResult(std::int32_t gid, const WorldRow& row) = 0;  // returns the place
    virtual std::vector<WorldRow> WorldTopTen(std::int32_t gid) = 0;
    // The rows around the best result of `nick` from `city`; empty when there is none.
    virtual std::vector<WorldRow> WorldAround(std::int32_t gid, const std::string& nick, const std::string& city) = 0;
    virtual std::int32_t WorldCount(std::int32_t gid) = 0;

    virtual Statistics ReadStatistics(std::int32_t gid) = 0;
    virtual Statistics AddStart(std::int32_t gid, std::int32_t stat1, std::int32_t stat2) = 0;
    virtual Statistics AddLike(std::int32_t gid, std::int32_t stat3, const std::string& nick) = 0;
    virtual Statistics AddGameReport(std::int32_t gid, const std::array<std::int32_t, 12>& counters) = 0;

    // False when the nick is taken.
    virtual bool CreateAccount(const Account& account) = 0;
    virtual std::optional<Account> FindAccount(const std::string& nick) = 0;
    virtual std::int32_t AccountCount() = 0;
    virtual bool AddPoints(const std::string& nick, std::int32_t points) = 0;  // false: no such account
    virtual std::optional<Profile> ReadProfile(const std::string& nick) = 0;
    virtual bool SaveProfile(const std::string& nick, const Profile& profile) = 0;
    virtual std::optional<GameRecord> ReadGameRecord(const std::string& nick) = 0;  // nothing: no account
    virtual bool SaveGameRecord(const std::string& nick, const GameRecord& record) = 0;
    virtual std::vector<AccountTopRow> AccountTopTen() = 0;
    virtual std::int32_t AccountPlace(double rating) = 0;  // 1 + accounts rated higher
};

}  // namespace kavra::server
