// The online table frames, both ways: each builder byte-exact against the frames written out by
// hand, each frame read back as the game and as the table server take it, and the readers of the
// seats' frames and of the server's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/shuffle.h"
#include "protocol/table_frames.h"
#include "tests/protocol/wire_samples.h"

namespace kavra::protocol::table {
namespace {

namespace samples = wire_samples::table;
using samples::Framed;
using Kind = Frame::Kind;

Deck ShuffledDeck(std::uint64_t seed) {
    SteppingClock clock(seed);
    Random random(clock);
    Deck deck;
    Shuffle(deck, random);
    return deck;
}

TEST(TableFrames, BuildersWriteTheFramesByteForByte) {
    struct Case {
        std::string built;
        std::string_view expected;
    };
    const Case cases[] = {
        {AnnounceFrame(3), samples::kAnnounce3},
        {ChatFrame(2, "hi"), samples::kChatHiFrom2},
        {ChatFrame(1, "0123456789abcdefgh"), samples::kChatCutFrom1},
        {GameFrame(4, GameStep::kAction, 3, 2), samples::kRaiseBySeat4},
        {GameFrame(1, GameStep::kHandStart, 0, 1), samples::kHandStartBySeat1},
        {NextHandFrame(1), samples::kNextHandBySeat1},
        {TimeOutFrame(2), samples::kTimeOutOfSeat2},
        {LeaveSeatFrame(3), samples::kLeaveSeat3},
        {ResultFrame(1, {120, -40, 0, -80}), samples::kResultBySeat1},
        {EndFrame(), samples::kEnd},
        {LeftFrame(3), samples::kSeat3Left},
    };
    // Each builder must match its written-out frame byte for byte.
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
    // Longer text is cut, and its last byte still carries the seat.
    EXPECT_EQ(FilledFrame(std::string(60, 'x'), 2), std::string(49, 'x') + "2");
    // A relayed frame carries the seat the server knows, whatever the sender wrote.
    EXPECT_EQ(RelayedFrame(Framed("shi", '1'), 3), Framed("shi", '3'));
    // The deal frame uses the same written-out layout as the LAN deal (wire_samples::DealOf).
    EXPECT_EQ(DealFrame(ShuffledDeck(11)), wire_samples::DealOf(ShuffledDeck(11)));
    // Framed pads the text to a full frame and puts the seat character in the last byte;
    // "connect3" with seat '3' is the announce.
    EXPECT_EQ(Framed("connect3", '3'), samples::kAnnounce3);
    // The secret fills bytes 9 to 40; the frame keeps its length, its fill and its seat bytes.
    const std::string secret = "00112233445566778899aabbccddeeff";
    // The 32-character secret sits inside the frame after "connect3", and the frame length, fill
    // and seat byte stay as they were.
    EXPECT_EQ(AnnounceFrame(3, secret), samples::kAnnounce3WithSecret);
    EXPECT_EQ(AnnounceFrame(3, "not a secret"), samples::kAnnounce3) << "what is no secret is left out";
    // The end frame carries "#" in its seat byte rather than a seat digit.
    EXPECT_EQ(Framed("e", '#'), samples::kEnd);
}

// What the game reads from the server and what the server reads from a seat; `wellFormed` is the
// server's stricter judgement.
TEST(TableFrames, EachFrameIsRecognisedAndChecked) {
    struct Case {
        const char* what;
        std::string raw;
        Kind kind;
        bool wellFormed;
        int seat;
    };
    // Seat reads as 0 when the seat byte is not a digit from 1 to 4, and also for the end and left
    // frames, which are well formed but name their seat elsewhere (namedSeat).
    const std::vector<Case> cases{
        {"announce", std::string(samples::kAnnounce3), Kind::kAnnounce, true, 3},
        {"announce of another seat", Framed("connect2", '3'), Kind::kAnnounce, false, 3},
        {"chat", std::string(samples::kChatHiFrom2), Kind::kChat, true, 2},
        {"chat of 15 letters", Framed("sxxxxxxxxxxxxxxx", '2'), Kind::kChat, true, 2},
        {"chat too long", Framed("sxxxxxxxxxxxxxxxx", '2'), Kind::kChat, false, 2},
        {"chat with a seat digit outside 1..4", Framed("s", '7'), Kind::kChat, false, 0},
        {"hand start", std::string(samples::kHandStartBySeat1), Kind::kGame, true, 1},
        {"action", Framed("h2503", '4'), Kind::kGame, true, 4},
        {"action without digit", Framed("h2x03", '4'), Kind::kGame, false, 4},
        {"hand start with a code", Framed("h1501", '1'), Kind::kGame, false, 1},
        {"unknown step", Framed("h9003", '4'), Kind::kUnknown, false, 4},
        {"round complete", Framed("h3001", '1'), Kind::kGame, true, 1},
        {"last seat left", Framed("h4001", '1'), Kind::kGame, true, 1},
        {"next deal", std::string(samples::kNextHandBySeat1), Kind::kNextHand, true, 1},
        {"time out", std::string(samples::kTimeOutOfSeat2), Kind::kTimeOut, true, 2},
        {"another T frame is a time-out to a copy, not to the server", Framed("Txyz", '2'), Kind::kTimeOut, false, 2},
        {"leave", std::string(samples::kLeaveSeat3), Kind::kLeaveSeat, true, 3},
        {"result", std::string(samples::kResultBySeat1), Kind::kResult, true, 1},
        {"result with letters", Framed("o    12x    -40      0    -80", '1'), Kind::kResult, false, 1},
        {"seat digit 5", Framed("bnext", '5'), Kind::kNextHand, false, 0},
        {"seat digit missing", Framed("TOut", '#'), Kind::kTimeOut, false, 0},
        {"end", std::string(samples::kEnd), Kind::kEnd, true, 0},
        {"a player left", std::string(samples::kSeat3Left), Kind::kLeft, true, 0},
        {"unknown", Framed("zzz", '1'), Kind::kUnknown, false, 1},
        {"a fifty-byte b that is no next-hand request", Framed("bx", '1'), Kind::kUnknown, false, 1},
        {"short", "h2503", Kind::kUnknown, false, 0},
    };
    // Each frame must agree on all three: what it is, whether the server accepts it, and which
    // seat sent it.
    for (const auto& c : cases) {
        const Frame f = ParseFrame(c.raw);
        EXPECT_EQ(f.kind, c.kind) << c.what;
        EXPECT_EQ(f.wellFormed, c.wellFormed) << c.what;
        EXPECT_EQ(f.seat, c.seat) << c.what;
    }
}

TEST(TableFrames, FieldsOfTheFrames) {
    EXPECT_EQ(ParseFrame(samples::kAnnounce3).namedSeat, 3);
    // An announce without a secret gives an empty secret, not one made of fill bytes.
    EXPECT_EQ(ParseFrame(samples::kAnnounce3).secret, "");
    EXPECT_EQ(ParseFrame(samples::kAnnounce3WithSecret).secret, "00112233445566778899aabbccddeeff");
    EXPECT_TRUE(ParseFrame(samples::kAnnounce3WithSecret).wellFormed);
    const Frame withSecret = ParseFrame(AnnounceFrame(2, "ffeeddccbbaa99887766554433221100"));
    EXPECT_TRUE(withSecret.wellFormed);
    EXPECT_EQ(withSecret.namedSeat, 2);
    EXPECT_EQ(withSecret.secret, "ffeeddccbbaa99887766554433221100");
    // The text up to the fill is taken as it is: the server judges whether it is the seat's secret.
    EXPECT_EQ(ParseFrame(Framed("connect2" + std::string(45, 'z'), '2')).secret, std::string(41, 'z'));
    EXPECT_EQ(ParseFrame(samples::kSeat3Left).namedSeat, 3);
    EXPECT_EQ(ParseFrame(Framed("a####1", '#')).namedSeat, 1);  // only the sixth byte counts
    const Frame raise = ParseFrame(samples::kRaiseBySeat4);
    EXPECT_EQ(raise.step, GameStep::kAction);
    EXPECT_EQ(raise.code, 3);
    EXPECT_EQ(ParseFrame(samples::kChatHiFrom2).text, "hi");
    EXPECT_EQ(ParseFrame(Framed("sa#b", '2')).text, "a");  // the text ends at the first fill byte
    EXPECT_EQ(ParseFrame(Framed("s", '2')).text, "");
    EXPECT_EQ(ParseFrame(samples::kResultBySeat1).chips, (Chips{120, -40, 0, -80}));
    const Chips chips{1234567, -999999, 0, 5};
    // Chip counts of seven digits and negative counts of six digits must come back unchanged.
    EXPECT_EQ(ParseFrame(ResultFrame(1, chips)).chips, chips);
    // A result frame with only blanks where the numbers go gives no chips at all.
    EXPECT_FALSE(ParseFrame(Framed("o       ", '1')).chips);
}

TEST(TableFrames, DealCarriesTheDeckWithOrWithoutTheFlagLetter) {
    const Deck deck = ShuffledDeck(11);
    const std::string deal = wire_samples::DealOf(deck);
    // The deal must read the same whether or not it carries its flag byte after the
    // kDealCardsLength card bytes.
    for (const std::string& raw : {deal, deal.substr(0, kDealCardsLength)}) {
        const Frame f = ParseFrame(raw);
        EXPECT_EQ(f.kind, Kind::kDeal);
        ASSERT_TRUE(f.deck);
        EXPECT_EQ(*f.deck, deck);
    }
    std::string twice = deal;
    // On the wire each card takes two bytes after the first byte, so copying bytes 1 and 2 over
    // bytes 3 and 4 repeats the first card.
    twice[3] = twice[1];  // the first card again
    twice[4] = twice[2];
    // A deck with a repeated card is refused: the frame has no deck.
    EXPECT_FALSE(ParseFrame(twice).deck);
}

TEST(TableFrames, ServerReaderTakesFramesByLengthAcrossReads) {
    const std::string deal = wire_samples::DealOf(ShuffledDeck(5));
    const std::string unflagged = deal.substr(0, kDealCardsLength);
    const std::string chat(samples::kChatHiFrom2);
    const std::string step = Framed("h2102", '3');
    const std::string left(samples::kSeat3Left);
    const std::string end(samples::kEnd);
    const std::string next(samples::kNextHandBySeat1);
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        std::vector<Kind> kinds;
    };
    std::vector<std::string> byteByByte;
    // One read per byte across a chat frame, a deal and the end, so each frame boundary falls
    // between two reads.
    for (const char ch : chat + deal + end) byteByByte.emplace_back(1, ch);
    const std::vector<Case> cases{
        {"two frames in one read", {chat + step}, {Kind::kChat, Kind::kGame}},
        {"a frame split over two reads", {step.substr(0, 17), step.substr(17)}, {Kind::kGame}},
        {"a deal and frames after it", {deal + chat + left}, {Kind::kDeal, Kind::kChat, Kind::kLeft}},
        {"a deal without its flag and a frame", {unflagged + step}, {Kind::kDeal, Kind::kGame}},
        {"a deal split three ways",
         {deal.substr(0, 1), deal.substr(1, 150), deal.substr(151) + step},
         {Kind::kDeal, Kind::kGame}},
        {"a deal ending a read, its flag opening the next", {unflagged, "\xCB" + chat}, {Kind::kDeal, Kind::kChat}},
        {"a deal ending a read, a frame opening the next", {unflagged, step}, {Kind::kDeal, Kind::kGame}},
        {"byte by byte", byteByByte, {Kind::kChat, Kind::kDeal, Kind::kEnd}},
        {"the next-hand request is a frame, not a deal",
         {next.substr(0, 1), next.substr(1) + chat},
         {Kind::kNextHand, Kind::kChat}},
        {"an unknown frame is skipped whole", {Framed("?", '1') + step}, {Kind::kUnknown, Kind::kGame}},
    };
    for (const Case& c : cases) {
        // A fresh reader for each case, reading as the game reads what the server sends, where "b"
        // can open a deal.
        FrameReader reader(FrameSource::kServer);
        std::vector<Kind> kinds;
        for (const std::string& read : c.reads) {
            for (const Frame& f : reader.Feed(read)) kinds.push_back(f.kind);
        }
        EXPECT_EQ(kinds, c.kinds) << c.name;
        // Every case ends on a whole frame, so nothing may be held back.
        EXPECT_EQ(reader.pending(), 0u) << c.name;
    }
}

TEST(TableFrames, ReadersHoldBackOnlyAnIncompleteFrame) {
    FrameReader fromServer(FrameSource::kServer);
    // 49 bytes are one short of a 50-byte frame, so the reader holds all of them; one more byte
    // lets the frame out.
    EXPECT_TRUE(fromServer.Feed(std::string(49, 'h')).empty());
    EXPECT_EQ(fromServer.pending(), 49u);
    EXPECT_EQ(fromServer.Feed("1").size(), 1u);
    EXPECT_EQ(fromServer.pending(), 0u);
    // From the server a "b" can start a deal, so 208 bytes beginning with "b" are still held as a
    // deal that is not yet complete.
    EXPECT_TRUE(fromServer.Feed(std::string(208, 'b')).empty());
    EXPECT_EQ(fromServer.pending(), 208u);
    fromServer.Clear();
    EXPECT_EQ(fromServer.pending(), 0u);

    // A seat never sends a deal: whatever starts with "b" is a frame of 50 bytes.
    FrameReader fromSeat(FrameSource::kSeat);
    // 60 bytes give one frame of 50 bytes; the other 10 stay held until the rest of their frame
    // comes.
    const auto frames = fromSeat.Feed(std::string(60, 'b'));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].raw.size(), kFrameLength);
    EXPECT_EQ(fromSeat.pending(), 10u);
}

TEST(TableFrames, SeatReaderTakesJoinedAndSplitFrames) {
    const std::string a = Framed("h2503", '4'), b = Framed("shi", '4'), c = Framed("bnext", '4');
    const std::string stream = a + b + c;
    // Cuts the stream of three joined frames at every position, including the empty first and last
    // reads.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        FrameReader reader(FrameSource::kSeat);
        auto frames = reader.Feed(std::string_view(stream).substr(0, cut));
        // The second read finishes whatever frame the cut broke off; across both reads the three
        // frames must come out once each, in order.
        const auto rest = reader.Feed(std::string_view(stream).substr(cut));
        frames.insert(frames.end(), rest.begin(), rest.end());
        ASSERT_EQ(frames.size(), 3u) << cut;
        EXPECT_EQ(frames[0].kind, Kind::kGame);
        EXPECT_EQ(frames[1].kind, Kind::kChat);
        EXPECT_EQ(frames[2].kind, Kind::kNextHand);
        EXPECT_EQ(reader.pending(), 0u);
    }
}

}  // namespace
}  // namespace kavra::protocol::table
