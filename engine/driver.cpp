#include "driver.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>

namespace kavra {
namespace {

bool PlaysComputerSeats(GameKind kind) { return kind == GameKind::kComputer || kind == GameKind::kAccountRated; }

// Whether this copy closes rounds and settles the last seat by itself.
bool ClosesRounds(const Game& game) {
    switch (game.settings.kind) {
        case GameKind::kComputer:
        case GameKind::kAccountRated:
            return true;
        case GameKind::kLan:
            return game.settings.lanHost;
        case GameKind::kOnline:
            return game.settings.holdsOnlineSeat1;
    }
    return false;
}

bool PlaysSeat(const Game& game, const DriverRole& role, int seat) {
    if (PlaysComputerSeats(game.settings.kind)) return true;
    if (game.settings.kind != GameKind::kLan || !game.settings.lanHost) return false;
    if (seat == 1) return role.netClientMax == 0;
    if (seat == 3) return role.netClientMax <= 1;
    return false;
}

std::string Amount(std::int32_t value) { return " $" + std::to_string(value); }

}  // namespace

int RoundHalfEven(double value) {
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return static_cast<int>(rounded);
}

TickStep NextTickStep(const Game& game, const DriverRole& role) {
    const TableState& t = game.table;
    if (!t.TableActive) return TickStep::kNothing;
    if (t.Phase == HandPhase::kBetting && t.Turn >= 1 && t.Turn <= 3 && PlaysSeat(game, role, t.Turn)) {
        return TickStep::kComputerAction;
    }
    if (t.Turn == kTurnRoundComplete && ClosesRounds(game)) return TickStep::kCloseRound;
    if (t.Turn == kTurnOneSeatLeft && ClosesRounds(game)) return TickStep::kSettleLastSeat;
    return TickStep::kNothing;
}

std::string Driver::Word(std::string_view english) const {
    return game_.word ? game_.word(english) : std::string(english);
}

TickStep Driver::Timer1Timer() {
    if (busy_) return TickStep::kNothing;
    const TickStep step = NextTickStep(game_, role_);
    busy_ = true;
    switch (step) {
        case TickStep::kComputerAction:
            game_.ApplyAction(kActionComputer, true);
            break;
        case TickStep::kCloseRound:
            game_.CloseBettingRound(true);
            break;
        case TickStep::kSettleLastSeat:
            game_.SettleLastSeat(true);
            break;
        case TickStep::kNothing:
            break;
    }
    busy_ = false;
    return step;
}

ClickResult Driver::Button7Click() {
    TableState& t = game_.table;
    // A disabled button takes no click, whatever the table says.
    if (busy_ || !t.TableActive || !buttons.button7.enabled) return ClickResult::kNothing;
    if (t.Phase == HandPhase::kDealt) {
        // The buttons of "others to act" come first: StartHand prepares seat 4's turn itself.
        buttons.button7 = {Word("Fold"), false, true};
        buttons.button8.enabled = false;
        buttons.button12.enabled = false;
        busy_ = true;
        game_.StartHand();
        busy_ = false;
        SetDriverTimer(kDriverSessionIntervalMs, true);
        if (game_.observer) game_.observer->SetDriverTimer(kDriverSessionIntervalMs, true);
        return ClickResult::kStartedHand;
    }
    if (t.Turn == kOwnSeat) {
        busy_ = true;
        game_.ApplyAction(kActionFold, true);
        busy_ = false;
        return ClickResult::kAction;
    }
    if (t.Turn == kTurnHandOver) {
        if (game_.settings.kind == GameKind::kOnline) return ClickResult::kNextHandRequested;
        SetDriverTimer(timerIntervalMs, false);
        if (game_.observer) game_.observer->SetDriverTimer(timerIntervalMs, false);
        busy_ = true;
        game_.NewHand(true);
        busy_ = false;
        return ClickResult::kNextHand;
    }
    return ClickResult::kNothing;
}

ClickResult Driver::Button8Click() {
    TableState& t = game_.table;
    if (busy_ || !t.TableActive || !buttons.button8.enabled) return ClickResult::kNothing;
    if (t.Turn == kOwnSeat) {
        busy_ = true;
        game_.ApplyAction(kActionCheckCall, true);
        busy_ = false;
        return ClickResult::kAction;
    }
    if (t.MayEndGame) {
        buttons.button12.visible = false;
        buttons.button7.enabled = false;
        buttons.button8.enabled = false;
        SetDriverTimer(kMenuTimerIntervalMs, false);
        busy_ = true;
        game_.EndSession();
        busy_ = false;
        return ClickResult::kSessionEnded;
    }
    return ClickResult::kNothing;
}

ClickResult Driver::Button12Click() {
    TableState& t = game_.table;
    if (busy_ || !t.TableActive || !buttons.button12.enabled || t.Turn != kOwnSeat) return ClickResult::kNothing;
    busy_ = true;
    game_.ApplyAction(kActionBetRaise, true);
    busy_ = false;
    return ClickResult::kAction;
}

void Driver::StartSession() {
    busy_ = false;
    game_.NewHand(false);
}

void Driver::PrepareStartButtons() {
    const GameKind kind = game_.settings.kind;
    const bool mayStart = PlaysComputerSeats(kind) || (kind == GameKind::kLan && game_.settings.lanHost) ||
                          (kind == GameKind::kOnline && game_.settings.holdsOnlineSeat1);
    buttons.button7 = {Word("To Begin"), mayStart, true};
    buttons.button8 = {Word("Check"), false, true};
    buttons.button12 = {Word("Raise") + Amount(2 * kSmallBetUnit), false, true};
}

DriverButtons PlayerTurnButtons(const TableState& table, const WordLookup& word) {
    auto text = [&](std::string_view english) { return word ? word(english) : std::string(english); };
    const std::int32_t due = table.CurBet - table.RoundBet[kOwnSeat];
    const std::int32_t unit = table.BetUnit;
    DriverButtons b;
    b.button7 = {text("Fold"), true, true};
    b.button8 = {due == 0 ? text("Check") : text("Call") + Amount(due), true, true};
    std::string raise;
    if (table.CurBet == 0) {
        raise = text("Bet") + Amount(unit - table.RoundBet[kOwnSeat]);
    } else if (table.CurBet >= kBetCapLevels * unit) {
        raise = text("Raise") + Amount(0);
    } else {
        raise = text("Raise") + Amount(2 * table.CurBet - table.RoundBet[kOwnSeat]);
    }
    b.button12 = {raise, table.CurBet < kBetCapLevels * unit, true};
    return b;
}

void Driver::PreparePlayerTurn() { buttons = PlayerTurnButtons(game_.table, game_.word); }

void Driver::DisableActionButtons() {
    buttons.button7.enabled = false;
    buttons.button8.enabled = false;
    buttons.button12.enabled = false;
}

void Driver::ShowEndOfHandButtons(bool nextEnabled, bool exitEnabled) {
    buttons.button7 = {Word("Next game"), nextEnabled, true};
    buttons.button8 = {Word("Exit to menu"), exitEnabled, true};
    buttons.button12.enabled = false;
}

void Driver::DisableRaiseButton() { buttons.button12.enabled = false; }

void Driver::SetDriverTimer(int intervalMs, bool running) {
    timerIntervalMs = intervalMs;
    timerRunning = running;
}

std::string Driver::HandCounterHint() const {
    const bool online = game_.settings.kind == GameKind::kOnline;
    return Word("Game") + ": " + std::to_string(game_.table.HandNo) + " / " +
           std::to_string(online ? kHandsPerOnlineGame : kHandsPerClubGame);
}

bool MaySpeakOwnCard(const TableState& table) { return table.TableActive; }

bool MaySpeakBoardCard(const TableState& table, int place) {
    return place >= 1 && place <= kBoardCards && table.BoardText[place] != kNoCard;
}

bool MaySpeakOpponentCard(const TableState& table, bool openCardsAtEnd) {
    return table.TableActive && table.Turn == kTurnHandOver && (openCardsAtEnd || SeatsInHand(table) > 1);
}

bool TypedCode::Append(char key) {
    text_.push_back(key);
    // The whole text must read as a decimal number; more digits than any int holds never match.
    if (text_.size() > 9) return false;
    char* end = nullptr;
    const long value = std::strtol(text_.c_str(), &end, 10);
    if (end == text_.c_str() || *end != '\0' || value != std::strtol(kRevealCode, nullptr, 10)) return false;
    text_.clear();
    return true;
}

std::vector<PixelPoint> FlightSteps(int x0, int y0, int x1, int y1) {
    std::vector<PixelPoint> steps;
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    if (dx == 0 && dy == 0) return steps;  // a flight to where it stands has nothing to show
    if (dx >= dy) {
        const int direction = x1 > x0 ? 1 : -1;
        for (int x = x0 + direction;; x += direction) {
            const double y = static_cast<double>(y1 - y0) * (x - x0) / (x1 - x0) + y0;
            steps.push_back({x, RoundHalfEven(y)});
            if (x == x1) break;
        }
    } else {
        const int direction = y1 > y0 ? 1 : -1;
        for (int y = y0 + direction;; y += direction) {
            const double x = static_cast<double>(x1 - x0) * (y - y0) / (y1 - y0) + x0;
            steps.push_back({RoundHalfEven(x), y});
            if (y == y1) break;
        }
    }
    return steps;
}

int FlightPacer::WaitAfterStepMs(int gameSpeed) {
    ++steps_;
    switch (gameSpeed) {
        case 1: return 2;
        case 2: return 1;
        case 3: return steps_ % 2 == 0 ? 1 : 0;
        case 4: return steps_ % 3 == 0 ? 1 : 0;
        default: return 0;
    }
}

int SpeedPreviewIntervalMs(int gameSpeed) {
    static constexpr std::array<int, 6> kIntervals{110, 95, 80, 65, 40, 25};
    const int index = gameSpeed < kSlowestGameSpeed ? 0 : gameSpeed > kFastestGameSpeed ? 5 : gameSpeed - 1;
    return kIntervals[static_cast<std::size_t>(index)];
}

std::vector<GrowFrame> GrowCardFrames(int x, int y, int cardW, int cardH) {
    std::vector<GrowFrame> frames;
    for (int w = 2; w <= cardW - 2; ++w) {
        const int h = RoundHalfEven(w * 1.35);
        frames.push_back({RoundHalfEven(x + (cardW - w) / 2.0), RoundHalfEven(y + (cardH - h) / 2.0), w, h});
    }
    return frames;
}

std::vector<int> CardSlots(int a, int b, int n, int cardW) {
    std::vector<int> slots;
    if (n <= 0) return slots;
    const int step = cardW + 3;
    const double width = b - a;
    const double each = width / n;
    if (each >= step) {
        for (int i = 1; i <= n; ++i) {
            slots.push_back(RoundHalfEven(a + RoundHalfEven(width / 2) - n * step / 2.0 + (i - 1) * step));
        }
    } else if (n == 1) {
        slots.push_back(a);  // one card wider than its span: it starts at the span's left
    } else {
        const int overlap = static_cast<int>(std::trunc(each - (step - each) / (n - 1)));
        for (int i = 1; i <= n; ++i) slots.push_back(a + (i - 1) * overlap);
    }
    return slots;
}

std::vector<int> SplitChips(std::int32_t amount) {
    std::vector<int> chips;
    if (amount <= 0) return chips;
    for (int chip : kChipDenominations) {
        while (amount >= chip) {
            chips.push_back(chip);
            amount -= chip;
        }
    }
    return chips;
}

std::string BalanceText(std::int32_t chips) { return (chips > 0 ? "+" : "") + std::to_string(chips); }

}  // namespace kavra
