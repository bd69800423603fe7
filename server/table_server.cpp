#include "table_server.h"

#include <sodium.h>

#include "metrics.h"
#include "protocol/seat_secret.h"
#include "server_log.h"
#include "table_server_parts.h"

namespace kavra::server {

namespace {

using tables::Clock;
using tables::Ending;
using tables::Phase;
using tables::Table;
using tables::tcp;
using tables::Player;
using tables::SeatIndex;
namespace table = protocol::table;
using table::Frame;
using table::GameStep;

bool SameSecret(const std::string& stored, const std::string& presented) {
    return protocol::IsSeatSecret(presented) && stored.size() == presented.size() &&
           sodium_memcmp(stored.data(), presented.data(), presented.size()) == 0;
}

}  // namespace

template <typename Call>
auto TableServer::Impl::Guard(std::string_view what, Call&& call) -> std::optional<decltype(call())> {
    try {
        return call();
    } catch (const std::exception& e) {
        ProcessMetrics().storeErrors.fetch_add(1);
        log::Limited("table-store-error", std::chrono::seconds(10), {{"call", what}, {"error", e.what()}});
        return std::nullopt;
    }
}

void TableServer::Impl::CountSeats() {
    std::int64_t held = 0;
    for (const auto& t : tables)
        for (const auto& c : t->seats) held += c ? 1 : 0;
    ProcessMetrics().seatsHeld.store(held);
}

void TableServer::Impl::Bad(Connection& c) {
    if (++c.badFrames >= options.maxBadFrames) c.CloseNow();
}

// A seat whose copy sends a step the game cannot take is out of step with the table, or lying
// about it: it leaves the table, and the others hear of it as of any seat that leaves.
void TableServer::Impl::Contradicts(Connection& c) { c.CloseNow(); }

void TableServer::Impl::OnFrame(Connection& c, const Frame& f) {
    if (c.closing) return;
    // The rate allowance refills steadily up to a burst of twice the rate. A computer player acts
    // once a pause, and a dropped step of its own would stall the table.
    if (!c.bot) {
        const auto now = Clock::now();
        const double rate = options.framesPerSecond;
        c.tokens = std::min(2 * rate, c.tokens + rate * std::chrono::duration<double>(now - c.lastRefill).count());
        c.lastRefill = now;
        if (c.tokens < 1) return Bad(c);
        c.tokens -= 1;
    }

    Table& t = c.table;
    if (c.seat == 0) {
        if (f.kind != Frame::Kind::kAnnounce || !f.wellFormed) return c.CloseNow();
        return Announce(c, f);
    }
    if (!f.wellFormed || f.seat != c.seat) return Bad(c);
    switch (f.kind) {
        case Frame::Kind::kChat:
            Relay(t, c.seat, table::RelayedFrame(f.raw, c.seat));
            return;
        case Frame::Kind::kGame:
            return OnGameStep(c, f);
        case Frame::Kind::kNextHand:
            // Only seat 1 asks, and only once the hand has ended; the last one ends the game itself.
            if (t.phase != Phase::Playing || c.seat != 1 || !t.referee->HandOver()) return Contradicts(c);
            return Deal(t);
        case Frame::Kind::kTimeOut:
            if (t.phase != Phase::Playing) return Bad(c);
            return EndGame(t, Ending::kTimedOut, c.seat);
        case Frame::Kind::kLeaveSeat:
            c.CloseAfterWrites();
            return;
        case Frame::Kind::kResult:
            // The chips are the server's own; a result before the game has ended claims an end
            // that has not come. After the end the connection is closing and takes no frame.
            if (t.phase == Phase::Playing) return Contradicts(c);
            return Bad(c);
        case Frame::Kind::kAnnounce:
        case Frame::Kind::kDeal:
        case Frame::Kind::kEnd:
        case Frame::Kind::kLeft:
        case Frame::Kind::kUnknown:
            return Bad(c);  // only the server sends these, and a seat announces once
    }
}

// Only seat 1 starts hands and closes rounds, an action comes from the seat whose turn it is, and
// every step must be one the game can take there; a step reaches the others only then.
void TableServer::Impl::OnGameStep(Connection& c, const Frame& f) {
    Table& t = c.table;
    if (t.phase != Phase::Playing) return Contradicts(c);
    SeatGame& game = *t.referee;
    const bool action = f.step == GameStep::kAction;
    if ((action && game.AwaitedSeat() != c.seat) || (!action && c.seat != 1)) return Contradicts(c);
    if (!game.Step(static_cast<char>(f.step), f.code)) return Contradicts(c);
    Relay(t, c.seat, table::RelayedFrame(f.raw, c.seat));
    TouchStall(t);
    if (game.HandOver() && t.handsDealt >= options.hands) EndGame(t, Ending::kComplete, 0);
}

void TableServer::Impl::Announce(Connection& c, const Frame& f) {
    Table& t = c.table;
    const int seat = f.namedSeat;
    // A table in play, retired by a stop or not yet freed in the database after its last game takes
    // nobody new.
    if (t.phase != Phase::Waiting || t.retired || draining || writes.Waiting(t.number)) return c.CloseNow();
    // The seat's holder took it with the account's password and got the secret in the reply: the
    // secret, not the address, tells its connection apart. Without the database it cannot be told:
    // the copy may connect again.
    const auto read = Guard("read seat", [&] { return store.ReadTourSeat(t.number, seat); });
    if (!read) return c.CloseNow();
    const auto& held = *read;
    if (!held || !SameSecret(held->secret, f.secret)) return c.CloseNow();
    // A copy that connects again replaces its earlier connection.
    if (auto& old = t.seats[SeatIndex(seat)]; old && old.get() != &c) {
        auto previous = old;
        old.reset();
        previous->CloseNow();
    }
    c.seat = seat;
    c.nick = held->nick;
    c.secret = f.secret;
    c.timer.cancel();
    t.seats[SeatIndex(seat)] = c.shared_from_this();
    CountSeats();
    if (seat == 1) ArmBots(t);
    StartIfFull(t);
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
    const Frame f = table::ParseFrame(frame);
    if (f.kind == Frame::Kind::kDeal) {
        c.bot->Deal(frame);
    } else {
        if (f.kind != Frame::Kind::kGame) return;
        c.bot->Step(static_cast<char>(f.step), f.code);
    }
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
    Broadcast(t, deal);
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
               t.number, [nick = p.nick, won, deals](ServiceStore& store) { store.AddTourResult(nick, won, deals); });
    }
}

