// The LAN messages: each builder byte-exact against the messages written out by hand, each message
// read back, and the reader that cuts reads into messages.
#include <gtest/gtest.h>

#include "engine/random.h"
#include "engine/shuffle.h"
#include "protocol/lan_messages.h"
#include "tests/protocol/wire_samples.h"

namespace kavra::protocol::lan {
namespace {

namespace samples = wire_samples::lan;
using Kind = Message::Kind;

Deck ShuffledDeck(std::uint64_t seed) {
    SteppingClock clock(seed);
    Random random(clock);
    Deck deck;
    Shuffle(deck, random);
    return deck;
}

NameTable Names(std::string a, std::string b, std::string c, std::string d) {
    NameTable names;
    names[1] = std::move(a);
    names[2] = std::move(b);
    names[3] = std::move(c);
    names[4] = std::move(d);
    return names;
}

// Reduces messages to their kinds so a whole sequence is checked with one EXPECT_EQ and a failure
// prints the full order that was read.
std::vector<Kind> Kinds(const std::vector<Message>& messages) {
    std::vector<Kind> kinds;
    for (const Message& m : messages) kinds.push_back(m.kind);
    return kinds;
}

TEST(LanMessages, BuildersWriteTheMessagesByteForByte) {
    const NameTable names = Names("Anna", "Bo", "PC  ", "PC  ");
    struct Case {
        std::string built;
        std::string_view expected;
    };
    // "Al" and "Alexander" cover a name shorter and one longer than its field; the long chat line
    // covers text that has to be cut.
    const Case cases[] = {
        {JoinRequest("Al"), samples::kJoinAl},
        {JoinRequest("Alexander"), samples::kJoinAlexander},
        {SeatGrant(2, names), samples::kGrantPlayer2},
        {PlayersJoined(3, names), samples::kThirdJoined},
        {PlayersJoined(4, names), samples::kFourthJoined},
        {GameMessage(GameStep::kHandStart, 0, 1), samples::kHandStartByHost},
        {GameMessage(GameStep::kAction, 3, 4), samples::kRaiseByPlayer4},
        {GameMessage(GameStep::kRoundComplete, 0, 1), samples::kRoundCompleteByHost},
        {GameMessage(GameStep::kLastSeat, 0, 1), samples::kLastSeatByHost},
        {ChatLine(2, "hello"), samples::kChatHelloFrom2},
        {ChatLine(3, "a line that is far too long"), samples::kChatCutFrom3},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
    // The sample helper takes the name already padded to four bytes, while JoinRequest pads "Al"
    // itself; both must give the same message.
    EXPECT_EQ(samples::JoinOf("Al  "), samples::kJoinAl);
    // The chat sample names the sender as a digit character, while ChatLine takes the player
    // number.
    EXPECT_EQ(samples::ChatOf('2', "hello"), samples::kChatHelloFrom2);
    // With the flag set, the deal must equal the sample written with the open flag byte for the
    // same deck.
    EXPECT_EQ(DealMessage(ShuffledDeck(3), true), wire_samples::DealOf(ShuffledDeck(3), wire_samples::kOpenFlag));
    // Without the flag only the length is checked: the message keeps kDealLength whichever way the
    // flag goes.
    EXPECT_EQ(DealMessage(ShuffledDeck(3), false).size(), kDealLength);
}

TEST(LanMessages, DealCarriesTheWholeDeck) {
    const Deck deck = ShuffledDeck(11);
    // A deal written from a known deck must read back as that same deck, card for card.
    const Message m = ParseMessage(wire_samples::DealOf(deck));
    ASSERT_EQ(m.kind, Kind::kDeal);
    ASSERT_TRUE(m.deck.has_value());
    EXPECT_EQ(*m.deck, deck);
    std::string twice = wire_samples::kOrderedDeal;
    // Overwrites bytes 3 and 4 with bytes 1 and 2, so the deal names one card twice.
    twice.replace(3, 2, twice.substr(1, 2));
    // A deal with a repeated card still reads as a deal, but with no deck; a caller has to check
    // deck.has_value(), not only the kind.
    const Message refused = ParseMessage(twice);
    EXPECT_EQ(refused.kind, Kind::kDeal);
    EXPECT_FALSE(refused.deck.has_value());
}

TEST(LanMessages, SeatGrantNumbersAndNames) {
    const Message grant = ParseMessage(samples::kGrantPlayer3);
    ASSERT_EQ(grant.kind, Kind::kSeatGrant);
    EXPECT_EQ(grant.player, 3);
    EXPECT_EQ(grant.names, Names("Anna", "Bo  ", "Carl", "PC  "));
    // Anything but 3 or 4 leaves player 2.
    EXPECT_EQ(ParseMessage("connect2+7AnnaBo  CarlPC  ").player, 2);
    // This text reads as players joined rather than a grant: the parsed player is 4, and the
    // fourth name slot holds "Dina".
    const Message joined = ParseMessage("connect4+AnnaBo  CarlDina");
    ASSERT_EQ(joined.kind, Kind::kPlayersJoined);
    EXPECT_EQ(joined.player, 4);
    EXPECT_EQ(joined.names[4], "Dina");
    EXPECT_EQ(ParseMessage(samples::kThirdJoined).player, 3);
}

TEST(LanMessages, JoinRequestOfAnotherGameOrProtocolIsForeign) {
    EXPECT_EQ(ParseMessage(samples::kJoinAl).kind, Kind::kJoinRequest);
    // The name comes back as it stood on the wire, padded to four bytes.
    EXPECT_EQ(ParseMessage(samples::kJoinAl).names[1], "Al  ");
    EXPECT_EQ(ParseMessage(samples::kJoinOtherGame).kind, Kind::kForeignJoin);
    EXPECT_EQ(ParseMessage(samples::kJoinOtherProtocol).kind, Kind::kForeignJoin);
    EXPECT_EQ(ParseMessage("zuz9525connect9Al  ").kind, Kind::kForeignJoin);
}

// Each case feeds its reads in order to a fresh reader and lists the kinds expected, in order; the
// reads test splits, joins, short chat lines and garbage.
TEST(LanMessages, ReaderTakesMessagesByTheirLengths) {
    const std::string deal = wire_samples::DealOf(ShuffledDeck(8));
    const std::string grant = "connect2+4AnnaBo  CarlDina";
    struct Case {
        const char* what;
        std::vector<std::string> reads;
        std::vector<Kind> kinds;
    };
    std::vector<std::string> dealByteByByte;
    // One read per byte, the hardest split: the reader must put together a whole deal from 1-byte
    // pieces.
    for (char byte : deal) dealByteByByte.emplace_back(1, byte);
    const Kind game = Kind::kGame;
    // An empty kinds list means nothing may come out yet, as with a short chat line that is still
    // held back (see HeldShortChatLineIsTakenWhole).
    const std::vector<Case> cases = {
        {"three game messages in one read", {"h2301h2201h3001"}, {game, game, game}},
        {"a deal split over two reads", {deal.substr(0, 100), deal.substr(100)}, {Kind::kDeal}},
        {"a deal split into single bytes", dealByteByByte, {Kind::kDeal}},
        {"a seat grant and the first deal in one read", {grant + deal}, {Kind::kSeatGrant, Kind::kDeal}},
        {"a deal and the hand start in one read", {deal + "h1001"}, {Kind::kDeal, game}},
        {"five game messages and a deal",
         {"h2201h2101h2301h2201h4001" + deal},
         {game, game, game, game, game, Kind::kDeal}},
        {"a padded chat line and a game message", {samples::ChatOf('3', "hi") + "h2203"}, {Kind::kChat, game}},
        {"a short chat line ends where the next read starts a message", {"s2hi", "h2203"}, {Kind::kChat, game}},
        {"a short chat line waits for the next read", {"s2hi"}, {}},
        // Copies that do not pad may send the next message in the same write as a short line.
        {"a short chat line and a game message in one read", {"s3abcdeh2303"}, {Kind::kChat, game}},
        {"a short chat line and two game messages in one read", {"s3abcdeh2303h2404"}, {Kind::kChat, game, game}},
        {"an empty chat line and a game message", {"s2h2202"}, {Kind::kChat, game}},
        {"a short chat line and a deal in one read", {"s1hello" + deal}, {Kind::kChat, Kind::kDeal}},
        {"two short chat lines and a game message", {"s2his3yoh2203"}, {Kind::kChat, Kind::kChat, game}},
        {"a short chat line and the session's end", {"s1byeend!"}, {Kind::kChat, Kind::kSessionEnd}},
        {"the offer to take the session's end, and the end",
         {"end?", "en", "d!"},
         {Kind::kSessionEndOffer, Kind::kSessionEnd}},
        // The text's second half looks like a game message; it is still text.
        {"a chat line split over reads",
         {samples::ChatOf('2', "go h2201").substr(0, 4), samples::ChatOf('2', "go h2201").substr(4) + "h2203"},
         {Kind::kChat, game}},
        {"abort split over reads", {"ab", "ort"}, {Kind::kAbort}},
        {"a game message split over reads", {"h2", "3", "01h1"}, {game}},
        {"a deal without its flag letter and the hand start",
         {deal.substr(0, kDealLength - 1) + "h1001"},
         {Kind::kDeal, game}},
        // What follows bytes of no known kind is still read.
        {"a text of no known kind is passed over", {"hello world!", "h2201"}, {game}},
        {"garbage before a game message in one read", {"xyzh2201"}, {game}},
        {"nine garbage bytes between game messages",
         {"h2201\x01\xff#gArb@g"
          "h3001"},
         {game, game}},
        {"garbage joined to a deal", {"\xfe\xed\xfa\xce\x01zz\x02" + deal + "h1001"}, {Kind::kDeal, game}},
        {"a deal letter in garbage does not swallow the deal", {"bq" + deal}, {Kind::kDeal}},
        // The bytes of each read are checked as they come, also after reads of a deal that fitted.
        {"a deal broken off after three reads is passed over",
         {deal.substr(0, 100), deal.substr(100, 20), "~h2201"},
         {game}},
        {"a deal broken off by a bad card code in its third read",
         {deal.substr(0, 100), deal.substr(100, 3), "zz" + deal},
         {Kind::kDeal}},
        {"a game message cut short by garbage", {"h2", "~~~h3001"}, {game}},
        {"a wrong connect word is passed over", {"connect9+Anna"}, {}},
        {"a join of another shape is passed over", {"zuz9525connect9Al  abort"}, {Kind::kAbort}},
    };
    // A new reader for each case, so no held bytes carry over from one case into the next.
    for (const Case& c : cases) {
        Reader reader;
        std::vector<Message> got;
        for (const std::string& read : c.reads) {
            for (Message& m : reader.Feed(read)) got.push_back(std::move(m));
        }
        EXPECT_EQ(Kinds(got), c.kinds) << c.what;
        // After any case, fewer bytes than a whole deal are held back, so garbage and broken-off
        // deals do not pile up in the reader.
        EXPECT_LT(reader.pending(), kDealLength) << c.what;
    }
}

TEST(LanMessages, ReaderCountsThePassedOverBytes) {
    Reader reader;
    // Between the two game messages lie nine bytes of no known kind: \x01, \xff and the seven
    // characters "#gArb@g".
    const auto messages = reader.Feed(
        "h2201\x01\xff#gArb@g"
        "h3001");
    ASSERT_EQ(messages.size(), 2u);
    // The second message is exactly "h3001", so none of the skipped bytes were stuck to its front.
    EXPECT_EQ(messages[1].raw, "h3001");
    // Each passed-over byte is counted: 9 here, matching the bytes listed above.
    EXPECT_EQ(reader.skipped(), 9u);
    // Clear resets the count of skipped bytes as well as what the reader holds.
    reader.Clear();
    EXPECT_EQ(reader.skipped(), 0u);
}

TEST(LanMessages, ChatLineEndsWhereTheGameMessageBegins) {
    Reader reader;
    // A padded chat line from seat 4, followed at once by a game message; the reader must end the
    // text at the padding.
    const auto messages = reader.Feed(samples::ChatOf('4', "good luck") + "h2104");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].player, 4);
    EXPECT_EQ(messages[0].text, "good luck");
    EXPECT_EQ(messages[1].raw, "h2104");
    // "h2104" splits into step 2, code 1 and the sender's two digits 04, so code 1 and player 4.
    EXPECT_EQ(messages[1].code, 1);
    EXPECT_EQ(messages[1].player, 4);
}

TEST(LanMessages, ShortChatLineEndsWhereTheNextMessageBegins) {
    Reader reader;
    // An unpadded line: "s", seat 3, then "abcde" until the "h2303" that follows is seen as a
    // message.
    const auto messages = reader.Feed("s3abcdeh2303");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].player, 3);
    EXPECT_EQ(messages[0].text, "abcde");
    EXPECT_EQ(messages[1].raw, "h2303");
    // Nothing is held back, so the whole read went into the two messages.
    EXPECT_EQ(reader.pending(), 0u);
}

