/*
 * Runs hands of the game on the shared TableState. NewHand resets the table and deals hole cards
 * from the shuffled deck, and StartHand posts the blinds. ApplyAction then takes each seat's fold,
 * check/call or bet/raise in turn, and CloseBettingRound collects the bets and deals flop, turn
 * and river until the showdown and EndOfHand close the hand; SettleLastSeat ends it early when
 * folds leave one seat. Screen, sound and button work goes through Observe and Control. When the
 * role shares steps, each step is also sent over the network, so other copies can repeat it.
 */
#include "game.h"

#include <set>
#include <sstream>

#include "shuffle.h"
#include "table_configuration.h"

namespace kavra {

// random is seeded from the clock; the same generator shuffles the deck and feeds the seats' own
// decisions.
Game::Game(SeedClock& clock) : random(clock) {
    ConfigureComputerGame(*this);
    static_assert(CardText{} == kNoCard);
    // Card places already hold "##" (CardText's default); the rank places need their "no card" value.
    // Filling the card places again also made GCC 12 at -O3 warn of an overflow that is not there.
    for (int seat = 1; seat <= kSeats; ++seat) table.HoleRank[seat].fill(kNoCardRank);
    table.BoardRank.fill(kNoCardRank);
}

// Takes the setup and fills every empty chair with a PersonSeat, so each chair holds a seat after
// configuring.
void Game::Configure(TableSetup setup) {
    setup_ = std::move(setup);
    for (auto& chair : setup_.seats) {
        if (!chair) chair = std::make_unique<PersonSeat>();
    }
}

// With a runner set, the step is handed to it; without one the step runs at once, inside this
// call.
void Game::RunReceived(std::function<void()> step) {
    if (runner) {
        runner->Run(std::move(step));
    } else {
        step();
    }
}

// kCareer reads the lifetime HandNo; any other HandCount reads the session count.
std::int32_t Game::CountOf(HandCount count) const {
    return count == HandCount::kCareer ? table.HandNo : table.HandsInSession;
}

// Without a translation function the English text comes back unchanged.
std::string Game::Text(std::string_view english) const { return word ? word(english) : std::string(english); }

void Game::Pause(int milliseconds) const {
    Observe([&](TableObserver& o) { o.Pause(milliseconds); });
}

void Game::PlaySound(std::string_view name, SoundMode mode) const {
    Observe([&](TableObserver& o) { o.PlaySound(name, mode); });
}

void Game::ResetSpeechToNames() const {
    for (int seat = 1; seat <= kSeats; ++seat) {
        Observe([&](TableObserver& o) { o.ShowSpeech(seat, table.SeatName[seat], SpeechColour::kYellow); });
    }
}

// A new session (continuing false) zeroes every seat's chips and reloads the counters from the
// player's record. advanceCounters then counts this hand in both counters before the first seat to
// act is chosen from them.
void Game::NewHand(bool continuing, bool advanceCounters) {
    TableState& t = table;
    if (!continuing) {
        for (int seat = 1; seat <= kSeats; ++seat) t.Chips[seat] = 0;
        t.MayEndGame = false;
        t.HandsInSession = 0;
        revealOpponents = false;
        t.HandNo = player.handNo;
        t.Score = player.score;
    }
    if (advanceCounters) {
        t.HandsInSession += 1;
        t.HandNo += 1;
    }
    const TableRole& role = setup_.role;
    if (role.namesChairsEachHand) {
        for (int seat = 1; seat <= 3; ++seat) t.SeatName[seat] = "PC";
        t.SeatName[kOwnSeat] = player.name;
    }
    if (role.dealsOwnDeck) {
        for (int seat = 1; seat <= kSeats; ++seat) {
            t.HoleText[seat].fill(kNoCard);
            t.HoleRank[seat].fill(kNoCardRank);
        }
        Shuffle(deck, random);
        // The deal is sent right after the shuffle, before any card is taken from the deck.
        if (role.sharesSteps && network) network->SendDeal();
    }
    // Hand 1 of the count, 5, 9 ... take the first entry; a count below zero (a damaged record) too
    // finds a seat.
    const int ofFour = (CountOf(role.firstToActCount) % kSeats + kSeats) % kSeats;
    // A remainder of 0 maps to entry kSeats, so entries run 1..kSeats. With four seats, count 8
    // gives entry 4 and count -3 gives (-3 % 4 + 4) % 4 = 1.
    t.FirstToAct = setup_.orders.firstToActOfHand[ofFour == 0 ? kSeats : ofFour];
    t.Turn = t.FirstToAct;
    // These snapshots are taken as the hand starts; EndOfHand takes them again when the hand
    // closes.
    t.ChipsAtHandEnd = t.Chips[kOwnSeat];
    t.ScoreAtHandEnd = t.Score + t.Chips[kOwnSeat];
    // The pre-flop level is one small unit, the same amount StartHand posts as the big blind.
    t.CurBet = kSmallBetUnit;
    t.Pot = 0;
    for (int seat = 1; seat <= kSeats; ++seat) {
        t.InHand[seat] = 1;
        t.RoundBet[seat] = 0;
        t.HoleMark[seat].fill(false);
    }
    t.Street = 0;
    // Dealer is the seat after FirstToAct; StartHand puts the blinds on the two seats after the
    // dealer.
    t.Dealer = NextSeat(t.FirstToAct);
    t.BoardText.fill(kNoCard);
    t.BoardRank.fill(kNoCardRank);
    t.BoardMark.fill(false);
    t.LastRaiser = 0;
    t.BetUnit = kSmallBetUnit;
    t.MayEndGame = false;
    showdownHands = {};
    winners = {};
    resultName.clear();
    t.TableActive = true;

    Observe([](TableObserver& o) { o.HandSetUp(); });
    Control([](HandControls& c) { c.PrepareStartButtons(); });
    Observe([&](TableObserver& o) {
        for (int seat = 1; seat <= kSeats; ++seat) o.RedrawSeat(seat);
    });

    for (int seat = 1; seat <= kSeats; ++seat) {
        for (int place = 1; place <= kHoleCards; ++place) {
            // Each seat takes kHoleCards consecutive deck places from its own start position.
            const int deckPlace = setup_.orders.holeStartOfSeat[seat] + place - 1;
            t.HoleText[seat][place] = deck.DeckText[deckPlace];
            t.HoleRank[seat][place] = deck.DeckRank[deckPlace];
        }
        // Only the own seat's cards are shown face up.
        t.FaceUp[seat] = seat == kOwnSeat;
    }
    Observe([&](TableObserver& o) {
        for (int seat = 1; seat <= kSeats; ++seat) {
            o.ShowSeatCards(seat, t.FaceUp[seat]);
            o.ShowSpeech(seat, t.SeatName[seat], SpeechColour::kYellow);
        }
    });
    PlaySound("WTasoKo", SoundMode::kAsync);
    t.Phase = HandPhase::kDealt;
    Control([](HandControls& c) { c.SetDriverTimer(kDriverSessionIntervalMs, false); });
}

// The blind goes from the seat's chips into RoundBet, not the pot; CollectBetsIntoPot moves it
// later. Chips is a running balance and may go below zero.
void Game::PostBlind(int seat, std::int32_t amount) {
    table.Chips[seat] -= amount;
    table.RoundBet[seat] = amount;
    Observe([&](TableObserver& o) {
        o.RedrawSeat(seat);
        o.DrawBets();
    });
    PlaySound("WDing_1", SoundMode::kWait);
    Pause(kActionPauseMs);
}

void Game::StartHand() {
    TableState& t = table;
    // Only the copy that starts hands announces it; the others repeat it when its message arrives.
    const TableRole& role = setup_.role;
    if (role.startsHands && role.sharesSteps && network) network->SendHandStart();
    t.Phase = HandPhase::kBetting;
    // Own hole cards are copied before betting, so the copy survives a fold, which clears
    // HoleText.
    for (int place = 1; place <= kHoleCards; ++place) {
        t.OwnCardsCopy[place] = t.HoleText[kOwnSeat][place];
        t.OwnCardsCopyRank[place] = t.HoleRank[kOwnSeat][place];
    }
    const int smallBlind = NextSeat(t.Dealer);
    const int bigBlind = NextSeat(smallBlind);
    // Small blind is half a unit rounded up; a unit of 5 gives (5 + 1) / 2 = 3.
    PostBlind(smallBlind, (t.BetUnit + 1) / 2);
    PostBlind(bigBlind, t.BetUnit);
    if (t.Turn == kOwnSeat) Control([](HandControls& c) { c.PreparePlayerTurn(); });
}

void Game::ApplyAction(int code, bool announce) {
    TableState& t = table;
    const int seat = t.Turn;
    if (seat < 1 || seat > kSeats) return;  // not a seat's turn: nothing to apply
    // A seat that has left the hand is passed over without acting.
    if (t.InHand[seat] == 0) {
        t.Turn = NextSeatInHand(t, seat);
        Pause(kActionPauseMs);
        return;
    }

    // A chair that decides itself takes its own decision whatever it is given; code 0 asks any
    // chair's decision.
    const Seat& actor = this->seat(seat);
    int applied = code;
    if (actor.DecidesItself() || code == kActionComputer) applied = actor.Decide(t, seat, random);
    // A decision outside fold..bet/raise beeps and is played as a check or call.
    if (applied < kActionFold || applied > kActionBetRaise) {
        Observe([](TableObserver& o) { o.Beep(); });
        applied = kActionCheckCall;
    }
    // At the cap of kBetCapLevels units, a raise becomes a call.
    if (applied == kActionBetRaise && t.CurBet == kBetCapLevels * t.BetUnit) applied = kActionCheckCall;

    lastAppliedAction = applied;
    bool lastSeatLeft = false;
    if (applied == kActionFold) {
        Observe([&](TableObserver& o) { o.ShowSpeech(seat, Text("Fold"), SpeechColour::kBlue); });
        PlaySound("WDiPass", SoundMode::kWait);
        t.InHand[seat] = 0;
        t.HoleText[seat].fill(kNoCard);
        t.HoleRank[seat].fill(kNoCardRank);
        t.FaceUp[seat] = false;
        Observe([&](TableObserver& o) {
            o.ShowSeatCards(seat, false);
            o.RedrawSeat(seat);
        });
        // With one seat left, Turn stays kTurnOneSeatLeft and the normal advance below is skipped.
        if (SeatsInHand(t) == 1) {
            t.Turn = kTurnOneSeatLeft;
            lastSeatLeft = true;
        }
    } else if (applied == kActionCheckCall) {
        // A seat level with CurBet checks; otherwise it pays only the difference, so RoundBet 2
        // against CurBet 4 costs 2.
        if (t.RoundBet[seat] == t.CurBet) {
            Observe([&](TableObserver& o) { o.ShowSpeech(seat, Text("Check"), SpeechColour::kBlue); });
            PlaySound("WDing_1", SoundMode::kWait);
        } else {
            Observe([&](TableObserver& o) { o.ShowSpeech(seat, Text("Call"), SpeechColour::kBlue); });
            PlaySound("WDing_1", SoundMode::kWait);
            const std::int32_t due = t.CurBet - t.RoundBet[seat];
            t.Chips[seat] -= due;
            t.RoundBet[seat] += due;
            Observe([&](TableObserver& o) {
                o.DrawBets();
                o.RedrawSeat(seat);
            });
        }
    } else {
        ResetSpeechToNames();
        Observe(
            [&](TableObserver& o) { o.ShowSpeech(seat, Text(t.CurBet == 0 ? "Bet" : "Raise"), SpeechColour::kBlue); });
        PlaySound("WPlMore", SoundMode::kWait);
        // A first bet opens at one unit and each raise doubles CurBet. With unit u the levels run
        // u, 2u, 4u up to the cap, the levels CheckTableConsistency accepts.
        t.CurBet = t.CurBet == 0 ? t.BetUnit : t.CurBet * 2;
        const std::int32_t due = t.CurBet - t.RoundBet[seat];
        t.Chips[seat] -= due;
        t.RoundBet[seat] += due;
        t.LastRaiser = seat;
        Observe([&](TableObserver& o) {
            o.DrawBets();
            o.RedrawSeat(seat);
        });
    }

    // Turn still holds the acting seat here, so IsRoundComplete judges whether this seat was the
    // last one due.
    if (!lastSeatLeft) t.Turn = IsRoundComplete() ? kTurnRoundComplete : NextSeatInHand(t, seat);
    // Actions applied with announce false are not sent on.
    if (announce && setup_.role.sharesSteps && network) network->SendAction(applied);
    if (t.Turn == kOwnSeat && t.InHand[kOwnSeat] == 1) {
        Control([](HandControls& c) { c.PreparePlayerTurn(); });
    } else {
        Control([](HandControls& c) { c.DisableActionButtons(); });
    }
    Pause(kActionPauseMs);
}

// Reads Turn as the seat that has just acted; outside 1..kSeats the round is never complete.
bool Game::IsRoundComplete() const {
    const TableState& t = table;
    const int acting = t.Turn;
    if (acting < 1 || acting > kSeats) return false;
    if (t.Street == 0) {
        // Pre-flop with no raise, the round ends when the big blind (two seats after the dealer)
        // has acted.
        if (t.CurBet == t.BetUnit) return acting == NextSeat(NextSeat(t.Dealer));
        return NextSeatInHand(t, acting) == t.LastRaiser;
    }
    // Once the flop is out and no bet has been made, the round ends when the dealer has acted or
    // when no seat still in the hand sits between the acting seat and the dealer.
    if (t.CurBet == 0) {
        if (acting == t.Dealer) return true;
        // If the dealer is still in the hand, the walk finds it as a seat still due before
        // reaching the dealer test, which ends the walk at the latest.
        for (int seat = NextSeat(acting);; seat = NextSeat(seat)) {
            if (t.InHand[seat] == 1) return false;
            if (seat == t.Dealer) return true;
        }
    }
    // After a bet or raise, the round ends when the next seat still in the hand is the last
    // raiser.
    return NextSeatInHand(t, acting) == t.LastRaiser;
}

// Only RoundBet and Pot change; the seat's chips were already charged when it bet.
void Game::MoveToPot(int seat, std::int32_t amount) {
    Observe([&](TableObserver& o) { o.FlyChipsToPot(seat, amount); });
    table.Pot += amount;
    table.RoundBet[seat] = 0;
    Observe([](TableObserver& o) { o.DrawBets(); });
}

// CurBet returns to zero, so each later street opens unbet, which IsRoundComplete's no-bet branch
// reads.
void Game::CollectBetsIntoPot() {
    table.CurBet = 0;
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (table.RoundBet[seat] != 0) MoveToPot(seat, table.RoundBet[seat]);
    }
}

