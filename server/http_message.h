#pragma once
// A request and its reply as the routes see them, free of the HTTP library: the connection fills
// a request from what it parsed and writes the reply it gets back.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "served_file.h"

namespace kavra::server {

enum class HttpMethod { Get, Head, Post, Other };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string target;  // as received: path and query, percent escapes not decoded
    std::string range;   // the Range header, empty when there is none
    std::string acceptLanguage;
    std::string body;
    // Every X-Forwarded-For field, joined with ","; empty when there was none.
    std::string forwardedFor;
    // The client's address (ClientAddress: behind a trusted proxy, the one it forwards for); an
    // IPv4-mapped IPv6 address as plain IPv4.
    std::string remoteAddress;
    // The connection's own peer: the proxy's address when a proxy forwards the request.
    std::string peerAddress;
};

struct HttpReply {
    int status = 200;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;  // besides type, length and connection
    std::string body;
    // A reply body read from a file instead: `fileLength` bytes from `fileOffset`.
    std::shared_ptr<const ServedFile> file;
    std::uint64_t fileOffset = 0;
    std::uint64_t fileLength = 0;

    std::uint64_t BodyLength() const { return file ? fileLength : body.size(); }
};

// A refusal by the HTTP layer: the status and the services' failure text, which the game reads as
// a failed request whatever the status.
HttpReply Refusal(int status);

// The answer of a server too busy to take a request now (its queue is full, its database did not
// answer in time): 503 with Retry-After and the services' failure text, at once, so the client tries
// again later instead of waiting.
HttpReply TryLater(std::chrono::seconds retryAfter = std::chrono::seconds(2));

}  // namespace kavra::server