void TableServer::Impl::Free(Table& t) {
    t.botTimer.cancel();
    t.startRetry.cancel();
    t.referee.reset();
    t.players = {};
    Submit(log::Line("free", {{"table", t.number}}), t.number,
           [number = t.number](ServiceStore& store) { store.FreeTourTable(number); });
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

void TableServer::Impl::OnClosed(Connection& c) {
    Table& t = c.table;
    if (c.seat == 0) return;
    auto& slot = t.seats[SeatIndex(c.seat)];
    if (slot.get() != &c) return;  // replaced, or the table was freed
    auto keep = slot;
    slot.reset();
    CountSeats();
    if (t.phase == Phase::Waiting) {
        // Before the game a leaving seat frees its seat, and the later seats go with it; a seat the
        // lobby has given to someone else meanwhile stays his. Without the database the freeing
        // waits, and so does the table.
        const auto cleared = Guard("free seat", [&] { return store.ClearOwnTourSeat(t.number, c.seat, c.nick); });
        if (!cleared)
            Submit(log::Line("free-seat", {{"table", t.number}, {"seat", c.seat}, {"nick", c.nick}}), t.number,
                   [number = t.number, seat = c.seat, nick = c.nick](ServiceStore& store) {
                       store.ClearOwnTourSeat(number, seat, nick);
                   });
        else if (!*cleared) return;
        for (int s = c.seat + 1; s <= kSeats; ++s)
            if (auto& later = t.seats[SeatIndex(s)]) {
                auto gone = later;
                later.reset();
                gone->CloseNow();
            }
        if (c.seat == 1) t.botTimer.cancel();
        else ArmBots(t);  // seat 1 still waits: the freed seats may go to computer players again
        return;
    }
    EndGame(t, Ending::kLeft, c.seat);
}

bool TableServer::Impl::Owns(const Table& t) {
    const auto owner = Guard("read table owner", [&] { return store.ReadTourTableOwner(t.number); });
    return !owner || *owner == OwnerEntry(t.number);
}

void TableServer::Impl::Submit(std::string what, int table, TableWrites::Write write) {
    if (!writes.Submit(std::move(what), table, std::move(write))) ArmWrites();
}

void TableServer::Impl::ArmWrites() {
    const auto due = writes.NextDue();
    if (!due || writesArmed || stopped) return;
    writesArmed = true;
    writesTimer.expires_at(*due);
    writesTimer.async_wait([this](const asio::error_code& ec) {
        writesArmed = false;
        if (ec || stopped) return;
        writes.RetryDue();
        for (auto& t : tables)
            if (!writes.Waiting(t->number)) StartIfFull(*t);
        ArmWrites();
        CheckIdle();
    });
}

// A stop was asked for: tables without a game are freed and leave the lobby at once, and each
// table whose game runs does so when the game has ended.
void TableServer::Impl::BeginDrain() {
    draining = true;
    for (auto& t : tables) {
        t->botTimer.cancel();
        t->startRetry.cancel();
        if (t->phase == Phase::Playing) continue;
        for (auto& c : t->seats)
            if (c) c->CloseNow();
        t->seats = {};
        Submit(log::Line("free", {{"table", t->number}}), t->number,
               [number = t->number](ServiceStore& store) { store.FreeTourTable(number); });
        Retire(*t);
    }
    CountSeats();
    CheckIdle();
}

// The lobby stops listing the table as this process's, so nobody takes a seat there any more.
void TableServer::Impl::Retire(Table& t) {
    if (t.retired) return;
    t.retired = true;
    Submit(log::Line("leave-table", {{"table", t.number}}), t.number,
           [owner = OwnerEntry(t.number)](ServiceStore& store) { store.ClearTourTableOwner(owner); });
}

void TableServer::Impl::CheckIdle() {
    if (!draining || Playing() > 0 || !onIdle) return;
    auto idle = std::move(onIdle);
    onIdle = nullptr;
    idle();
}

int TableServer::Impl::Playing() const {
    int playing = 0;
    for (const auto& t : tables) playing += t->phase == Phase::Playing ? 1 : 0;
    return playing;
}

TableServer::TableServer(ServiceStore& store, TableServerOptions options)
    : impl_(std::make_unique<Impl>(store, std::move(options))) {}

TableServer::~TableServer() { Stop(); }

bool TableServer::Start() {
    if (sodium_init() < 0) return false;
    Impl& s = *impl_;
    const TableServerOptions& o = s.options;
    asio::error_code ec;
    const auto address = asio::ip::make_address(o.address, ec);
    if (ec || o.firstTable < 1 || o.lastTable < o.firstTable || o.basePort <= 0 || o.basePort + o.lastTable > 65535)
        return false;
    for (int n = o.firstTable; n <= o.lastTable; ++n) {
        auto t = std::make_unique<Table>(s, n, s.io);
        if (o.dealSeed) t->dealRandom.Seed(*o.dealSeed ^ (static_cast<std::uint64_t>(n) << 32));
        const tcp::endpoint endpoint(address, static_cast<unsigned short>(o.basePort + n));
        t->acceptor.open(endpoint.protocol(), ec);
        if (!ec) t->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
        if (!ec) t->acceptor.bind(endpoint, ec);
        if (!ec) t->acceptor.listen(asio::socket_base::max_listen_connections, ec);
        if (ec) {
            s.tables.clear();
            return false;
        }
        s.tables.push_back(std::move(t));
    }
    // Seats of these tables belong to connections of an earlier run, which are gone. A database
    // that does not take it now gets it when it is back.
    for (auto& t : s.tables) {
        s.Submit(log::Line("free", {{"table", t->number}}), t->number,
                 [number = t->number](ServiceStore& store) { store.FreeTourTable(number); });
        s.Submit(log::Line("serve-table", {{"table", t->number}}), t->number,
                 [owner = s.OwnerEntry(t->number)](ServiceStore& store) { store.SetTourTableOwner(owner); });
    }
    for (auto& t : s.tables) s.Accept(*t);
    s.thread = std::thread([&s] { s.io.run(); });
    return true;
}

void TableServer::Drain(std::function<void()> idle) {
    Impl& s = *impl_;
    if (!s.thread.joinable()) return idle();
    asio::post(s.io, [&s, idle = std::move(idle)]() mutable {
        ProcessMetrics().draining.store(1);
        s.onIdle = std::move(idle);
        if (!s.draining) s.BeginDrain();
        else s.CheckIdle();
    });
}

void TableServer::Stop() {
    Impl& s = *impl_;
    if (!s.thread.joinable()) return;
    asio::post(s.io, [&s] {
        // A game still running is cut: every deal played so far is recorded, and the copies hear
        // that the game has ended.
        for (auto& t : s.tables) s.EndGame(*t, Ending::kCut, 0);
        s.stopped = true;
        s.writesTimer.cancel();
        for (auto& t : s.tables) {
            asio::error_code ignored;
            t->acceptor.close(ignored);
            t->acceptRetry.cancel();
            t->stallTimer.cancel();
            t->botTimer.cancel();
            t->startRetry.cancel();
            for (auto& c : t->seats)
                if (c) c->CloseNow();
            for (auto& waiting : t->unannounced)
                if (const auto c = waiting.lock()) c->CloseNow();
        }
        // The loop ends once the end frames are written; a copy that does not take them within a
        // moment is not waited for.
        s.stopTimer.expires_after(std::chrono::seconds(1));
        s.stopTimer.async_wait([&s](const asio::error_code&) { s.io.stop(); });
    });
    s.thread.join();
    // What the database has not taken yet gets a last try within a bound; what is left is on the
    // log, with every field needed to enter it by hand.
    s.writes.Flush(Clock::now() + s.options.stopWrites);
    for (auto& t : s.tables) {
        if (!s.Owns(*t)) continue;
        s.Guard("free table", [&] { return s.store.FreeTourTable(t->number), true; });
        s.Guard("leave table", [&] { return s.store.ClearTourTableOwner(s.OwnerEntry(t->number)), true; });
    }
    ProcessMetrics().draining.store(0);
}

}  // namespace kavra::server
