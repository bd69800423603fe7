// Any bytes, cut into reads of any size, as the host and as a client would take them: the reader
// never crashes or holds more than one message back, and what the messages do to the games never
// crashes either. The host applies a client's action only at its turn, so its table always stays
// consistent (every card once, chips summing to zero after each hand). And whatever bytes came
// before, the reader finds its place again: messages that follow a run of bytes that start none
// (long enough to end any message the bytes began) are all read, in order.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/driver.h"
#include "engine/fast_eval.h"
#include "engine/table_configuration.h"
#include "net/lan/lan_seating.h"
#include "protocol/lan_messages.h"
#include "records/codec1251.h"

using namespace kavra;
using namespace kavra::lan;
using namespace kavra::protocol::lan;

namespace {

// Longer than the free text of any message (a seat grant's names, a chat line's text).
constexpr std::size_t kResyncGap = kChatLineLength;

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
                                        std::string(kAbort)};
    }();
    return tail;
}

void ExpectResync(std::string_view garbage, std::size_t readSize) {
    std::string stream(garbage);
    stream.append(kResyncGap, 'x');
    for (const std::string& m : KnownTail()) stream += m;
    Reader reader;
    std::vector<Message> got;
    for (std::size_t at = 0; at < stream.size(); at += readSize) {
        for (Message& m : reader.Feed(std::string_view(stream).substr(at, readSize))) got.push_back(std::move(m));
    }
    const std::vector<std::string>& tail = KnownTail();
    if (got.size() < tail.size()) std::abort();
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (got[got.size() - tail.size() + i].raw != tail[i]) std::abort();
    }
}

// Keeps the host's table in play: the host's own steps after each received one.
void HostSteps(Game& host, Driver& driver) {
    for (int guard = 0; guard < 64; ++guard) {
        const TableState& t = host.table;
        if (t.Turn == kTurnHandOver) {
            host.NewHand(true);
            host.StartHand();
        } else if (driver.Tick() == TickStep::kNothing) {
            return;
        }
    }
}

}  // namespace

// The computer player's hand tables are built once per process; built here, their seconds under the
// sanitizers are not charged to the first input that reaches a decision (a false timeout).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)FastEvaluator::Instance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t readSize = 1 + data[0] % 64;
    const int clientPlayer = 2 + data[1] % 3;
    const std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);

    SteppingClock hostClock(1);
    Game host(hostClock);
    ConfigureLanHost(host, 2);  // players 2 and 3 are clients, the host plays player 4
    Driver hostDriver(host);
    hostDriver.StartSession();
    host.StartHand();

    SteppingClock clientClock(2);
    Game client(clientClock);
    ConfigureLanClient(client, clientPlayer);
    client.NewHand(false);
    bool firstDeal = true;

    Reader hostReader;
    Reader clientReader;
    for (std::size_t at = 0; at < stream.size(); at += readSize) {
        const std::string_view read = stream.substr(at, readSize);
        for (const Message& m : hostReader.Feed(read)) {
            if (m.kind == Message::Kind::kChat) Cp1251ToUtf8(m.text);
            if (m.kind == Message::Kind::kJoinRequest) PlaceNames(host, kHostPlayer, m.names);
            if (m.kind != Message::Kind::kGame || m.step != GameStep::kAction) continue;
            const TableState& t = host.table;
            if (t.Turn < 1 || t.Turn > kSeats || PlayerAtLocalSeat(kHostPlayer, t.Turn) != m.player) continue;
            if (ApplyReceivedStep(host, TableStep::kAction, m.code)) HostSteps(host, hostDriver);
            if (!CheckTableConsistency(host).empty()) std::abort();
        }
        if (hostReader.pending() >= kDealLength) std::abort();

        for (const Message& m : clientReader.Feed(read)) {
            switch (m.kind) {
                case Message::Kind::kSeatGrant:
                case Message::Kind::kPlayersJoined:
                    PlaceNames(client, clientPlayer, m.names);
                    break;
                case Message::Kind::kDeal:
                    if (!m.deck) break;
                    client.deck = *m.deck;
                    client.NewHand(true, !firstDeal);
                    firstDeal = false;
                    break;
                case Message::Kind::kGame:
                    if (const auto step = TableStepOf(m.step)) ApplyReceivedStep(client, *step, m.code);
                    break;
                case Message::Kind::kChat:
                    Cp1251ToUtf8(m.text);
                    break;
                default:
                    break;
            }
        }
        if (clientReader.pending() >= kDealLength) std::abort();
    }
    ExpectResync(stream, readSize);
    return 0;
}
