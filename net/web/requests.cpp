#include "net/web/requests.h"

#include <algorithm>
#include <cctype>

#include "protocol/web_body.h"
#include "protocol/web_news.h"
#include "protocol/web_wait.h"

namespace kavra::web {

namespace {

// The fields, the body forms and the reply rules are the protocol's.
using namespace protocol::web;

using Reply = std::optional<std::string>;

Reply PostText(WebTransport& net, const std::string& url, const Fields& fields,
               ReadTimeout timeout = ReadTimeout::Default) {
    return net.PostText(url, TextBody(fields), timeout);
}

Reply PostForm(WebTransport& net, const std::string& url, const Fields& fields,
               ReadTimeout timeout = ReadTimeout::Default) {
    return net.PostForm(url, fields, timeout);
}

bool ReadNumber(const Reply& reply, int& out) {
    if (!reply) return false;
    const auto number = ReplyNumber(*reply);
    if (!number) return false;
    out = *number;
    return true;
}

TokenReply ReadTokens(const Reply& reply) { return reply ? ReadTokenReply(*reply) : TokenReply::Failed; }

bool ReadDone(const Reply& reply) { return reply && ReadDoneReply(*reply); }

}  // namespace

// --- Account service ---------------------------------------------------------------------------

TokenReply RegisterAccount(WebTransport& net, const std::string& url, const TZuZUser& user) {
    return ReadTokens(PostText(net, url, RegisterAccountFields(user)));
}

bool ReadAccount(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                 TZuZUser& user, bool* mustWait) {
    user = TZuZUser{};
    const Reply reply = PostForm(net, url, ReadAccountFields(nick, password));
    if (mustWait) *mustWait = reply && protocol::web::ReplyWaitSeconds(*reply).has_value();
    if (!reply || !ReadAccountReply(*reply, user)) return false;
    user.Nick = nick;
    user.Pw = password;
    return true;
}

bool ReadAccountTopTen(WebTransport& net, const std::string& url, Rows<TZuZTop10>& rows) {
    rows.fill(TZuZTop10{});
    const Reply reply = PostForm(net, url, AccountTopTenFields());
    return reply && AccountTopTenReply(*reply, rows);
}

bool AccountPlace(WebTransport& net, const std::string& url, double rating, int& place) {
    return ReadNumber(PostText(net, url, AccountPlaceFields(rating)), place);
}

bool ReadAccountCount(WebTransport& net, const std::string& url, int& count) {
    return ReadNumber(PostText(net, url, AccountCountFields()), count);
}

bool ReadPoints(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                int& points) {
    const Reply reply = PostForm(net, url, ReadPointsFields(nick, password));
    return reply && ReadPointsReply(*reply, points);
}

bool AddPoints(WebTransport& net, const std::string& url, const std::string& nick, int points) {
    return ReadDone(PostText(net, url, AddPointsFields(nick, points)));
}

bool TransferPoints(WebTransport& net, const std::string& url, const std::string& nick, int points,
                    const Payer& payer) {
    return ReadDone(PostText(net, url, AddPointsFields(nick, points, &payer)));
}

bool ReadProfile(WebTransport& net, const std::string& url, const std::string& nick, TInfo14& info) {
    info = TInfo14{};
    const Reply reply = PostForm(net, url, ReadProfileFields(nick));
    return reply && ReadProfileReply(*reply, info);
}

bool SaveProfile(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                 const TInfo14& info) {
    return ReadDone(PostText(net, url, SaveProfileFields(nick, password, info)));
}

bool ReadGameRecord(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                    TZuZGame& game) {
    game = TZuZGame{};
    const Reply reply = PostForm(net, url, ReadGameRecordFields(nick, password));
    return reply && GameRecordReply(*reply, game);
}

bool SaveGameRecord(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                    const TZuZGame& game) {
    return ReadDone(PostText(net, url, SaveGameRecordFields(nick, password, game)));
}

// --- Picture store -----------------------------------------------------------------------------

std::string PictureUrl(const std::string& storeUrl, const std::string& nick) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = storeUrl;
    for (const unsigned char c : nick) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url + ".jpg";
}

bool ReadAccountPicture(WebTransport& net, const std::string& storeUrl, const std::string& nick, std::string& jpeg) {
    Reply reply = net.GetBytes(PictureUrl(storeUrl, nick), ReadTimeout::Default);
    // Every JPEG file starts with the start-of-image marker followed by another marker.
    if (!reply || reply->size() < 3 || reply->compare(0, 3, "\xFF\xD8\xFF") != 0) return false;
    jpeg = std::move(*reply);
    return true;
}

// --- World top ten -----------------------------------------------------------------------------

bool WorldTableSize(WebTransport& net, const std::string& url, int category, int& size) {
    return ReadNumber(PostForm(net, url, WorldTableSizeFields(category)), size);
}

