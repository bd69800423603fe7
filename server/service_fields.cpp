#include "service_fields.h"

#include <cmath>
#include <exception>

#include "metrics.h"
#include "protocol/web_numbers.h"
#include "protocol/web_wait.h"
#include "request.h"
#include "server_log.h"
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
    ProcessMetrics().writeRefusals.fetch_add(1, std::memory_order_relaxed);
    log::Limited("write-limit", std::chrono::seconds(10), {{"client", address}, {"wait_ms", wait.count()}});
    return protocol::web::WaitRefusal(kFailure, wait);
}

std::string Guarded(const std::function<std::string()>& answer) {
    try {
        return answer();
    } catch (const StoreBusy&) {
        // Not a failure of the database: the HTTP side asks the client to try again later.
        throw;
    } catch (const StoreError& e) {
        ProcessMetrics().storeErrors.fetch_add(1, std::memory_order_relaxed);
        log::Limited("store-error", std::chrono::seconds(10), {{"error", e.what()}});
        return Failure();
    } catch (const std::exception& e) {
        log::Limited("request-failed", std::chrono::seconds(10), {{"error", e.what()}});
        return Failure();
    }
}

ValueCheck& ValueCheck::Text(std::string_view text, std::size_t maxBytes) { return Holds(IsValidText(text, maxBytes)); }

ValueCheck& ValueCheck::Nick(std::string_view nick) { return Holds(IsValidNick(nick)); }

ValueCheck& ValueCheck::Password(std::string_view password) {
    return Holds(!password.empty() && password.size() <= kMaxPassword);
}

ValueCheck& ValueCheck::Within(std::int64_t value, std::int64_t low, std::int64_t high) {
    return Holds(value >= low && value <= high);
}

ValueCheck& ValueCheck::Decimal(double value) { return Holds(std::isfinite(value) && std::fabs(value) <= 1e9); }

}  // namespace kavra::server
