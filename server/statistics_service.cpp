#include "statistics_service.h"

#include <array>

#include "protocol/web_replies.h"
#include "service_fields.h"

namespace kavra::server {

namespace {
namespace web = protocol::web;
namespace field = protocol::web::field;
using web::BodyForm;
using web::RecordWriter;
using web::Request;
}  // namespace

std::string StatisticsService::Answer(std::string_view body) {
    const auto parsed = web::ParseBody(body);
    if (!parsed || parsed->gameKey || !web::HasField(*parsed, field::kCategory)) return Failure();
    const auto is = [&](std::string_view name) { return web::HasField(*parsed, name); };
    const bool read = parsed->fields.size() == 1;
    const auto request = Request::Decode(*parsed, read ? BodyForm::FormList : BodyForm::Text);
    if (!request) return Failure();
    CheckedFields f(*request);
    const std::int32_t gid = f.Int(field::kCategory, 0, kMaxGid);
    if (!f.ok()) return Failure();

    if (read) {
        using namespace web::statistics_record;
        const auto s = store_.ReadStatistics(gid);
        RecordWriter w(kFields);
        w.Integer(kStat1, s.stat1);
        w.Integer(kStat2, s.stat2);
        w.Integer(kStat3, s.stat3);
        w.Text(kStat4, s.stat4);
        for (std::size_t i = 0; i < kCounters; ++i) w.Integer(kFirstCounter + i, s.statX[i]);
        w.Integer(kStatY, 0);
        w.Text(kStatZ, "-");
        return w.Single();
    }
    // Reports add small counts; a bound keeps one request from distorting the totals.
    constexpr std::int32_t kMaxReport = 10000000;
    if (is(field::kStat1)) {
        const std::int32_t s1 = f.Int(field::kStat1, 0, 1);
        const std::int32_t s2 = f.Int(field::kStat2, 0, 1);
        if (!f.ok()) return Failure();
        return web::NumberReply(store_.AddStart(gid, s1, s2).stat1);
    }
    if (is(field::kStat3)) {
        const std::int32_t s3 = f.Int(field::kStat3, 0, 1);
        const std::string nick = f.Nick(field::kStat4);
        if (!f.ok()) return Failure();
        return web::NumberReply(store_.AddLike(gid, s3, nick).stat3);
    }
    if (is(field::ReportCounter(0))) {
        std::array<std::int32_t, field::kReportCounters> counters{};
        for (std::size_t i = 0; i < counters.size(); ++i) counters[i] = f.Int(field::ReportCounter(i), 0, kMaxReport);
        if (!f.ok()) return Failure();
        return web::NumberReply(store_.AddGameReport(gid, counters).statX[0]);
    }
    return Failure();
}

}  // namespace kavra::server
