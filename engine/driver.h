#pragma once
// The game driver: what a tick of the driver timer does, what the three action buttons do, and which
// captions and states those buttons show through a hand. Plain C++, so the whole road of a session
// runs in tests without a window; the Qt table view only mirrors `DriverButtons` onto real buttons.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game.h"

namespace kavra {

inline constexpr int kMenuTimerIntervalMs = 20;
inline constexpr int kHandsPerOnlineGame = kHandsPerNetworkGame;
inline constexpr const char* kRevealCode = "94175";
inline constexpr int kSlowestGameSpeed = 1;
inline constexpr int kFastestGameSpeed = 6;
inline constexpr int kDefaultGameSpeed = 4;

// Which seats a LAN host plays beyond its own; whether this copy hosts the LAN table or holds online
// seat 1 is the game's own setting (GameSettings::lanHost, GameSettings::holdsOnlineSeat1).
struct DriverRole {
    int netClientMax = 0;  // clients that joined a LAN host
};

enum class TickStep : std::uint8_t { kNothing, kComputerAction, kCloseRound, kSettleLastSeat };

// The step a tick of the driver timer would take now (at most one per tick, in this order of tests).
TickStep NextTickStep(const Game& game, const DriverRole& role);

struct ButtonState {
    std::string caption;
    bool enabled = false;
    bool visible = true;
    friend bool operator==(const ButtonState&, const ButtonState&) = default;
};

// The three action buttons: Button7 (start, fold, next hand), Button8 (check or call, end of session),
// Button12 (bet or raise).
struct DriverButtons {
    ButtonState button7;
    ButtonState button8;
    ButtonState button12;
};

// "Call $2", "Raise $8", "Bet $2" ... for seat 4 to act.
DriverButtons PlayerTurnButtons(const TableState& table, const WordLookup& word);

enum class ClickResult : std::uint8_t {
    kNothing,
    kStartedHand,
    kAction,             // an action of seat 4 was applied
    kNextHand,
    kNextHandRequested,  // an online table asks the server for the next hand
    kSessionEnded,
};

// The driver of one running game. It implements the button- and timer-facing half of the table
// observer: the view forwards those observer calls here and then shows `buttons`.
class Driver {
public:
    Driver(Game& game, DriverRole role = {}) : game_(game), role_(role) {}

    DriverButtons buttons;
    // Set by the driver to run or stop the driver timer; the view owns the real timer.
    int timerIntervalMs = kMenuTimerIntervalMs;
    bool timerRunning = false;

    // One tick of the driver timer in a session; returns the step it took.
    TickStep Timer1Timer();
    ClickResult Button7Click();
    ClickResult Button8Click();
    ClickResult Button12Click();

    // Starts a session for the identified player: NewHand(false).
    void StartSession();

    // Observer calls of the hand flow that change the buttons or the timer.
    void PrepareStartButtons();
    void PreparePlayerTurn();
    void DisableActionButtons();
    void ShowEndOfHandButtons(bool nextEnabled, bool exitEnabled);
    void DisableRaiseButton();
    void SetDriverTimer(int intervalMs, bool running);

    // "Game: 7 / 50", the hint of the information panel after NewHand.
    std::string HandCounterHint() const;

    const DriverRole& role() const { return role_; }
    void SetRole(const DriverRole& role) { role_ = role; }

private:
    std::string Word(std::string_view english) const;
    Game& game_;
    DriverRole role_;
    // A tick during a step (a pause that let events in) must not start another step.
    bool busy_ = false;
};

// Whether a right click on a card speaks it.
bool MaySpeakOwnCard(const TableState& table);
bool MaySpeakBoardCard(const TableState& table, int place);
bool MaySpeakOpponentCard(const TableState& table, bool openCardsAtEnd);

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

// Flights move one pixel per step on the longer axis; these are the points after the start point.
struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};
std::vector<PixelPoint> FlightSteps(int x0, int y0, int x1, int y1);

// The wait after each flight step by the speed setting; the step counter runs on across flights.
class FlightPacer {
public:
    int WaitAfterStepMs(int gameSpeed);
    // Whether the speed needs the 1 ms timer resolution while flying.
    static bool NeedsFineTimer(int gameSpeed) { return gameSpeed != 5; }

private:
    std::int64_t steps_ = 0;
};

// The preview timer of the speed window by speed 1..6.
int SpeedPreviewIntervalMs(int gameSpeed);

// The frames of a board card growing from its centre: w = 2 .. cardW - 2, h = round(w x 1.35).
struct GrowFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
std::vector<GrowFrame> GrowCardFrames(int x, int y, int cardW, int cardH);

// x positions of n cards in the span a..b (centred with 3 pixels apart, or overlapping evenly).
std::vector<int> CardSlots(int a, int b, int n, int cardW);

// The chips a stack is drawn with, largest first (100, 50, 25, 10, 5, 1).
std::vector<int> SplitChips(std::int32_t amount);
// Top of the k-th chip (1-based) of a stack whose base is at `base`.
constexpr int ChipTop(int base, int k) { return base - 7 * k - 12; }

// A seat's chip balance as the panel shows it: "+12", "0", "-5".
std::string BalanceText(std::int32_t chips);

// Rounds to nearest with halves to even, as every layout and flight formula does.
int RoundHalfEven(double value);

}  // namespace kavra
