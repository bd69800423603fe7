#pragma once
// The table: what every seat holds and where the hand stands. One per running copy of the game,
// read by the renderer, the network layer and the records.
#include <cstdint>
#include <string>

#include "cards.h"
#include "hand_eval.h"
#include "one_based.h"

namespace kavra {

// Turn codes beyond the seats 1..4.
inline constexpr int kTurnRoundComplete = 5;
inline constexpr int kTurnOneSeatLeft = 6;
inline constexpr int kTurnHandOver = 90;

// Action codes.
inline constexpr int kActionComputer = 0;
inline constexpr int kActionFold = 1;
inline constexpr int kActionCheckCall = 2;
inline constexpr int kActionBetRaise = 3;

inline constexpr int kOwnSeat = 4;
inline constexpr int kBetCapLevels = 8;  // CurBet stops at 8 bet units
inline constexpr int kSmallBetUnit = 2;  // before the turn card
inline constexpr int kBigBetUnit = 4;    // from the turn card on

enum class HandPhase : std::uint8_t { kNone = 0, kDealt = 1, kBetting = 2 };

struct TableState {
    // Per seat 1..4.
    OneBased<std::string, kSeats> SeatName;  // UTF-8
    OneBased<std::int32_t, kSeats> Chips{};
    OneBased<std::int32_t, kSeats> RoundBet{};
    OneBased<std::uint8_t, kSeats> InHand{};
    OneBased<OneBased<CardText, kHoleCards>, kSeats> HoleText{};
    OneBased<OneBased<std::uint8_t, kHoleCards>, kSeats> HoleRank{};
    // Highlight marks: the hole card is used in a winning hand ("y" in the original marks).
    OneBased<OneBased<bool, kHoleCards>, kSeats> HoleMark{};

    // Table-wide.
    std::int32_t HandNo = 0;
    std::int32_t HandsInSession = 0;
    std::int32_t Score = 0;
    int Dealer = 1;
    int FirstToAct = 1;
    int Turn = 0;
    int Street = 0;  // 0, 3, 4 or 5 community cards dealt
    HandPhase Phase = HandPhase::kNone;
    std::int32_t BetUnit = kSmallBetUnit;
    std::int32_t CurBet = 0;
    std::int32_t Pot = 0;
    int LastRaiser = 0;
    OneBased<CardText, kBoardCards> BoardText{};
    OneBased<std::uint8_t, kBoardCards> BoardRank{};
    OneBased<bool, kBoardCards> BoardMark{};  // drawn with the yellow frame ("Xy")
    bool TableActive = false;
    bool MayEndGame = false;
    std::int32_t ChipsAtHandEnd = 0;
    std::int32_t ScoreAtHandEnd = 0;
    OneBased<CardText, kHoleCards> OwnCardsCopy{};
    OneBased<std::uint8_t, kHoleCards> OwnCardsCopyRank{};

    // Which seats a face-up/face-down drawing shows; kept for the renderer.
    OneBased<bool, kSeats> FaceUp{};
};

// The first seat after `seat` in the cycle 1,2,3,4,1 with InHand = 1 (seat itself if it is the only one).
int NextSeatInHand(const TableState& table, int seat);
// The seat after `seat` in the cycle, regardless of InHand.
constexpr int NextSeat(int seat) { return seat % kSeats + 1; }
int SeatsInHand(const TableState& table);

}  // namespace kavra
