/*
 * Plays a seeded session of computer seats through the game's real hand flow and prints one JSON
 * line per hand, then a summary line. Each hand runs NewHand, then StartHand, then dispatches on
 * Turn until the hand is over. The optional afterStep hook sees the game after each of these
 * steps. Every hand line is folded into a running FNV-1a signature, which is returned.
 */
#include "simulation.h"

#include <sstream>
#include <string>
#include <vector>

#include "table_configuration.h"

namespace kavra {
namespace {

struct ActionRecord {
    int seat;
    int code;
    int street;
    std::int32_t amount;
};

std::string CardList(const CardText* cards, int count) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        if (i) out += ',';
        out += '"' + AsciiOfCard(cards[i]) + '"';
    }
    return out + "]";
}

}  // namespace

// Each byte is XORed in and then multiplied by the 64-bit FNV prime. Passing an earlier result as
// hash continues the same stream, so hashing lines one by one equals hashing them joined.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::uint64_t RunSimulation(const SimulationOptions& options, std::ostream& out) {
    SteppingClock clock(options.seed);
    Game game(clock);
    ConfigureComputerGame(game, OwnChair::kComputer);
    game.player.name = "Sim";
    TableState& t = game.table;
    std::uint64_t signature = Fnv1a("");
    // The newline is hashed too, so the signature covers exactly the bytes written for each hand
    // line.
    auto emit = [&](const std::string& line) {
        out << line << '\n';
        signature = Fnv1a(line + "\n", signature);
    };
    auto step = [&] {
        if (options.afterStep) options.afterStep(game);
    };

    for (int hand = 1; hand <= options.hands; ++hand) {
        game.NewHand(hand > 1);
        step();
        OneBased<OneBased<CardText, kHoleCards>, kSeats> dealt = t.HoleText;
        // Chips are recorded before StartHand so the pot total begins with whatever StartHand
        // moves out of the seats; for example, 1 and 2 taken from two seats start it at 3.
        OneBased<std::int32_t, kSeats> chipsBefore = t.Chips;
        game.StartHand();
        step();
        std::vector<ActionRecord> actions;
        std::int32_t potTotal = 0;
        for (int seat = 1; seat <= kSeats; ++seat) potTotal += chipsBefore[seat] - t.Chips[seat];

        OneBased<std::uint8_t, kSeats> atShowdown{};
        while (t.Turn != kTurnHandOver) {
            if (t.Turn >= 1 && t.Turn <= kSeats) {
                const int seat = t.Turn;
                const int street = t.Street;
                const std::int32_t before = t.Chips[seat];
                game.ApplyAction(kActionComputer, false);
                // These are the chips that left the acting seat, so a fold or a check records 0.
                const std::int32_t moved = before - t.Chips[seat];
                potTotal += moved;
                actions.push_back({seat, game.lastAppliedAction, street, moved});
            } else if (t.Turn == kTurnRoundComplete) {
                // InHand is copied as the last betting round closes, so the showdown entries list
                // only the seats still in at that moment.
                if (t.Street == 5) atShowdown = t.InHand;
                game.CloseBettingRound(false);
            } else if (t.Turn == kTurnOneSeatLeft) {
                game.SettleLastSeat(false);
            } else {
                break;  // an unknown turn code would be an engine fault; the summary shows it
            }
            step();
        }

        std::ostringstream line;
        line << "{\"hand\": " << hand << ", \"dealer\": " << t.Dealer << ", \"first\": " << t.FirstToAct
             << ", \"actions\": [";
        for (std::size_t i = 0; i < actions.size(); ++i) {
            const ActionRecord& a = actions[i];
            line << (i ? ", " : "") << "{\"seat\": " << a.seat << ", \"code\": " << a.code
                 << ", \"street\": " << a.street << ", \"amount\": " << a.amount << "}";
        }
        // The board prints all kBoardCards places of BoardText, whatever they hold, even when the
        // hand ended before the river.
        line << "], \"board\": " << CardList(t.BoardText.data(), kBoardCards) << ", \"hole\": [";
        for (int seat = 1; seat <= kSeats; ++seat)
            line << (seat > 1 ? ", " : "") << CardList(dealt[seat].data(), kHoleCards);
        line << "], \"showdown\": {";
        bool firstEntry = true;
        for (int seat = 1; seat <= kSeats; ++seat) {
            if (!atShowdown[seat]) continue;
            const HandValue& v = game.showdownHands[seat].value;
            line << (firstEntry ? "" : ", ") << "\"" << seat << "\": [" << int(v.category);
            for (std::uint8_t x : v.value) line << ", " << int(x);
            line << "]";
            firstEntry = false;
        }
        line << "}, \"winners\": [";
        firstEntry = true;
        for (int seat = 1; seat <= kSeats; ++seat) {
            if (!game.winners[seat]) continue;
            line << (firstEntry ? "" : ", ") << seat;
            firstEntry = false;
        }
        line << "], \"pot\": " << potTotal << ", \"chips\": [" << t.Chips[1] << ", " << t.Chips[2] << ", " << t.Chips[3]
             << ", " << t.Chips[4] << "]}";
        emit(line.str());
    }
    std::ostringstream summary;
    summary << "{\"hands\": " << options.hands << ", \"chips\": [" << t.Chips[1] << ", " << t.Chips[2] << ", "
            << t.Chips[3] << ", " << t.Chips[4] << "], \"signature\": " << signature << "}";
    // The summary is written directly, not through emit, so it is not part of the returned
    // signature.
    out << summary.str() << '\n';
    return signature;
}

}  // namespace kavra
