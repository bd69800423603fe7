#pragma once
// One running copy of the game: the table, the deck, the generator, the seats and role its
// configuration gave it, and the hooks to the view, the network and the records. Tests may hold
// several of these in one process.
#include <cstdint>
#include <functional>
#include <string>

#include "cards.h"
#include "hand_eval.h"
#include "random.h"
#include "step_runner.h"
#include "table_observer.h"
#include "table_setup.h"
#include "table_state.h"

namespace kavra {

// The own player's record as the session starts (a new player has 0 hands and 0 points).
struct PlayerRecord {
    std::string name;
    std::int32_t handNo = 0;
    std::int32_t score = 0;
};

// What the end of a session hands to the records.
struct SessionResult {
    std::int32_t chips = 0;  // Chips[4]
    std::int32_t handsInSession = 0;
    std::int32_t handNo = 0;
    std::int32_t score = 0;
    std::int32_t scoreAtHandEnd = 0;
    std::string playerName;
};

class RecordsSink {
public:
    virtual ~RecordsSink() = default;
    virtual void RecordSessionEnd(const SessionResult& result) = 0;
};

struct GameSettings {
    bool openCardsAtEnd = false;  // show the last seat's cards when everybody else folded
};

class Game {
public:
    // A table against the computer until a configuration function sets up another.
    explicit Game(SeedClock& clock);

    TableState table;
    Deck deck;
    Random random;
    GameSettings settings;
    PlayerRecord player;
    // The hidden reveal of the opponents' cards; switched off when a session starts.
    bool revealOpponents = false;

    // Hooks; all may stay empty.
    TableObserver* observer = nullptr;
    HandControls* controls = nullptr;
    NetworkPeer* network = nullptr;
    RecordsSink* records = nullptr;
    // The owner of the driver loop, which decides when a step received from another copy runs.
    StepRunner* runner = nullptr;
    WordLookup word;  // empty: English texts

    // The table as one configuration function sets it up (table_configuration.h); a chair left
    // empty waits, as a person's does.
    void Configure(TableSetup setup);
    const TableSetup& setup() const { return setup_; }
    const TableRole& role() const { return setup_.role; }
    const Seat& seat(int chair) const { return *setup_.seats[chair]; }
    Seat& seat(int chair) { return *setup_.seats[chair]; }

    // A step received from another copy runs when the runner says, or at once without one.
    void RunReceived(std::function<void()> step);

    // Hand flow.
    void NewHand(bool continuing, bool advanceCounters = true);
    void StartHand();
    void ApplyAction(int code, bool announce);
    bool IsRoundComplete() const;
    void CloseBettingRound(bool announce);
    void SettleLastSeat(bool announce);

    // Showdown and award.
    void Showdown();
    void AwardToLastSeat(int seat);
    void EndSession();

    // The code ApplyAction last applied (after the computer decided and bad codes became calls).
    int lastAppliedAction = 0;

    // Results of the last showdown; winners also names the last seat that took the pot.
    OneBased<BestHandResult, kSeats> showdownHands{};
    OneBased<bool, kSeats> winners{};
    std::string resultName;

private:
    std::string Text(std::string_view english) const;
    void Observe(auto&& call) const {
        if (observer) call(*observer);
    }
    void Control(auto&& call) const {
        if (controls) call(*controls);
    }
    void Pause(int milliseconds) const;
    void PlaySound(std::string_view name, SoundMode mode) const;
    void ResetSpeechToNames() const;
    void CollectBetsIntoPot();
    void MoveToPot(int seat, std::int32_t amount);
    void PostBlind(int seat, std::int32_t amount);
    void EndOfHand(bool announce);
    // HandNo or HandsInSession, as a rule of the role reads it.
    std::int32_t CountOf(HandCount count) const;
    void DealBoardCard(int place, int deckPlace, std::string_view sound);

    TableSetup setup_;
};

// Hand-flow constants.
inline constexpr int kActionPauseMs = 300;
inline constexpr int kShowdownPauseMs = 1000;
inline constexpr int kDriverSessionIntervalMs = 200;

// Checks after a state change that should always hold: every dealt card once, CurBet on a level.
// Returns an empty text when everything is consistent.
std::string CheckTableConsistency(const Game& game);

}  // namespace kavra
