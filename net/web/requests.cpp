/*
 * Provides thin request functions over Ask and WebTransport. Each one builds a request value,
 * sends it through Ask, copies the answer's value to the caller and returns the answer's ok flag.
 * Record and row functions assign the value even on failure, while those going through Into leave
 * the caller's number untouched. The picture, page, news and address functions skip Ask and call
 * GetBytes directly, checking the bytes themselves. Every function blocks for the transport's read
 * timeout, Default or Short.
 */
#include "net/web/requests.h"

#include <algorithm>
#include <cctype>

#include "protocol/picture_address.h"
#include "protocol/web_news.h"
#include "protocol/web_wait.h"

namespace kavra::web {

namespace {

// The value of a number, record or rows answer, when the request succeeded.
template <class R, class Out>
bool Into(const Answer<R>& answer, Out& out) {
    // On failure out keeps its earlier value, unlike the record functions that assign answer.value
    // unconditionally.
    if (answer.ok) out = answer.value;
    return answer.ok;
}

}  // namespace

// --- Account service ---------------------------------------------------------------------------

TokenReply RegisterAccount(WebTransport& net, const std::string& url, const TZuZUser& user) {
    // Returns the token reply as it is, without looking at ok.
    return Ask(net, url, request::RegisterAccount{user}).value;
}

bool ReadAccount(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                 TZuZUser& user, bool* mustWait) {
    const auto answer = Ask(net, url, request::ReadAccount{nick, password});
    // Set whether or not the read succeeded: true only when the raw reply text exists and carries
    // a wait time, so a caller can tell a throttled refusal from another failure.
    if (mustWait) *mustWait = answer.text && protocol::web::ReplyWaitSeconds(*answer.text).has_value();
    // Overwritten even on failure with whatever the answer holds.
    user = answer.value;
    if (!answer.ok) return false;
    // The nick and password come from the arguments, not the reply, and are set only on success.
    user.Nick = nick;
    user.Pw = password;
    return true;
}

bool ReadAccountTopTen(WebTransport& net, const std::string& url, Rows<TZuZTop10>& rows) {
    const auto answer = Ask(net, url, request::AccountTopTen{});
    rows = answer.value;
    return answer.ok;
}

bool AccountPlace(WebTransport& net, const std::string& url, double rating, int& place) {
    return Into(Ask(net, url, request::AccountPlace{rating}), place);
}

bool ReadAccountCount(WebTransport& net, const std::string& url, int& count) {
    return Into(Ask(net, url, request::AccountCount{}), count);
}

bool ReadPoints(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                int& points) {
    return Into(Ask(net, url, request::ReadPoints{nick, password}), points);
}

bool AddPoints(WebTransport& net, const std::string& url, const std::string& nick, int points) {
    // Sends the same request as TransferPoints, with empty payer nick and password; the payer
    // fields are the only difference.
    return Ask(net, url, request::AddPoints{nick, points, {}, {}}).ok;
}

bool TransferPoints(WebTransport& net, const std::string& url, const std::string& nick, int points,
                    const Payer& payer) {
    return Ask(net, url, request::AddPoints{nick, points, payer.nick, payer.password}).ok;
}

bool ReadProfile(WebTransport& net, const std::string& url, const std::string& nick, TInfo14& info) {
    const auto answer = Ask(net, url, request::ReadProfile{nick});
    info = answer.value;
    return answer.ok;
}

bool SaveProfile(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                 const TInfo14& info) {
    return Ask(net, url, request::SaveProfile{nick, password, info}).ok;
}

bool ReadGameRecord(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                    TZuZGame& game) {
    const auto answer = Ask(net, url, request::ReadGameRecord{nick, password});
    game = answer.value;
    return answer.ok;
}

bool SaveGameRecord(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                    const TZuZGame& game) {
    return Ask(net, url, request::SaveGameRecord{nick, password, game}).ok;
}

// --- Picture store -----------------------------------------------------------------------------

bool ReadAccountPicture(WebTransport& net, const std::string& storeUrl, const std::string& nick, std::string& jpeg) {
    // The address is built from the store address and the nick; on any failure jpeg is left
    // untouched.
    auto reply = net.GetBytes(protocol::web::PictureAddress(storeUrl, nick), ReadTimeout::Default);
    // Every JPEG file starts with the start-of-image marker followed by another marker.
    if (!reply || reply->size() < 3 || reply->compare(0, 3, "\xFF\xD8\xFF") != 0) return false;
    // The picture is moved into jpeg only after the marker check passed.
    jpeg = std::move(*reply);
    return true;
}

// --- World top ten -----------------------------------------------------------------------------

bool WorldTableSize(WebTransport& net, const std::string& url, int category, int& size) {
    return Into(Ask(net, url, request::WorldTableSize{category}), size);
}

bool WorldTopTen(WebTransport& net, const std::string& url, int category, Rows<TZuZRecord>& rows) {
    const auto answer = Ask(net, url, request::WorldTopTen{category});
    rows = answer.value;
    return answer.ok;
}

bool WorldOwnPlace(WebTransport& net, const std::string& url, int category, const std::string& nick,
                   const std::string& city, Rows<TZuZRecord>& rows) {
    const auto answer = Ask(net, url, request::WorldOwnPlace{category, nick, city});
    rows = answer.value;
    return answer.ok;
}

bool WorldResult(WebTransport& net, const std::string& url, const TZuZRecord& row, int& place) {
    return Into(Ask(net, url, request::WorldResult{row}), place);
}

// --- Online tournament -------------------------------------------------------------------------

bool OnlineTables(WebTransport& net, const std::string& url, int game, Rows<TZuZTable_4>& rows) {
    const auto answer = Ask(net, url, request::OnlineTables{game});
    rows = answer.value;
    return answer.ok;
}

TokenReply TakeOrLeaveSeat(WebTransport& net, const std::string& url, const SeatRequest& q, const TZuZClient& client,
                           std::string* secret) {
    request::TakeOrLeaveSeat seat;
    // The request's fields are copied one by one, with take sent as 1 or 0.
    seat.seats = q.seats, seat.seat = q.seat, seat.game = q.game, seat.table = q.table, seat.take = q.take ? 1 : 0;
    seat.client = client, seat.password = q.password;
    const auto answer = Ask(net, url, seat);
    // The secret is written and the outcome returned whatever the answer's ok flag says.
    if (secret) *secret = answer.value.secret;
    return answer.value.outcome;
}

bool ReadSeat(WebTransport& net, const std::string& url, int game, int seat, int table, TZuZClient& client) {
    const auto answer = Ask(net, url, request::ReadSeat{seat, game, table});
    client = answer.value;
    return answer.ok;
}

bool ReadServerState(WebTransport& net, const std::string& url, int game, ServerState& state) {
    const auto answer = Ask(net, url, request::ReadServerState{game});
    state = answer.value;
    return answer.ok;
}

bool ReadOnlineRating(WebTransport& net, const std::string& url, int game, const std::string& nick,
                      OnlineRating& rating) {
    const auto answer = Ask(net, url, request::ReadOnlineRating{game, nick});
    rating = answer.value;
    return answer.ok;
}

bool OnlineTopTen(WebTransport& net, const std::string& url, int game, OnlineCriterion criterion,
                  Rows<OnlineTopRow>& rows) {
    // The criterion travels as its character value.
    const auto answer = Ask(net, url, request::OnlineTopTen{static_cast<char>(criterion), game});
    rows = answer.value;
    return answer.ok;
}

bool OnlinePlace(WebTransport& net, const std::string& url, int game, OnlineCriterion criterion, int value,
                 int& place) {
    return Into(Ask(net, url, request::OnlinePlace{static_cast<char>(criterion), game, value}), place);
}

// --- Statistics --------------------------------------------------------------------------------

bool ReadStatistics(WebTransport& net, const std::string& url, TZuZStat& stat) {
    const auto answer = Ask(net, url, request::ReadStatistics{});
    stat = answer.value;
    // After success, GID is set to kWorldCategory, replacing whatever the reply held.
    if (answer.ok) stat.GID = kWorldCategory;
    return answer.ok;
}

bool StartReport(WebTransport& net, const std::string& url, int category, int stat1, int stat2, int& number) {
    return Into(Ask(net, url, request::StartReport{category, stat1, stat2}), number);
}

bool Like(WebTransport& net, const std::string& url, int category, int stat3, const std::string& nick, int& number) {
    return Into(Ask(net, url, request::Like{category, stat3, nick}), number);
}

bool GameReport(WebTransport& net, const std::string& url, int category, const std::array<int, 12>& values,
                int& number) {
    return Into(Ask(net, url, request::GameReport{category, values}), number);
}

// --- Pages of the web site -------------------------------------------------------------------

std::optional<std::string> ReadPage(WebTransport& net, const std::string& url, std::size_t maxBytes) {
    // A page over maxBytes is dropped whole rather than cut short, although it was downloaded
    // completely first.
    auto page = net.GetBytes(url, ReadTimeout::Default);
    if (!page || page->size() > maxBytes) return std::nullopt;
    return page;
}

// --- News page ---------------------------------------------------------------------------------

int ReadNewsNumber(WebTransport& net, const std::string& url) {
    // Uses the short timeout; an unreadable page gives 0.
    const auto page = net.GetBytes(url, ReadTimeout::Short);
    return page ? protocol::web::NewsNumberOf(*page) : 0;
}

// --- Address echo ------------------------------------------------------------------------------

std::string OwnPublicAddress(WebTransport& net, const std::string& url) {
    const auto reply = net.GetBytes(url, ReadTimeout::Default);
    if (!reply) return {};
    // The page is one address; an error page, a proxy's notice or damaged bytes are no answer.
    constexpr std::size_t kLongestAddress = 64;
    const std::string_view text = *reply;
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const std::string_view address = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    // Letters, digits and ".:-%[]" are enough for IPv4 and bracketed IPv6 forms. Anything else, or
    // more than 64 characters, gives an empty string.
    const bool plain = address.size() <= kLongestAddress && std::all_of(address.begin(), address.end(), [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
                                  std::string_view(".:-%[]").find(c) != std::string_view::npos;
                       });
    return plain ? std::string(address) : std::string();
}

}  // namespace kavra::web
