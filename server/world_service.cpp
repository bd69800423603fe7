#include "world_service.h"

#include <algorithm>

#include "protocol/web_replies.h"
#include "protocol/web_wait.h"
#include "records/field_checks.h"
#include "services.h"

namespace kavra::server {

namespace {

namespace web = protocol::web;
namespace field = protocol::web::field;
using web::BodyForm;
using web::RecordWriter;
using web::Request;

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
        w.Integer(kPlace, r.place);
        w.Integer(kRecordNumber, 0);
        w.Integer(kScore, r.score);
        w.Text(kNick, r.nick);
        w.Text(kCountry, r.country);
        w.Text(kCity, r.city);
        w.Text(kR07, r.r07);
        w.Text(kR08, r.r08);
        w.Text(kR09, r.r09);
        w.Text(kR10, r.r10);
        reply += w.ListRecord();
    }
    return reply;
}

}  // namespace

std::string WorldService::Answer(std::string_view body, std::string_view address) {
    const auto parsed =
        web::ParseBody(body.ends_with(field::kWorldResultEnd) ? body.substr(0, body.size() - 1) : body);
    if (!parsed || parsed->gameKey) return Failure();
    const auto is = [&](std::string_view name) { return web::HasField(*parsed, name); };

    if (is(field::kTableSize)) {
        const auto request = Request::Decode(*parsed, BodyForm::FormList);
        if (!request) return Failure();
        CheckedFields f(*request);
        const std::int32_t gid = f.Int(field::kTableSize, 0, kMaxGid);
        if (!f.ok()) return Failure();
        return web::NumberReply(store_.WorldCount(gid));
    }
    if (!is(field::kCategory)) return Failure();
    if (is(field::kScore)) {
        // Anyone may write here without an account: a flood from one address is refused.
        if (auto refusal = OverWriteLimit(writes_, address)) return std::move(*refusal);
        const auto request = Request::Decode(*parsed, BodyForm::Text);
        if (!request) return Failure();
        CheckedFields f(*request);
        return Result(f);
    }
    if (is(field::kNick)) {
        const auto request = Request::Decode(*parsed, BodyForm::Text);
        if (!request) return Failure();
        CheckedFields f(*request);
        const std::int32_t gid = f.Int(field::kCategory, 0, kMaxGid);
        const std::string nick = f.Nick();
        const std::string city = f.Text(field::kCity, kShortText);
        if (!f.ok()) return Failure();
        return WorldList(store_.WorldAround(gid, nick, city));
    }
    const auto request = Request::Decode(*parsed, BodyForm::FormList);
    if (!request || request->fields().size() != 1) return Failure();
    CheckedFields f(*request);
    const std::int32_t gid = f.Int(field::kCategory, 0, kMaxGid);
    if (!f.ok()) return Failure();
    return WorldList(store_.WorldTopTen(gid));
}

std::string WorldService::Result(CheckedFields& f) {
    const std::int32_t gid = f.Int(field::kCategory, 0, kMaxGid);
    WorldRow row;
    row.nick = f.Nick();
    row.city = f.Text(field::kCity, kShortText);
    row.country = f.Text(field::kCountry, kShortText);
    row.score = f.Int(field::kScore, -kMaxCount, kMaxCount);
    row.r07 = f.Text(field::kR7, kShortText, false);
    row.r08 = f.Text(field::kR8, kShortText, false);
    if (gid == kChatCategory || gid == kGuestBookCategory) {
        // The guest book keeps its comments as the chat keeps its lines. The number of a line is the
        // server's to give; the line and its date text are cut to their bounds and reduced to the
        // characters every reader can show.
        const auto chatText = [&](std::string_view name, std::size_t maxBytes) {
            const std::string text = f.request().get(name).value_or("");
            return ReplaceDisallowed(std::string_view(text).substr(0, std::min(text.size(), maxBytes)));
        };
        row.r09 = chatText(field::kR9, kChatLineBytes);
        row.r10 = chatText(field::kR10, kChatDateBytes);
        if (!f.ok() || row.r09.empty() || row.r07.size() > 1) return Failure();
        return web::NumberReply(store_.AddChatLine(gid, row));
    }
    row.r09 = f.Text(field::kR9, kShortText, false);
    row.r10 = f.Text(field::kR10, kShortText, false);
    if (!f.ok()) return Failure();
    if (gid == kAccountCycleCategory) {
        // This table ranks accounts' cycles, so it takes only the result of a cycle that the account
        // completed with authenticated saves of its game record, one result a cycle.
        const auto place = store_.AddCycleResult(gid, row);
        return place ? web::NumberReply(*place) : Failure();
    }
    return web::NumberReply(store_.AddWorldResult(gid, row));
}

}  // namespace kavra::server
