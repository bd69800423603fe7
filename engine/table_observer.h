#pragma once
// Everything a person would see or hear of the engine's work goes through `TableObserver`: the Qt
// table view draws and plays it, tests record it. The engine never draws. The controls a player may
// use go the other way, through `HandControls`, to the driver. Every call has a do-nothing default so
// an implementation takes only what it needs.
#include <cstdint>
#include <string>
#include <string_view>

#include "cards.h"

namespace kavra {

enum class SpeechColour : std::uint8_t { kYellow, kBlue, kRed };  // names, action words, results

enum class SoundMode : std::uint8_t { kAsync, kWait };

class TableObserver {
public:
    virtual ~TableObserver() = default;

    // Speech label of a seat; an empty text clears it.
    virtual void ShowSpeech(int /*seat*/, const std::string& /*text*/, SpeechColour /*colour*/) {}
    // The seat's tab: name, chips, dealer mark.
    virtual void RedrawSeat(int /*seat*/) {}
    // The pot and the seats' round bets.
    virtual void DrawBets() {}
    virtual void FlyChipsToPot(int /*seat*/, std::int32_t /*amount*/) {}
    virtual void FlyChipsToSeat(int /*seat*/, std::int32_t /*amount*/) {}
    // A winner's share drawn as a stack of chip pictures before it flies.
    virtual void ShowChipStack(int /*seat*/, std::int32_t /*amount*/) {}
    virtual void ShowSeatCards(int /*seat*/, bool /*faceUp*/) {}
    // One community place just dealt (1..5).
    virtual void DrawBoardCard(int /*place*/) {}
    // All five community places again (with their highlight frames).
    virtual void DrawBoard() {}
    virtual void RedrawTable() {}
    // A new hand is set up: the table centre is cleared and its frames drawn afresh.
    virtual void HandSetUp() {}
    virtual void PlaySound(std::string_view /*resource*/, SoundMode /*mode*/) {}
    // What follows is shown this much later. The step itself never waits: a view plays its frames
    // on timers, and tests simply add the time up.
    virtual void Pause(int /*milliseconds*/) {}
    virtual void Beep() {}
};

// The hand flow's other direction: which of the driver's buttons a player may press and whether the
// driver timer runs. The driver implements it and publishes the result; the view only shows it.
class HandControls {
public:
    virtual ~HandControls() = default;
    virtual void PrepareStartButtons() {}
    virtual void PreparePlayerTurn() {}
    virtual void DisableActionButtons() {}
    virtual void ShowEndOfHandButtons(bool /*nextEnabled*/, bool /*exitEnabled*/) {}
    virtual void DisableRaiseButton() {}
    // The driver timer: interval and whether it runs.
    virtual void SetDriverTimer(int /*intervalMs*/, bool /*running*/) {}
};

// The other copies of a networked table. A game against the computer has none.
class NetworkPeer {
public:
    virtual ~NetworkPeer() = default;
    virtual void SendDeal() {}
    virtual void SendHandStart() {}
    virtual void SendAction(int /*code*/) {}
    virtual void SendRoundComplete() {}
    virtual void SendLastSeat() {}
    // The hand this copy closed has ended: a fair table's dealer tells the others its result.
    virtual void SendHandOver() {}
};

}  // namespace kavra
