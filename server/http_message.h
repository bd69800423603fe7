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
    std::string remoteAddress;  // the client's address; an IPv4-mapped IPv6 address as plain IPv4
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
