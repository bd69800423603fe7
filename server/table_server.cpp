#include "table_server.h"

#include <sodium.h>

#include <array>
#include <asio.hpp>
#include <deque>
#include <thread>
#include <vector>

#include "engine/random.h"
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

struct Table;

struct Connection : std::enable_shared_from_this<Connection> {
    Connection(tcp::socket s, Table& t) : socket(std::move(s)), table(t), announceTimer(socket.get_executor()) {}

    tcp::socket socket;  // never opened for a computer player
    Table& table;
    asio::steady_timer announceTimer;  // a computer player's pause before its step
    // A computer player's game; its frames go to it instead of a socket.
    std::unique_ptr<SeatGame> bot;
    int seat = 0;  // 0 until a valid announce
    table::FrameReader reader{table::FrameSource::kSeat};
    std::array<char, 1024> buffer{};
    std::deque<std::string> outgoing;
    bool closing = false;  // closes once the outgoing frames are written
    bool closed = false;
    int badFrames = 0;
    double tokens = 0;  // the rate allowance, in frames
    Clock::time_point lastRefill = Clock::now();

    void Send(std::string frame);
    void CloseAfterWrites();
    void CloseNow();
    void Read();
    void Write();
};

enum class Phase { Waiting, Playing, Ending };

struct Table {
    Table(TableServer::Impl& s, int n, asio::io_context& io)
        : server(s), number(n), acceptor(io), stallTimer(io), botTimer(io), dealRandom(dealClock) {}
    TableServer::Impl& server;
    int number;
    tcp::acceptor acceptor;
    asio::steady_timer stallTimer;
    asio::steady_timer botTimer;  // runs while seat 1 waits, when computer players are on
    std::array<std::shared_ptr<Connection>, kSeats> seats{};
    // The game from seat 1's view, fed with every deal and step, while a game runs.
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

    Impl(ServiceStore& s, TableServerOptions o) : store(s), options(std::move(o)) {}

    void Accept(Table& t);
    void OnFrame(Connection& c, const Frame& f);
    void OnClosed(Connection& c);
    void Bad(Connection& c);
    bool Seated(const Table& t, int seat);
    bool FromSeatAddress(const Connection& c, int seat);
    void Announce(Connection& c, const Frame& f);
    void StartIfFull(Table& t);
    void ArmBots(Table& t);
    void FillWithBots(Table& t);
    void BotReceive(Connection& c, const std::string& frame);
    void Deal(Table& t);
    void Relay(Table& t, int from, const std::string& frame);
    void Broadcast(Table& t, const std::string& frame);
    void EndGame(Table& t, const std::string& notice, int from);
    void Record(Table& t, const table::Chips& chips);
    void Free(Table& t);
    void ArmStall(Table& t);
};

namespace {

// A copy that stops reading would make its queue grow for as long as the others talk.
constexpr std::size_t kMaxQueuedFrames = 1000;

void Connection::Send(std::string frame) {
    if (closed || closing) return;
    if (bot) {
        // Taken on a later turn of the loop, as a copy would read it, never inside the sender's step.
        asio::post(socket.get_executor(), [self = shared_from_this(), frame = std::move(frame)] {
            self->table.server.BotReceive(*self, frame);
        });
        return;
    }
    if (outgoing.size() >= kMaxQueuedFrames) return CloseNow();
    outgoing.push_back(std::move(frame));
    if (outgoing.size() == 1) Write();
}

void Connection::Write() {
    auto self = shared_from_this();
    asio::async_write(socket, asio::buffer(outgoing.front()), [self](const asio::error_code& ec, std::size_t) {
        if (ec) return self->CloseNow();
        self->outgoing.pop_front();
        if (!self->outgoing.empty()) self->Write();
        else if (self->closing) self->CloseNow();
    });
}

void Connection::CloseAfterWrites() {
    if (closed) return;
    closing = true;
    if (outgoing.empty()) CloseNow();
}

void Connection::CloseNow() {
    if (closed) return;
    closed = true;
    asio::error_code ignored;
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    announceTimer.cancel();
}

}  // namespace

void TableServer::Impl::Accept(Table& t) {
    t.acceptor.async_accept([this, &t](const asio::error_code& ec, tcp::socket socket) {
        if (stopped) return;
        if (!ec) {
            asio::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            auto c = std::make_shared<Connection>(std::move(socket), t);
            c->tokens = 2.0 * options.framesPerSecond;
            c->announceTimer.expires_after(options.announceLimit);
            c->announceTimer.async_wait([c](const asio::error_code& e) {
                if (!e && c->seat == 0) c->CloseNow();
            });
            c->Read();
        }
        Accept(t);
    });
}

