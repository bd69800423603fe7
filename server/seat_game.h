#pragma once
// One seat's view of a game at a tournament table: our engine run on the frames that seat's copy
// receives, exactly as a copy runs it, with the other chairs as remote seats. The table server keeps
// a follower from seat 1's view for every table, fed with every step: it judges every step a seat
// sends, tells whose step a stalled table waits for and holds the chips the server records; a
// computer player at a table is one more, whose own chair is a computer seat.
//
// Plain C++ on the server's thread; nothing here touches a socket.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/fair_deal.h"
#include "engine/game.h"
#include "engine/random.h"
#include "protocol/table_frames.h"

namespace kavra::server {

class SeatGame final : private NetworkPeer {
public:
    enum class Chair : std::uint8_t {
        kFollows,        // every chair is remote: the view follows the steps of all four
        kComputerPlays,  // the own chair is the computer player's, which never takes an action
                         // for itself from another seat's frame
    };
    // `seat` is the online seat 1..4 whose view this is. The computer player reseeds from the
    // clock; a seed makes its decisions repeatable (tests).
    SeatGame(int seat, Chair own, std::optional<std::uint64_t> seed = std::nullopt);
    SeatGame(const SeatGame&) = delete;
    SeatGame& operator=(const SeatGame&) = delete;

    int seat() const { return seat_; }
    // A deal frame: the next hand starts on its cards. False (and nothing changed) for a deal
    // whose cards are not a real deck.
    bool Deal(std::string_view frame);
    // A game step of another seat ('1'..'4', with the action digit for '2'); false when the table is
    // not at a point where that step can happen, and then nothing changed.
    bool Step(char step, int action);
    // A frame this seat's copy receives from the server, at either kind of table: a deal or the own
    // cards, a step, the board, the hands shown, a hand's result. False when it changed nothing.
    bool Receive(const protocol::table::Frame& frame);

    // What the server of a fair table tells the seats, from this game (which holds the whole deck):
    // the four cards of online seat `seat`, the board, the hands in play, the last hand's result.
    HoleCards HoleOf(int seat) const { return HoleCardsOfPlayer(game_, seat_, seat); }
    BoardCards Board() const { return BoardAfterClose(game_); }
    HandsByPlayer HandsShown() const { return HandsInPlay(game_, seat_); }
    HandResult Result() const { return ResultOfHand(game_, seat_); }
    // The online seat whose step the game waits for: the seat to act while a betting round runs,
    // otherwise seat 1, which starts hands, closes rounds and asks for the next deal.
    int AwaitedSeat() const;
    // Whether this seat has to act now.
    bool OwnTurn() const;
    // A hand has been dealt and has ended: the only time a next deal may come.
    bool HandOver() const;
    // The chips of online seats 1..4 now, and as the last hand that ended left them (zero before
    // the first): what a game that ends in the middle of a hand counts.
    protocol::table::Chips ChipsBySeat() const;
    const protocol::table::Chips& ChipsAtLastHandEnd() const { return chipsAtHandEnd_; }
    // This seat acts by the computer player; the frame its copy would send, or nothing when it is
    // not its turn.
    std::optional<std::string> Act();
    const TableState& table() const { return game_.table; }

private:
    void SendAction(int code) override;
    // After a step: a hand that has ended leaves its chips.
    void NoteHandEnd();

    int seat_;
    bool dealt_ = false;
    protocol::table::Chips chipsAtHandEnd_{};
    std::unique_ptr<SeedClock> clock_;
    Game game_;
    std::string sent_;
};

}  // namespace kavra::server
