#pragma once
// One function per request of the web services. Each sends the request's fields (the protocol's)
// in the body form fixed for it, makes one blocking exchange and reads the reply by its rule (the
// protocol's). None throws: the result says whether the request succeeded, and records that were
// not read keep their defaults.
//
// Addresses are plain URLs (callers decipher them). Values are UTF-8: text bodies go out as
// Windows-1251 without percent-encoding; form lists are percent-encoded from UTF-8 bytes, the
// form most web servers decode without being told a character set.
#include <array>
#include <string>
#include <string_view>

#include "net/web/records.h"
#include "net/web/transport.h"
#include "protocol/web_replies.h"
#include "protocol/web_requests.h"

namespace kavra::web {

// What the callers of the requests name through this layer.
using protocol::web::kChatCategory;
using protocol::web::kGameNumber;
using protocol::web::kGuestBookCategory;
using protocol::web::kMaxListRecords;
using protocol::web::kWorldCategory;
using protocol::web::kWorldCategoryAccount;
using protocol::web::kWorldCategoryAndroid;
using protocol::web::OnlineCriterion;
using protocol::web::Payer;
using protocol::web::Rows;
using protocol::web::SeatRequest;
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
// The store address, the nick (percent-encoded) and ".jpg".
std::string PictureUrl(const std::string& storeUrl, const std::string& nick);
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

// --- News page -------------------------------------------------------------------------------
// GET the page; its latest news number (protocol/web_news.h), 0 on any failure.
int ReadNewsNumber(WebTransport& net, const std::string& url);

// --- Address echo ----------------------------------------------------------------------------
// The address the page answers, without surrounding white space; empty when the request failed or
// the page is no address (an error page, damaged bytes).
std::string OwnPublicAddress(WebTransport& net, const std::string& url);

}  // namespace kavra::web
