// The LAN messages on the wire and the reader that cuts reads into messages.
#include <gtest/gtest.h>

#include "engine/random.h"
#include "engine/shuffle.h"
#include "net/lan/lan_wire.h"

namespace kavra::lan {
namespace {

using Kind = Message::Kind;

// Builds a shuffled deck from a stepping clock started at `seed`.
Deck ShuffledDeck(std::uint64_t seed) {
    SteppingClock clock(seed);
    Random random(clock);
    Deck deck;
    Shuffle(deck, random);
    return deck;
}

// Fills the names by player number 1 to 4. The wire carries four characters per name, so callers
// pass names already padded.
NameTable Names(std::string a, std::string b, std::string c, std::string d) {
    NameTable names;
    names[1] = std::move(a);
    names[2] = std::move(b);
    names[3] = std::move(c);
    names[4] = std::move(d);
    return names;
}

std::vector<Kind> Kinds(const std::vector<Message>& messages) {
    std::vector<Kind> kinds;
    for (const Message& m : messages) kinds.push_back(m.kind);
    return kinds;
}

TEST(LanWire, MessagesHaveTheirFixedLayoutAndLength) {
    const NameTable names = Names("Anna", "Bo  ", "PC  ", "PC  ");
    // A join request is "zuz9525connect1" followed by the name, padded or cut to four characters.
    EXPECT_EQ(JoinRequest("Al"), "zuz9525connect1Al  ");
    EXPECT_EQ(JoinRequest("Alexander"), "zuz9525connect1Alex");
    // A seat grant carries the granted player's digit after "connect2+". A players-joined message
    // carries the count in place of the 2. Both end with the four names.
    EXPECT_EQ(SeatGrant(2, names), "connect2+2AnnaBo  PC  PC  ");
    EXPECT_EQ(PlayersJoined(3, names), "connect3+AnnaBo  PC  PC  ");
    EXPECT_EQ(PlayersJoined(4, names), "connect4+AnnaBo  PC  PC  ");
    // A game message is h, a step digit, a code digit and a two-digit player: "h2304" is step 2
    // (an action), code 3, player 4.
    EXPECT_EQ(GameMessage(GameStep::kHandStart, 0, 1), "h1001");
    EXPECT_EQ(GameMessage(GameStep::kAction, 3, 4), "h2304");
    // A chat line is s, the player digit and the text, padded or cut to 15 characters.
    EXPECT_EQ(ChatLine(2, "hello"), "s2hello          ");
    EXPECT_EQ(ChatLine(3, "a line that is far too long"), "s3a line that is ");
    const std::string deal = DealMessage(ShuffledDeck(3), true);
    ASSERT_EQ(deal.size(), kDealLength);
    // Only the first and last bytes are checked, and the last byte differs between the two values
    // of the deal's flag.
    EXPECT_EQ(deal.front(), 'b');
    EXPECT_EQ(static_cast<unsigned char>(deal.back()), 0xC8);
    EXPECT_EQ(static_cast<unsigned char>(DealMessage(ShuffledDeck(3), false).back()), 0xCB);
}

TEST(LanWire, DealCarriesTheWholeDeck) {
    const Deck deck = ShuffledDeck(11);
    const Message m = ParseMessage(DealMessage(deck, false));
    ASSERT_EQ(m.kind, Kind::kDeal);
    ASSERT_TRUE(m.deck.has_value());
    EXPECT_EQ(*m.deck, deck);
}

TEST(LanWire, DealThatIsNoDeckIsRefused) {
    const std::string good = DealMessage(ShuffledDeck(5), false);
    struct Case {
        const char* what;
        std::size_t at;
        std::string bytes;
    };
    // Each case damages the good deal in one place. Copying bytes 1 and 2 over bytes 3 and 4
    // repeats a card, and the rank at 107 is swapped for a digit that differs from the one already
    // there.
    const Case cases[] = {
        {"a card twice", 3, good.substr(1, 2)},
        {"not a card", 1, "x"},
        {"rank not a digit", 106, "x"},
        {"rank that does not match its card", 107, good[107] == '1' ? "2" : "1"},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        bad.replace(c.at, c.bytes.size(), c.bytes);
        const Message m = ParseMessage(bad);
        // The message keeps the deal kind but carries no deck, so a bad deal stays apart from
        // unknown text.
        EXPECT_EQ(m.kind, Kind::kDeal) << c.what;
        EXPECT_FALSE(m.deck.has_value()) << c.what;
    }
}

TEST(LanWire, SeatGrantNumbersAndNames) {
    const Message grant = ParseMessage("connect2+3AnnaBo  CarlPC  ");
    ASSERT_EQ(grant.kind, Kind::kSeatGrant);
    EXPECT_EQ(grant.player, 3);
    EXPECT_EQ(grant.names, Names("Anna", "Bo  ", "Carl", "PC  "));
    // Anything but 3 or 4 leaves player 2.
    EXPECT_EQ(ParseMessage("connect2+7AnnaBo  CarlPC  ").player, 2);
    // A players-joined message takes its player number from the digit after "connect".
    const Message joined = ParseMessage("connect4+AnnaBo  CarlDina");
    ASSERT_EQ(joined.kind, Kind::kPlayersJoined);
    EXPECT_EQ(joined.player, 4);
    EXPECT_EQ(joined.names[4], "Dina");
}

// The version digits and the digit after "connect" must all match. A change to any one of them
// makes the request foreign rather than unknown.
TEST(LanWire, JoinRequestOfAnotherGameOrProtocolIsForeign) {
    EXPECT_EQ(ParseMessage("zuz9525connect1Al  ").kind, Kind::kJoinRequest);
    EXPECT_EQ(ParseMessage("zuz9525connect1Al  ").names[1], "Al  ");
    EXPECT_EQ(ParseMessage("zuz9425connect1Al  ").kind, Kind::kForeignJoin);
    EXPECT_EQ(ParseMessage("zuz9524connect1Al  ").kind, Kind::kForeignJoin);
    EXPECT_EQ(ParseMessage("zuz9525connect9Al  ").kind, Kind::kForeignJoin);
}

TEST(LanWire, ReaderTakesMessagesByTheirLengths) {
    const std::string deal = DealMessage(ShuffledDeck(8), false);
    const std::string grant = SeatGrant(4, Names("Anna", "Bo  ", "Carl", "Dina"));
    struct Case {
        const char* what;
        std::vector<std::string> reads;
        std::vector<Kind> kinds;
    };
    std::vector<std::string> dealByteByByte;
    for (char byte : deal) dealByteByByte.emplace_back(1, byte);
    const Kind game = Kind::kGame;
    // In the split game message case, "h1" stays pending after "h2301" is taken. Unknown text
    // consumes the rest of its read, so the next read starts clean. Garbage drops even the valid
    // "h2201" that follows it.
    const std::vector<Case> cases = {
        {"three game messages in one read", {"h2301h2201h3001"}, {game, game, game}},
        {"a deal split over two reads", {deal.substr(0, 100), deal.substr(100)}, {Kind::kDeal}},
        {"a deal split into single bytes", dealByteByByte, {Kind::kDeal}},
        {"a seat grant and the first deal in one read", {grant + deal}, {Kind::kSeatGrant, Kind::kDeal}},
        {"a deal and the hand start in one read", {deal + "h1001"}, {Kind::kDeal, game}},
        {"five game messages and a deal",
         {"h2201h2101h2301h2201h4001" + deal},
         {game, game, game, game, game, Kind::kDeal}},
        {"a padded chat line and a game message", {ChatLine(3, "hi") + "h2203"}, {Kind::kChat, game}},
        {"a short chat line is what remains", {"s2hi"}, {Kind::kChat}},
        {"abort split over reads", {"ab", "ort"}, {Kind::kAbort}},
        {"a game message split over reads", {"h2", "3", "01h1"}, {game}},
        {"a text of no known kind ends its read", {"hello world!", "h2201"}, {Kind::kUnknown, game}},
        {"garbage drops the rest of its read", {"xyzh2201"}, {}},
        {"a wrong connect word is dropped", {"connect9+Anna"}, {}},
    };
    for (const Case& c : cases) {
        Reader reader;
        std::vector<Message> got;
        for (const std::string& read : c.reads) {
            for (Message& m : reader.Feed(read)) got.push_back(std::move(m));
        }
        EXPECT_EQ(Kinds(got), c.kinds) << c.what;
        // After every case, less than a deal's length is left pending, so no whole deal is ever
        // held back unread.
        EXPECT_LT(reader.pending(), kDealLength) << c.what;
    }
}

TEST(LanWire, ChatLineEndsWhereTheGameMessageBegins) {
    Reader reader;
    // The chat line is padded to its full length, so the reader knows where it ends and reads
    // "h2104" apart. That message's code, 1, comes from its third character, and its player, 4,
    // comes from the last two digits.
    const auto messages = reader.Feed(ChatLine(4, "good luck") + "h2104");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].player, 4);
    EXPECT_EQ(messages[0].text, "good luck");
    EXPECT_EQ(messages[1].raw, "h2104");
    EXPECT_EQ(messages[1].code, 1);
    EXPECT_EQ(messages[1].player, 4);
}

TEST(LanWire, GameMessageFields) {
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
        const Message m = ParseMessage(c.raw);
        EXPECT_EQ(m.kind, c.kind) << c.raw;
        if (c.kind != Kind::kGame) continue;
        EXPECT_EQ(m.step, c.step) << c.raw;
        EXPECT_EQ(m.code, c.code) << c.raw;
        EXPECT_EQ(m.player, c.sender) << c.raw;
    }
}

}  // namespace
}  // namespace kavra::lan
