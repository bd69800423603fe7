#pragma once
// One function per request of the web services. Each builds its fields in the order the service
// expects, makes one blocking exchange and reads the reply by its rule. None throws: the result
// says whether the request succeeded, and records that were not read keep their defaults.
//
// Addresses are plain URLs (callers decipher them). Values are UTF-8: text bodies go out as
// Windows-1251 without percent-encoding; form lists are percent-encoded from UTF-8 bytes, the
// form most web servers decode without being told a character set.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "net/web/records.h"
#include "net/web/reply.h"
#include "net/web/transport.h"

namespace kavra::web {

// The account service knows the game by this key, written directly before the first game field.
inline constexpr const char* kGameKey = "egfmssch";
// The version sent with every world result.
inline constexpr const char* kVersionText = "5.7f";

// Game numbers as each service knows them.
inline constexpr int kGameNumber = 95;                    // online tournament
inline constexpr int kWorldCategory = kGameNumber + 720;  // world top ten, statistics
inline constexpr int kWorldCategoryAndroid = kWorldCategory + 100;
inline constexpr int kWorldCategoryAccount = kWorldCategory + 300;
inline constexpr int kChatCategory = 100;

using Fields = std::vector<FormEntry>;

// "name=value&..." converted to Windows-1251, nothing percent-encoded.
std::string TextBody(const Fields& fields);

enum class TokenReply { Failed, Done, Taken };  // "ok", "is" (wins over "ok"), neither

template <typename Row>
using Rows = std::array<Row, kMaxListRecords>;

// --- Account service -----------------------------------------------------------------------
Fields RegisterAccountFields(const TZuZUser& user);
TokenReply RegisterAccount(WebTransport& net, const std::string& url, const TZuZUser& user);

Fields ReadAccountFields(const std::string& nick, const std::string& password);
bool ReadAccountReply(std::string_view reply, TZuZUser& user);
// On success `user` holds the nick, password and the stored fields.
bool ReadAccount(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                 TZuZUser& user);

bool AccountTopTenReply(std::string_view reply, Rows<TZuZTop10>& rows);
bool ReadAccountTopTen(WebTransport& net, const std::string& url, Rows<TZuZTop10>& rows);

Fields AccountPlaceFields(double rating);
bool AccountPlace(WebTransport& net, const std::string& url, double rating, int& place);
bool ReadAccountCount(WebTransport& net, const std::string& url, int& count);

bool ReadPointsReply(std::string_view reply, int& points);
bool ReadPoints(WebTransport& net, const std::string& url, const std::string& nick, int& points);
bool AddPoints(WebTransport& net, const std::string& url, const std::string& nick, int points);

// A transfer: the add-points request with the payer's nick and password as two extra fields at the
// end. Our service then moves `points` from the payer to `nick` in one step (so the game sends no
// separate debit) and refuses an add without them; a service that does not know the fields ignores
// them.
inline constexpr const char* kPayerField = "from";
inline constexpr const char* kPayerPasswordField = "frompw";
struct Payer {
    std::string nick;
    std::string password;
};
Fields AddPointsFields(const std::string& nick, int points, const Payer* payer = nullptr);
bool TransferPoints(WebTransport& net, const std::string& url, const std::string& nick, int points, const Payer& payer);

bool ReadProfileReply(std::string_view reply, TInfo14& info);
bool ReadProfile(WebTransport& net, const std::string& url, const std::string& nick, TInfo14& info);
Fields SaveProfileFields(const std::string& nick, const TInfo14& info);
bool SaveProfile(WebTransport& net, const std::string& url, const std::string& nick, const TInfo14& info);

Fields ReadGameRecordFields(const std::string& nick, const std::string& password);
bool GameRecordReply(std::string_view reply, TZuZGame& game);
bool ReadGameRecord(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                    TZuZGame& game);
Fields SaveGameRecordFields(const std::string& nick, const std::string& password, const TZuZGame& game);
bool SaveGameRecord(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                    const TZuZGame& game);

// --- Picture store ---------------------------------------------------------------------------
// The store address, the nick (percent-encoded) and ".jpg".
std::string PictureUrl(const std::string& storeUrl, const std::string& nick);
// The JPEG bytes; fails unless the reply starts like a JPEG image.
bool ReadAccountPicture(WebTransport& net, const std::string& storeUrl, const std::string& nick, std::string& jpeg);

// --- World top ten ---------------------------------------------------------------------------
bool WorldTableSize(WebTransport& net, const std::string& url, int category, int& size);
bool WorldRowsReply(std::string_view reply, Rows<TZuZRecord>& rows);
bool WorldTopTen(WebTransport& net, const std::string& url, int category, Rows<TZuZRecord>& rows);
bool WorldOwnPlace(WebTransport& net, const std::string& url, int category, const std::string& nick,
                   const std::string& city, Rows<TZuZRecord>& rows);
// Sends row.GID, Nick, City, Country, Score, the sex letter in R07, R09 and R10; R08 is always
// the version text.
Fields WorldResultFields(const TZuZRecord& row);
bool WorldResult(WebTransport& net, const std::string& url, const TZuZRecord& row, int& place);

// --- Online tournament -----------------------------------------------------------------------
bool OnlineTablesReply(std::string_view reply, Rows<TZuZTable_4>& rows);
bool OnlineTables(WebTransport& net, const std::string& url, int game, Rows<TZuZTable_4>& rows);

struct SeatRequest {
    int game = kGameNumber;
    int seats = 4;  // seats at the table, 3 or 4
    int seat = 1;
    int table = 1;
    bool take = true;  // false leaves the seat
};
Fields SeatFields(const SeatRequest& request, const TZuZClient& client);
TokenReply TakeOrLeaveSeat(WebTransport& net, const std::string& url, const SeatRequest& request,
                           const TZuZClient& client);

bool ReadSeatReply(std::string_view reply, TZuZClient& client);
bool ReadSeat(WebTransport& net, const std::string& url, int game, int seat, int table, TZuZClient& client);

bool ServerStateReply(std::string_view reply, ServerState& state);
bool ReadServerState(WebTransport& net, const std::string& url, int game, ServerState& state);

bool OnlineRatingReply(std::string_view reply, OnlineRating& rating);
bool ReadOnlineRating(WebTransport& net, const std::string& url, int game, const std::string& nick,
                      OnlineRating& rating);

enum class OnlineCriterion : char { Score = 's', Rating = 'r', Games = 'k' };
bool OnlineTopTenReply(std::string_view reply, Rows<OnlineTopRow>& rows);
bool OnlineTopTen(WebTransport& net, const std::string& url, int game, OnlineCriterion criterion,
                  Rows<OnlineTopRow>& rows);
Fields OnlinePlaceFields(int game, OnlineCriterion criterion, int value);
bool OnlinePlace(WebTransport& net, const std::string& url, int game, OnlineCriterion criterion, int value, int& place);

// --- Statistics ------------------------------------------------------------------------------
bool StatisticsReply(std::string_view reply, TZuZStat& stat);
bool ReadStatistics(WebTransport& net, const std::string& url, TZuZStat& stat);
bool StartReport(WebTransport& net, const std::string& url, int category, int stat1, int stat2, int& number);
// The vote carries the voter's nick, which the service keeps as the last like.
bool Like(WebTransport& net, const std::string& url, int category, int stat3, const std::string& nick, int& number);
bool GameReport(WebTransport& net, const std::string& url, int category, const std::array<int, 12>& values,
                int& number);

// --- News page -------------------------------------------------------------------------------
// The latest news number of a news page (UTF-8 text): the five characters after "ZuZNews" as an
// integer; 0 when the marker is missing or they are not a number.
int NewsNumberOf(std::string_view page);
// GET the page; 0 on any failure.
int ReadNewsNumber(WebTransport& net, const std::string& url);

// --- Address echo ----------------------------------------------------------------------------
// The reply as UTF-8 text; empty when the request failed.
std::string OwnPublicAddress(WebTransport& net, const std::string& url);

}  // namespace kavra::web
