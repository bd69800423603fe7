#include "table_configuration.h"

#include <algorithm>

namespace kavra {
namespace {

std::unique_ptr<Seat> OwnSeat(OwnChair own) {
    if (own == OwnChair::kComputer) return std::make_unique<ComputerSeat>();
    return std::make_unique<PersonSeat>();
}

TableSetup LocalTable(OwnChair own) {
    TableSetup setup;
    setup.orders = LocalSeatOrders();
    for (int seat = 1; seat < kOwnSeat; ++seat) setup.seats[seat] = std::make_unique<ComputerSeat>();
    setup.seats[kOwnSeat] = OwnSeat(own);
    return setup;
}

// What every copy of a networked table shares: names from the connection, the first seat by the
// hands of this session, ten hands to a game, and the rest after every hand.
TableRole NetworkRole() {
    TableRole role;
    role.sharesSteps = true;
    role.namesChairsEachHand = false;
    role.firstToActCount = HandCount::kSession;
    role.handsPerGame = kHandsPerNetworkGame;
    role.handEndPauseMs = kNetworkHandEndPauseMs;
    return role;
}

// A copy at a LAN table that the host runs: it only repeats the host's deals and round steps.
TableRole LanFollowerRole() {
    TableRole role = NetworkRole();
    role.dealsOwnDeck = false;
    role.startsHands = false;
    role.closesRounds = false;
    role.exit = ExitRule::kAfterWholeGame;
    return role;
}

// A view of an online table from `seat`: the server deals, seat 1's copy runs the hands. A game is
// the ten deals of this session, which the server ends: the career count carried in need not be a
// multiple of ten (a game that ended early counts the deals it had).
TableSetup OnlineTable(int seat) {
    TableSetup setup;
    setup.role = NetworkRole();
    setup.role.dealsOwnDeck = false;
    setup.role.startsHands = false;
    setup.role.closesRounds = false;
    setup.role.asksServerForNextHand = true;
    setup.role.gameCount = HandCount::kSession;
    setup.role.exit = ExitRule::kWhenServerEnds;
    setup.role.handCounterLength = kHandsPerNetworkGame;
    setup.orders = OnlineSeatOrders(seat);
    for (int chair = 1; chair <= kSeats; ++chair) setup.seats[chair] = std::make_unique<RemoteSeat>();
    return setup;
}

int PlayerNumber(int player) { return std::clamp(player, 1, kSeats); }

}  // namespace

void ConfigureComputerGame(Game& game, OwnChair own) { game.Configure(LocalTable(own)); }

void ConfigureRatedAccountGame(Game& game, OwnChair own) {
    TableSetup setup = LocalTable(own);
    setup.role.handsPerGame = kHandsPerNetworkGame;
    setup.role.exit = ExitRule::kAfterWholeGame;
    game.Configure(std::move(setup));
}

void ConfigureLanHost(Game& game, int clients, OwnChair own) {
    TableSetup setup;
    setup.role = NetworkRole();
    setup.role.exit = ExitRule::kAfterWholeGame;
    setup.orders = LanSeatOrders(kHostPlayer);
    const int lastClient = kHostPlayer + std::clamp(clients, 0, kSeats - 1);
    for (int player = kHostPlayer + 1; player <= kSeats; ++player) {
        std::unique_ptr<Seat> seat;
        if (player <= lastClient) {
            seat = std::make_unique<RemoteSeat>();
        } else {
            seat = std::make_unique<ComputerSeat>();
        }
        setup.seats[LocalSeatOfPlayer(kHostPlayer, player)] = std::move(seat);
    }
    setup.seats[kOwnSeat] = OwnSeat(own);
    game.Configure(std::move(setup));
}

void ConfigureLanClient(Game& game, int player, OwnChair own) {
    TableSetup setup;
    setup.role = LanFollowerRole();
    setup.orders = LanSeatOrders(PlayerNumber(player));
    for (int chair = 1; chair < kOwnSeat; ++chair) setup.seats[chair] = std::make_unique<RemoteSeat>();
    setup.seats[kOwnSeat] = OwnSeat(own);
    game.Configure(std::move(setup));
}

void ConfigureOnlineSeat(Game& game, int seat, OwnChair own, TableDeal deal) {
    const int onlineSeat = PlayerNumber(seat);
    TableSetup setup = OnlineTable(onlineSeat);
    if (onlineSeat == kHostPlayer) {
        setup.role.startsHands = true;
        setup.role.closesRounds = deal == TableDeal::kClassic;
        setup.role.exit = ExitRule::kAfterWholeGame;
    }
    setup.seats[kOwnSeat] = OwnSeat(own);
    game.Configure(std::move(setup));
}

void ConfigureTableFollower(Game& game, int seat) { game.Configure(OnlineTable(PlayerNumber(seat))); }

void ConfigureServerComputerPlayer(Game& game, int seat) {
    TableSetup setup = OnlineTable(PlayerNumber(seat));
    setup.seats[kOwnSeat] = std::make_unique<ComputerSeat>();
    game.Configure(std::move(setup));
}

void DecideComputerSeatsBy(Game& game, const DecisionHook& decide) {
    for (int chair = 1; chair <= kSeats; ++chair) {
        if (auto* computer = dynamic_cast<ComputerSeat*>(&game.seat(chair))) computer->SetDecision(decide);
    }
}

}  // namespace kavra
