#include "table_server.h"

#include <sodium.h>

#include <array>
#include <asio.hpp>
#include <deque>
#include <thread>
#include <vector>

#include "engine/random.h"
#include "protocol/seat_secret.h"
#include "protocol/table_frames.h"
#include "seat_game.h"
#include "store.h"

namespace kavra::server {

namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;
namespace table = protocol::table;
using table::Frame;
using table::GameStep;

// A copy that stops reading would make its queue grow for as long as the others talk.
constexpr std::size_t kMaxQueuedFrames = 1000;
// After a failed accept (no file descriptors left) the table listens again after this pause
// instead of failing again at once.
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);

std::size_t SeatIndex(int seat) { return static_cast<std::size_t>(seat - 1); }

bool SameSecret(const std::string& stored, const std::string& presented) {
    return protocol::IsSeatSecret(presented) && stored.size() == presented.size() &&
           sodium_memcmp(stored.data(), presented.data(), presented.size()) == 0;
}

struct Table;

struct Connection : std::enable_shared_from_this<Connection> {
    Connection(tcp::socket s, Table& t) : socket(std::move(s)), table(t), timer(socket.get_executor()) {}

    tcp::socket socket;  // never opened for a computer player
    Table& table;
    // The time to announce; a computer player's pause before its step.
    asio::steady_timer timer;
    // A computer player's game; its frames go to it instead of a socket.
    std::unique_ptr<SeatGame> bot;
    int seat = 0;  // 0 until a valid announce
    // Who announced: the seat's holder and the secret it presented (empty for a computer player).
    std::string nick, secret;
    table::FrameReader reader{table::FrameSource::kSeat};
    std::array<char, 1024> buffer{};
    // Frames wait in `pending` while a write is under way and go out together in the next one.
    std::string pending, writing;
    std::size_t pendingFrames = 0, writingFrames = 0;
    bool closing = false;  // closes once the waiting frames are written
    bool closed = false;
    int badFrames = 0;
    double tokens = 0;  // the rate allowance, in frames
    Clock::time_point lastRefill = Clock::now();

    void Send(std::string_view frame);
    void CloseAfterWrites();
    void CloseNow();
    void Read();
    void Write();
};

enum class Phase { Waiting, Playing };

// How a game ends: every deal played, or early by a seat that left or ran out of time.
enum class Ending { kComplete, kLeft, kTimedOut };

struct Player {
    std::string nick;
    bool computer = false;
};

struct Table {
    Table(TableServer::Impl& s, int n, asio::io_context& io)
        : server(s), number(n), acceptor(io), acceptRetry(io), stallTimer(io), botTimer(io), dealRandom(dealClock) {}
    TableServer::Impl& server;
    int number;
    tcp::acceptor acceptor;
    asio::steady_timer acceptRetry;
    // A step moves the deadline on; the timer is armed once and follows it when it fires, so a step
    // costs no timer operation.
    asio::steady_timer stallTimer;
    Clock::time_point stallDeadline;
    bool stallArmed = false;
    asio::steady_timer botTimer;  // runs while seat 1 waits, when computer players are on
    std::array<std::shared_ptr<Connection>, kSeats> seats{};
    // Connections that have not announced yet, oldest first (some may have gone meanwhile).
    std::deque<std::weak_ptr<Connection>> unannounced;
    // While a game runs: who plays it, and the game from seat 1's view, fed with every deal and step.
    std::array<Player, kSeats> players{};
    std::unique_ptr<SeatGame> referee;
    Phase phase = Phase::Waiting;
    int handsDealt = 0;
    // The seeded deals of tests; the clock is never read, the seed is set once at the start.
    SteppingClock dealClock{0};
    Random dealRandom;
};

}  // namespace

struct TableServer::Impl {
    ServiceStore& store;
    TableServerOptions options;
    asio::io_context io;
    std::vector<std::unique_ptr<Table>> tables;
    std::thread thread;
    bool stopped = false;

    Impl(ServiceStore& s, TableServerOptions o) : store(s), options(std::move(o)) {
        if (options.announceAddress.empty()) options.announceAddress = options.address;
    }

    TourTableOwner OwnerEntry(int table) const { return {table, options.announceAddress, options.basePort + table}; }
    bool Owns(const Table& t) { return store.ReadTourTableOwner(t.number) == OwnerEntry(t.number); }

