#pragma once
// What the answers of every service share: the bounds of stored values, the plain failure reply,
// the refusal that tells a wait, and a checked view of a decoded request that records a failure
// instead of throwing, so a handler reads all its fields and then tests ok() once.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "owners.h"
#include "protocol/web_body.h"
#include "protocol/web_fields.h"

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

class WriteLimits;
// The refusal of a write that `limits` holds back for `address` ("error wait SECONDS"); nothing when
// it may go ahead, or when nothing limits writes.
std::optional<std::string> OverWriteLimit(WriteLimits* limits, std::string_view address);

class CheckedFields {
public:
    explicit CheckedFields(const protocol::web::Request& r) : r_(r) {}
    bool ok() const { return ok_; }
    const protocol::web::Request& request() const { return r_; }

    std::string Text(std::string_view name, std::size_t maxBytes, bool required = true);
    std::string Nick(std::string_view name = protocol::web::field::kNick);
    std::string Password(std::string_view name = protocol::web::field::kPassword);
    std::int32_t Int(std::string_view name, std::int32_t low, std::int32_t high, bool required = true);
    // An integer field that the game may leave empty.
    std::int32_t OptionalInt(std::string_view name, std::int32_t low, std::int32_t high);
    double Decimal(std::string_view name);

private:
    const protocol::web::Request& r_;
    bool ok_ = true;
};

}  // namespace kavra::server
