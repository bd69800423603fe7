// The window's online glue: service rows become lobby tables, and a lobby over an absent
// tournament service says so instead of failing.
#include <gtest/gtest.h>

#include <QApplication>
#include <atomic>

#include "app/online_play.h"
#include "app/web_services.h"
#include "net/web/curl_transport.h"
#include "tests/ui/job_testing.h"

using namespace kavra;
using kavra::testing::WaitUntil;

namespace {

// Creates a single QApplication the first time it is needed. argc and argv are static because Qt
// requires them to stay valid for the application's whole life.
void EnsureApp() {
    static int argc = 1;
    static char name[] = "kavra_online_play_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

// Every request fails, as with no service at all; the posts of every job are counted.
class DownTransport : public web::WebTransport {
public:
    // Counts every text post and answers with no reply, which the lobby must treat as an absent
    // service.
    std::optional<std::string> PostText(const std::string&, const std::string&, web::ReadTimeout) override {
        ++Posts();
        return std::nullopt;
    }
    std::optional<std::string> PostForm(const std::string&, const std::vector<web::FormEntry>&,
                                        web::ReadTimeout) override {
        return std::nullopt;
    }
    std::optional<std::string> GetBytes(const std::string&, web::ReadTimeout) override { return std::nullopt; }
    // A function-local static atomic, so every transport the factory makes on any job thread adds
    // to one counter that the test can read.
    static std::atomic<int>& Posts() {
        static std::atomic<int> posts{0};
        return posts;
    }
};

}  // namespace

// Fields with the suffix 2 land in seats[1], the second seat. Seat 0's fields are left unset here,
// and the test expects that seat to count as free.
TEST(OnlinePlay, TableRowsBecomeLobbySeats) {
    web::TZuZTable_4 row;
    row.IP = "127.0.0.1";
    row.Port = 5001;
    row.Nick2 = "Ann";
    row.Score2 = 30;
    row.IP2 = "10.0.0.2";
    const TourTable t = TourTableOf(row);
    EXPECT_EQ(t.ip, "127.0.0.1");
    EXPECT_EQ(t.port, 5001);
    EXPECT_TRUE(t.seats[0].IsFree());
    EXPECT_EQ(t.seats[1].nick, "Ann");
    EXPECT_EQ(t.seats[1].score, 30);
    EXPECT_EQ(t.seats[1].ip, "10.0.0.2");
}

TEST(OnlinePlay, LobbyWithoutServiceShowsNoConnectAndABadAddressRaisesNoGame) {
    EnsureApp();
    // The transport factory is process-wide, so every web job from here on gets a DownTransport
    // until it is set back at the end of the test.
    WebServices::SetTransportFactory([](std::stop_token) { return std::make_unique<DownTransport>(); });
    SteppingClock clock(1);
    Game game(clock);
    OnlinePlay play(game,
                    {[] { return std::string("http://127.0.0.1:9/tour"); }, "Me", "UA", "Town", "10.0.0.1", 'M', "pw"});
    Words words;
    int criterion = 0;
    QPointer<TourLobbyWindow> lobby = play.OpenLobby(words, AuxLook{}, nullptr, criterion);
    ASSERT_TRUE(lobby);
    // The lobby loads through background jobs; WaitUntil polls for up to 5000 ms until it is idle.
    // A post count above zero proves the requests were really made and failed, rather than never
    // being sent.
    ASSERT_TRUE(WaitUntil([&] { return !lobby->Busy(); }, 5000));
    EXPECT_GT(DownTransport::Posts(), 0);
    EXPECT_EQ(lobby->Welcome()->text(), "No Connect");
    EXPECT_EQ(lobby->SeatButton(1, 1)->text(), "Server Off");
    EXPECT_EQ(play.OpenLobby(words, AuxLook{}, nullptr, criterion), lobby.data());  // one lobby at a time

    // A table whose address does not parse starts no game. TakeNoGame reports this once and clears
    // it, so the second call returns false.
    emit lobby->TableChosen("not an address", 5003, 3, 1, "");
    EXPECT_TRUE(play.TakeNoGame());
    EXPECT_FALSE(play.TakeNoGame());
    lobby->close();
    delete lobby.data();
    // Restores the real curl transport so later tests in the same binary do not inherit the
    // failing one.
    WebServices::SetTransportFactory([](std::stop_token stop) { return std::make_unique<web::CurlTransport>(stop); });
}

namespace {

// The tournament service as the table server records a game late: the first reads of the own
// figures answer those from before the game, the later ones those after it.
class LateRecordTransport : public web::WebTransport {
public:
    // Only "readrating" requests get an answer. The first ReadsBeforeRecord() reads return the
    // figures from before the game (Rating -18, Kon 30); later reads return the figures from after
    // it (Rating -13, Kon 40).
    std::optional<std::string> PostText(const std::string&, const std::string& body, web::ReadTimeout) override {
        if (body.find("readrating") == std::string::npos) return std::nullopt;
        const int read = ++Reads();
        if (read <= ReadsBeforeRecord()) return std::string("$-20 30 -18$");
        return std::string("$-13 40 -13$");
    }
    std::optional<std::string> PostForm(const std::string&, const std::vector<web::FormEntry>&,
                                        web::ReadTimeout) override {
        return std::nullopt;
    }
    std::optional<std::string> GetBytes(const std::string&, web::ReadTimeout) override { return std::nullopt; }
    // Both counters are static atomics shared by every transport the factory makes, and each case
    // below resets them.
    static std::atomic<int>& Reads() {
        static std::atomic<int> reads{0};
        return reads;
    }
    static std::atomic<int>& ReadsBeforeRecord() {
        static std::atomic<int> reads{0};
        return reads;
    }
};

}  // namespace

// RecordedRatingJob(30) builds a job that takes a stop token and keeps reading until it sees the
// recorded figures. With readsBeforeRecord 2, reads 1 and 2 return Kon 30 and read 3 returns Kon
// 40, so the job answers -13/40 after three reads. With 1000 the new figures never come, and the
// job answers the last figures it read.
TEST(OnlinePlay, TheFiguresAfterAGameWaitForTheServiceToRecordIt) {
    WebServices::SetTransportFactory([](std::stop_token) { return std::make_unique<LateRecordTransport>(); });
    SteppingClock clock(1);
    Game game(clock);
    OnlinePlay play(game,
                    {[] { return std::string("http://127.0.0.1:9/tour"); }, "Me", "UA", "Town", "10.0.0.1", 'M', "pw"});
    struct Case {
        int readsBeforeRecord;
        int rating;  // what the job answers
        int kon;
    };
    // Recorded at once; recorded after two reads; never recorded (the last figures read).
    for (const Case& c : {Case{0, -13, 40}, Case{2, -13, 40}, Case{1000, -18, 30}}) {
        LateRecordTransport::Reads() = 0;
        LateRecordTransport::ReadsBeforeRecord() = c.readsBeforeRecord;
        // A default-constructed stop_token has no stop state, so this job can never be asked to
        // stop.
        const std::optional<web::OnlineRating> rating = play.RecordedRatingJob(30)(std::stop_token{});
        ASSERT_TRUE(rating.has_value()) << c.readsBeforeRecord;
        EXPECT_EQ(rating->Rating, c.rating) << c.readsBeforeRecord;
        EXPECT_EQ(rating->Kon, c.kon) << c.readsBeforeRecord;
        if (c.readsBeforeRecord < 1000) {
            EXPECT_EQ(LateRecordTransport::Reads(), c.readsBeforeRecord + 1);
        }
    }
    // A stopped job ends without waiting out its reads.
    LateRecordTransport::Reads() = 0;
    LateRecordTransport::ReadsBeforeRecord() = 1000;
    std::stop_source stop;
    // The stop is requested before the job runs; the test expects exactly one read and still an
    // answer.
    stop.request_stop();
    EXPECT_TRUE(play.RecordedRatingJob(30)(stop.get_token()).has_value());
    EXPECT_EQ(LateRecordTransport::Reads(), 1);
    // Puts the real transport back for later tests.
    WebServices::SetTransportFactory([](std::stop_token token) { return std::make_unique<web::CurlTransport>(token); });
}
