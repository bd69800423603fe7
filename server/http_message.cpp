/*
 * Builds the two replies the HTTP layer sends by itself: a refusal that carries the services'
 * failure text under any status, and a 503 that also says when to retry.
 */
#include "http_message.h"

#include <algorithm>

#include "services.h"

namespace kavra::server {

HttpReply Refusal(int status) {
    HttpReply reply;
    reply.status = status;
    reply.contentType = "text/plain; charset=utf-8";
    reply.body = std::string(kFailure);
    return reply;
}

}  // namespace kavra::server

namespace kavra::server {

HttpReply TryLater(std::chrono::seconds retryAfter) {
    HttpReply reply = Refusal(503);
    // A zero or negative wait is still sent as 1 second.
    reply.headers.emplace_back("Retry-After", std::to_string(std::max<long long>(retryAfter.count(), 1)));
    return reply;
}

}  // namespace kavra::server
