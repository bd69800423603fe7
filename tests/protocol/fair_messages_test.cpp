// A fair table's messages against the samples written out by hand: the bodies, the LAN messages
// that carry them as they are and the table frames that carry them in 50 bytes, the fair offer of
// a LAN join and the fair mark of an announce; and the readers refuse what no dealer sends.
#include <gtest/gtest.h>

#include "protocol/fair_messages.h"
#include "protocol/lan_messages.h"
#include "protocol/table_frames.h"
#include "tests/protocol/wire_samples.h"

namespace kavra::protocol {
namespace {

namespace samples = wire_samples;

// The text must be a card ParseCard accepts, since the result is dereferenced without a check.
// Every call in this file passes a valid card.
CardText Card(const char* ascii) { return *ParseCard(ascii); }
HoleCards Hole(const char* a, const char* b, const char* c, const char* d) {
    return {Card(a), Card(b), Card(c), Card(d)};
}
// Places past the dealt cards keep kNoCard, so a flop leaves the last two places empty. Passing
// more cards than the board holds would write past its end.
BoardCards Board(std::initializer_list<const char*> dealt) {
    BoardCards board;
    board.fill(kNoCard);
    std::size_t i = 0;
    for (const char* card : dealt) board[i++] = Card(card);
    return board;
}

// These values are what the hand-written samples encode. The builders must write them as those
// bytes, and the readers must give them back.
const HoleCards kOwn = Hole("As", "Kd", "Tc", "2h");
const BoardCards kFlop = Board({"Qh", "Jh", "Th"});
const BoardCards kRiver = Board({"Qh", "Jh", "Th", "9s", "3d"});
// The second player's hand is value-initialised and stands for a hand that is not shown. The third
// player shows kOwn.
const HandsByPlayer kShown{Hole("2c", "3c", "4c", "5c"), HoleCards{}, kOwn, Hole("Ks", "Qs", "Js", "Ts")};
// The chips add up to zero (12 - 4 + 0 - 8 = 0), and only the first player is flagged as a winner.
const HandResult kResult{{12, -4, 0, -8}, {true, false, false, false}};

// The builders must write each body byte for byte, and the readers must turn each sample back into
// the same value.
TEST(FairMessages, BodiesAreTheSamples) {
    EXPECT_EQ(FairHoleText(kOwn), samples::lan::kOwnCards);
    EXPECT_EQ(FairBoardText(kFlop), samples::lan::kFlop);
    EXPECT_EQ(FairBoardText(kRiver), samples::lan::kRiver);
    EXPECT_EQ(ShownHandsText(kShown), samples::lan::kShownHands);
    EXPECT_EQ(HandResultText(kResult), samples::lan::kHandResult);

    EXPECT_EQ(ReadFairHole(samples::lan::kOwnCards), kOwn);
    EXPECT_EQ(ReadFairBoard(samples::lan::kFlop), kFlop);
    EXPECT_EQ(ReadFairBoard(samples::lan::kRiver), kRiver);
    EXPECT_EQ(ReadShownHands(samples::lan::kShownHands), kShown);
    EXPECT_EQ(ReadHandResult(samples::lan::kHandResult), kResult);
}

TEST(FairMessages, ReadersRefuseWhatNoDealerSends) {
    // The bytes overwrite the sample in place, so every bad body keeps the sample's length unless
    // a case deliberately shortens it.
    const auto replaced = [](std::string_view sample, std::size_t at, std::string_view bytes) {
        std::string out(sample);
        out.replace(at, bytes.size(), bytes);
        return out;
    };
    // Cards take two bytes after the leading byte, at offsets 1, 3, 5 and 7. The short case keeps
    // 8 bytes, one fewer than the hole body.
    struct Case {
        const char* what;
        std::string body;
    } holes[] = {
        {"a card twice", replaced(samples::lan::kOwnCards, 3, "\xD2\xEF")},
        {"no card in a place", replaced(samples::lan::kOwnCards, 7, "##")},
        {"an unknown suit", replaced(samples::lan::kOwnCards, 2, "s")},
        {"one byte short", std::string(samples::lan::kOwnCards.substr(0, 8))},
    };
    for (const Case& c : holes) EXPECT_FALSE(ReadFairHole(c.body)) << c.what;
    // "##" marks an empty place. Blanking offset 5 leaves only two cards. Blanking offset 7 of the
    // river empties the fourth place while the fifth is still dealt, which breaks dealing from the
    // left.
    const Case boards[] = {
        {"two cards", replaced(samples::lan::kFlop, 5, "##")},
        {"a gap", replaced(samples::lan::kRiver, 7, "##")},
        {"a card twice", replaced(samples::lan::kRiver, 9, "\xC4\xF7")},
        {"half a card", replaced(samples::lan::kFlop, 6, "#")},
    };
    for (const Case& c : boards) EXPECT_FALSE(ReadFairBoard(c.body)) << c.what;
    // Hands take eight bytes each, from offsets 1, 9, 17 and 25. Offset 1 blanks one card of the
    // first hand, and offset 25 starts the fourth hand.
    const Case shown[] = {
        {"half a hand", replaced(samples::lan::kShownHands, 1, "##")},
        {"a card in two hands", replaced(samples::lan::kShownHands, 25, "\xD2\xEF")},
    };
    for (const Case& c : shown) EXPECT_FALSE(ReadShownHands(c.body)) << c.what;
    // The result has four seven-character chip fields at offsets 1, 8, 15 and 22, followed by
    // winner digits from 1 + 4 * 7 = 29. A digit other than 0 or 1, a blank field, a letter or a
    // padded leading zero must all be refused.
    const Case results[] = {
        {"a winner digit 2", replaced(samples::lan::kHandResult, 29, "2")},
        {"a field of spaces", replaced(samples::lan::kHandResult, 1, "       ")},
        {"a letter in a field", replaced(samples::lan::kHandResult, 8, "x")},
        {"a leading zero", replaced(samples::lan::kHandResult, 1, "     06")},
    };
    for (const Case& c : results) EXPECT_FALSE(ReadHandResult(c.body)) << c.what;
}

// Every cut point from 1 to one byte before the end splits the stream into two feeds. The reader
// must join each split message, including the game message between the fair ones, and skip
// nothing.
TEST(FairMessages, LanReaderTakesThemWholeInAnyCut) {
    const std::string stream = std::string(samples::lan::kOwnCards) + std::string(samples::lan::kHandStartByHost) +
                               std::string(samples::lan::kFlop) + std::string(samples::lan::kShownHands) +
                               std::string(samples::lan::kHandResult);
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        lan::Reader reader;
        std::vector<lan::Message> got = reader.Feed(std::string_view(stream).substr(0, cut));
        for (auto& m : reader.Feed(std::string_view(stream).substr(cut))) got.push_back(std::move(m));
        ASSERT_EQ(got.size(), 5u) << "cut at " << cut;
        EXPECT_EQ(got[0].kind, lan::Message::Kind::kFairHole);
        EXPECT_EQ(got[0].hole, kOwn);
        EXPECT_EQ(got[1].kind, lan::Message::Kind::kGame);
        EXPECT_EQ(got[2].board, kFlop);
        EXPECT_EQ(got[3].shown, kShown);
        EXPECT_EQ(got[4].result, kResult);
        EXPECT_EQ(reader.skipped(), 0u);
    }
}

// The reader has to take the offer as a complete join-length message of its own, so the join that
// follows starts on its own boundary.
TEST(FairMessages, TheFairOfferIsAJoinAnOlderHostLeavesUnanswered) {
    EXPECT_EQ(lan::FairOffer("Al"), samples::lan::kFairOfferAl);
    EXPECT_EQ(lan::ParseMessage(samples::lan::kFairOfferAl).kind, lan::Message::Kind::kFairOffer);
    // The offer and then the join, as a fair client sends them: both whole, nothing skipped.
    lan::Reader reader;
    const auto got = reader.Feed(std::string(samples::lan::kFairOfferAl) + std::string(samples::lan::kJoinAl));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].kind, lan::Message::Kind::kJoinRequest);
    EXPECT_EQ(reader.skipped(), 0u);
}