    void Accept(Table& t);
    void Admit(Table& t, tcp::socket socket);
    void OnFrame(Connection& c, const Frame& f);
    void OnGameStep(Connection& c, const Frame& f);
    void OnClosed(Connection& c);
    void Bad(Connection& c);
    void Contradicts(Connection& c);
    void Announce(Connection& c, const Frame& f);
    void StartIfFull(Table& t);
    void ArmBots(Table& t);
    void FillWithBots(Table& t);
    void BotReceive(Connection& c, const std::string& frame);
    void Deal(Table& t);
    void Relay(Table& t, int from, std::string_view frame);
    void Broadcast(Table& t, std::string_view frame);
    void TouchStall(Table& t);
    void ArmStall(Table& t);
    void EndGame(Table& t, Ending how, int seat);
    void Record(Table& t, const table::Chips& chips);
    void Free(Table& t);
};

namespace {

void Connection::Send(std::string_view frame) {
    if (closed || closing) return;
    if (bot) {
        // Taken on a later turn of the loop, as a copy would read it, never inside the sender's step.
        asio::post(socket.get_executor(), [self = shared_from_this(), frame = std::string(frame)] {
            self->table.server.BotReceive(*self, frame);
        });
        return;
    }
    if (pendingFrames + writingFrames >= kMaxQueuedFrames) return CloseNow();
    pending.append(frame);
    ++pendingFrames;
    if (writing.empty()) Write();
}

void Connection::Write() {
    writing.swap(pending);
    writingFrames = pendingFrames;
    pending.clear();
    pendingFrames = 0;
    asio::async_write(socket, asio::buffer(writing),
                      [self = shared_from_this()](const asio::error_code& ec, std::size_t) {
                          self->writing.clear();
                          self->writingFrames = 0;
                          if (ec) return self->CloseNow();
                          if (!self->pending.empty()) self->Write();
                          else if (self->closing) self->CloseNow();
                      });
}

void Connection::CloseAfterWrites() {
    if (closed) return;
    closing = true;
    if (writing.empty() && pending.empty()) CloseNow();
}

void Connection::CloseNow() {
    if (closed) return;
    closed = true;
    asio::error_code ignored;
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    timer.cancel();
}

void Connection::Read() {
    socket.async_read_some(asio::buffer(buffer),
                           [self = shared_from_this()](const asio::error_code& ec, std::size_t n) {
                               auto& server = self->table.server;
                               if (ec || self->closed) {
                                   self->CloseNow();
                                   server.OnClosed(*self);
                                   return;
                               }
                               for (const auto& f : self->reader.Feed(std::string_view(self->buffer.data(), n))) {
                                   if (self->closed) break;
                                   server.OnFrame(*self, f);
                               }
                               if (self->closed) {
                                   server.OnClosed(*self);
                                   return;
                               }
                               self->Read();
                           });
}

}  // namespace

void TableServer::Impl::Accept(Table& t) {
    t.acceptor.async_accept([this, &t](const asio::error_code& ec, tcp::socket socket) {
        if (stopped || ec == asio::error::operation_aborted) return;
        if (ec) {
            t.acceptRetry.expires_after(kAcceptRetry);
            t.acceptRetry.async_wait([this, &t](const asio::error_code& e) {
                if (!e && !stopped) Accept(t);
            });
            return;
        }
        Admit(t, std::move(socket));
        Accept(t);
    });
}

