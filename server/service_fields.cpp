#include "service_fields.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <iostream>

#include "protocol/web_numbers.h"
#include "protocol/web_wait.h"
#include "request.h"
#include "store.h"
#include "write_limits.h"

namespace kavra::server {

std::string Refused(const std::string& refusal, const Owners::Owner& owner) {
    if (owner.result != Owners::Check::Waiting) return refusal;
    return protocol::web::WaitRefusal(refusal, owner.wait);
}

std::optional<std::string> OverWriteLimit(WriteLimits* limits, std::string_view address) {
    if (!limits) return std::nullopt;
    const auto wait = limits->Take(std::string(address));
    if (wait.count() <= 0) return std::nullopt;
    return protocol::web::WaitRefusal(kFailure, wait);
}

std::string Guarded(const std::function<std::string()>& answer) {
    try {
        return answer();
    } catch (const StoreBusy&) {
        // Not a failure of the database: the HTTP side asks the client to try again later.
        throw;
    } catch (const std::exception& e) {
        static std::atomic<std::int64_t> lastReport{0};
        const std::int64_t now =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        std::int64_t last = lastReport.load();
        if (now - last >= 10 && lastReport.compare_exchange_strong(last, now))
            std::cerr << "kavra-server: a request failed: " << e.what() << std::endl;
        return Failure();
    }
}

std::string CheckedFields::Text(std::string_view name, std::size_t maxBytes, bool required) {
    const auto v = r_.get(name);
    if (!v) {
        if (required) ok_ = false;
        return {};
    }
    if (!IsValidText(*v, maxBytes)) ok_ = false;
    return *v;
}

std::string CheckedFields::Nick(std::string_view name) {
    const auto v = r_.get(name);
    if (!v || !IsValidNick(*v)) ok_ = false;
    return v.value_or("");
}

std::string CheckedFields::Password(std::string_view name) {
    const auto v = r_.get(name);
    if (!v || v->empty() || v->size() > kMaxPassword) ok_ = false;
    return v.value_or("");
}

std::int32_t CheckedFields::Int(std::string_view name, std::int32_t low, std::int32_t high, bool required) {
    const auto v = r_.get(name);
    if (!v) {
        if (required) ok_ = false;
        return 0;
    }
    const auto n = ParseInt(*v);
    if (!n || *n < low || *n > high) {
        ok_ = false;
        return 0;
    }
    return *n;
}

std::int32_t CheckedFields::OptionalInt(std::string_view name, std::int32_t low, std::int32_t high) {
    const auto v = r_.get(name);
    if (!v || v->empty()) return 0;
    return Int(name, low, high);
}

double CheckedFields::Decimal(std::string_view name) {
    const auto v = r_.get(name);
    if (!v) {
        ok_ = false;
        return 0;
    }
    if (v->empty()) return 0;
    const auto d = protocol::web::ParseDecimal(*v);
    if (!d || std::fabs(*d) > 1e9) {
        ok_ = false;
        return 0;
    }
    return *d;
}

}  // namespace kavra::server
