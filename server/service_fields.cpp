#include "service_fields.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <iostream>

#include "protocol/web_wait.h"
#include "request.h"

namespace kavra::server {

std::string Refused(const std::string& refusal, const Owners::Owner& owner) {
    if (owner.result != Owners::Check::Waiting) return refusal;
    return protocol::web::WaitRefusal(refusal, owner.wait);
}

std::string Guarded(const std::function<std::string()>& answer) {
    try {
        return answer();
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
