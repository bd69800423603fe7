// Any bytes, cut into reads of two sizes in turn, as a LAN copy takes them: the reader never crashes,
// never holds back a whole deal, loses no byte (each one is in a message, passed over or held back),
// and cuts only messages of a known kind at that kind's length; a deal it reads holds every card
// once. Whatever bytes came before, it finds its place again: messages that follow a run of bytes
// that start none (long enough to end any message the bytes began) are all read, in order. And the
// messages our copies send, joined and cut at any points, come back whole, in order, with their
// fields. What received messages do to the games is fuzz_lan_game.cpp's part.
#include <bitset>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random.h"
#include "engine/shuffle.h"
#include "protocol/lan_messages.h"
#include "tests/support/fuzz_target.h"

using namespace kavra;
using namespace kavra::protocol::lan;

namespace {

// The reader holds back less than one deal, so a few deals' worth of bytes reach every state it
// has; longer inputs would only repeat them at a lower rate.
constexpr std::size_t kMaxStream = 1024;
// Longer than the free text of any message (a seat grant's names, a chat line's text).
constexpr std::size_t kResyncGap = kChatLineLength;
// Bound of the messages built from one input: a few deals, so that every split of a deal is tried
// without a deal's bytes checked again on every read taking most of the time.
constexpr std::size_t kMaxBuiltBytes = 512;

struct ReadSizes {
    std::size_t first;
    std::size_t second;
};

// Feeds `stream` in reads of the two sizes in turn; every message goes to `take`.
template <typename Take>
void FeedInReads(Reader& reader, std::string_view stream, ReadSizes sizes, Take&& take) {
    bool first = true;
    for (std::size_t at = 0; at < stream.size(); first = !first) {
        const std::size_t n = first ? sizes.first : sizes.second;
        for (Message& m : reader.Feed(stream.substr(at, n))) take(std::move(m));
        if (reader.pending() >= kDealLength) std::abort();
        at += n;
    }
}

bool IsRealDeck(const Deck& deck) {
    std::bitset<kDeckSize + 1> seen;
    for (int place = 1; place <= kDeckSize; ++place) {
        const int number = CardNumberOfText(deck.DeckText[place]);
        if (number < 1 || number > kDeckSize || seen[static_cast<std::size_t>(number)]) return false;
        if (deck.DeckRank[place] != RankOfText(deck.DeckText[place])) return false;
        seen[static_cast<std::size_t>(number)] = true;
    }
    return true;
}

// A message as the reader may cut it: a known kind at that kind's length, fields in their ranges.
void ExpectWellCut(const Message& m) {
    const std::size_t n = m.raw.size();
    bool lengthFits = false;
    switch (m.kind) {
        case Message::Kind::kJoinRequest:
        case Message::Kind::kForeignJoin:
        case Message::Kind::kFairOffer:
            lengthFits = n == kJoinRequestLength;
            break;
        case Message::Kind::kFairHole:
            lengthFits = n == protocol::kFairHoleLength;
            break;
        case Message::Kind::kFairBoard:
            lengthFits = n == protocol::kFairBoardLength;
            break;
        case Message::Kind::kShownHands:
            lengthFits = n == protocol::kShownHandsLength;
            break;
        case Message::Kind::kHandResult:
            lengthFits = n == protocol::kHandResultLength;
            break;
        case Message::Kind::kSeatGrant:
            lengthFits = n == kSeatGrantLength && m.player >= 2 && m.player <= kSeats;
            break;
        case Message::Kind::kPlayersJoined:
            lengthFits = n == kPlayersJoinedLength && (m.player == 3 || m.player == 4);
            break;
        case Message::Kind::kDeal:
            lengthFits = (n == kDealLength || n == protocol::kDealCardsLength) && (!m.deck || IsRealDeck(*m.deck));
            break;
        case Message::Kind::kGame:
            lengthFits = n == kGameMessageLength && m.player >= 0 && m.player <= kSeats;
            break;
        case Message::Kind::kChat:
            lengthFits = n >= 2 && n <= kChatLineLength && m.text.size() <= kChatTextWidth;
            break;
        case Message::Kind::kAbort:
            lengthFits = m.raw == kAbortText;
            break;
        case Message::Kind::kSessionEndOffer:
            lengthFits = m.raw == kSessionEndOfferText;
            break;
        case Message::Kind::kSessionEnd:
            lengthFits = m.raw == kSessionEndText;
            break;
        case Message::Kind::kUnknown:
            break;
    }
    if (!lengthFits) std::abort();
}

const std::vector<std::string>& KnownTail() {
    static const std::vector<std::string> tail = [] {
        Deck deck;
        for (int place = 1; place <= kDeckSize; ++place) {
            deck.DeckText[place] = CardTextOfNumber(place);
            deck.DeckRank[place] = RankOfText(deck.DeckText[place]);
        }
        NameTable names = FreeNameTable();
        names[1] = "Anna";
        return std::vector<std::string>{SeatGrant(3, names),
                                        DealMessage(deck, true),
                                        GameMessage(GameStep::kHandStart, 0, 1),
                                        ChatLine(2, "hi"),
                                        GameMessage(GameStep::kAction, 2, 3),
                                        std::string(kAbortText)};
    }();
    return tail;
}

void ExpectResync(std::string_view garbage, ReadSizes sizes) {
    std::string stream(garbage);
    stream.append(kResyncGap, 'x');
    for (const std::string& m : KnownTail()) stream += m;
    Reader reader;
    std::vector<Message> got;
    FeedInReads(reader, stream, sizes, [&](Message&& m) { got.push_back(std::move(m)); });
    const std::vector<std::string>& tail = KnownTail();
    if (got.size() < tail.size()) std::abort();
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (got[got.size() - tail.size() + i].raw != tail[i]) std::abort();
    }
}

