/*
 * Serves the TCP side of one table: accepting sockets, admitting them under a cap on connections
 * that have not yet taken a seat, reading their bytes into frames for the server, and sending
 * frames back. Each Connection keeps two buffers: frames collect in pending while writing is in
 * flight, and a finished write swaps them, so only one async_write is outstanding at a time. A
 * computer player has no real peer; its frames are posted back to the server's BotReceive instead.
 * CloseAfterWrites lets queued frames drain before closing, CloseNow closes at once and runs only
 * once, and the read handler is where the server hears OnClosed. Every handler captures
 * shared_from_this, which keeps the connection alive while an operation is pending.
 */
#include <algorithm>

#include "table_server_parts.h"

namespace kavra::server {

namespace tables {

namespace {

// A copy that stops reading would make its queue grow for as long as the others talk.
constexpr std::size_t kMaxQueuedFrames = 1000;

}  // namespace

void Connection::Send(std::string_view frame) {
    if (closed || closing) return;
    if (bot) {
        // Taken on a later turn of the loop, as a copy would read it, never inside the sender's step.
        asio::post(socket.get_executor(), [self = shared_from_this(), frame = std::string(frame)] {
            self->table.server.BotReceive(*self, frame);
        });
        return;
    }
    // The cap counts frames both queued and in flight; a copy that reaches 1000 is closed rather
    // than having a frame dropped from its stream.
    if (pendingFrames + writingFrames >= kMaxQueuedFrames) return CloseNow();
    pending.append(frame);
    ++pendingFrames;
    // An empty writing buffer means no write is outstanding; otherwise the completion handler
    // takes up what was appended to pending.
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
                          // After a failed write the pending frames are never sent: CloseNow marks
                          // the connection closed and Send ignores it from then on.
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
                               // CloseNow from anywhere else closes the socket, which ends this
                               // pending read with an error, so OnClosed is reached through this
                               // branch.
                               if (ec || self->closed) {
                                   self->CloseNow();
                                   server.OnClosed(*self);
                                   return;
                               }
                               for (const auto& f : self->reader.Feed(std::string_view(self->buffer.data(), n))) {
                                   // A frame handler may close the connection; any later frames
                                   // from the same chunk are then dropped.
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

}  // namespace tables

namespace {

// After a failed accept (no file descriptors left) the table listens again after this pause
// instead of failing again at once.
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);

}  // namespace

void TableServer::Impl::Accept(Table& t) {
    t.acceptor.async_accept([this, &t](const asio::error_code& ec, tcp::socket socket) {
        // operation_aborted comes from the acceptor being closed, so no new accept is started.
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
    // The max keeps the bound at 1 or more even when maxUnannounced is 0. Example: with
    // maxUnannounced 3 and three live entries, the oldest is closed and popped, leaving 2, and the
    // new one makes 3.
    while (t.unannounced.size() >= std::max<std::size_t>(options.maxUnannounced, 1)) {
        if (const auto oldest = t.unannounced.front().lock()) oldest->CloseNow();
        t.unannounced.pop_front();
    }
    auto c = std::make_shared<Connection>(std::move(socket), t);
    // The allowance starts at two seconds' worth of frames: 10 frames per second gives 20 tokens.
    c->tokens = 2.0 * options.framesPerSecond;
    c->timer.expires_after(options.announceLimit);
    // A connection still without a seat when announceLimit passes is closed; CloseNow cancels the
    // timer, which sets e and makes the handler do nothing.
    c->timer.async_wait([c](const asio::error_code& e) {
        if (!e && c->seat == 0) c->CloseNow();
    });
    t.unannounced.push_back(c);
    c->Read();
}

}  // namespace kavra::server
