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
namespace field = protocol::web::field;
using web::BodyForm;
using web::RecordWriter;
using web::Request;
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
        w.Integer(kStat1, OnTheWire(s.stat1));
        w.Integer(kStat2, OnTheWire(s.stat2));
        w.Integer(kStat3, OnTheWire(s.stat3));
        w.Text(kStat4, s.stat4);
        for (std::size_t i = 0; i < kCounters; ++i) w.Integer(kFirstCounter + i, OnTheWire(s.statX[i]));
        w.Integer(kStatY, 0);
        w.Text(kStatZ, "-");
        return w.Single();
    }
    // Reports add small counts; a bound keeps one request from distorting the totals.
    constexpr std::int32_t kMaxReport = 10000000;
    // Anyone may report, without an account: a flood from one address is refused like a flood of
    // world results, after its fields are read, so a malformed report costs no allowance.
    const auto limited = [&](auto add) -> std::string {
        if (!f.ok()) return Failure();
        if (auto refusal = OverWriteLimit(writes_, address)) return std::move(*refusal);
        return web::NumberReply(OnTheWire(add()));
    };
    if (is(field::kStat1)) {
        const std::int32_t s1 = f.Int(field::kStat1, 0, 1);
        const std::int32_t s2 = f.Int(field::kStat2, 0, 1);
        return limited([&] { return store_.AddStart(gid, s1, s2).stat1; });
    }
    if (is(field::kStat3)) {
        const std::int32_t s3 = f.Int(field::kStat3, 0, 1);
        const std::string nick = f.Nick(field::kStat4);
        return limited([&] { return store_.AddLike(gid, s3, nick).stat3; });
    }
    if (is(field::ReportCounter(0))) {
        std::array<std::int32_t, field::kReportCounters> counters{};
        for (std::size_t i = 0; i < counters.size(); ++i) counters[i] = f.Int(field::ReportCounter(i), 0, kMaxReport);
        return limited([&] { return store_.AddGameReport(gid, counters).statX[0]; });
    }
    return Failure();
}

}  // namespace kavra::server
