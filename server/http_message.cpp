#include "http_message.h"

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
