#pragma once
// One client connection of the web services: reads each request within the limits, hands it to the
// routes and writes the reply, and keeps the connection open between requests up to the idle
// time-out. A request past a limit is answered with its status and the connection closed.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <memory>
#include <string>

#include "client_address.h"
#include "connection_limits.h"
#include "connection_set.h"
#include "fair_queue.h"
#include "http_limits.h"

namespace kavra::server {

class HttpRoutes;

// A client's socket on the event loop that serves it.
using ClientSocket = boost::asio::basic_stream_socket<boost::asio::ip::tcp, boost::asio::io_context::executor_type>;

// Shared by every connection of a server; outlives them all.
struct ConnectionContext {
    HttpLimits limits;
    // Peers whose X-Forwarded-For names the client (ClientAddress).
    TrustedProxies trustedProxies;
    // One line per request on standard output.
    bool accessLog = false;
    // Set once the server stops: no connection takes another request.
    std::atomic<bool> stopping{false};
    const HttpRoutes* routes = nullptr;
    // Requests that need the database (all but HttpRoutes::AnswerAtOnce) run on these threads, in
    // turns by client address, off the network threads; those that need a password hash, on the
    // second queue's threads (see owners.h).
    FairQueue* storeWork = nullptr;
    FairQueue* hashWork = nullptr;
    ConnectionSet* connections = nullptr;
};

// Serves `socket` until it closes; `remoteAddress` is the client's, `ticket` its admission.
void ServeConnection(ClientSocket socket, std::string remoteAddress, ConnectionLimits::Ticket ticket,
                     ConnectionContext& context);

// Answers a connection that was not admitted with 503 and closes it.
void TurnAway(ClientSocket socket);

}  // namespace kavra::server
