// The table connection's frames as the table server reads and writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "server/table_frames.h"

namespace kavra::server::table {
namespace {

using Kind = Frame::Kind;

// Each raw frame is parsed on its own, and its kind, well-formedness and seat are checked. A frame
// can be recognised as a kind and still be malformed. The seat is 0 when the seat digit is
// missing, out of range (5), or the frame is too short.
TEST(TableFrames, EachSeatFrameIsRecognisedAndChecked) {
    struct Case {
        const char* what;
        std::string raw;
        Kind kind;
        bool wellFormed;
        int seat;
    } const cases[] = {
        {"announce", SeatFrame("connect3", 3), Kind::kAnnounce, true, 3},
        {"announce of another seat", SeatFrame("connect2", 3), Kind::kAnnounce, false, 3},
        {"chat", SeatFrame("shello", 2), Kind::kChat, true, 2},
        {"chat of 15 letters", SeatFrame("s" + std::string(15, 'x'), 2), Kind::kChat, true, 2},
        {"chat too long", SeatFrame("s" + std::string(16, 'x'), 2), Kind::kChat, false, 2},
        {"hand start", SeatFrame("h1001", 1), Kind::kGame, true, 1},
        {"action", SeatFrame("h2503", 4), Kind::kGame, true, 4},
        {"action without digit", SeatFrame("h2x03", 4), Kind::kGame, false, 4},
        {"unknown step", SeatFrame("h9003", 4), Kind::kGame, false, 4},
        {"round complete", SeatFrame("h3001", 1), Kind::kGame, true, 1},
        {"last seat left", SeatFrame("h4001", 1), Kind::kGame, true, 1},
        {"next deal", SeatFrame("bnext", 1), Kind::kNext, true, 1},
        {"time out", SeatFrame("TOut", 3), Kind::kTimeOut, true, 3},
        {"leave", SeatFrame("disA", 2), Kind::kLeave, true, 2},
        {"result", ResultFrame({120, -40, 0, -80}, 1), Kind::kResult, true, 1},
        {"result with letters", SeatFrame("o    12x    -40      0    -80", 1), Kind::kResult, false, 1},
        {"seat digit 5", Fill("bnext", '5'), Kind::kNext, false, 0},
        {"seat digit missing", Fill("TOut"), Kind::kTimeOut, false, 0},
        {"unknown", SeatFrame("zzz", 1), Kind::kUnknown, false, 1},
        {"short", "h2503", Kind::kUnknown, false, 0},
    };
    // The `what` text labels every failing expectation, so one bad case does not hide the others.
    for (const auto& c : cases) {
        const Frame f = ParseFrame(c.raw);
        EXPECT_EQ(f.kind, c.kind) << c.what;
        EXPECT_EQ(f.wellFormed, c.wellFormed) << c.what;
        EXPECT_EQ(f.seat, c.seat) << c.what;
    }
    // The chips and the action are checked only for well-formed frames. The action is the digit
    // after "h2", so "h2503" gives 5.
    const Frame result = ParseFrame(ResultFrame({120, -40, 0, -80}, 1));
    EXPECT_EQ(result.chips, (std::array<std::int32_t, 4>{120, -40, 0, -80}));
    EXPECT_EQ(ParseFrame(SeatFrame("h2503", 4)).action, 5);
}

// Every frame the server writes is 50 characters. The result frame is 'o', then each chip
// right-aligned in 7 columns (28 characters), then 20 '#' and the seat digit: 1 + 28 + 20 + 1 =
// 50. TimeOutFrame is 4 + 45 + 1, EndFrame is 1 + 49, and neither has a seat digit after the
// padding.
TEST(TableFrames, LayoutsOfTheServersFrames) {
    EXPECT_EQ(ResultFrame({120, -40, 0, 7}, 1), "o    120    -40      0      7" + std::string(20, '#') + "1");
    EXPECT_EQ(TimeOutFrame(3), "TOut" + std::string(45, '#') + "3");
    const std::string leave = LeaveFrame(2);
    EXPECT_EQ(leave.size(), kFrameLength);
    EXPECT_EQ(leave[0], 'a');
    EXPECT_EQ(leave[5], '2');  // the sixth character
    EXPECT_EQ(EndFrame(), "e" + std::string(49, '#'));
    // A relayed frame carries the seat the server knows, whatever the sender wrote.
    EXPECT_EQ(ChatFrame(SeatFrame("shi", 1), 3).back(), '3');
}

// The three frames are 150 bytes in all. Cutting the stream at every point from 0 to 150 covers
// cuts inside a frame and exactly at frame boundaries. Feeding the two pieces in turn must always
// yield the same three frames and leave nothing pending.
TEST(TableFrames, ReaderTakesJoinedAndSplitFrames) {
    const std::string a = SeatFrame("h2503", 4), b = SeatFrame("shi", 4), c = SeatFrame("bnext", 4);
    const std::string stream = a + b + c;
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        FrameReader reader;
        auto frames = reader.Feed(std::string_view(stream).substr(0, cut));
        const auto rest = reader.Feed(std::string_view(stream).substr(cut));
        frames.insert(frames.end(), rest.begin(), rest.end());
        ASSERT_EQ(frames.size(), 3u) << cut;
        EXPECT_EQ(frames[0].kind, Kind::kGame);
        EXPECT_EQ(frames[1].kind, Kind::kChat);
        EXPECT_EQ(frames[2].kind, Kind::kNext);
        EXPECT_EQ(reader.pending(), 0u);
    }
}

// The cards run 52 down to 1, so the first card in the deal is 52. Its two characters start at
// index 1, and its two-character rank starts at 1 + 2 * kDeckSize.
TEST(TableFrames, DealHoldsEachCardOnce) {
    std::array<int, kDeckSize> cards{};
    std::iota(cards.begin(), cards.end(), 1);
    std::reverse(cards.begin(), cards.end());
    const std::string deal = DealFrame(cards);
    ASSERT_EQ(deal.size(), kDealLength);
    EXPECT_EQ(CardsOfDeal(deal), cards);
    // The ace of spades is card 52, rank 13.
    EXPECT_EQ(deal.substr(1 + 2 * kDeckSize, 2), "13");

    // Copying the first card's two characters over the second card's slot makes one card appear
    // twice, so the deal is rejected.
    std::string twice = deal;
    twice[3] = twice[1], twice[4] = twice[2];
    EXPECT_FALSE(CardsOfDeal(twice));
    // Changing the second character of the first rank turns "13" into "12". That no longer matches
    // card 52, and the frame one character short is rejected as well.
    std::string wrongRank = deal;
    wrongRank[1 + 2 * kDeckSize + 1] = '2';
    EXPECT_FALSE(CardsOfDeal(wrongRank));
    EXPECT_FALSE(CardsOfDeal(deal.substr(0, kDealLength - 1)));
}

}  // namespace
}  // namespace kavra::server::table
