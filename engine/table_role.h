#pragma once
// What this copy does at its table, beyond acting for its own chairs: whether it deals, starts the
// hands, closes the betting rounds, how long a game is and when it may end. The copy that runs a
// networked table (the LAN host, the holder of online seat 1) does what the others then repeat on
// its message; a table against the computer does everything itself.
#include <cstdint>

namespace kavra {

inline constexpr int kHandsPerClubGame = 50;
inline constexpr int kHandsPerNetworkGame = 10;
inline constexpr int kNetworkHandEndPauseMs = 4000;

// The count a rule reads: the own player's career hands (HandNo) or the hands of this session
// (HandsInSession).
enum class HandCount : std::uint8_t { kCareer, kSession };

// How a networked table deals: the classic way sends every copy the whole deck; a fair table's
// dealer (fair_deal.h) tells each copy only what its player may see, and closes the rounds itself
// as it deals the board.
enum class TableDeal : std::uint8_t { kClassic, kFair };

// When "Exit to menu" is offered after a hand.
enum class ExitRule : std::uint8_t {
    kAfterEveryHand,  // a session against the computer may end after any hand
    kAfterWholeGame,  // only when the game's count of hands is complete
    kWhenServerEnds,  // never by the count: the table server's end of the game offers it
};

struct TableRole {
    // This copy shuffles every hand itself; the others take the deck they receive.
    bool dealsOwnDeck = true;
    // Other copies repeat this copy's steps: its deals, hand starts, actions and round steps go to
    // them through the game's network peer, and the table shows the message board of their chat.
    bool sharesSteps = false;
    // This copy offers "To Begin" and "Next game": it starts every hand, and the next one.
    bool startsHands = true;
    // This copy closes a finished betting round and settles the last seat left; the others wait
    // for its message.
    bool closesRounds = true;
    // "Next game" asks the table server for the next deal instead of dealing here.
    bool asksServerForNextHand = false;
    // Every hand names the other chairs "PC" and the own chair after the player; a networked table
    // takes its names from its connection instead.
    bool namesChairsEachHand = true;
    // The count that picks the first seat to act of a hand (through the table's seat orders).
    HandCount firstToActCount = HandCount::kCareer;
    // A game is this many hands of `gameCount`; when it is complete "Next game" is not offered.
    int handsPerGame = kHandsPerClubGame;
    HandCount gameCount = HandCount::kCareer;
    ExitRule exit = ExitRule::kAfterEveryHand;
    // The length the hand counter names: "Game: 7 / 50".
    int handCounterLength = kHandsPerClubGame;
    // The table rests this long after every hand, so every copy's player sees the result.
    int handEndPauseMs = 0;
};

}  // namespace kavra