void Game::DealBoardCard(int place, int deckPlace, std::string_view sound) {
    table.BoardText[place] = deck.DeckText[deckPlace];
    table.BoardRank[place] = deck.DeckRank[deckPlace];
    Observe([&](TableObserver& o) { o.DrawBoardCard(place); });
    PlaySound(sound, SoundMode::kWait);
}

void Game::CloseBettingRound(bool announce) {
    TableState& t = table;
    if (announce && setup_.role.sharesSteps && network) network->SendRoundComplete();
    t.LastRaiser = 0;
    Control([](HandControls& c) { c.DisableActionButtons(); });
    Pause(kActionPauseMs);
    ResetSpeechToNames();
    CollectBetsIntoPot();

    // Street counts the board cards out: 0 deals the flop, 3 the turn and 4 the river; at 5 the
    // closing round leads to the showdown.
    switch (t.Street) {
        case 0:
            DealBoardCard(1, DealPositions::kFlopFirst, "WPrik_1");
            DealBoardCard(2, DealPositions::kFlopFirst + 1, "WPrik_2");
            DealBoardCard(3, DealPositions::kFlopFirst + 2, "WPrik_3");
            t.Street = 3;
            break;
        case 3:
            DealBoardCard(4, DealPositions::kTurnPlace, "WPrik_1");
            t.Street = 4;
            // The big unit applies from the turn on.
            t.BetUnit = kBigBetUnit;
            break;
        case 4:
            DealBoardCard(5, DealPositions::kRiverPlace, "WPrik_1");
            t.Street = 5;
            break;
        default:
            Showdown();
            EndOfHand(announce);
            return;
    }
    // Later streets start with the first seat in the hand after the dealer.
    t.Turn = NextSeatInHand(t, t.Dealer);
    Observe([](TableObserver& o) { o.RedrawTable(); });
    Pause(kActionPauseMs);
    if (t.Turn == kOwnSeat) Control([](HandControls& c) { c.PreparePlayerTurn(); });
}

