#pragma once
// One running copy of the game: the table, the deck, the generator and the hooks to the view, the
// network and the records. Tests may hold several of these in one process.
#include <cstdint>
#include <functional>
#include <string>

#include "cards.h"
#include "hand_eval.h"
#include "random.h"
#include "table_observer.h"
#include "table_state.h"

namespace kavra {

enum class GameKind : std::uint8_t { kComputer, kAccountRated, kLan, kOnline };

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

// The computer's choice for a seat: 1 fold, 2 check/call, 3 bet/raise.
using DecisionHook = std::function<int(const TableState& table, int seat, Random& random)>;

struct GameSettings {
    GameKind kind = GameKind::kComputer;
    bool lanHost = false;           // this copy deals and plays the free seats
    bool holdsOnlineSeat1 = false;  // this copy starts the next hand at an online table
    bool openCardsAtEnd = false;    // show the last seat's cards when everybody else folded
};

class Game {
public:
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
    DecisionHook decide;  // the computer player unless a test scripts the seats; empty: check/call
    WordLookup word;      // empty: English texts

    // Networked tables deal by player number; this gives each seat its first deck place.
    OneBased<int, kSeats> holeStartOfSeat;
    // Networked tables: the seat that acts first before the flop when HandsInSession % 4 is 1, 2, 3
    // or 0, and the seats in the order they take the odd chips of a split pot. Every copy numbers its
    // seats differently, so both follow player numbers there; a local game keeps its seat order.
    OneBased<int, kSeats> firstToActOfHand{{1, 2, 3, 4}};
    OneBased<int, kSeats> oddChipSeats{{1, 2, 3, 4}};

    bool Networked() const { return settings.kind == GameKind::kLan || settings.kind == GameKind::kOnline; }
    bool DealsOwnDeck() const {
        return settings.kind == GameKind::kComputer || settings.kind == GameKind::kAccountRated ||
               (settings.kind == GameKind::kLan && settings.lanHost);
    }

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
    void EndOfHand();
    int DecisionFor(int seat);
    void DealBoardCard(int place, int deckPlace, std::string_view sound);
};

// Hand-flow constants.
inline constexpr int kActionPauseMs = 300;
inline constexpr int kShowdownPauseMs = 1000;
inline constexpr int kNetworkHandEndPauseMs = 4000;
inline constexpr int kDriverSessionIntervalMs = 200;
inline constexpr int kHandsPerClubGame = 50;
inline constexpr int kHandsPerNetworkGame = 10;

// Checks after a state change that should always hold: every dealt card once, CurBet on a level.
// Returns an empty text when everything is consistent.
std::string CheckTableConsistency(const Game& game);

}  // namespace kavra