// A short line that nothing follows waits, until its owner decides it was the whole line.
TEST(LanMessages, HeldShortChatLineIsTakenWhole) {
    Reader reader;
    // With nothing after it, the reader cannot tell whether the short line is finished, so it
    // gives nothing out and keeps the line.
    EXPECT_TRUE(reader.Feed("s4hi there").empty());
    EXPECT_TRUE(reader.holdsChatLine());
    // The owner takes the held line as it stands: player 4 with the text "hi there".
    const auto held = reader.TakeHeldChatLine();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].player, 4);
    EXPECT_EQ(held[0].text, "hi there");
    EXPECT_FALSE(reader.holdsChatLine());
    // A second take gives nothing, so one line cannot be handed out twice.
    EXPECT_TRUE(reader.TakeHeldChatLine().empty());
    // After the take, the next read starts clean: a game message comes out alone, with no chat
    // text in front of it.
    EXPECT_EQ(Kinds(reader.Feed("h2204")), std::vector<Kind>{Kind::kGame});
}

// The lines our copies send and relay read back as one line, with the message after them, whatever
// the text: a full text that ends like a message gives up its last letter rather than be taken
// for a short line and that message.
TEST(LanMessages, SentAndRelayedChatLinesReadBackWhole) {
    struct Case {
        std::string line;
        const char* text;
    };
    const Case cases[] = {
        {ChatLine(2, "hello"), "hello"},
        {ChatLine(2, "fifteen letters"), "fifteen letters"},
        {ChatLine(1, "please do abort"), "please do abor"},
        {ChatLine(4, "gg all, h2101"), "gg all, h2101"},
        {ChatLine(3, "to you: h2303!!"), "to you: h2303!!"},
        {ChatLine(3, "cards? end!end!"), "cards? end!end"},
        {PaddedChatLine("s3abcde"), "abcde"},
        {PaddedChatLine("s2"), ""},
    };
    for (const Case& c : cases) {
        // Every line that is sent or relayed has kChatLineLength bytes, padded or not, so the
        // reader can count its end.
        EXPECT_EQ(c.line.size(), kChatLineLength) << c.text;
        Reader reader;
        // The game message appended after the line shows where the reader put the end of the line.
        const auto messages = reader.Feed(c.line + "h2203");
        ASSERT_EQ(Kinds(messages), (std::vector<Kind>{Kind::kChat, Kind::kGame})) << c.text;
        EXPECT_EQ(messages[0].text, c.text);
    }
}

