// Any bytes, cut into reads of any size, as the LAN host and a client take them, and what the
// messages do to their games: nothing crashes, and the host applies a client's action only at its
// turn, so its table always stays consistent (every card once, chips summing to zero after each
// hand). How the reader cuts the bytes is fuzz_lan_read.cpp's part.
//
// The cost of an input is bounded: the stream is cut at a few deals' worth of bytes, the host plays
// one game's hands, and its computer chairs decide by the input's bytes instead of the computer
// player's simulation, whose thousands of rated deals per decision would take nearly all of the
// time while adding no state the table can reach (the bytes can choose every action anywhere).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/driver.h"
#include "engine/table_configuration.h"
#include "net/lan/lan_seating.h"
#include "protocol/lan_messages.h"
#include "records/codec1251.h"
#include "tests/support/fuzz_target.h"

using namespace kavra;
using namespace kavra::lan;
using namespace kavra::protocol::lan;

namespace {

constexpr std::size_t kMaxStream = 2048;

// Keeps the host's table in play: the host's own steps after each received one, until a game's
// hands are played (the host then deals no more).
void HostSteps(Game& host, Driver& driver) {
    for (int guard = 0; guard < 64; ++guard) {
        const TableState& t = host.table;
        if (t.Turn == kTurnHandOver) {
            if (t.HandsInSession >= kHandsPerNetworkGame) return;
            host.NewHand(true);
            host.StartHand();
        } else if (driver.Tick() == TickStep::kNothing) {
            return;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t readSize = 1 + data[0] % 64;
    const int clientPlayer = 2 + data[1] % 3;
    std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);
    if (stream.size() > kMaxStream) stream = stream.substr(0, kMaxStream);

    // The computer chairs, the host's own among them, take fold, call or raise from the stream's
    // bytes, read from its end.
    std::size_t decisions = 0;
    const auto decide = [&](const TableState&, int, Random&) {
        if (stream.empty()) return kActionCheckCall;
        const auto byte = static_cast<unsigned char>(stream[stream.size() - 1 - decisions++ % stream.size()]);
        return kActionFold + byte % 3;
    };

    SteppingClock hostClock(1);
    Game host(hostClock);
    ConfigureLanHost(host, 2, OwnChair::kComputer);  // players 2 and 3 are clients, the host plays 1 and 4
    DecideComputerSeatsBy(host, decide);
    Driver hostDriver(host);
    hostDriver.StartSession();
    host.StartHand();
    HostSteps(host, hostDriver);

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
    }
    return 0;
}