// The highest-numbered seat still in the hand takes the pot; if no seat remains, nothing is
// awarded.
void Game::SettleLastSeat(bool announce) {
    if (announce && setup_.role.sharesSteps && network) network->SendLastSeat();
    CollectBetsIntoPot();
    int last = 0;
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (table.InHand[seat] == 1) last = seat;
    }
    if (last != 0) AwardToLastSeat(last);
    EndOfHand(announce);
}

void Game::EndOfHand(bool announce) {
    TableState& t = table;
    t.Turn = kTurnHandOver;
    const TableRole& role = setup_.role;
    // The count is this copy's own, so each copy of a network game applies the rule to its own player.
    const bool gameComplete = role.handsPerGame > 0 && CountOf(role.gameCount) % role.handsPerGame == 0;
    // Only the copy that starts hands offers a next hand, and never after a game's last hand. With
    // handsPerGame 10, counts 10, 20 and so on complete a game; 0 never does.
    const bool nextEnabled = !gameComplete && role.startsHands;
    // Starts true for any ExitRule the switch does not name.
    bool exitEnabled = true;
    switch (role.exit) {
        case ExitRule::kAfterEveryHand:
            exitEnabled = true;
            break;
        case ExitRule::kAfterWholeGame:
            exitEnabled = gameComplete;
            break;
        case ExitRule::kWhenServerEnds:
            exitEnabled = false;
            break;
    }
    Control([&](HandControls& c) { c.ShowEndOfHandButtons(nextEnabled, exitEnabled); });
    if (role.handEndPauseMs > 0) Pause(role.handEndPauseMs);
    Control([](HandControls& c) { c.DisableRaiseButton(); });
    // MayEndGame follows the exit button's state.
    t.MayEndGame = exitEnabled;
    t.ChipsAtHandEnd = t.Chips[kOwnSeat];
    t.ScoreAtHandEnd = t.Score + t.Chips[kOwnSeat];
    if (announce && role.sharesSteps && network) network->SendHandOver();
}

