#pragma once
// Records what the table would show and play, with no pauses, so tests can check the order of events,
// and the end-of-hand buttons the hand flow allows.
#include <string>
#include <vector>

#include "engine/table_observer.h"
#include "engine/table_state.h"

namespace kavra::test {

class RecordingObserver : public TableObserver, public HandControls {
public:
    std::vector<std::string> events;
    std::vector<std::string> sounds;
    bool nextEnabled = false;
    bool exitEnabled = false;
    int pausedMs = 0;
    // When set, a redraw of the bets records the pot it shows.
    const TableState* table = nullptr;

    void ShowSpeech(int seat, const std::string& text, SpeechColour colour) override {
        events.push_back("speech " + std::to_string(seat) + " " + text + (colour == SpeechColour::kRed ? " red" : ""));
    }
    void PlaySound(std::string_view name, SoundMode) override {
        sounds.emplace_back(name);
        events.push_back("sound " + std::string(name));
    }
    void DrawBets() override {
        if (table) events.push_back("bets pot " + std::to_string(table->Pot));
    }
    void FlyChipsToSeat(int seat, std::int32_t amount) override {
        events.push_back("fly " + std::to_string(amount) + " to " + std::to_string(seat));
    }
    void ShowSeatCards(int seat, bool faceUp) override {
        events.push_back("cards " + std::to_string(seat) + (faceUp ? " up" : " down"));
    }
    void ShowEndOfHandButtons(bool next, bool exit) override {
        nextEnabled = next;
        exitEnabled = exit;
    }
    void Pause(int ms) override { pausedMs += ms; }
    void Beep() override { events.push_back("beep"); }

    bool Saw(const std::string& event) const {
        for (const auto& e : events)
            if (e == event) return true;
        return false;
    }
};

}  // namespace kavra::test
