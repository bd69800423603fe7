#pragma once
// What the answers of every service share: the bounds of stored values, the plain failure reply,
// the refusal that tells a wait, the checks of a decoded request's values, and the dispatch table
// that finds which request a body is by the requests' descriptions (protocol/web_requests.h).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "owners.h"
#include "protocol/web_body.h"
#include "protocol/web_wire.h"

namespace kavra::server {

// The reply of a request that is malformed or fails a check: it holds none of the protocol's
// markers ("$", "*", "ok", "is", "no"), so every copy of the game reads it as a failure.
inline constexpr std::string_view kFailure = "error";
inline std::string Failure() { return std::string(kFailure); }

inline constexpr std::size_t kShortText = 40;  // cities, countries, e-mail, free account fields
inline constexpr std::size_t kLongText = 500;  // the "about" text of a profile
inline constexpr std::size_t kMaxPassword = 64;
inline constexpr std::int32_t kMaxGid = 100000;
inline constexpr std::int32_t kMaxCount = 1000000000;

// The refusal of an attempt that must wait: the request's usual refusal (what every copy of the game
// reads as a wrong password) followed by the wait in whole seconds, which the game shows.
std::string Refused(const std::string& refusal, const Owners::Owner& owner);

// A request that met a failing database (a full disk, a read-only folder, a lost connection) is
// answered as a failure: the store changed nothing. The operator hears of it at most every ten
// seconds, so a flood of requests on a full disk does not fill the log as well. A database that is
// only busy (StoreBusy) is not a failure: that goes on to the HTTP side, which answers TryLater.
std::string Guarded(const std::function<std::string()>& answer);

// A one-letter value as the store keeps it: the letter, or nothing.
inline std::string LetterText(char letter) { return letter == '\0' ? std::string() : std::string(1, letter); }

class WriteLimits;
// The refusal of a write that `limits` holds back for `address` ("error wait SECONDS"); nothing when
// it may go ahead, or when nothing limits writes.
std::optional<std::string> OverWriteLimit(WriteLimits* limits, std::string_view address);

// The checks of a decoded request's values. Each records a failure instead of returning early, so a
// handler checks all its values and then tests ok() once.
class ValueCheck {
public:
    ValueCheck& Text(std::string_view text, std::size_t maxBytes);
    ValueCheck& Nick(std::string_view nick);
    ValueCheck& Password(std::string_view password);
    ValueCheck& Within(std::int64_t value, std::int64_t low, std::int64_t high);
    // A rating or place value: at most a thousand million either way.
    ValueCheck& Decimal(double value);
    bool ok() const { return ok_; }

private:
    ValueCheck& Holds(bool holds) {
        ok_ = ok_ && holds;
        return *this;
    }
    bool ok_ = true;
};

// One row of a service's dispatch table: a request of the service, by its description, and the
// member that answers it.
template <class Service>
struct Route {
    bool (*matches)(const protocol::web::ParsedBody&);
    std::string (*answer)(Service&, const protocol::web::ParsedBody&, std::string_view address);
};

template <class Service, class Request, std::string (Service::*Answer)(const Request&, std::string_view)>
constexpr Route<Service> RouteTo() {
    return {&protocol::web::Matches<Request>,
            [](Service& service, const protocol::web::ParsedBody& body, std::string_view address) {
                const auto request = protocol::web::Decode<Request>(body);
                return request ? (service.*Answer)(*request, address) : Failure();
            }};
}

// The answer of the one route whose request the body is; a failure when it is none of them (the
// descriptions of one service never match the same body: tests/protocol/web_catalog_test.cpp).
template <class Service, std::size_t N>
std::string Dispatch(Service& service, const Route<Service> (&routes)[N], std::string_view body,
                     std::string_view address) {
    const auto parsed = protocol::web::ParseBody(body);
    if (!parsed) return Failure();
    for (const Route<Service>& route : routes)
        if (route.matches(*parsed)) return route.answer(service, *parsed, address);
    return Failure();
}

}  // namespace kavra::server