// However the reads cut a padded chat line, its text stays whole and what follows it is read.
TEST(LanMessages, ChatLineSplitAnywhereKeepsItsText) {
    // The text ends with "h22", the start of a game message, so a reader that only looked at bytes
    // might cut the text there.
    const std::string stream = samples::ChatOf('2', "hi all h22") + "h2203";
    // Every read size from 1 byte up to one less than the whole stream, so every cut point is
    // covered.
    for (std::size_t readSize = 1; readSize < stream.size(); ++readSize) {
        Reader reader;
        std::vector<Message> got;
        for (std::size_t at = 0; at < stream.size(); at += readSize) {
            // substr clamps at the end of the stream, so the last read may be shorter than
            // readSize.
            for (Message& m : reader.Feed(std::string_view(stream).substr(at, readSize))) got.push_back(std::move(m));
        }
        ASSERT_EQ(got.size(), 2u) << "reads of " << readSize;
        EXPECT_EQ(got[0].text, "hi all h22") << "reads of " << readSize;
        EXPECT_EQ(got[1].raw, "h2203") << "reads of " << readSize;
    }
}

TEST(LanMessages, GameMessageFields) {
    struct Case {
        const char* raw;
        Kind kind;
        GameStep step;
        int code;
        int sender;
    };
    const Case cases[] = {
        {"h2302", Kind::kGame, GameStep::kAction, 3, 2},        {"h1001", Kind::kGame, GameStep::kHandStart, 0, 1},
        {"h4001", Kind::kGame, GameStep::kLastSeat, 0, 1},      {"h2x09", Kind::kGame, GameStep::kAction, -1, 0},
        {"h5001", Kind::kUnknown, GameStep::kHandStart, -1, 0},
    };
    for (const Case& c : cases) {
        // The fields follow the layout of the message: "h", a step digit, a code digit and the
        // sender's two digits; "h2302" gives step 2, code 3 and sender 2.
        const Message m = ParseMessage(c.raw);
        EXPECT_EQ(m.kind, c.kind) << c.raw;
        // For a kind other than game only the kind is checked; the step given in the "h5001" case
        // is never compared.
        if (c.kind != Kind::kGame) continue;
        EXPECT_EQ(m.step, c.step) << c.raw;
        // A code that is not a digit ("h2x09") reads as -1, and in that case the sender reads as
        // 0.
        EXPECT_EQ(m.code, c.code) << c.raw;
        EXPECT_EQ(m.player, c.sender) << c.raw;
    }
}

}  // namespace
}  // namespace kavra::protocol::lan
