#include "table_server.h"

#include <sodium.h>

#include <algorithm>
#include <map>

#include "address_share.h"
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
    const auto peer = socket.remote_endpoint(ignored);
    std::string share = ignored ? std::string() : AddressShare(peer.address().to_string());
    // Make room among the connections that have not announced yet: the oldest of the address that
    // holds the most of them goes, so that one address's flood closes its own connections and not
    // a player's who has just connected to announce.
    std::erase_if(t.unannounced, [](const std::weak_ptr<Connection>& w) {
        const auto c = w.lock();
        return !c || c->closed || c->seat != 0;
    });
    while (t.unannounced.size() >= std::max<std::size_t>(options.maxUnannounced, 1)) {
        std::map<std::string, std::size_t> held{{share, 1}};
        for (const auto& w : t.unannounced) ++held[w.lock()->share];
        std::size_t most = 0;
        for (const auto& [address, count] : held) most = std::max(most, count);
        // The oldest connection of an address that holds the most (when every address holds one,
        // simply the oldest).
        auto victim = std::find_if(t.unannounced.begin(), t.unannounced.end(),
                                   [&](const auto& w) { return held[w.lock()->share] == most; });
        if (victim == t.unannounced.end()) victim = t.unannounced.begin();
        if (const auto gone = victim->lock()) gone->CloseNow();
        t.unannounced.erase(victim);
    }
    auto c = std::make_shared<Connection>(std::move(socket), t);
    c->share = std::move(share);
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
    CountSeats();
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

void TableServer::Impl::CountSeats() {
    std::int64_t held = 0;
    for (const auto& t : tables)
        for (const auto& c : t->seats) held += c ? 1 : 0;
    ProcessMetrics().seatsHeld.store(held);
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
