#pragma once
// Who acts for one chair of the table. There is one kind of seat per kind of player: the person at
// this copy, who acts through the driver's buttons; the computer player, which the driver's tick
// lets act; and a remote seat, whose actions are made by another copy and arrive as received steps
// (see received_steps.h). The hand flow and the driver ask the seat, never the kind of game.
#include <cstdint>
#include <functional>

#include "random.h"
#include "table_state.h"

namespace kavra {

// A choice for a seat: 1 fold, 2 check/call, 3 bet/raise.
using DecisionHook = std::function<int(const TableState& table, int seat, Random& random)>;

class Seat {
public:
    virtual ~Seat() = default;

    // The chair decides its own actions: a tick of the driver lets it act, and whatever action the
    // hand flow is given for it gives way to its decision.
    virtual bool DecidesItself() const { return false; }
    // The chair is played by another copy: actions received from the network may act for it, and
    // only for such a chair.
    virtual bool PlayedElsewhere() const { return false; }
    // The chair's choice when the engine is asked to decide for it (action code 0): the computer
    // player's, unless a computer seat was given another decision.
    virtual int Decide(const TableState& table, int seat, Random& random) const;
};

// The person at this copy: acts through the driver's buttons; a tick waits for them.
class PersonSeat final : public Seat {};

// The engine's computer player, or a scripted decision that tests and tools give it.
class ComputerSeat final : public Seat {
public:
    ComputerSeat();
    explicit ComputerSeat(DecisionHook decide) : decide_(std::move(decide)) {}

    bool DecidesItself() const override { return true; }
    int Decide(const TableState& table, int seat, Random& random) const override;
    void SetDecision(DecisionHook decide) { decide_ = std::move(decide); }

private:
    DecisionHook decide_;  // empty: check or call
};

// A chair whose actions another copy makes (a LAN peer, or a seat at the table server): a tick
// waits for its step to arrive.
class RemoteSeat final : public Seat {
public:
    bool PlayedElsewhere() const override { return true; }
};

// Who plays this copy's own chair (seat 4): the person at the window, or the computer player
// (the command-line tool's copies, the server's computer players, tests and the simulation).
enum class OwnChair : std::uint8_t { kPerson, kComputer };

}  // namespace kavra
