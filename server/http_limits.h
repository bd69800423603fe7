#pragma once
// What one connection may cost the web services: header and body sizes, how long a client may take,
// how many connections one address and all together may hold. A request past a limit is refused
// with a status (or, for time, the connection is closed) before it can cost more.
#include <chrono>
#include <cstddef>

namespace kavra::server {

struct HttpLimits {
    // The request line and every header field together, and the number of header fields. The
    // game sends a handful; browsers and proxies a few dozen at most.
    std::size_t maxHeaderBytes = 8 * 1024;
    std::size_t maxHeaderFields = 64;
    // Longer request targets get 414; no route of ours needs more.
    std::size_t maxTargetBytes = 2 * 1024;
    // An open connection may wait this long for the first byte of its next request (the game keeps
    // its connection open between requests).
    std::chrono::milliseconds idleTimeout{5000};
    // From the first byte of a request to its last (header and body): a slow sender is cut off.
    std::chrono::milliseconds requestTimeout{10000};
    // Each piece of a reply (at most 64 KB) must be taken within this long.
    std::chrono::milliseconds writeTimeout{10000};
    // When stopping, replies in progress may finish within this long; idle connections and
    // requests still arriving are closed at once.
    std::chrono::milliseconds stopGrace{2000};
    // Connections one client address may hold at a time, and all clients together. The total is
    // further kept below the process's open-file limit.
    std::size_t connectionsPerAddress = 256;
    std::size_t maxConnections = 10000;
    // Network threads; 0 means one per core.
    unsigned threads = 0;
};

}  // namespace kavra::server
