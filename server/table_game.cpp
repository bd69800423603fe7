// The game at a table of the table server: its deals, the steps its seats send, its computer
// players, what a fair table's server tells the seats, and the end of a game.
#include <sodium.h>

#include "table_server_parts.h"

namespace kavra::server {

// Only seat 1 starts hands and closes rounds, an action comes from the seat whose turn it is, and
// every step must be one the game can take there; a step reaches the others only then.
void TableServer::Impl::OnGameStep(Connection& c, const Frame& f) {
    Table& t = c.table;
    if (t.phase != Phase::Playing) return Contradicts(c);
    SeatGame& game = *t.referee;
    const bool action = f.step == GameStep::kAction;
    if ((action && game.AwaitedSeat() != c.seat) || (!action && c.seat != 1)) return Contradicts(c);
    // At a fair table the rounds are the server's to close: it deals the board.
    if (t.fair && !action && f.step != GameStep::kHandStart) return Contradicts(c);
    if (!game.Step(static_cast<char>(f.step), f.code)) return Contradicts(c);
    Relay(t, c.seat, table::RelayedFrame(f.raw, c.seat));
    TouchStall(t);
    if (t.fair) DealerSteps(t);
    if (game.HandOver() && t.handsDealt >= options.hands) EndGame(t, Ending::kComplete, 0);
}

void TableServer::Impl::DealerSteps(Table& t) {
    SeatGame& game = *t.referee;
    const int turn = game.table().Turn;
    if (turn == kTurnRoundComplete) {
        const bool showdown = game.table().Street == kBoardCards;
        // The board the round closes on, dealt from the server's deck; at the river the hands in play.
        const std::string frame = showdown ? std::string() : table::FairBoardFrame(game.Board());
        if (!game.Step(static_cast<char>(GameStep::kRoundComplete), 0)) return;
        Broadcast(t, showdown ? table::ShownHandsFrame(game.HandsShown()) : frame);
    } else if (turn == kTurnOneSeatLeft) {
        if (!game.Step(static_cast<char>(GameStep::kLastSeat), 0)) return;
        Broadcast(t, table::LastSeatFrame());
    } else {
        return;
    }
    if (game.HandOver()) Broadcast(t, table::HandResultFrame(game.Result()));
}

void TableServer::Impl::StartIfFull(Table& t) {
    if (t.phase != Phase::Waiting) return;
    for (const auto& s : t.seats)
        if (!s) return;
    // The lobby may have freed a seat meanwhile, and someone else may hold it now: each connection
    // must still be its seat's.
    std::array<Player, kSeats> players{};
    for (int s = 1; s <= kSeats; ++s) {
        auto& c = t.seats[SeatIndex(s)];
        const auto read = Guard("read seat", [&] { return store.ReadTourSeat(t.number, s); });
        if (!read) return RetryStart(t);
        const auto& held = *read;
        if (!held || held->nick != c->nick || held->secret != c->secret) {
            auto stale = c;
            c.reset();
            stale->CloseNow();
            return;
        }
        players[SeatIndex(s)] = {held->nick, c->bot != nullptr};
    }
    if (!Owns(t)) {
        // Another process serves this table now; its seats are that one's to fill.
        for (auto& c : t.seats) {
            if (c) c->CloseNow();
            c.reset();
        }
        return;
    }
    // In play, the lobby can no longer free the seats; a game the database cannot mark so waits.
    if (!Guard("mark table playing", [&] { return store.SetTourTablePlaying(t.number, true), true; }))
        return RetryStart(t);
    t.botTimer.cancel();
    t.startRetry.cancel();
    t.startAttempts = 0;
    t.players = players;
    t.phase = Phase::Playing;
    t.handsDealt = 0;
    t.referee = std::make_unique<SeatGame>(1, SeatGame::Chair::kFollows);
    ProcessMetrics().tablesPlaying.fetch_add(1);
    Deal(t);
}

// A full table whose start the database did not take: the seats keep their connections and the
// start is tried again, after a pause that grows to a few seconds.
void TableServer::Impl::RetryStart(Table& t) {
    const auto pause = std::chrono::milliseconds(250) * (1 << std::min(t.startAttempts++, 4));
    t.startRetry.expires_after(pause);
    t.startRetry.async_wait([this, &t](const asio::error_code& ec) {
        if (!ec && !stopped) StartIfFull(t);
    });
}

void TableServer::Impl::ArmBots(Table& t) {
    if (options.botsAfter.count() <= 0 || t.phase != Phase::Waiting || !t.seats[0]) return;
    t.botTimer.expires_after(options.botsAfter);
    t.botTimer.async_wait([this, &t](const asio::error_code& ec) {
        if (!ec && !stopped) FillWithBots(t);
    });
}

// Seat 1 has waited long enough: every seat nobody holds goes to a computer player. A seat a person
// holds but has not connected yet stays his. While the table still waits this runs again after the
// same time, since the lobby may free seats meanwhile without a word to the tables.
void TableServer::Impl::FillWithBots(Table& t) {
    if (t.phase != Phase::Waiting || !t.seats[0] || draining || t.retired) return;
    // Without the database the seats cannot be told: the next wait tries again.
    std::array<bool, kSeats> held{};
    for (int s = 1; s <= kSeats; ++s) {
        const auto read = Guard("read seat", [&] { return store.ReadTourSeat(t.number, s).has_value(); });
        if (!read) return ArmBots(t);
        held[SeatIndex(s)] = *read;
    }
    if (!held[0]) return;
    for (int s = 2; s <= kSeats; ++s) {
        auto& slot = t.seats[SeatIndex(s)];
        // A computer player whose seat record went with an earlier seat the lobby freed.
        if (slot && slot->bot && !held[SeatIndex(s)]) {
            slot->CloseNow();
            slot.reset();
        }
    }
    for (int s = 2; s <= kSeats; ++s) {
        auto& slot = t.seats[SeatIndex(s)];
        if (held[SeatIndex(s)] || slot) continue;
        TourSeat record;
        record.table = t.number, record.seat = s, record.nick = BotNick(t.number, s);
        // A name an old account still holds at another table: the next try may find it free.
        const auto taken = Guard("take computer seat", [&] { return store.TakeBotSeat(record); });
        if (taken != SeatResult::Done) break;
        auto c = std::make_shared<Connection>(tcp::socket(io), t);
        c->bot = std::make_unique<SeatGame>(s, SeatGame::Chair::kComputerPlays);
        c->seat = s;
        c->nick = record.nick;
        slot = c;
    }
    CountSeats();
    StartIfFull(t);
    ArmBots(t);
}

void TableServer::Impl::BotReceive(Connection& c, const std::string& frame) {
    if (c.closed || c.closing || !c.bot || c.seat == 0) return;
    // The computer player takes what its seat's copy would: at a fair table only its own cards, the
    // board and the hands shown, so it decides from what that seat may see.
    c.bot->Receive(table::ParseFrame(frame));
    if (!c.bot->OwnTurn()) return;
    c.timer.expires_after(options.botPause);
    c.timer.async_wait([this, self = c.shared_from_this()](const asio::error_code& ec) {
        if (ec || stopped || self->closed || self->closing || self->seat == 0) return;
        if (const auto step = self->bot->Act()) OnFrame(*self, table::ParseFrame(*step));
    });
}

void TableServer::Impl::Deal(Table& t) {
    // A table another process has taken over meanwhile is not dealt at: the game ends with the
    // hands it had.
    if (t.handsDealt > 0 && !Owns(t)) return EndGame(t, Ending::kComplete, 0);
    // Fisher-Yates with the system's cryptographic generator for every draw (the seeded one in tests).
    std::array<int, kDeckSize> cards{};
    for (int i = 0; i < kDeckSize; ++i) cards[static_cast<std::size_t>(i)] = i + 1;
    for (std::uint32_t i = kDeckSize - 1; i > 0; --i) {
        const std::uint32_t draw = options.dealSeed ? t.dealRandom.Uniform(i + 1) - 1 : randombytes_uniform(i + 1);
        std::swap(cards[i], cards[draw]);
    }
    Deck deck;
    for (int place = 1; place <= kDeckSize; ++place) {
        deck.DeckText[place] = CardTextOfNumber(cards[static_cast<std::size_t>(place - 1)]);
        deck.DeckRank[place] = RankOfText(deck.DeckText[place]);
    }
    ++t.handsDealt;
    const std::string deal = table::DealFrame(deck);
    t.referee->Deal(deal);
    if (t.fair) {
        for (auto& s : t.seats)
            if (s) s->Send(table::FairHoleFrame(t.referee->HoleOf(s->seat)));
    } else {
        Broadcast(t, deal);
    }
    TouchStall(t);
}

void TableServer::Impl::Relay(Table& t, int from, std::string_view frame) {
    for (auto& s : t.seats)
        if (s && s->seat != from) s->Send(frame);
}

void TableServer::Impl::Broadcast(Table& t, std::string_view frame) {
    for (auto& s : t.seats)
        if (s) s->Send(frame);
}

void TableServer::Impl::TouchStall(Table& t) {
    t.stallDeadline = Clock::now() + options.stallLimit;
    if (!t.stallArmed) ArmStall(t);
}

void TableServer::Impl::ArmStall(Table& t) {
    t.stallArmed = true;
    t.stallTimer.expires_at(t.stallDeadline);
    t.stallTimer.async_wait([this, &t](const asio::error_code& ec) {
        t.stallArmed = false;
        if (ec || stopped || t.phase != Phase::Playing) return;
        if (Clock::now() < t.stallDeadline) return ArmStall(t);
        // The seat whose step the table waits for has run out of time, whether its copy is still
        // there or not.
        EndGame(t, Ending::kTimedOut, t.referee->AwaitedSeat());
    });
}

// The chips recorded are always the server's own: when every deal is played, those of the last
// hand; when a seat leaves or runs out of time in the middle of a hand, or a stop cuts the game,
// those the last finished hand left, so that leaving or waiting never takes back a loss.
void TableServer::Impl::EndGame(Table& t, Ending how, int seat) {
    if (t.phase != Phase::Playing) return;
    Record(t, t.referee->ChipsAtLastHandEnd(), how, seat);
    switch (how) {
        case Ending::kComplete:
        case Ending::kCut:
            // A cut game ends for the copies as one played to its end: they can leave the table
            // and keep what they have.
            Broadcast(t, table::EndFrame());
            break;
        case Ending::kLeft:
            Relay(t, seat, table::LeftFrame(seat));
            break;
        case Ending::kTimedOut:
            Relay(t, seat, table::TimeOutFrame(seat));
            break;
    }
    ProcessMetrics().tablesPlaying.fetch_sub(1);
    ProcessMetrics().gamesFinished.fetch_add(1);
    Free(t);
    CheckIdle();
}

void TableServer::Impl::Record(Table& t, const table::Chips& chips, Ending how, int seat) {
    static constexpr const char* kEndings[] = {"complete", "left", "timed-out", "cut"};
    std::string players;
    for (int s = 1; s <= kSeats; ++s) {
        const Player& p = t.players[SeatIndex(s)];
        players.append(s > 1 ? "," : "").append(p.nick.empty() ? "-" : p.nick).append(":");
        players.append(std::to_string(chips[SeatIndex(s)]));
    }
    log::Event("game-end", {{"table", t.number},
                            {"ending", kEndings[static_cast<int>(how)]},
                            {"seat", seat},
                            {"deals", t.handsDealt},
                            {"chips", players}});
    for (int s = 1; s <= kSeats; ++s) {
        const Player& p = t.players[SeatIndex(s)];
        // The computer players take no place in the tournament's figures.
        if (p.computer || p.nick.empty()) continue;
        const std::int32_t won = chips[SeatIndex(s)], deals = t.handsDealt;
        Submit(log::Line("result", {{"table", t.number}, {"nick", p.nick}, {"chips", won}, {"deals", deals}}),
               t.number, [nick = p.nick, won, deals](ServiceStore& db) { db.AddTourResult(nick, won, deals); });
    }
}

void TableServer::Impl::Free(Table& t) {
    t.botTimer.cancel();
    t.startRetry.cancel();
    t.referee.reset();
    t.players = {};
    Submit(log::Line("free", {{"table", t.number}}), t.number,
           [number = t.number](ServiceStore& db) { db.FreeTourTable(number); });
    t.phase = Phase::Waiting;
    t.handsDealt = 0;
    auto seats = t.seats;
    t.seats = {};
    // The freed connections belong to no seat any more: nothing they still send reaches the
    // next game at this table.
    for (auto& s : seats)
        if (s) {
            s->seat = 0;
            s->CloseAfterWrites();
        }
    CountSeats();
    if (draining) Retire(t);
}

}  // namespace kavra::server
