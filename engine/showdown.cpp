// The end of a hand: the showdown with its winners and pot division, the pot to the last seat,
// and handing the session result to the records.
#include "fair_deal.h"
#include "game.h"

namespace kavra {

void Game::Showdown() {
    TableState& t = table;
    HandValue best = kNoHand;
    winners = {};
    for (int seat = 1; seat <= kSeats; ++seat) {
        // A hand this copy cannot see (a table that deals fair shows it before the showdown runs)
        // is never rated: hidden cards are no cards.
        if (t.InHand[seat] != 1 || !IsKnownHand(t.HoleText[seat])) continue;
        showdownHands[seat] =
            BestHand(t.HoleText[seat].data(), t.HoleRank[seat].data(), t.BoardText.data(), t.BoardRank.data());
        switch (CompareHands(showdownHands[seat].value, best)) {
            case HandOrder::kFirstBetter:
                best = showdownHands[seat].value;
                winners = {};
                winners[seat] = true;
                break;
            case HandOrder::kEqual:
                winners[seat] = true;
                break;
            case HandOrder::kSecondBetter:
                break;
        }
    }
    resultName = HandName(best, word);

    int winnerCount = 0;
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (!winners[seat]) continue;
        ++winnerCount;
        Observe([&](TableObserver& o) { o.ShowSpeech(seat, resultName, SpeechColour::kRed); });
        const BestHandResult& hand = showdownHands[seat];
        for (std::uint8_t place : hand.holePlaces) t.HoleMark[seat][place] = true;
        for (std::uint8_t place : hand.boardPlaces) t.BoardMark[place] = true;
    }
    Observe([&](TableObserver& o) { o.DrawBoard(); });
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (t.InHand[seat] != 1) continue;
        t.FaceUp[seat] = true;
        Observe([&](TableObserver& o) { o.ShowSeatCards(seat, true); });
    }
    Observe([](TableObserver& o) { o.RedrawTable(); });
    Pause(kShowdownPauseMs);
    if (winnerCount == 0) return;  // cannot happen with a seat in the hand; keeps the pot safe

    // Every share is booked before anything is shown; the remainder goes one chip each to the first
    // winners in oddChipSeats order (the lowest seats in a local game, the lowest players at a network
    // table, so every copy ends the hand with the same chips).
    OneBased<std::int32_t, kSeats> share{};
    const std::int32_t each = t.Pot / winnerCount;
    std::int32_t remainder = t.Pot % winnerCount;
    for (int order = 1; order <= kSeats; ++order) {
        const int seat = setup_.orders.oddChipSeats[order];
        if (!winners[seat]) continue;
        share[seat] = each + (remainder > 0 ? 1 : 0);
        if (remainder > 0) --remainder;
        t.Chips[seat] += share[seat];
    }

    if (winnerCount == 1) {
        int winner = 1;
        while (!winners[winner]) ++winner;
        t.Pot = 0;
        Observe([&](TableObserver& o) {
            o.DrawBets();
            o.FlyChipsToSeat(winner, share[winner]);
            o.RedrawSeat(winner);
        });
    } else {
        for (int seat = 1; seat <= kSeats; ++seat) {
            if (!winners[seat]) continue;
            t.Pot -= share[seat];
            Observe([&](TableObserver& o) {
                o.ShowChipStack(seat, share[seat]);
                o.DrawBets();
                o.FlyChipsToSeat(seat, share[seat]);
                o.RedrawSeat(seat);
            });
        }
    }
    if (t.InHand[kOwnSeat] == 1) PlaySound(winners[kOwnSeat] ? "WKoGutX" : "WKoBadX", SoundMode::kAsync);
}

void Game::AwardToLastSeat(int seat) {
    TableState& t = table;
    winners = {};
    winners[seat] = true;
    Observe([&](TableObserver& o) { o.ShowSpeech(seat, Text("I take the bank!"), SpeechColour::kRed); });
    if (settings.openCardsAtEnd || seat == kOwnSeat) t.FaceUp[seat] = true;
    Observe([&](TableObserver& o) {
        for (int s = 1; s <= kSeats; ++s) o.ShowSeatCards(s, t.FaceUp[s]);
    });
    Pause(kShowdownPauseMs);
    const std::int32_t amount = t.Pot;
    t.Chips[seat] += amount;
    t.Pot = 0;
    // The emptied pot is drawn before the chips leave it, as at a showdown with one winner.
    Observe([&](TableObserver& o) {
        o.DrawBets();
        o.FlyChipsToSeat(seat, amount);
        o.RedrawSeat(seat);
    });
}

void Game::EndSession() {
    const TableState& t = table;
    SessionResult result;
    result.chips = t.Chips[kOwnSeat];
    result.handsInSession = t.HandsInSession;
    result.handNo = t.HandNo;
    result.score = t.Score;
    result.scoreAtHandEnd = t.ScoreAtHandEnd;
    result.playerName = t.SeatName[kOwnSeat];
    table.TableActive = false;
    if (records) records->RecordSessionEnd(result);
}

}  // namespace kavra
