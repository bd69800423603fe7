#pragma once
// The game driver: what a tick of the driver timer does, what the three action buttons do, and which
// captions and states those buttons show through a hand. A tick asks the seat whose turn it is (a
// computer seat acts, a person or a remote seat waits) and the table's role (does this copy close
// the rounds?). Plain C++, so the whole road of a session runs in tests without a window; the Qt
// table view only mirrors `DriverButtons` onto real buttons.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game.h"

namespace kavra {

inline constexpr int kMenuTimerIntervalMs = 20;
inline constexpr int kHandsPerOnlineGame = kHandsPerNetworkGame;
inline constexpr const char* kRevealCode = "94175";

enum class TickStep : std::uint8_t { kNothing, kComputerAction, kCloseRound, kSettleLastSeat };

// The step a tick of the driver timer would take now (at most one per tick, in this order of tests).
TickStep NextTickStep(const Game& game);

struct ButtonState {
    std::string caption;
    bool enabled = false;
    bool visible = true;
    friend bool operator==(const ButtonState&, const ButtonState&) = default;
};

// The three action buttons: start a hand, fold or go on to the next; check or call, or end the
// session; bet or raise.
enum class ActionButton { kStartFold, kCall, kRaise };

struct DriverButtons {
    ButtonState startFold;
    ButtonState call;
    ButtonState raise;
    friend bool operator==(const DriverButtons&, const DriverButtons&) = default;
};

// "Game: 7 / 50", the hint of the information panel after NewHand.
std::string HandCounterHint(const TableState& table, const TableRole& role, const WordLookup& word);
// What the counters count, for the same hint: the hands of this session (the information panel's
// "Game N") and the hand of the current game (career hands modulo the game's length, the length
// itself at its last hand). Empty for a table without games.
std::string HandProgressHint(const TableState& table, const TableRole& role, const WordLookup& word);

// "Call $2", "Raise $8", "Bet $2" ... for seat 4 to act.
DriverButtons PlayerTurnButtons(const TableState& table, const WordLookup& word);

enum class ClickResult : std::uint8_t {
    kNothing,
    kStartedHand,
    kAction,  // an action of seat 4 was applied
    kNextHand,
    kNextHandRequested,  // an online table asks the server for the next hand
    kSessionEnded,
};

// The typed code that toggles the opponents' cards: keys are appended, and only a text that reads
// as the number of the code is emptied, so a wrong key typed first keeps it from ever matching.
class TypedCode {
public:
    // Appends one key; true when the code is complete (the text is then emptied).
    bool Append(char key);
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Where the driver publishes what it changed: the buttons a player may press, the driver timer.
class DriverDisplay {
public:
    virtual ~DriverDisplay() = default;
    virtual void ButtonsChanged(const DriverButtons& /*buttons*/) {}
    virtual void TimerChanged(int /*intervalMs*/, bool /*running*/) {}
};

// The driver of one running game. The hand flow tells it (as `HandControls`) which controls a
// player may use; it keeps them in `buttons` and publishes every change to its display.
class Driver : public HandControls {
public:
    // Takes the game's controls for as long as it lives.
    explicit Driver(Game& game);
    ~Driver() override;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    DriverDisplay* display = nullptr;

    DriverButtons buttons;
    // Whether the driver timer runs and how fast; the driver loop owns the real timer.
    int timerIntervalMs = kMenuTimerIntervalMs;
    bool timerRunning = false;

    // One tick of the driver timer in a session; returns the step it took.
    TickStep Tick();
    ClickResult PressStartFold();
    ClickResult PressCall();
    ClickResult PressRaise();

    // Starts a session for the identified player: NewHand(false).
    void StartSession();

    // HandControls.
    void PrepareStartButtons() override;
    void PreparePlayerTurn() override;
    void DisableActionButtons() override;
    void ShowEndOfHandButtons(bool nextEnabled, bool exitEnabled) override;
    void DisableRaiseButton() override;
    void SetDriverTimer(int intervalMs, bool running) override;

    std::string HandCounterHint() const { return kavra::HandCounterHint(game_.table, game_.role(), game_.word); }
    // A key typed on the chat send button of network tables: the typed code toggles the reveal of
    // the opponents' cards. True when it did.
    bool TypeRevealKey(char key);

private:
    std::string Word(std::string_view english) const;
    void PublishButtons();
    Game& game_;
    // A click that arrives while a step runs (a modal window of the session's end) takes no step.
    bool busy_ = false;
    TypedCode typedCode_;
};

// Whether a right click on a card speaks it.
bool MaySpeakOwnCard(const TableState& table);
bool MaySpeakBoardCard(const TableState& table, int place);
bool MaySpeakOpponentCard(const TableState& table, bool openCardsAtEnd);

// A seat's chip balance as the panel shows it: "+12", "0", "-5".
std::string BalanceText(std::int32_t chips);

}  // namespace kavra