// The input's bytes as a script of messages our copies send: a byte picks a builder, the bytes
// after it give its fields.
class Script {
public:
    explicit Script(std::string_view bytes) : bytes_(bytes) {}
    bool done() const { return at_ >= bytes_.size(); }
    std::uint8_t Next() { return at_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at_++]) : 0; }
    std::string Bytes(std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) out += static_cast<char>(Next());
        return out;
    }
    NameTable Names() {
        NameTable names;
        for (int player = 1; player <= kSeats; ++player) names[player] = Bytes(kNameWidth);
        return names;
    }
    // Chat text from letters that start no message: a line that a read cuts is read as one line
    // only when the rest of it cannot be taken for a message (the protocol marks no line end).
    std::string ChatText() {
        std::string text = Bytes(Next() % (kChatTextWidth + 1));
        for (char& c : text) {
            if (std::string_view("abcehsz").find(c) != std::string_view::npos) c = static_cast<char>(c - 'a' + 'A');
        }
        return text;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Builds the messages of a script, reads them back through the reader and expects each one whole,
// in order, with the fields it was built from.
void ExpectRoundTrip(std::string_view scriptBytes, ReadSizes sizes) {
    Script script(scriptBytes);
    std::vector<Message> sent;
    std::string stream;
    while (!script.done() && stream.size() < kMaxBuiltBytes) {
        Message m;
        switch (script.Next() % 8) {
            case 0: {
                const std::string name = script.Bytes(kNameWidth);
                m.kind = Message::Kind::kJoinRequest;
                m.raw = JoinRequest(name);
                m.names = FreeNameTable();
                m.names[1] = WireName(name);
                break;
            }
            case 1:
                m.kind = Message::Kind::kSeatGrant;
                m.player = 2 + script.Next() % 3;
                m.names = script.Names();
                m.raw = SeatGrant(m.player, m.names);
                break;
            case 2:
                m.kind = Message::Kind::kPlayersJoined;
                m.player = 3 + script.Next() % 2;
                m.names = script.Names();
                m.raw = PlayersJoined(m.player, m.names);
                break;
            case 3: {
                SteppingClock clock(script.Next() * 256u + script.Next());
                Random random(clock);
                Deck deck;
                Shuffle(deck, random);
                m.kind = Message::Kind::kDeal;
                m.raw = DealMessage(deck, script.Next() % 2 == 0);
                m.deck = deck;
                break;
            }
            case 4: {
                const std::uint8_t step = script.Next();
                m.kind = Message::Kind::kGame;
                m.step = static_cast<GameStep>('1' + step % 4);
                m.code = step / 4 % 10;
                m.player = 1 + script.Next() % kSeats;
                m.raw = GameMessage(m.step, m.code, m.player);
                break;
            }
            case 5: {
                m.kind = Message::Kind::kChat;
                m.player = 1 + script.Next() % kSeats;
                const std::string text = script.ChatText();
                m.raw = ChatLine(m.player, text);
                m.text = Trimmed(text);
                break;
            }
            case 6: {
                const bool offer = script.Next() % 2 == 0;
                m.kind = offer ? Message::Kind::kSessionEndOffer : Message::Kind::kSessionEnd;
                m.raw = std::string(offer ? kSessionEndOfferText : kSessionEndText);
                break;
            }
            default:
                m.kind = Message::Kind::kAbort;
                m.raw = std::string(kAbortText);
                break;
        }
        stream += m.raw;
        sent.push_back(std::move(m));
    }

    Reader reader;
    std::size_t next = 0;
    FeedInReads(reader, stream, sizes, [&](Message&& got) {
        if (next >= sent.size()) std::abort();
        const Message& want = sent[next++];
        if (got.kind != want.kind || got.raw != want.raw || got.player != want.player) std::abort();
        switch (want.kind) {
            case Message::Kind::kJoinRequest:
            case Message::Kind::kSeatGrant:
            case Message::Kind::kPlayersJoined:
                for (int player = 1; player <= kSeats; ++player) {
                    if (got.names[player] != WireName(want.names[player])) std::abort();
                }
                break;
            case Message::Kind::kDeal:
                if (got.deck != want.deck) std::abort();
                break;
            case Message::Kind::kGame:
                if (got.step != want.step || got.code != want.code) std::abort();
                break;
            case Message::Kind::kChat:
                if (got.text != want.text) std::abort();
                break;
            default:
                break;
        }
    });
    if (next != sent.size() || reader.pending() != 0 || reader.skipped() != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const ReadSizes sizes{1 + data[0] % 64u, 1 + data[1] % 64u};
    std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);
    if (stream.size() > kMaxStream) stream = stream.substr(0, kMaxStream);

    Reader reader;
    std::size_t cut = 0;
    FeedInReads(reader, stream, sizes, [&](Message&& m) {
        ExpectWellCut(m);
        cut += m.raw.size();
    });
    if (cut + reader.skipped() + reader.pending() != stream.size()) std::abort();

    ExpectResync(stream, sizes);
    ExpectRoundTrip(stream, sizes);
    return 0;
}
