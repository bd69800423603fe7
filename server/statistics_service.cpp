#include "statistics_service.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "protocol/web_replies.h"
#include "service_fields.h"

namespace kavra::server {

namespace {

namespace web = protocol::web;
namespace request = protocol::web::request;
using web::RecordWriter;

// Reports add small counts; a bound keeps one request from distorting the totals.
constexpr std::int32_t kMaxReport = 10000000;

}  // namespace

namespace {

// The totals are kept in 64 bits and never stop growing; the game reads 32-bit numbers, so a reply
// shows at most the largest of those.
std::int32_t OnTheWire(std::int64_t total) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::string StatisticsService::Answer(std::string_view body, std::string_view address) {
    using S = StatisticsService;
    static constexpr Route<S> kRoutes[] = {
        RouteTo<S, request::ReadStatistics, &S::Read>(),
        RouteTo<S, request::StartReport, &S::Start>(),
        RouteTo<S, request::Like, &S::Like>(),
        RouteTo<S, request::GameReport, &S::Report>(),
    };
    return Dispatch(*this, kRoutes, body, address);
}

std::string StatisticsService::Read(const request::ReadStatistics& r, Address) {
    if (!ValueCheck().Within(r.category, 0, kMaxGid).ok()) return Failure();
    using namespace web::statistics_record;
    const auto s = store_.ReadStatistics(r.category);
    RecordWriter w(kFields);
    w.Integer(kStat1, OnTheWire(s.stat1)), w.Integer(kStat2, OnTheWire(s.stat2));
    w.Integer(kStat3, OnTheWire(s.stat3)), w.Text(kStat4, s.stat4);
    for (std::size_t i = 0; i < kCounters; ++i) w.Integer(kFirstCounter + i, OnTheWire(s.statX[i]));
    w.Integer(kStatY, 0), w.Text(kStatZ, "-");
    return w.Single();
}

// Anyone may report, without an account: a flood from one address is refused like a flood of world
// results, after its fields are checked, so a malformed report costs no allowance.
std::string StatisticsService::Start(const request::StartReport& r, Address address) {
    if (!ValueCheck().Within(r.category, 0, kMaxGid).Within(r.stat1, 0, 1).Within(r.stat2, 0, 1).ok())
        return Failure();
    if (auto refusal = OverWriteLimit(writes_, address)) return std::move(*refusal);
    return web::NumberReply(OnTheWire(store_.AddStart(r.category, r.stat1, r.stat2).stat1));
}

std::string StatisticsService::Like(const request::Like& r, Address address) {
    if (!ValueCheck().Within(r.category, 0, kMaxGid).Within(r.stat3, 0, 1).Nick(r.nick).ok()) return Failure();
    if (auto refusal = OverWriteLimit(writes_, address)) return std::move(*refusal);
    return web::NumberReply(OnTheWire(store_.AddLike(r.category, r.stat3, r.nick).stat3));
}

std::string StatisticsService::Report(const request::GameReport& r, Address address) {
    ValueCheck check;
    check.Within(r.category, 0, kMaxGid);
    std::array<std::int32_t, web::field::kReportCounters> counters{};
    for (std::size_t i = 0; i < counters.size(); ++i) check.Within(counters[i] = r.counters[i], 0, kMaxReport);
    if (!check.ok()) return Failure();
    if (auto refusal = OverWriteLimit(writes_, address)) return std::move(*refusal);
    return web::NumberReply(OnTheWire(store_.AddGameReport(r.category, counters).statX[0]));
}

}  // namespace kavra::server
