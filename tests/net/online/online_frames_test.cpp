// The online frames: what this copy sends, what it reads back, and how the reader cuts reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/shuffle.h"
#include "net/online/online_frames.h"

using namespace kavra;
using namespace kavra::online;
using Kind = Frame1::Kind;

namespace {

// Shuffles a fresh deck with a Random driven by a SteppingClock seeded with `seed`, so the same
// seed gives the same deck on every run; the deal tests compare parsed decks against it.
Deck ShuffledDeck(std::uint64_t seed) {
    SteppingClock clock(seed);
    Random random(clock);
    Deck deck;
    Shuffle(deck, random);
    return deck;
}

// Builds n bytes of the '#' fill that pads outgoing frames; for example, "connect3" plus Fill(41)
// makes the 49 bytes that come before the seat digit.
std::string Fill(std::size_t n) { return std::string(n, '#'); }

}  // namespace

// Each expected frame is the payload, then '#' fill up to byte 49, then the seat digit as byte 50.
// Long input is cut to fit. An 18-character chat keeps only 15 characters ("s" plus 15 makes 16,
// plus 33 fill makes 49). A 60-byte payload keeps 49 bytes. Result frames put four numbers in
// 7-column fields: 1 + 4 × 7 = 29 bytes, plus 20 fill. LeftFrame is the odd case: it carries its
// seat inside the payload and ends in '0'.
TEST(OnlineFrames, OutgoingFramesAreFiftyBytesWithTheSeatDigitLast) {
    struct Case {
        std::string frame;
        std::string expected;
    };
    const std::vector<Case> cases{
        {AnnounceFrame(3), "connect3" + Fill(41) + "3"},
        {ChatFrame(2, "hi"), "shi" + Fill(46) + "2"},
        {ChatFrame(1, "0123456789abcdefgh"), "s0123456789abcde" + Fill(33) + "1"},
        {GameFrame(4, GameStep::kAction, 3, 2), "h2302" + Fill(44) + "4"},
        {GameFrame(1, GameStep::kHandStart, 0, 1), "h1001" + Fill(44) + "1"},
        {NextHandFrame(1), "bnext" + Fill(44) + "1"},
        {TimeOutFrame(2), "TOut" + Fill(45) + "2"},
        {LeaveSeatFrame(3), "disA" + Fill(45) + "3"},
        {Frame(std::string(60, 'x'), 2), std::string(49, 'x') + "2"},
        {ResultFrame(1, {120, -40, 0, -80}), "o    120    -40      0    -80" + Fill(20) + "1"},
        {LeftFrame(3), "a####3" + Fill(43) + "0"},
    };
    for (const Case& c : cases) {
        // The size is checked apart from the content so that a frame of the wrong length is
        // reported with the expected text as the message.
        EXPECT_EQ(c.frame.size(), kFrameLength) << c.expected;
        EXPECT_EQ(c.frame, c.expected);
    }
}

// The kind comes from the leading letters and the seat from the last byte. Unknown kinds ("h9",
// "zzz") still keep their seat. Seat digit 7 keeps the kind but gives seat 0. Input shorter than a
// frame gives kUnknown with seat 0. LeftFrame(1) parses to seat 1 even though its last byte is
// '0'.
TEST(OnlineFrames, ParsesEachKindWithItsSeat) {
    struct Case {
        std::string raw;
        Kind kind;
        int seat;
    };
    const std::vector<Case> cases{
        {ChatFrame(2, "hi"), Kind::kChat, 2},
        {GameFrame(3, GameStep::kRoundComplete, 0, 1), Kind::kGame, 3},
        {EndFrame(), Kind::kEnd, 0},
        {LeftFrame(1), Kind::kLeft, 1},
        {TimeOutFrame(4), Kind::kTimeOut, 4},
        {AnnounceFrame(2), Kind::kAnnounce, 2},
        {NextHandFrame(1), Kind::kNextHand, 1},
        {LeaveSeatFrame(3), Kind::kLeaveSeat, 3},
        {Frame("h9", 1), Kind::kUnknown, 1},
        {Frame("zzz", 1), Kind::kUnknown, 1},
        {Frame("s", 7), Kind::kChat, 0},  // a seat digit outside 1..4 names no seat
        {"short", Kind::kUnknown, 0},
    };
    for (const Case& c : cases) {
        const Frame1 f = ParseFrame(c.raw);
        EXPECT_EQ(f.kind, c.kind) << c.raw;
        EXPECT_EQ(f.seat, c.seat) << c.raw;
    }
}

// Chat text stops at the first '#', so a '#' typed inside the chat cuts the text there: "a#b"
// comes back as "a". An empty chat comes back empty, not as fill.
TEST(OnlineFrames, ChatTextEndsAtTheFirstFill) {
    EXPECT_EQ(ParseFrame(ChatFrame(2, "hi")).text, "hi");
    EXPECT_EQ(ParseFrame(ChatFrame(2, "a#b")).text, "a");
    EXPECT_EQ(ParseFrame(ChatFrame(2, "")).text, "");
}