bool WorldTopTen(WebTransport& net, const std::string& url, int category, Rows<TZuZRecord>& rows) {
    rows.fill(TZuZRecord{});
    const Reply reply = PostForm(net, url, WorldTopTenFields(category), ReadTimeout::Short);
    return reply && WorldRowsReply(*reply, rows);
}

bool WorldOwnPlace(WebTransport& net, const std::string& url, int category, const std::string& nick,
                   const std::string& city, Rows<TZuZRecord>& rows) {
    rows.fill(TZuZRecord{});
    const Reply reply = PostText(net, url, WorldOwnPlaceFields(category, nick, city), ReadTimeout::Short);
    return reply && WorldRowsReply(*reply, rows);
}

bool WorldResult(WebTransport& net, const std::string& url, const TZuZRecord& row, int& place) {
    return ReadNumber(PostText(net, url, WorldResultFields(row)), place);
}

// --- Online tournament -------------------------------------------------------------------------

bool OnlineTables(WebTransport& net, const std::string& url, int game, Rows<TZuZTable_4>& rows) {
    rows.fill(TZuZTable_4{});
    const Reply reply = PostForm(net, url, OnlineTablesFields(game), ReadTimeout::Short);
    return reply && OnlineTablesReply(*reply, rows);
}

TokenReply TakeOrLeaveSeat(WebTransport& net, const std::string& url, const SeatRequest& request,
                           const TZuZClient& client, std::string* secret) {
    const Reply reply = PostText(net, url, SeatFields(request, client));
    std::string given;
    const TokenReply outcome = reply ? ReadTakeSeatReply(*reply, given) : TokenReply::Failed;
    if (secret) *secret = given;
    return outcome;
}

bool ReadSeat(WebTransport& net, const std::string& url, int game, int seat, int table, TZuZClient& client) {
    client = TZuZClient{};
    const Reply reply = PostForm(net, url, ReadSeatFields(game, seat, table));
    return reply && ReadSeatReply(*reply, client);
}

bool ReadServerState(WebTransport& net, const std::string& url, int game, ServerState& state) {
    state = ServerState{};
    const Reply reply = PostForm(net, url, ServerStateFields(game));
    return reply && ServerStateReply(*reply, state);
}

bool ReadOnlineRating(WebTransport& net, const std::string& url, int game, const std::string& nick,
                      OnlineRating& rating) {
    rating = OnlineRating{};
    const Reply reply = PostText(net, url, OnlineRatingFields(game, nick));
    return reply && OnlineRatingReply(*reply, rating);
}

bool OnlineTopTen(WebTransport& net, const std::string& url, int game, OnlineCriterion criterion,
                  Rows<OnlineTopRow>& rows) {
    rows.fill(OnlineTopRow{});
    const Reply reply = PostForm(net, url, OnlineTopTenFields(game, criterion));
    return reply && OnlineTopTenReply(*reply, rows);
}

bool OnlinePlace(WebTransport& net, const std::string& url, int game, OnlineCriterion criterion, int value,
                 int& place) {
    return ReadNumber(PostText(net, url, OnlinePlaceFields(game, criterion, value)), place);
}

// --- Statistics --------------------------------------------------------------------------------

bool ReadStatistics(WebTransport& net, const std::string& url, TZuZStat& stat) {
    stat = TZuZStat{};
    const Reply reply = PostForm(net, url, ReadStatisticsFields());
    if (!reply || !StatisticsReply(*reply, stat)) return false;
    stat.GID = kWorldCategory;
    return true;
}

bool StartReport(WebTransport& net, const std::string& url, int category, int stat1, int stat2, int& number) {
    return ReadNumber(PostText(net, url, StartReportFields(category, stat1, stat2)), number);
}

bool Like(WebTransport& net, const std::string& url, int category, int stat3, const std::string& nick, int& number) {
    return ReadNumber(PostText(net, url, LikeFields(category, stat3, nick)), number);
}

bool GameReport(WebTransport& net, const std::string& url, int category, const std::array<int, 12>& values,
                int& number) {
    return ReadNumber(PostText(net, url, GameReportFields(category, values)), number);
}

// --- News page ---------------------------------------------------------------------------------

int ReadNewsNumber(WebTransport& net, const std::string& url) {
    const Reply page = net.GetBytes(url, ReadTimeout::Short);
    return page ? NewsNumberOf(*page) : 0;
}

// --- Address echo ------------------------------------------------------------------------------

std::string OwnPublicAddress(WebTransport& net, const std::string& url) {
    const Reply reply = net.GetBytes(url, ReadTimeout::Default);
    if (!reply) return {};
    // The page is one address; an error page, a proxy's notice or damaged bytes are no answer.
    constexpr std::size_t kLongestAddress = 64;
    const std::string_view text = *reply;
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const std::string_view address = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    const bool plain = address.size() <= kLongestAddress && std::all_of(address.begin(), address.end(), [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
                                  std::string_view(".:-%[]").find(c) != std::string_view::npos;
                       });
    return plain ? std::string(address) : std::string();
}

}  // namespace kavra::web