namespace {

void Connection::Read() {
    auto self = shared_from_this();
    socket.async_read_some(asio::buffer(buffer), [self](const asio::error_code& ec, std::size_t n) {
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

void TableServer::Impl::Bad(Connection& c) {
    if (++c.badFrames >= options.maxBadFrames) c.CloseNow();
}

bool TableServer::Impl::Seated(const Table& t, int seat) {
    for (const auto& s : store.TourSeats())
        if (s.table == t.number && s.seat == seat) return true;
    return false;
}

// The seat record carries the address the lobby's copy saw for itself through the address echo of
// this server, which is the address its table connection comes from. A record without a usable
// address, or with the loopback address (a proxy in front of the web services), is not compared.
bool TableServer::Impl::FromSeatAddress(const Connection& c, int seat) {
    std::string recorded;
    for (const auto& s : store.TourSeats())
        if (s.table == c.table.number && s.seat == seat) recorded = s.ip;
    asio::error_code ec;
    const auto expected = asio::ip::make_address(recorded, ec);
    if (ec || expected.is_loopback() || expected.is_unspecified()) return true;
    auto peer = c.socket.remote_endpoint(ec).address();
    if (ec) return false;
    if (peer.is_v6() && peer.to_v6().is_v4_mapped())
        peer = asio::ip::make_address_v4(asio::ip::v4_mapped, peer.to_v6());
    return peer == expected;
}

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
    const bool first = c.seat == 1;
    switch (f.kind) {
        case Frame::Kind::kChat:
            Relay(t, c.seat, table::RelayedFrame(f.raw, c.seat));
            return;
        case Frame::Kind::kGame:
            // Only seat 1 starts hands and closes rounds; everyone acts only while a game runs, and an
            // action only on its own turn. A step the game cannot take here reaches nobody.
            if (t.phase != Phase::Playing || (f.step != GameStep::kAction && !first)) return Bad(c);
            if (t.referee) {
                if (f.step == GameStep::kAction && t.referee->AwaitedSeat() != c.seat) return Bad(c);
                if (!t.referee->Step(static_cast<char>(f.step), f.code)) return Bad(c);
            }
            Relay(t, c.seat, table::RelayedFrame(f.raw, c.seat));
            ArmStall(t);
            return;
        case Frame::Kind::kNextHand:
            if (t.phase != Phase::Playing || !first) return Bad(c);
            if (t.handsDealt < options.hands) return Deal(t);
            return EndGame(t, table::EndFrame(), 0);
        case Frame::Kind::kTimeOut:
            if (t.phase != Phase::Playing) return Bad(c);
            return EndGame(t, table::TimeOutFrame(c.seat), c.seat);
        case Frame::Kind::kLeaveSeat:
            c.CloseAfterWrites();
            return;
        case Frame::Kind::kResult:
            if (!first) return Bad(c);
            if (t.phase == Phase::Playing && t.handsDealt >= options.hands) {
                // Seat 1 ends the game after its last deal: the others learn of the end from us.
                Relay(t, c.seat, table::EndFrame());
            } else if (t.phase != Phase::Ending) {
                return Bad(c);
            }
            Record(t, *f.chips);
            return Free(t);
        case Frame::Kind::kAnnounce:
        case Frame::Kind::kDeal:
        case Frame::Kind::kEnd:
        case Frame::Kind::kLeft:
        case Frame::Kind::kUnknown:
            return Bad(c);  // only the server sends these, and a seat announces once
    }
}

void TableServer::Impl::Announce(Connection& c, const Frame& f) {
    Table& t = c.table;
    const int seat = f.namedSeat;
    if (t.phase != Phase::Waiting || !Seated(t, seat) || !FromSeatAddress(c, seat)) return c.CloseNow();
    // A copy that connects again replaces its earlier connection.
    if (auto& old = t.seats[static_cast<std::size_t>(seat - 1)]; old && old.get() != &c) {
        auto previous = old;
        old.reset();
        previous->CloseNow();
    }
    c.seat = seat;
    c.announceTimer.cancel();
    t.seats[static_cast<std::size_t>(seat - 1)] = c.shared_from_this();
    if (seat == 1) ArmBots(t);
    StartIfFull(t);
}

void TableServer::Impl::StartIfFull(Table& t) {
    if (t.phase != Phase::Waiting) return;
    for (int s = 1; s <= kSeats; ++s)
        if (!t.seats[static_cast<std::size_t>(s - 1)] || !Seated(t, s)) return;
    t.botTimer.cancel();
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
    if (t.phase != Phase::Waiting || !t.seats[0] || !Seated(t, 1)) return;
    std::array<bool, kSeats> held{};
    for (const auto& s : store.TourSeats())
        if (s.table == t.number && s.seat >= 1 && s.seat <= kSeats) held[static_cast<std::size_t>(s.seat - 1)] = true;
    for (int s = 2; s <= kSeats; ++s) {
        auto& slot = t.seats[static_cast<std::size_t>(s - 1)];
        // A computer player whose seat record went with an earlier seat the lobby freed.
        if (slot && slot->bot && !held[static_cast<std::size_t>(s - 1)]) {
            slot->CloseNow();
            slot.reset();
        }
    }
    for (int s = 2; s <= kSeats; ++s) {
        auto& slot = t.seats[static_cast<std::size_t>(s - 1)];
        if (held[static_cast<std::size_t>(s - 1)] || slot) continue;
        TourSeat record;
        record.table = t.number, record.seat = s, record.nick = BotNick(t.number, s);
        // A name an old account still holds at another table: the next try may find it free.
        if (store.TakeBotSeat(record) != SeatResult::Done) break;
        auto c = std::make_shared<Connection>(tcp::socket(io), t);
        c->bot = std::make_unique<SeatGame>(s, SeatGame::Chair::kComputerPlays);
        c->seat = s;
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
    c.announceTimer.expires_after(options.botPause);
    c.announceTimer.async_wait([this, self = c.shared_from_this()](const asio::error_code& ec) {
        if (ec || stopped || self->closed || self->closing || self->seat == 0) return;
        if (const auto step = self->bot->Act()) OnFrame(*self, table::ParseFrame(*step));
    });
}

void TableServer::Impl::Deal(Table& t) {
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
    if (t.referee) t.referee->Deal(deal);
    Broadcast(t, deal);
    ArmStall(t);
}

void TableServer::Impl::Relay(Table& t, int from, const std::string& frame) {
    for (auto& s : t.seats)
        if (s && s->seat != from) s->Send(frame);
}

void TableServer::Impl::Broadcast(Table& t, const std::string& frame) {
    for (auto& s : t.seats)
        if (s) s->Send(frame);
}

void TableServer::Impl::ArmStall(Table& t) {
    t.stallTimer.expires_after(t.phase == Phase::Ending ? options.resultLimit : options.stallLimit);
    t.stallTimer.async_wait([this, &t](const asio::error_code& ec) {
        if (ec || stopped) return;
        if (t.phase == Phase::Playing) {
            // The seat whose step the table waits for has run out of time, whether its copy is
            // still there or not.
            const int stalled = t.referee ? t.referee->AwaitedSeat() : 1;
            return EndGame(t, table::TimeOutFrame(stalled), stalled);
        }
        if (t.phase == Phase::Ending) {
            // Seat 1 never sent the result: the deals count, the chips are unknown.
            Record(t, {});
            Free(t);
        }
    });
}

void TableServer::Impl::EndGame(Table& t, const std::string& notice, int from) {
    if (t.phase != Phase::Playing) return;
    if (notice[0] == 'e') {
        // A normal end: seat 1 reports the chips next.
        t.phase = Phase::Ending;
        Broadcast(t, notice);
        ArmStall(t);
        return;
    }
    Relay(t, from, notice);
    Record(t, {});
    Free(t);
}

void TableServer::Impl::Record(Table& t, const table::Chips& chips) {
    for (const auto& s : store.TourSeats()) {
        if (s.table != t.number || s.seat < 1 || s.seat > kSeats) continue;
        // The computer players take no place in the tournament's figures.
        const auto& held = t.seats[static_cast<std::size_t>(s.seat - 1)];
        if (held && held->bot) continue;
        store.AddTourResult(s.nick, chips[static_cast<std::size_t>(s.seat - 1)], t.handsDealt);
    }
}

void TableServer::Impl::Free(Table& t) {
    t.stallTimer.cancel();
    t.botTimer.cancel();
    t.referee.reset();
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
    auto& slot = t.seats[static_cast<std::size_t>(c.seat - 1)];
    if (slot.get() != &c) return;  // replaced, or the table was freed
    auto keep = slot;
    slot.reset();
    if (t.phase == Phase::Waiting) {
        // Before the game a leaving seat frees its seat, and the later seats go with it.
        store.ClearTourSeat(t.number, c.seat);
        for (int s = c.seat + 1; s <= kSeats; ++s)
            if (auto& later = t.seats[static_cast<std::size_t>(s - 1)]) {
                auto gone = later;
                later.reset();
                gone->CloseNow();
            }
        if (c.seat == 1) t.botTimer.cancel();
        else ArmBots(t);  // seat 1 still waits: the freed seats may go to computer players again
        return;
    }
    if (t.phase == Phase::Playing) {
        Broadcast(t, table::LeftFrame(c.seat));
        Record(t, {});
        Free(t);
        return;
    }
    // Ending: seat 1 going away without a result ends the wait.
    if (c.seat == 1) {
        Record(t, {});
        Free(t);
    }
}

TableServer::TableServer(ServiceStore& store, TableServerOptions options)
    : impl_(std::make_unique<Impl>(store, std::move(options))) {}

TableServer::~TableServer() { Stop(); }

bool TableServer::Start() {
    if (sodium_init() < 0) return false;
    Impl& s = *impl_;
    asio::error_code ec;
    const auto address = asio::ip::make_address(s.options.address, ec);
    if (ec || s.options.tables < 1 || s.options.basePort <= 0 || s.options.basePort + s.options.tables > 65535)
        return false;
    for (int n = 1; n <= s.options.tables; ++n) {
        auto t = std::make_unique<Table>(s, n, s.io);
        if (s.options.dealSeed) t->dealRandom.Seed(*s.options.dealSeed ^ (static_cast<std::uint64_t>(n) << 32));
        const tcp::endpoint endpoint(address, static_cast<unsigned short>(s.options.basePort + n));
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
            t->stallTimer.cancel();
            t->botTimer.cancel();
            for (auto& c : t->seats)
                if (c) c->CloseNow();
        }
        // Connections still waiting to announce end with the loop.
        s.io.stop();
    });
    s.thread.join();
}

}  // namespace kavra::server
