// Writes the database cannot take: a full disk, a data folder that cannot be written, a database
// that refuses writes. Every such write is answered as a failure, the stored data stays as it was,
// and every write that was answered as done is there afterwards. Also the write-ahead log, which
// must stay bounded while reads run beside the writes.
//
// The disk tests mount a small tmpfs, which needs root; without it they are skipped.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "reply_rules.h"
#include "server/services.h"
#include "server/sqlite_store.h"
#include "test_store.h"

namespace kavra::server {
namespace {

using namespace kavra::server::testing;
namespace fs = std::filesystem;

const std::string kRegisterBob =
    "nick=Bob&pw=s3cret&city=Riga&country1=LV&country2=LV&sex=M&email=b@x.org&dater=x&R01=&R02=&R03=&R04=0&R05=0&R06=0";

// One request of every kind that writes, as the game sends them.
struct Write {
    const char* what;
    std::string (Services::*service)(std::string_view, std::string_view);
    std::string body;
};
const std::vector<Write>& EveryWrite() {
    static const std::vector<Write> writes{
        {"registration", &Services::Account,
         "nick=Cid&pw=pw3&city=Riga&country1=LV&country2=LV&sex=M&email=c@x.org&dater=x&R01=&R02=&R03=&R04=0&R05=0&R06="
         "0"},
        {"world result", &Services::World, "gid=815&nick=Bob&city=Riga&country=LV&score=77&R7=M&R8=5.7f&R9=&R10=*"},
        {"chat line", &Services::World, "gid=100&nick=Bob&city=Riga&country=LV&score=1&R7=M&R8=5.7f&R9=Hi&R10=now*"},
        {"start report", &Services::Statistics, "gid=815&stat1=1&stat2=1"},
        {"like", &Services::Statistics, "gid=815&stat3=1&stat4=Bob"},
        {"game report", &Services::Statistics,
         "gid=815&R1=1&R2=2&R3=3&R4=4&R5=5&R6=6&R7=7&R8=8&R9=9&R10=10&R11=11&R12=12"},
        {"transfer", &Services::Account, "nick=Ann&labelzuzsave=0&R04=5&from=Bob&frompw=s3cret"},
        {"game record", &Services::Account,
         "nick=Bob&pw=s3cret&egfmsschkon=10&best=0&rating=1&ses=0&konl=0&score=0&R1=0&R2="},
        {"profile", &Services::Account,
         "nick=Bob&pw=s3cret&labelinfosave=0&namei=Robert&name2=&about=Plays&telephone=&emailo=&website=&skype=&ok=&vk="
         "&telegram=&facebook=&twitter=&instagramm=&youtube="},
        {"seat", &Services::Tournament,
         "client4on1=0&gid=95&num=1&can=1&nick1=Bob&pw1=s3cret&score1=0&kon1=0&rating1=0&country1=LV&city1=Riga"
         "&sex1=M&ip1=10.0.0.1"},
    };
    return writes;
}

// Everything the writes above could change, as the store reads it.
std::string Contents(ServiceStore& store) {
    std::string text = "815:" + std::to_string(store.WorldCount(815)) + " 100:" + std::to_string(store.WorldCount(100));
    const auto stats = store.ReadStatistics(815);
    text += " stats:" + std::to_string(stats.stat1) + "," + std::to_string(stats.stat3) + "," +
            std::to_string(stats.statX[11]);
    for (const char* nick : {"Ann", "Bob", "Cid"}) {
        const auto account = store.FindAccount(nick);
        text += std::string(" ") + nick + ":" + (account ? std::to_string(account->r04) : "none");
    }
    text += " kon:" + std::to_string(store.ReadGameRecord("Bob")->kon);
    text += " name:" + store.ReadProfile("Bob")->at(0);
    text += " seats:" + std::to_string(store.TourSeats().size());
    return text;
}

// Bob with 50 points, Ann, one result of each table, and a table server at table 1 so that its
// seats can be taken: what must survive.
void Fill(ServiceStore& store, Services& services) {
    store.SetTourTableOwner({1, "127.0.0.1", 40001});
    ASSERT_EQ(services.Account(kRegisterBob), "ok");
    std::string ann = kRegisterBob;
    ann.replace(ann.find("Bob"), 3, "Ann");
    ASSERT_EQ(services.Account(ann), "ok");
    ASSERT_TRUE(store.AddPoints("Bob", 50));
    ASSERT_EQ(services.World("gid=815&nick=Ann&city=Riga&country=LV&score=5&R7=M&R8=5.7f&R9=&R10=*"), "$1*");
    ASSERT_EQ(NumberRule(services.World("gid=100&nick=Ann&city=Riga&country=LV&score=1&R7=W&R8=5.7f&R9=Hello&R10=x*")),
              1);
}

// Every write is refused, and nothing it would have changed has changed.
void ExpectEveryWriteRefused(ServiceStore& store, Services& services) {
    const std::string before = Contents(store);
    for (const auto& write : EveryWrite()) {
        const std::string reply = (services.*write.service)(write.body, {});
        EXPECT_TRUE(ReadsAsFailure(reply)) << write.what << " -> " << reply;
    }
    EXPECT_THROW(store.AddNews("news", "2026-02-13"), StoreError);
    EXPECT_EQ(Contents(store), before);
}

class FailedWrites : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("kavra-failed-writes-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
        fs::remove_all(dir_);
    }
    // A tmpfs of `bytes` on the test's folder; false without the right to mount one.
    bool MountSmallDisk(std::size_t bytes) {
        if (geteuid() != 0) return false;
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0;
        return mounted_;
    }
    bool Remount(bool readOnly) {
        return mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
    }

