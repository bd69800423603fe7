// Any bytes as a reply to every request: the readers never crash, never read more than ten rows,
// and a failed single record is left empty.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/web_news.h"
#include "protocol/web_numbers.h"
#include "protocol/web_replies.h"
#include "protocol/web_wait.h"
#include "tests/support/fuzz_target.h"

using namespace kavra::protocol::web;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    ReadTokenReply(reply);
    ReplyNumber(reply);
    ReplyPoints(reply);
    // Where a wait is read at all, it must be at least one second; a reply with no wait gives
    // nothing to check.
    if (const auto wait = ReplyWaitSeconds(reply); wait && *wait < 1) std::abort();
    if (ListRecords(reply).size() > kMaxListRecords) std::abort();
    // Each field of a record split at '~' goes through both number readers, whose results are
    // dropped: only a crash would fail here.
    if (auto fields = SingleRecord(reply, '~')) {
        for (const auto& field : *fields) {
            ParseRating(field);
            ParseInteger(field);
        }
    }

    TZuZUser user;
    // A failed account read must leave City as "#", so the user record is left as it started.
    if (!ReadAccountReply(reply, user) && user.City != "#") std::abort();
    TInfo14 info;
    ReadProfileReply(reply, info);
    TZuZGame game;
    // Likewise a failed game record must keep Kon at zero.
    if (!GameRecordReply(reply, game) && game.Kon != 0) std::abort();
    int points = 0;
    ReadPointsReply(reply, points);
    TZuZClient client;
    ReadSeatReply(reply, client);
    ServerState state;
    ServerStateReply(reply, state);
    OnlineRating rating;
    OnlineRatingReply(reply, rating);
    TZuZStat stat;
    StatisticsReply(reply, stat);

    Rows<TZuZTop10> top;
    AccountTopTenReply(reply, top);
    Rows<TZuZRecord> world;
    WorldRowsReply(reply, world);
    Rows<TZuZTable_4> tables;
    OnlineTablesReply(reply, tables);
    Rows<OnlineTopRow> online;
    OnlineTopTenReply(reply, online);

    // Any reply, even one that names no news, must yield a number from zero to kMaxNewsNumber.
    if (const int news = NewsNumberOf(reply); news < 0 || news > kMaxNewsNumber) std::abort();
    FormatDecimal(ParseRating(reply));
    return 0;
}