// Returns an empty string when nothing is wrong; otherwise each fault ends with "; ".
std::string CheckTableConsistency(const Game& game) {
    const TableState& t = game.table;
    std::ostringstream faults;
    std::set<int> seen;
    auto note = [&](CardText card, const char* where) {
        const int number = CardNumberOfText(card);
        // Places without a card give number 0 and are skipped, so only real cards can collide.
        if (number == 0) return;
        if (!seen.insert(number).second) faults << "card " << AsciiOfCard(card) << " twice (" << where << "); ";
    };
    for (int seat = 1; seat <= kSeats; ++seat) {
        for (int place = 1; place <= kHoleCards; ++place) note(t.HoleText[seat][place], "hole");
    }
    for (int place = 1; place <= kBoardCards; ++place) note(t.BoardText[place], "board");
    const std::int32_t unit = t.BetUnit;
    const bool onLevel = t.CurBet == 0 || t.CurBet == unit || t.CurBet == 2 * unit || t.CurBet == 4 * unit ||
                         t.CurBet == kBetCapLevels * unit;
    if (!onLevel) faults << "CurBet " << t.CurBet << " is not a bet level; ";
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (t.RoundBet[seat] > t.CurBet) faults << "seat " << seat << " bet above CurBet; ";
    }
    // Only once the hand is over must the chips balance to zero and the pot be empty, since chips
    // are net balances that start each session at zero.
    if (t.Turn == kTurnHandOver) {
        std::int64_t sum = 0;
        for (int seat = 1; seat <= kSeats; ++seat) sum += t.Chips[seat];
        if (sum != 0) faults << "chips sum to " << sum << " after the hand; ";
        if (t.Pot != 0) faults << "pot not empty after the hand; ";
    }
    return faults.str();
}

}  // namespace kavra