// Seven-character values such as 1234567 and -999999 fill their whole column and still round-trip.
// A non-digit in any field, or blank fields, gives no chips at all rather than zeros.
TEST(OnlineFrames, ResultFieldsRoundTripAndBadFieldsGiveNoChips) {
    const Chips4 chips{1234567, -999999, 0, 5};
    const Frame1 f = ParseFrame(ResultFrame(1, chips));
    ASSERT_TRUE(f.chips);
    EXPECT_EQ(*f.chips, chips);
    EXPECT_FALSE(ParseFrame(Frame("o    12x    -40      0    -80", 1)).chips);
    EXPECT_FALSE(ParseFrame(Frame("o       ", 1)).chips);
}

// A deal is kDealLength bytes with no seat digit. It parses the same with or without one trailing
// flag byte.
TEST(OnlineFrames, DealCarriesTheDeckWithOrWithoutTheFlagLetter) {
    const Deck deck = ShuffledDeck(11);
    const std::string deal = ServerDealFrame(deck);
    ASSERT_EQ(deal.size(), kDealLength);
    for (const std::string& raw : {deal, deal + '\xCB'}) {
        const Frame1 f = ParseFrame(raw);
        EXPECT_EQ(f.kind, Kind::kDeal);
        ASSERT_TRUE(f.deck);
        EXPECT_EQ(*f.deck, deck);
    }
    std::string twice = deal;
    twice[3] = twice[1];  // the first card again
    twice[4] = twice[2];
    // A deck with a repeated card gives no deck at all, not a partial one.
    EXPECT_FALSE(ParseFrame(twice).deck);
}

// The reader must find frame boundaries in a byte stream, however reads split it: 50-byte frames,
// deals of kDealLength, and the optional flag byte after a deal. In "a deal split three ways", the
// reads carry 1 byte, then 150 bytes, then the rest of the deal joined to a game frame.
TEST(OnlineFrames, ReaderTakesFramesByLengthAcrossReads) {
    const std::string deal = ServerDealFrame(ShuffledDeck(5));
    const std::string chat = ChatFrame(2, "hi");
    const std::string step = GameFrame(3, GameStep::kAction, 1, 2);
    const std::string left = LeftFrame(4);
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        std::vector<Kind> kinds;
    };
    const std::vector<Case> cases{
        {"two frames in one read", {chat + step}, {Kind::kChat, Kind::kGame}},
        {"a frame split over two reads", {step.substr(0, 17), step.substr(17)}, {Kind::kGame}},
        {"a deal and frames after it", {deal + chat + left}, {Kind::kDeal, Kind::kChat, Kind::kLeft}},
        {"a flagged deal and a frame", {deal + '\xC8' + step}, {Kind::kDeal, Kind::kGame}},
        {"a deal split three ways",
         {deal.substr(0, 1), deal.substr(1, 150), deal.substr(151) + step},
         {Kind::kDeal, Kind::kGame}},
        {"a deal ending a read, its flag opening the next", {deal, "\xCB" + chat}, {Kind::kDeal, Kind::kChat}},
        {"a deal ending a read, a frame opening the next", {deal, step}, {Kind::kDeal, Kind::kGame}},
        {"byte by byte", {}, {Kind::kChat, Kind::kDeal, Kind::kEnd}},
        {"the next-hand request is a frame, not a deal",
         {NextHandFrame(1).substr(0, 1), NextHandFrame(1).substr(1) + chat},
         {Kind::kNextHand, Kind::kChat}},
        {"an unknown frame is skipped whole", {Frame("?", 1) + step}, {Kind::kUnknown, Kind::kGame}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> reads = c.reads;
        // The "byte by byte" case lists no reads; they are built here as one-byte reads of a chat,
        // a deal and an end frame.
        if (reads.empty()) {
            for (const char ch : chat + deal + EndFrame()) reads.emplace_back(1, ch);
        }
        FrameReader reader;
        std::vector<Kind> kinds;
        for (const std::string& read : reads) {
            for (const Frame1& f : reader.Feed(read)) kinds.push_back(f.kind);
        }
        EXPECT_EQ(kinds, c.kinds) << c.name;
        // Zero pending after every case shows that each flag byte was taken with its deal and no
        // partial frame was left over.
        EXPECT_EQ(reader.pending(), 0u) << c.name;
    }
}

// 49 bytes are one short of a frame, so all 49 are held; the 50th byte completes exactly one
// frame. 208 'b' bytes come out as nothing and are all held, which shows that input led by 'b'
// waits for a unit longer than 208 bytes rather than being cut into four 50-byte frames. Clear
// drops whatever is held.
TEST(OnlineFrames, ReaderHoldsBackOnlyAnIncompleteFrame) {
    FrameReader reader;
    EXPECT_TRUE(reader.Feed(std::string(49, 'h')).empty());
    EXPECT_EQ(reader.pending(), 49u);
    EXPECT_EQ(reader.Feed("1").size(), 1u);
    EXPECT_EQ(reader.pending(), 0u);
    EXPECT_TRUE(reader.Feed(std::string(208, 'b')).empty());
    EXPECT_EQ(reader.pending(), 208u);
    reader.Clear();
    EXPECT_EQ(reader.pending(), 0u);
}
