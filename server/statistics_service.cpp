#include "statistics_service.h"

#include <array>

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

std::string StatisticsService::Answer(std::string_view body) {
    using S = StatisticsService;
    static constexpr Route<S> kRoutes[] = {
        RouteTo<S, request::ReadStatistics, &S::Read>(),
        RouteTo<S, request::StartReport, &S::Start>(),
        RouteTo<S, request::Like, &S::Like>(),
        RouteTo<S, request::GameReport, &S::Report>(),
    };
    return Dispatch(*this, kRoutes, body, {});
}

std::string StatisticsService::Read(const request::ReadStatistics& r, Address) {
    if (!ValueCheck().Within(r.category, 0, kMaxGid).ok()) return Failure();
    using namespace web::statistics_record;
    const auto s = store_.ReadStatistics(r.category);
    RecordWriter w(kFields);
    w.Integer(kStat1, s.stat1), w.Integer(kStat2, s.stat2), w.Integer(kStat3, s.stat3), w.Text(kStat4, s.stat4);
    for (std::size_t i = 0; i < kCounters; ++i) w.Integer(kFirstCounter + i, s.statX[i]);
    w.Integer(kStatY, 0), w.Text(kStatZ, "-");
    return w.Single();
}

std::string StatisticsService::Start(const request::StartReport& r, Address) {
    if (!ValueCheck().Within(r.category, 0, kMaxGid).Within(r.stat1, 0, 1).Within(r.stat2, 0, 1).ok())
        return Failure();
    return web::NumberReply(store_.AddStart(r.category, r.stat1, r.stat2).stat1);
}

std::string StatisticsService::Like(const request::Like& r, Address) {
    if (!ValueCheck().Within(r.category, 0, kMaxGid).Within(r.stat3, 0, 1).Nick(r.nick).ok()) return Failure();
    return web::NumberReply(store_.AddLike(r.category, r.stat3, r.nick).stat3);
}

std::string StatisticsService::Report(const request::GameReport& r, Address) {
    ValueCheck check;
    check.Within(r.category, 0, kMaxGid);
    std::array<std::int32_t, web::field::kReportCounters> counters{};
    for (std::size_t i = 0; i < counters.size(); ++i) check.Within(counters[i] = r.counters[i], 0, kMaxReport);
    if (!check.ok()) return Failure();
    return web::NumberReply(store_.AddGameReport(r.category, counters).statX[0]);
}

}  // namespace kavra::server
