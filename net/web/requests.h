#pragma once
// The exchanges of the web services. `Ask` sends any request of protocol/web_requests.h: its fields
// in the body form and with the read limit its description fixes, one blocking exchange, the reply
// read by its reader. Nothing throws: the answer says whether the request succeeded, and a record
// that was not read keeps its defaults.
//
// Addresses are plain URLs (callers decipher them). Values are UTF-8: text bodies go out as
// Windows-1251 without percent-encoding; form lists are percent-encoded from UTF-8 bytes, the
// form most web servers decode without being told a character set.
//
// The named functions below are shorthands over `Ask` with the arguments their callers have.
#include <array>
#include <string>
#include <string_view>

#include "net/web/records.h"
#include "net/web/transport.h"
#include "protocol/web_body.h"
#include "protocol/web_replies.h"
#include "protocol/web_requests.h"

namespace kavra::web {

namespace request = protocol::web::request;

// What a request answered: whether the exchange completed and its reply satisfied the reader, the
// reply as read (defaults when it was not), and the reply's text (nothing when the exchange failed).
template <class R>
struct Answer {
    bool ok = false;
    typename R::Answer::Reply value{};
    std::optional<std::string> text;
};

template <class R>
Answer<R> Ask(WebTransport& net, const std::string& url, const R& request) {
    using protocol::web::BodyForm;
    Answer<R> answer;
    const auto fields = protocol::web::EncodeFields(request);
    const ReadTimeout timeout = R::kInfo.shortTimeout ? ReadTimeout::Short : ReadTimeout::Default;
    answer.text = R::kInfo.form == BodyForm::Text ? net.PostText(url, protocol::web::TextBody(fields), timeout)
                                                  : net.PostForm(url, fields, timeout);
    if (answer.text) answer.ok = R::Answer::Read(*answer.text, answer.value);
    return answer;
}

// Seat requests as the lobby makes them.
struct SeatRequest {
    int game = protocol::web::kGameNumber;
    int seats = 4;  // seats at the table, 3 or 4
    int seat = 1;
    int table = 1;
    bool take = true;  // false leaves the seat
    // The account's password (web_fields.h: kSeatPassword); left out when empty.
    std::string password;
};
struct Payer {
    std::string nick;
    std::string password;
};

// What the callers of the requests name through this layer.
using protocol::web::kChatCategory;
using protocol::web::kGameNumber;
using protocol::web::kGuestBookCategory;
using protocol::web::kMaxListRecords;
using protocol::web::kWorldCategory;
using protocol::web::kWorldCategoryAccount;
using protocol::web::kWorldCategoryAndroid;
using protocol::web::OnlineCriterion;
using protocol::web::Rows;
using protocol::web::TokenReply;

// --- Account service -----------------------------------------------------------------------
TokenReply RegisterAccount(WebTransport& net, const std::string& url, const TZuZUser& user);
// On success `user` holds the nick, password and the stored fields. A refusal because of too many
// wrong passwords sets `mustWait` (when given); any other outcome clears it.
bool ReadAccount(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                 TZuZUser& user, bool* mustWait = nullptr);
bool ReadAccountTopTen(WebTransport& net, const std::string& url, Rows<TZuZTop10>& rows);
bool AccountPlace(WebTransport& net, const std::string& url, double rating, int& place);
bool ReadAccountCount(WebTransport& net, const std::string& url, int& count);
bool ReadPoints(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                int& points);
bool AddPoints(WebTransport& net, const std::string& url, const std::string& nick, int points);
// The add with the payer's nick and password: our service moves `points` from the payer to `nick`
// in one step, so the game sends no separate debit.
bool TransferPoints(WebTransport& net, const std::string& url, const std::string& nick, int points, const Payer& payer);
bool ReadProfile(WebTransport& net, const std::string& url, const std::string& nick, TInfo14& info);
bool SaveProfile(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                 const TInfo14& info);
bool ReadGameRecord(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                    TZuZGame& game);
bool SaveGameRecord(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                    const TZuZGame& game);

// --- Picture store ---------------------------------------------------------------------------
// The JPEG bytes; fails unless the reply starts like a JPEG image.
bool ReadAccountPicture(WebTransport& net, const std::string& storeUrl, const std::string& nick, std::string& jpeg);

// --- World top ten ---------------------------------------------------------------------------
bool WorldTableSize(WebTransport& net, const std::string& url, int category, int& size);
bool WorldTopTen(WebTransport& net, const std::string& url, int category, Rows<TZuZRecord>& rows);
bool WorldOwnPlace(WebTransport& net, const std::string& url, int category, const std::string& nick,
                   const std::string& city, Rows<TZuZRecord>& rows);
bool WorldResult(WebTransport& net, const std::string& url, const TZuZRecord& row, int& place);

// --- Online tournament -----------------------------------------------------------------------
bool OnlineTables(WebTransport& net, const std::string& url, int game, Rows<TZuZTable_4>& rows);
// A take that is done gives the seat's secret in `secret` when asked for (empty from a service
// that gives none); the table connection presents it.
TokenReply TakeOrLeaveSeat(WebTransport& net, const std::string& url, const SeatRequest& request,
                           const TZuZClient& client, std::string* secret = nullptr);
bool ReadSeat(WebTransport& net, const std::string& url, int game, int seat, int table, TZuZClient& client);
bool ReadServerState(WebTransport& net, const std::string& url, int game, ServerState& state);
bool ReadOnlineRating(WebTransport& net, const std::string& url, int game, const std::string& nick,
                      OnlineRating& rating);
bool OnlineTopTen(WebTransport& net, const std::string& url, int game, OnlineCriterion criterion,
                  Rows<OnlineTopRow>& rows);
bool OnlinePlace(WebTransport& net, const std::string& url, int game, OnlineCriterion criterion, int value, int& place);

// --- Statistics ------------------------------------------------------------------------------
bool ReadStatistics(WebTransport& net, const std::string& url, TZuZStat& stat);
bool StartReport(WebTransport& net, const std::string& url, int category, int stat1, int stat2, int& number);
// The vote carries the voter's nick, which the service keeps as the last like.
bool Like(WebTransport& net, const std::string& url, int category, int stat3, const std::string& nick, int& number);
bool GameReport(WebTransport& net, const std::string& url, int category, const std::array<int, 12>& values,
                int& number);

// --- Pages of the web site -----------------------------------------------------------------------
// GET a page of ours (the mp3 player's playlist); nothing when the request failed or the page is
// longer than `maxBytes`.
std::optional<std::string> ReadPage(WebTransport& net, const std::string& url, std::size_t maxBytes);

// --- News page -------------------------------------------------------------------------------
// GET the page; its latest news number (protocol/web_news.h), 0 on any failure.
int ReadNewsNumber(WebTransport& net, const std::string& url);

// --- Address echo ----------------------------------------------------------------------------
// The address the page answers, without surrounding white space; empty when the request failed or
// the page is no address (an error page, damaged bytes).
std::string OwnPublicAddress(WebTransport& net, const std::string& url);

}  // namespace kavra::web
