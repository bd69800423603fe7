#pragma once
// One client connection of the web services: reads each request within the limits, hands it to the
// routes and writes the reply, and keeps the connection open between requests up to the idle
// time-out. A request past a limit is answered with its status and the connection closed.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "connection_limits.h"
#include "fair_queue.h"
#include "http_limits.h"

namespace kavra::server {

class HttpRoutes;

// A client's socket on the event loop that serves it.
using ClientSocket = boost::asio::basic_stream_socket<boost::asio::ip::tcp, boost::asio::io_context::executor_type>;

// What a server stops when it stops.
class StoppableConnection {
public:
    virtual ~StoppableConnection() = default;
    // Safe from any thread: closes the connection at once when it waits for or reads a request,
    // and after its reply when one is being made.
    virtual void Stop() = 0;
};

// The open connections of one server.
class ConnectionSet {
public:
    void Add(StoppableConnection* connection, std::weak_ptr<StoppableConnection> handle);
    void Remove(StoppableConnection* connection);
    void StopAll();
    // True when every connection has gone before `deadline`.
    bool WaitUntilEmpty(std::chrono::steady_clock::time_point deadline);

private:
    std::mutex mutex_;
    std::condition_variable emptied_;
    std::unordered_map<StoppableConnection*, std::weak_ptr<StoppableConnection>> open_;
};

// Shared by every connection of a server; outlives them all.
struct ConnectionContext {
    HttpLimits limits;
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
