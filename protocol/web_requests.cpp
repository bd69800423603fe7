/*
 * Reads a take-seat reply into its outcome and secret, succeeding unless the outcome is Failed.
 */
#include "protocol/web_requests.h"

namespace kavra::protocol::web::request {

bool ReadTakeSeatAnswer(std::string_view reply, TakeSeatAnswer& answer) {
    answer.outcome = ReadTakeSeatReply(reply, answer.secret);
    return answer.outcome != TokenReply::Failed;
}

}  // namespace kavra::protocol::web::request
