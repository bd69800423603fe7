#pragma once
// Everything a person would see or hear of the engine's work goes through this one interface: the
// Qt table view draws and plays it, the network layer sends it on, tests record it. The engine never
// draws. Every call has a do-nothing default so an observer implements only what it shows.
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
    virtual void PlaySound(std::string_view /*resource*/, SoundMode /*mode*/) {}
    // Blocks for the given time after the table has been drawn.
    virtual void Pause(int /*milliseconds*/) {}
    virtual void Beep() {}

    // The driver's controls, changed by the hand flow.
    virtual void PrepareStartButtons() {}
    virtual void PreparePlayerTurn() {}
    virtual void DisableActionButtons() {}
    virtual void ShowEndOfHandButtons(bool /*nextEnabled*/, bool /*exitEnabled*/) {}
    virtual void DisableRaiseButton() {}
    // The driver timer: interval and whether it runs.
    virtual void SetDriverTimer(int /*intervalMs*/, bool /*running*/) {}
    // Networked hands let pending socket messages in before the long pause after a hand.
    virtual void ProcessPendingMessages() {}
};

// The other copies of a networked table. A game against the computer has none.
class NetworkPeer {
public:
    virtual ~NetworkPeer() = default;
    virtual void SendDeal() {}
    virtual void SendAction(int /*code*/) {}
    virtual void SendRoundComplete() {}
    virtual void SendLastSeat() {}
};

}  // namespace kavra
