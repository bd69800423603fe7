#pragma once
// The table server on loopback for tests: raw sockets as seats where a test writes every frame by
// hand, and seats played by our engine (engine_seat.h) where whole hands are played. Its tables deal
// the classic way unless a test starts it to deal fair.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "protocol/seat_secret.h"
#include "server/table_ports.h"
#include "server/table_server.h"
#include "tests/protocol/wire_samples.h"
#include "tests/server/engine_seat.h"
#include "tests/server/raw_seat.h"
#include "tests/server/test_store.h"

namespace kavra::server {
namespace {

using test_support::EngineSeat;
using test_support::PlayUntil;
using test_support::RawSeat;
using wire_samples::IsDeal;
using wire_samples::table::OfSeat;
namespace frames = wire_samples::table;
namespace table = protocol::table;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kNicks[] = {"Ann", "Bob", "Cid", "Dan"};

// Waits for what the server does by itself; the bound only ends a test that would hang, and leaves
// room for a sanitizer build on a loaded machine.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class TableServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("kavra-tables-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        database_ = std::make_unique<testing::TestDatabase>(dir_);
        store_ = database_->Open();
        for (const char* nick : {"Ann", "Bob", "Cid", "Dan", "Eve"}) {
            Account a;
            a.nick = nick, a.passwordHash = "x";
            ASSERT_TRUE(store_->CreateAccount(a));
        }
    }
    void StartServer(TableServerOptions options = {}, TableDeal deal = TableDeal::kClassic) {
        if (deal == TableDeal::kClassic && options.firstClassicTable == 0) {
            options.firstClassicTable = options.firstTable;
            options.lastClassicTable = options.lastTable;
        }
        options.stallLimit = std::min(options.stallLimit, std::chrono::milliseconds(5000));
        server_ = StartTablesOnFreePorts(*store_, options);
        if (!server_) FAIL() << "no free ports";
        base_ = options.basePort;
    }
    void TearDown() override {
        server_.reset();
        store_.reset();
        database_.reset();
        fs::remove_all(dir_);
    }
    // What the take-seat reply gave the holder of a seat (any fixed secret serves a test).
    static std::string SecretOf(int table, int seat, int take = 0) {
        protocol::SeatSecretBytes bytes{};
        bytes[0] = static_cast<std::uint8_t>(table);
        bytes[1] = static_cast<std::uint8_t>(seat);
        bytes[2] = static_cast<std::uint8_t>(take);
        return protocol::SeatSecretText(bytes);
    }
    static std::string Announce(int table, int seat) { return table::AnnounceFrame(seat, SecretOf(table, seat)); }
    void Take(int table, int seat, const std::string& nick, const std::string& secret) {
        TourSeat s;
        s.table = table, s.seat = seat, s.nick = nick, s.secret = secret;
        ASSERT_EQ(store_->TakeTourSeat(s), SeatResult::Done);
    }
    void SeatAll(int table) {
        for (int s = 1; s <= 4; ++s) Take(table, s, kNicks[s - 1], SecretOf(table, s));
    }
    // Four seats connected and announced at `table`; each has received the first deal.
    std::vector<std::unique_ptr<RawSeat>> Join(int table, std::string* deal = nullptr) {
        std::vector<std::unique_ptr<RawSeat>> seats;
        for (int s = 1; s <= 4; ++s) {
            seats.push_back(std::make_unique<RawSeat>(base_ + table));
            EXPECT_TRUE(seats.back()->connected());
            seats.back()->Send(Announce(table, s));
        }
        std::string first;
        for (auto& s : seats) {
            const std::string d = s->Next();
            EXPECT_TRUE(IsDeal(d)) << "a full table is dealt to";
            if (first.empty()) first = d;
            EXPECT_EQ(d, first) << "every seat gets the same deal";
        }
        if (deal) *deal = first;
        return seats;
    }
    // Four seats played by the engine at `table`.
    std::vector<std::unique_ptr<EngineSeat>> JoinWithEngines(int table, TableDeal plays = TableDeal::kClassic) {
        std::vector<std::unique_ptr<EngineSeat>> seats;
        for (int s = 1; s <= 4; ++s)
            seats.push_back(std::make_unique<EngineSeat>(base_ + table, s, SecretOf(table, s), 100 + s, plays));
        return seats;
    }
    static std::vector<EngineSeat*> Pointers(const std::vector<std::unique_ptr<EngineSeat>>& seats) {
        std::vector<EngineSeat*> out;
        for (const auto& s : seats) out.push_back(s.get());
        return out;
    }
    bool TableFree(int table) { return !store_->ReadTourSeat(table, 1); }
    int Score(const char* nick) { return store_->ReadTourRecord(nick).value_or(TourRecord{}).score; }
    int Deals(const char* nick) { return store_->ReadTourRecord(nick).value_or(TourRecord{}).kon; }

    fs::path dir_;
    std::unique_ptr<testing::TestDatabase> database_;
    std::unique_ptr<ServiceStore> store_;
    std::unique_ptr<TableServer> server_;
    int base_ = 0;
};

}  // namespace
}  // namespace kavra::server