TEST(FairFrames, FramesAreTheSamples) {
    using namespace table;
    namespace t = samples::table;
    // Framed pads a LAN body with the given fill byte to make the table frame. '#' is the dealer's
    // fill.
    EXPECT_EQ(FairHoleFrame(kOwn), t::Framed(samples::lan::kOwnCards, '#'));
    EXPECT_EQ(FairBoardFrame(kFlop), t::Framed(samples::lan::kFlop, '#'));
    EXPECT_EQ(ShownHandsFrame(kShown), t::Framed(samples::lan::kShownHands, '#'));
    EXPECT_EQ(HandResultFrame(kResult), t::Framed(samples::lan::kHandResult, '#'));
    EXPECT_EQ(LastSeatFrame(), t::kLastSeatByServer);
    EXPECT_EQ(FairOnlyFrame(), t::kFairOnly);
    // The secret goes first in the announce, and the fair mark comes after the secret's fill.
    EXPECT_EQ(AnnounceFrame(3, "00112233445566778899aabbccddeeff", TableDeal::kFair), t::kFairAnnounce3WithSecret);
    EXPECT_EQ(AnnounceFrame(3, {}, TableDeal::kFair), t::kFairAnnounce3);

    struct Case {
        std::string frame;
        Frame::Kind kind;
    } cases[] = {
        {t::Framed(samples::lan::kOwnCards, '#'), Frame::Kind::kFairHole},
        {t::Framed(samples::lan::kRiver, '#'), Frame::Kind::kFairBoard},
        {t::Framed(samples::lan::kShownHands, '#'), Frame::Kind::kShownHands},
        {t::Framed(samples::lan::kHandResult, '#'), Frame::Kind::kHandResult},
        {std::string(t::kFairOnly), Frame::Kind::kFairOnly},
    };
    for (const Case& c : cases) {
        // Each frame must parse as its kind and be well formed. The fields are then checked
        // against the same values the LAN readers give.
        const Frame f = ParseFrame(c.frame);
        EXPECT_EQ(f.kind, c.kind) << c.frame;
        EXPECT_TRUE(f.wellFormed) << c.frame;
    }
    EXPECT_EQ(ParseFrame(t::Framed(samples::lan::kOwnCards, '#')).hole, kOwn);
    EXPECT_EQ(ParseFrame(t::Framed(samples::lan::kRiver, '#')).board, kRiver);
    EXPECT_EQ(ParseFrame(t::Framed(samples::lan::kShownHands, '#')).shown, kShown);
    EXPECT_EQ(ParseFrame(t::Framed(samples::lan::kHandResult, '#')).result, kResult);
    // Anything but the fill after the body is no frame of the dealer's.
    EXPECT_FALSE(ParseFrame(t::Framed(samples::lan::kOwnCards, '2')).wellFormed);
    EXPECT_FALSE(ParseFrame(t::Framed(std::string(samples::lan::kFlop) + "x", '#')).wellFormed);
}

TEST(FairFrames, TheAnnounceSaysWhatTheCopyCanPlayAndAnOlderServerStillReadsIt) {
    using namespace table;
    namespace t = samples::table;
    const Frame fair = ParseFrame(t::kFairAnnounce3WithSecret);
    EXPECT_EQ(fair.plays, TableDeal::kFair);
    EXPECT_TRUE(fair.wellFormed);
    // An older server reads the secret up to the first fill byte: the mark after it is not part of it.
    EXPECT_EQ(fair.secret, "00112233445566778899aabbccddeeff");
    // An announce without a secret reads back an empty secret.
    EXPECT_EQ(ParseFrame(t::kFairAnnounce3).secret, "");
    EXPECT_EQ(ParseFrame(t::kAnnounce3WithSecret).plays, TableDeal::kClassic);
    // If the deal argument is left out, the classic announce's bytes must match the older sample
    // exactly.
    EXPECT_EQ(AnnounceFrame(3, "00112233445566778899aabbccddeeff"), t::kAnnounce3WithSecret)
        << "the classic announce is unchanged";
}

}  // namespace
}  // namespace kavra::protocol
