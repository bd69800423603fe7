#pragma once
// The store on a PostgreSQL database (kavra-server --database postgresql://...), for installations
// that outgrow one machine: several kavra-server processes may share one database. The tables are
// the SQLite store's (postgres_schema.cpp); what must not interleave runs in one transaction under
// row locks (accounts, the score tree's nodes) or advisory locks (a tournament table, a chat's
// numbering), so ids, places, seats and chat numbers stay right across processes. Reads and writes
// use separate pools of connections, so a read never waits behind writes.
#include <memory>
#include <string>

#include "postgres_pool.h"
#include "store.h"

namespace kavra::server {

class PostgresStore final : public ServiceStore {
public:
    // `url` is a libpq connection string or URI. Throws StoreError when the database cannot be
    // reached or prepared.
    explicit PostgresStore(const std::string& url, StoreUse use = StoreUse::Serving);
    ~PostgresStore() override;

    void Ping() override;
    bool KeepsPictures() const override { return true; }
    void SavePicture(const std::string& nick, std::string_view jpeg) override;
    std::optional<std::string> ReadPicture(const std::string& nick) override;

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

    std::unique_ptr<postgres::Pool> readers_;
    std::unique_ptr<postgres::Pool> writers_;
};

}  // namespace kavra::server
