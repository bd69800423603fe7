/*
 * Drives one Game from timer ticks and the three buttons. It registers itself as the game's
 * controls, keeps the button texts and states and the timer settings, and sends each change to the
 * display when one is attached. Every call into the game runs with busy_ set, so a tick or click
 * that arrives while the game is still working does nothing. Free functions build the player-turn
 * buttons and the hint texts, decide which cards may be spoken, and format balances.
 */
#include "driver.h"

#include <cstdlib>

namespace kavra {
namespace {

// Formats an amount as a space, a dollar sign and the number, e.g. " $4".
std::string Amount(std::int32_t value) { return " $" + std::to_string(value); }

}  // namespace

TickStep NextTickStep(const Game& game) {
    const TableState& t = game.table;
    if (!t.TableActive) return TickStep::kNothing;
    // A seat that decides for itself takes priority. Closing a round or settling the last seat
    // happens only when the table's role closes rounds; otherwise those turn markers are left
    // alone and nothing is done.
    if (t.Phase == HandPhase::kBetting && t.Turn >= 1 && t.Turn <= kSeats && game.seat(t.Turn).DecidesItself()) {
        return TickStep::kComputerAction;
    }
    const bool closesRounds = game.role().closesRounds;
    if (t.Turn == kTurnRoundComplete && closesRounds) return TickStep::kCloseRound;
    if (t.Turn == kTurnOneSeatLeft && closesRounds) return TickStep::kSettleLastSeat;
    return TickStep::kNothing;
}

Driver::Driver(Game& game) : game_(game) { game_.controls = this; }

Driver::~Driver() {
    // The registration is cleared only if no other driver has taken the game's controls since.
    if (game_.controls == this) game_.controls = nullptr;
}

void Driver::PublishButtons() {
    if (display) display->ButtonsChanged(buttons);
}

std::string Driver::Word(std::string_view english) const {
    // Without a word lookup the English text is used unchanged.
    return game_.word ? game_.word(english) : std::string(english);
}

TickStep Driver::Tick() {
    if (busy_) return TickStep::kNothing;
    const TickStep step = NextTickStep(game_);
    // The flag stays set through the game call, so a tick or button press reached from inside it
    // returns without acting.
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

ClickResult Driver::PressStartFold() {
    TableState& t = game_.table;
    // A disabled button takes no click, whatever the table says.
    if (busy_ || !t.TableActive || !buttons.startFold.enabled) return ClickResult::kNothing;
    // One button serves three purposes: it starts a dealt hand, folds on seat 4's own turn, or
    // moves on to the next hand once this one is over.
    if (t.Phase == HandPhase::kDealt) {
        // The buttons of "others to act" come first: StartHand prepares seat 4's turn itself.
        buttons.startFold = {Word("Fold"), false, true};
        buttons.call.enabled = false;
        buttons.raise.enabled = false;
        PublishButtons();
        busy_ = true;
        game_.StartHand();
        busy_ = false;
        // After a hand starts, the timer runs at the session interval so that the computer seats
        // act on ticks.
        SetDriverTimer(kDriverSessionIntervalMs, true);
        return ClickResult::kStartedHand;
    }
    if (t.Turn == kOwnSeat) {
        busy_ = true;
        game_.ApplyAction(kActionFold, true);
        busy_ = false;
        return ClickResult::kAction;
    }
    if (t.Turn == kTurnHandOver) {
        // When the server deals the next hand, the click is only reported, and neither the timer
        // nor the game is touched.
        if (game_.role().asksServerForNextHand) return ClickResult::kNextHandRequested;
        // Keeps the current interval but stops the timer while the new hand is dealt.
        SetDriverTimer(timerIntervalMs, false);
        busy_ = true;
        game_.NewHand(true);
        busy_ = false;
        return ClickResult::kNextHand;
    }
    return ClickResult::kNothing;
}

ClickResult Driver::PressCall() {
    TableState& t = game_.table;
    if (busy_ || !t.TableActive || !buttons.call.enabled) return ClickResult::kNothing;
    if (t.Turn == kOwnSeat) {
        busy_ = true;
        game_.ApplyAction(kActionCheckCall, true);
        busy_ = false;
        return ClickResult::kAction;
    }
    // Outside seat 4's turn, the call button acts as the exit button when the game may end. It
    // hides raise, disables the others and stops the timer at the menu interval before the session
    // ends.
    if (t.MayEndGame) {
        buttons.raise.visible = false;
        buttons.startFold.enabled = false;
        buttons.call.enabled = false;
        PublishButtons();
        SetDriverTimer(kMenuTimerIntervalMs, false);
        busy_ = true;
        game_.EndSession();
        busy_ = false;
        return ClickResult::kSessionEnded;
    }
    return ClickResult::kNothing;
}

ClickResult Driver::PressRaise() {
    TableState& t = game_.table;
    if (busy_ || !t.TableActive || !buttons.raise.enabled || t.Turn != kOwnSeat) return ClickResult::kNothing;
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
    buttons.startFold = {Word("To Begin"), game_.role().startsHands, true};
    buttons.call = {Word("Check"), false, true};
    // The start screen shows a raise of two small-bet units, disabled until a hand is running.
    buttons.raise = {Word("Raise") + Amount(2 * kSmallBetUnit), false, true};
    PublishButtons();
}

DriverButtons PlayerTurnButtons(const TableState& table, const WordLookup& word) {
    auto text = [&](std::string_view english) { return word ? word(english) : std::string(english); };
    // due is what seat 4 still owes this round. For example, with CurBet 4 and RoundBet 2 the call
    // reads "Call $2" and the raise reads 2*4-2 = 6, "Raise $6".
    const std::int32_t due = table.CurBet - table.RoundBet[kOwnSeat];
    const std::int32_t unit = table.BetUnit;
    DriverButtons b;
    b.startFold = {text("Fold"), true, true};
    b.call = {due == 0 ? text("Check") : text("Call") + Amount(due), true, true};
    std::string raise;
    if (table.CurBet == 0) {
        raise = text("Bet") + Amount(unit - table.RoundBet[kOwnSeat]);
    } else if (table.CurBet >= kBetCapLevels * unit) {
        raise = text("Raise") + Amount(0);
    } else {
        raise = text("Raise") + Amount(2 * table.CurBet - table.RoundBet[kOwnSeat]);
    }
    b.raise = {raise, table.CurBet < kBetCapLevels * unit, true};
    return b;
}

void Driver::PreparePlayerTurn() {
    buttons = PlayerTurnButtons(game_.table, game_.word);
    PublishButtons();
}

void Driver::DisableActionButtons() {
    buttons.startFold.enabled = false;
    buttons.call.enabled = false;
    buttons.raise.enabled = false;
    PublishButtons();
}

void Driver::ShowEndOfHandButtons(bool nextEnabled, bool exitEnabled) {
    // Both end-of-hand buttons stay visible and are enabled only as the caller says.
    buttons.startFold = {Word("Next game"), nextEnabled, true};
    buttons.call = {Word("Exit to menu"), exitEnabled, true};
    // The hand is over: an amount from its last turn ("Raise $3", "Raise $0" at the cap) would
    // offer a bet that no longer exists.
    buttons.raise = {Word("Raise"), false, buttons.raise.visible};
    PublishButtons();
}

void Driver::DisableRaiseButton() {
    buttons.raise.enabled = false;
    PublishButtons();
}

void Driver::SetDriverTimer(int intervalMs, bool running) {
    // The timer settings are stored before the display is told, so a display that reads them back
    // sees the new values.
    timerIntervalMs = intervalMs;
    timerRunning = running;
    if (display) display->TimerChanged(intervalMs, running);
}

std::string HandCounterHint(const TableState& table, const TableRole& role, const WordLookup& word) {
    const std::string game = word ? word("Game") : std::string("Game");
    // Example: "Game: 7 / 100" for hand 7 with a counter length of 100.
    return game + ": " + std::to_string(table.HandNo) + " / " + std::to_string(role.handCounterLength);
}

std::string HandProgressHint(const TableState& table, const TableRole& role, const WordLookup& word) {
    // A role without games of fixed length gets no hint, which also keeps the modulo below from
    // dividing by zero.
    if (role.handsPerGame <= 0) return {};
    const std::int32_t count = role.gameCount == HandCount::kCareer ? table.HandNo : table.HandsInSession;
    // A remainder of 0 means the last hand of a game. With 10 hands per game, a count of 20 shows
    // "hand 10 of 10" and a count of 23 shows "hand 3 of 10".
    const std::int32_t ofGame = count % role.handsPerGame;
    const std::string_view key = "Hands this session: %1. Current game: hand %2 of %3.";
    std::string text = word ? word(key) : std::string(key);
    const std::pair<const char*, std::string> values[] = {
        {"%1", std::to_string(table.HandsInSession)},
        {"%2", std::to_string(ofGame == 0 ? role.handsPerGame : ofGame)},
        {"%3", std::to_string(role.handsPerGame)},
    };
    for (const auto& [mark, value] : values) {
        // Each marker is replaced only at its first place in the translated text, which may put
        // the markers in any order.
        if (const std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, 2, value);
    }
    return text;
}

bool Driver::TypeRevealKey(char key) {
    if (!typedCode_.Append(key)) return false;
    // Each completed code flips the reveal setting, so typing it again hides the opponents' cards
    // again.
    game_.revealOpponents = !game_.revealOpponents;
    return true;
}

bool MaySpeakOwnCard(const TableState& table) { return table.TableActive; }

bool MaySpeakBoardCard(const TableState& table, int place) {
    return place >= 1 && place <= kBoardCards && table.BoardText[place] != kNoCard;
}

bool MaySpeakOpponentCard(const TableState& table, bool openCardsAtEnd) {
    // Opponent cards may be spoken only once the hand is over, and then only if more than one seat
    // was left or the settings open cards at the end.
    return table.TableActive && table.Turn == kTurnHandOver && (openCardsAtEnd || SeatsInHand(table) > 1);
}

bool TypedCode::Append(char key) {
    // Keys accumulate, and the text is cleared only when it matches.
    text_.push_back(key);
    // The whole text must read as a decimal number; more digits than any int holds never match.
    if (text_.size() > 9) return false;
    char* end = nullptr;
    const long value = std::strtol(text_.c_str(), &end, 10);
    // The match is made by numeric value, so the text must be all digits. Extra leading zeros
    // still read as the same number.
    if (end == text_.c_str() || *end != '\0' || value != std::strtol(kRevealCode, nullptr, 10)) return false;
    text_.clear();
    return true;
}

std::string BalanceText(std::int32_t chips) {
    std::string text = std::to_string(chips);
    // Positive balances get a plus sign. Zero and negative ones print as std::to_string gives
    // them: "0", "-3".
    if (chips > 0) text.insert(text.begin(), '+');
    return text;
}

}  // namespace kavra
