#include "table_server.h"

#include <sodium.h>

#include "protocol/seat_secret.h"
#include "table_server_parts.h"

namespace kavra::server {

namespace {

// After a failed accept (no file descriptors left) the table listens again after this pause
// instead of failing again at once.
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);

bool SameSecret(const std::string& stored, const std::string& presented) {
    return protocol::IsSeatSecret(presented) && stored.size() == presented.size() &&
           sodium_memcmp(stored.data(), presented.data(), presented.size()) == 0;
}

}  // namespace

namespace table_parts {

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

}  // namespace table_parts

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
        case Frame::Kind::kFairHole:
        case Frame::Kind::kFairBoard:
        case Frame::Kind::kShownHands:
        case Frame::Kind::kHandResult:
        case Frame::Kind::kFairOnly:
        case Frame::Kind::kUnknown:
            return Bad(c);  // only the server sends these, and a seat announces once
    }
}

// Only seat 1 starts hands and closes rounds, an action comes from the seat whose turn it is, and

void TableServer::Impl::Announce(Connection& c, const Frame& f) {
    Table& t = c.table;
    const int seat = f.namedSeat;
    if (t.phase != Phase::Waiting) return c.CloseNow();
    // The seat's holder took it with the account's password and got the secret in the reply: the
    // secret, not the address, tells its connection apart.
    const auto held = store.ReadTourSeat(t.number, seat);
    if (!held || !SameSecret(held->secret, f.secret)) return c.CloseNow();
    // A copy that would take the whole deck cannot play where the server keeps it: it is told why
    // before the connection closes, and its lobby lets the seat go.
    if (t.fair && f.plays != TableDeal::kFair) {
        c.Send(table::FairOnlyFrame());
        return c.CloseAfterWrites();
    }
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
        t->fair = !o.IsClassic(n);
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