    fs::path dir_;
    bool mounted_ = false;
};

TEST_F(FailedWrites, AFullDiskRefusesWritesAndKeepsEveryOneAnsweredAsDone) {
    if (UsingPostgres()) GTEST_SKIP() << "a full disk under the SQLite file";
    if (!MountSmallDisk(4 << 20)) GTEST_SKIP() << "mounting a small tmpfs needs root";
    const fs::path file = dir_ / kDatabaseFileName;
    std::vector<std::string> done;
    {
        SqliteStore store(file);
        Services services(store, "http://127.0.0.1");
        Fill(store, services);
        {
            // The rest of the disk taken by another file.
            std::ofstream filler(dir_ / "filler", std::ios::binary);
            const std::string block(1 << 16, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {}
        }
        ExpectEveryWriteRefused(store, services);
        EXPECT_TRUE(SingleRecord(services.Account("nick=Bob&pw=s3cret&label0=0"))) << "reads go on";

        // Space again: the same writes are taken and answered as done.
        fs::remove(dir_ / "filler");
        for (const auto& write : EveryWrite()) {
            const std::string reply = (services.*write.service)(write.body, {});
            EXPECT_FALSE(ReadsAsFailure(reply)) << write.what << " -> " << reply;
        }
        done.push_back(Contents(store));
    }
    SqliteStore reopened(file, StoreUse::Command);
    EXPECT_EQ(Contents(reopened), done.front());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
}

TEST_F(FailedWrites, AReadOnlyDataFolderIsServedForReadingAndRefusesEveryWrite) {
    if (UsingPostgres()) GTEST_SKIP() << "a read-only folder under the SQLite file";
    if (!MountSmallDisk(16 << 20)) GTEST_SKIP() << "mounting a small tmpfs needs root";
    const fs::path file = dir_ / kDatabaseFileName;
    std::string before;
    {
        SqliteStore store(file);
        Services services(store, "http://127.0.0.1");
        Fill(store, services);
        before = Contents(store);
    }
    ASSERT_TRUE(Remount(true)) << std::strerror(errno);
    {
        SqliteStore store(file);
        EXPECT_FALSE(store.Writable());
        Services services(store, "http://127.0.0.1");
        EXPECT_EQ(Contents(store), before);
        EXPECT_EQ(PointsRule(services.Account("nick=Bob&pw=s3cret&labelzuzread=0")), 50);
        EXPECT_EQ(ListRule(services.World("gid=815")).size(), 1u);
        ExpectEveryWriteRefused(store, services);
    }
    ASSERT_TRUE(Remount(false)) << std::strerror(errno);
    SqliteStore writable(file);
    EXPECT_TRUE(writable.Writable());
    EXPECT_EQ(Contents(writable), before);
}

TEST_F(FailedWrites, ADatabaseThatRefusesWritesRefusesEveryOneAndKeepsItsData) {
    if (!UsingPostgres()) GTEST_SKIP() << "a PostgreSQL database in read-only mode";
    TestDatabase database(dir_);
    {
        const auto store = database.Open();
        Services services(*store, "http://127.0.0.1");
        Fill(*store, services);
    }
    const auto store =
        OpenStore(dir_, database.url() + "%20-c%20default_transaction_read_only%3Don", StoreUse::Command);
    Services services(*store, "http://127.0.0.1");
    ExpectEveryWriteRefused(*store, services);
}

// Reads run beside the writes all the time; the log must still be checkpointed and restarted.
TEST(SqliteLog, StaysBoundedWhileReadsRunBesideTheWrites) {
    if (UsingPostgres()) GTEST_SKIP() << "the SQLite write-ahead log";
    const fs::path dir = fs::temp_directory_path() / ("kavra-log-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / kDatabaseFileName;
    std::uintmax_t largest = 0;
    {
        SqliteStore store(file);
        Account bob;
        bob.nick = "Bob", bob.passwordHash = "x";
        ASSERT_TRUE(store.CreateAccount(bob));
        std::atomic<bool> writing{true};
        std::vector<std::thread> readers;
        for (int r = 0; r < 3; ++r)
            readers.emplace_back([&] {
                while (writing) {
                    store.WorldTopTen(815);
                    store.WorldAround(815, "w7", "Riga");
                    store.FindAccount("Bob");
                }
            });
        constexpr int kWrites = 6000;  // about 14 KB of log each when nothing is checkpointed
        for (int i = 0; i < kWrites; ++i) {
            WorldRow row;
            row.nick = "w" + std::to_string(i), row.city = "Riga", row.country = "LV", row.score = (i * 7919) % 100000;
            store.AddWorldResult(815, row);
            std::error_code error;
            largest = std::max(largest, fs::file_size(dir / (std::string(kDatabaseFileName) + "-wal"), error));
        }
        writing = false;
        for (auto& t : readers) t.join();
        EXPECT_EQ(store.WorldCount(815), kWrites);
    }
    EXPECT_LT(largest, 64u << 20) << "the log grew to " << largest << " bytes";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kavra::server
