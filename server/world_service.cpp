#include "world_service.h"

#include <algorithm>

#include "metrics.h"
#include "protocol/web_replies.h"
#include "protocol/web_wait.h"
#include "records/field_checks.h"
#include "server_log.h"
#include "services.h"

namespace kavra::server {

namespace {

namespace web = protocol::web;
namespace request = protocol::web::request;
using web::RecordWriter;

// An empty list is one record whose nick is the empty text "#": the game reads a reply without a
// record as a failed request, and a row whose nick is "#" as an empty row.
std::string EmptyWorldList() {
    using namespace web::world_row;
    RecordWriter w(kFields);
    w.Integer(kPlace, 0), w.Integer(kRecordNumber, 0), w.Integer(kScore, 0);
    for (const std::size_t text : {kNick, kCountry, kCity, kR07, kR08, kR09, kR10}) w.Text(text, web::kEmptyText);
    return w.ListRecord();
}

std::string WorldList(const std::vector<WorldRow>& rows) {
    if (rows.empty()) return EmptyWorldList();
    using namespace web::world_row;
    std::string reply;
    for (const auto& r : rows) {
        RecordWriter w(kFields);
        w.Integer(kPlace, r.place), w.Integer(kRecordNumber, 0), w.Integer(kScore, r.score);
        w.Text(kNick, r.nick), w.Text(kCountry, r.country), w.Text(kCity, r.city), w.Text(kR07, r.r07);
        w.Text(kR08, r.r08), w.Text(kR09, r.r09), w.Text(kR10, r.r10);
        reply += w.ListRecord();
    }
    return reply;
}

// A chat line or its date: cut to its bound and reduced to the characters every reader can show.
std::string ChatText(const std::string& text, std::size_t maxBytes) {
    return ReplaceDisallowed(std::string_view(text).substr(0, std::min(text.size(), maxBytes)));
}

}  // namespace

std::string WorldService::Answer(std::string_view body, std::string_view address) {
    using S = WorldService;
    static constexpr Route<S> kRoutes[] = {
        RouteTo<S, request::WorldTableSize, &S::TableSize>(),
        RouteTo<S, request::WorldTopTen, &S::TopTen>(),
        RouteTo<S, request::WorldOwnPlace, &S::OwnPlace>(),
        RouteTo<S, request::WorldResult, &S::Result>(),
    };
    return Dispatch(*this, kRoutes, body, address);
}

std::string WorldService::TableSize(const request::WorldTableSize& r, Address) {
    if (!ValueCheck().Within(r.category, 0, kMaxGid).ok()) return Failure();
    return web::NumberReply(store_.WorldCount(r.category));
}

std::string WorldService::TopTen(const request::WorldTopTen& r, Address) {
    if (!ValueCheck().Within(r.category, 0, kMaxGid).ok()) return Failure();
    return WorldList(store_.WorldTopTen(r.category));
}

std::string WorldService::OwnPlace(const request::WorldOwnPlace& r, Address) {
    if (!ValueCheck().Within(r.category, 0, kMaxGid).Nick(r.nick).Text(r.city, kShortText).ok()) return Failure();
    return WorldList(store_.WorldAround(r.category, r.nick, r.city));
}

std::string WorldService::Result(const request::WorldResult& r, Address address) {
    // Anyone may write here without an account: a flood from one address is refused.
    if (auto refusal = OverWriteLimit(writes_, address)) return std::move(*refusal);
    const web::TZuZRecord& given = r.row;
    const std::int32_t gid = given.GID;
    WorldRow row;
    row.nick = given.Nick, row.city = given.City, row.country = given.Country, row.score = given.Score;
    row.r07 = given.R07, row.r08 = given.R08;
    ValueCheck check;
    check.Within(gid, 0, kMaxGid).Nick(row.nick).Text(row.city, kShortText).Text(row.country, kShortText);
    check.Within(row.score, -kMaxCount, kMaxCount).Text(row.r07, kShortText).Text(row.r08, kShortText);
    if (gid == kChatCategory || gid == kGuestBookCategory) {
        // The guest book keeps its comments as the chat keeps its lines. The number of a line is the
        // server's to give.
        row.r09 = ChatText(given.R09, kChatLineBytes);
        row.r10 = ChatText(given.R10, kChatDateBytes);
        if (!check.ok() || row.r09.empty() || row.r07.size() > 1) return Failure();
        return web::NumberReply(store_.AddChatLine(gid, row));
    }
    row.r09 = given.R09, row.r10 = given.R10;
    if (!check.Text(row.r09, kShortText).Text(row.r10, kShortText).ok()) return Failure();
    if (gid == kAccountCycleCategory) {
        // This table ranks accounts' cycles, so it takes only the result of a cycle that the account
        // completed with authenticated saves of its game record, one result a cycle.
        const auto place = store_.AddCycleResult(gid, row);
        return place ? web::NumberReply(*place) : Failure();
    }
    return web::NumberReply(store_.AddWorldResult(gid, row));
}

}  // namespace kavra::server
