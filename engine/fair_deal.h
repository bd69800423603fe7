#pragma once
// A table that deals fair: the dealer (the table server, or the LAN host when every copy at its
// table can play so) keeps the deck, and each copy learns only what its player may see: its own four
// cards when the hand is dealt, each street's board cards when the round before it closes, and at
// the showdown the hands still in play. Everything else stays hidden (kHiddenCard): such a copy runs
// the same engine on a deck whose unseen places are hidden, and nothing reads them as cards. The
// dealer's own game holds the whole deck and judges the hand; what it tells the copies is built here
// from it, and a copy checks the dealer's result against its own.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "cards.h"
#include "game.h"

namespace kavra {

using HoleCards = std::array<CardText, kHoleCards>;
using BoardCards = std::array<CardText, kBoardCards>;  // "##" at the places not dealt yet
// The four hands by player number 1..4 (index 0 is player 1); "##" for a hand that is not shown.
using HandsByPlayer = std::array<HoleCards, kSeats>;

// What the dealer's game says a hand ended with, by player number.
struct HandResult {
    std::array<std::int32_t, kSeats> chips{};  // every player's balance after the hand
    std::array<bool, kSeats> winners{};        // who took (a share of) the pot
    friend bool operator==(const HandResult&, const HandResult&) = default;
};

// --- The dealer's side: what it tells the copies, from its own game. ---

// The four cards of `player` as the dealer's deck holds them for this hand (`dealerPlayer` is the
// player number the dealer's game sits as).
HoleCards HoleCardsOfPlayer(const Game& dealer, int dealerPlayer, int player);
// The board as it stands once the round that is complete now has closed (the table's Turn is 5
// before the river); the board as it is at any other moment.
BoardCards BoardAfterClose(const Game& dealer);
// The hands still in play, by player number; "##" for a player who folded.
HandsByPlayer HandsInPlay(const Game& dealer, int dealerPlayer);
// Chips and winners of the hand that ended, by player number.
HandResult ResultOfHand(const Game& game, int ownPlayer);

// --- A copy's side. ---

// Whether four cards are distinct real cards.
bool AreFourCards(const HoleCards& cards);
// Whether every place of a hand is a real card (what a showdown can rate).
bool IsKnownHand(const OneBased<CardText, kHoleCards>& cards);

// The hand starts (NewHand) on the copy's own four cards, every other card hidden. False, and
// nothing changed, for cards that are not four distinct real cards.
bool ApplyFairDeal(Game& game, const HoleCards& own, bool continuing, bool advanceCounters = true);
// The round that is complete closes on `board`, the board after it. False, and nothing changed,
// unless the table waits for a round before the showdown to close, the places dealt so far hold the
// cards the table shows, the new street's places hold real cards, the later places none, and no card
// is one this copy already sees.
bool ApplyFairBoard(Game& game, const BoardCards& board);
// The last round closes with the showdown on the hands shown, by player number (`ownPlayer` is this
// copy's). False, and nothing changed, unless the table waits for the river round to close and
// every other seat in the hand shows four real cards that this copy sees nowhere else; the own
// hand, shown or not, stays the copy's own.
bool ApplyShownHands(Game& game, int ownPlayer, const HandsByPlayer& hands);

// The dealer's result against this copy's view of the hand just ended: nothing when they agree,
// otherwise the copy takes the dealer's chips (the dealer's game is the table's judge) and the
// result it had is returned, so the copy can say that they differed.
std::optional<HandResult> TakeDealerResult(Game& game, int ownPlayer, const HandResult& dealer);
// The chips of a result for people: "12 -4 0 -8", players 1..4.
std::string ChipsText(const HandResult& result);

}  // namespace kavra