void TableServer::Impl::Admit(Table& t, tcp::socket socket) {
    asio::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    // Make room among the connections that have not announced yet, oldest first.
    std::erase_if(t.unannounced, [](const std::weak_ptr<Connection>& w) {
        const auto c = w.lock();
        return !c || c->closed || c->seat != 0;
    });
    while (t.unannounced.size() >= std::max<std::size_t>(options.maxUnannounced, 1)) {
        if (const auto oldest = t.unannounced.front().lock()) oldest->CloseNow();
        t.unannounced.pop_front();
    }
    auto c = std::make_shared<Connection>(std::move(socket), t);
    c->tokens = 2.0 * options.framesPerSecond;
    c->timer.expires_after(options.announceLimit);
    c->timer.async_wait([c](const asio::error_code& e) {
        if (!e && c->seat == 0) c->CloseNow();
    });
    t.unannounced.push_back(c);
    c->Read();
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
    if (t.phase != Phase::Waiting) return c.CloseNow();
    // The seat's holder took it with the account's password and got the secret in the reply: the
    // secret, not the address, tells its connection apart.
    const auto held = store.ReadTourSeat(t.number, seat);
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
        const auto held = store.ReadTourSeat(t.number, s);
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
    t.botTimer.cancel();
    t.players = players;
    t.phase = Phase::Playing;
    t.handsDealt = 0;
    t.referee = std::make_unique<SeatGame>(1, SeatGame::Chair::kFollows);
    store.SetTourTablePlaying(t.number, true);
    Deal(t);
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
    if (t.phase != Phase::Waiting || !t.seats[0] || !store.ReadTourSeat(t.number, 1)) return;
    std::array<bool, kSeats> held{};
    for (int s = 2; s <= kSeats; ++s) held[SeatIndex(s)] = store.ReadTourSeat(t.number, s).has_value();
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
        if (store.TakeBotSeat(record) != SeatResult::Done) break;
        auto c = std::make_shared<Connection>(tcp::socket(io), t);
        c->bot = std::make_unique<SeatGame>(s, SeatGame::Chair::kComputerPlays);
        c->seat = s;
        c->nick = record.nick;
        slot = c;
    }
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
// hand; when a seat leaves or runs out of time in the middle of a hand, those the last finished
// hand left, so that leaving or waiting never takes back a loss.
void TableServer::Impl::EndGame(Table& t, Ending how, int seat) {
    if (t.phase != Phase::Playing) return;
    switch (how) {
        case Ending::kComplete:
            Record(t, t.referee->ChipsAtLastHandEnd());
            Broadcast(t, table::EndFrame());
            break;
        case Ending::kLeft:
            Record(t, t.referee->ChipsAtLastHandEnd());
            Relay(t, seat, table::LeftFrame(seat));
            break;
        case Ending::kTimedOut:
            Record(t, t.referee->ChipsAtLastHandEnd());
            Relay(t, seat, table::TimeOutFrame(seat));
            break;
    }
    Free(t);
}

void TableServer::Impl::Record(Table& t, const table::Chips& chips) {
    for (int s = 1; s <= kSeats; ++s) {
        const Player& p = t.players[SeatIndex(s)];
        // The computer players take no place in the tournament's figures.
        if (p.computer || p.nick.empty()) continue;
        store.AddTourResult(p.nick, chips[SeatIndex(s)], t.handsDealt);
    }
}

void TableServer::Impl::Free(Table& t) {
    t.botTimer.cancel();
    t.referee.reset();
    t.players = {};
    store.FreeTourTable(t.number);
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
}

void TableServer::Impl::OnClosed(Connection& c) {
    Table& t = c.table;
    if (c.seat == 0) return;
    auto& slot = t.seats[SeatIndex(c.seat)];
    if (slot.get() != &c) return;  // replaced, or the table was freed
    auto keep = slot;
    slot.reset();
    if (t.phase == Phase::Waiting) {
        // Before the game a leaving seat frees its seat, and the later seats go with it; a seat the
        // lobby has given to someone else meanwhile stays his.
        if (!store.ClearOwnTourSeat(t.number, c.seat, c.nick)) return;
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
    // Seats of these tables belong to connections of an earlier run, which are gone.
    for (auto& t : s.tables) {
        s.store.FreeTourTable(t->number);
        s.store.SetTourTableOwner(s.OwnerEntry(t->number));
    }
    for (auto& t : s.tables) s.Accept(*t);
    s.thread = std::thread([&s] { s.io.run(); });
    return true;
}

void TableServer::Stop() {
    Impl& s = *impl_;
    if (!s.thread.joinable()) return;
    asio::post(s.io, [&s] {
        s.stopped = true;
        for (auto& t : s.tables) {
            asio::error_code ignored;
            t->acceptor.close(ignored);
            t->acceptRetry.cancel();
            t->stallTimer.cancel();
            t->botTimer.cancel();
            for (auto& c : t->seats)
                if (c) c->CloseNow();
        }
        // Connections still waiting to announce end with the loop.
        s.io.stop();
    });
    s.thread.join();
    for (auto& t : s.tables) {
        if (!s.Owns(*t)) continue;
        s.store.FreeTourTable(t->number);
        s.store.ClearTourTableOwner(s.OwnerEntry(t->number));
    }
}

}  // namespace kavra::server
