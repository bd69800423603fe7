#pragma once
// The replies of every web request: where each field stands in its record (numbered from 1, as the
// services write them and the game reads them), and the game's readers that fill the records. A
// reader never throws: it says whether the reply satisfied its rule, and a record that was not
// read keeps its defaults.
#include <array>
#include <cstddef>
#include <string_view>

#include "protocol/web_records.h"
#include "protocol/web_reply.h"

namespace kavra::protocol::web {

// Read account: a single record.
namespace account_record {
enum : std::size_t { kCity = 1, kCountry1, kCountry2, kSex, kEMail, kDateR, kR01, kR02, kR03, kR04, kR05, kR06 };
inline constexpr std::size_t kFields = kR06;
}  // namespace account_record

// A row of the account top ten. The game reads the country twice, so the later value stays.
namespace account_top_row {
enum : std::size_t { kPlace = 1, kNick, kCity, kCountry1, kCountry2, kSex, kRating };
inline constexpr std::size_t kFields = kRating;
}  // namespace account_top_row

// Read profile: a single record separated by "~", its fields in the order of field::kProfile.
namespace profile_record {
enum : std::size_t {
    kName1 = 1,
    kName2,
    kAbout,
    kTelephone,
    kEMailO,
    kWebSite,
    kSkype,
    kOK,
    kVK,
    kTelegram,
    kFaceBook,
    kTwitter,
    kInstagramm,
    kYouTube
};
inline constexpr std::size_t kFields = kYouTube;
}  // namespace profile_record

// Read game record: a single record.
namespace game_record {
enum : std::size_t { kGames = 1, kBest, kRating, kSessions, kCycleGames, kScore, kR1, kR2 };
inline constexpr std::size_t kFields = kR2;
}  // namespace game_record

// A row of a world table (top ten, own place); the game does not read the record number.
namespace world_row {
enum : std::size_t { kPlace = 1, kRecordNumber, kScore, kNick, kCountry, kCity, kR07, kR08, kR09, kR10 };
inline constexpr std::size_t kFields = kR10;
}  // namespace world_row

// A seat holder: the read-seat reply, and each seat of a table row.
namespace seat_record {
enum : std::size_t { kNick = 1, kScore, kGames, kRating, kCountry, kCity, kSex, kAddress };
inline constexpr std::size_t kFields = kAddress;
}  // namespace seat_record

// A row of the online tables: the table's own fields, then seat_record's fields for seats 1 to 4.
namespace table_row {
enum : std::size_t { kRecordNumber = 1, kAddress, kPort, kFree, kR1, kR2 };
inline constexpr std::size_t kSeats = 4;
// The number of field `seatField` (a seat_record number) of seat 1..4.
constexpr std::size_t SeatField(std::size_t seat, std::size_t seatField) {
    return kR2 + (seat - 1) * seat_record::kFields + seatField;
}
inline constexpr std::size_t kFields = kR2 + kSeats * seat_record::kFields;
// R2 says how a table that a server plays deals: fair, or the classic way (the whole deck to every
// copy) for older copies. An older lobby reads nothing in it; a table nobody plays keeps "X".
inline constexpr std::string_view kFairDeal = "fair";
inline constexpr std::string_view kClassicDeal = "classic";
}  // namespace table_row

// Take seat: "ok" and then a single record holding the seat's secret (seat_secret.h), which an
// older game, reading only the tokens, passes over.
namespace take_seat_record {
enum : std::size_t { kSecret = 1 };
inline constexpr std::size_t kFields = kSecret;
}  // namespace take_seat_record

// Server state: a state letter and a text.
namespace server_state_record {
enum : std::size_t { kState = 1, kText };
inline constexpr std::size_t kFields = kText;
}  // namespace server_state_record

// Online rating: score, games, rating.
namespace online_rating_record {
enum : std::size_t { kScore = 1, kGames, kRating };
inline constexpr std::size_t kFields = kRating;
}  // namespace online_rating_record

// A row of the tournament's top ten.
namespace online_top_row {
enum : std::size_t { kPlace = 1, kNick, kCity, kCountry, kSex, kValue };
inline constexpr std::size_t kFields = kValue;
}  // namespace online_top_row

// Read statistics: four figures, twelve counters, two more.
namespace statistics_record {
enum : std::size_t { kStat1 = 1, kStat2, kStat3, kStat4, kFirstCounter };
inline constexpr std::size_t kCounters = 12;
inline constexpr std::size_t kStatY = kFirstCounter + kCounters;
inline constexpr std::size_t kStatZ = kStatY + 1;
inline constexpr std::size_t kFields = kStatZ;
}  // namespace statistics_record

// --- The game's readers --------------------------------------------------------------------------

template <typename Row>
using Rows = std::array<Row, kMaxListRecords>;

// Register account, take or leave seat: "ok" done, "is" taken (wins over "ok"), neither failed.
enum class TokenReply { Failed, Done, Taken };
TokenReply ReadTokenReply(std::string_view reply);
// Take seat: the token rule; when it is done, `secret` receives the seat's secret, or the empty text
// from a service that gives none.
TokenReply ReadTakeSeatReply(std::string_view reply, std::string& secret);
// The service's reply to a seat taken: "ok" and the record with the secret.
std::string TakeSeatDoneReply(std::string_view secret);
// Add points, save profile, save game record: "ok" done.
bool ReadDoneReply(std::string_view reply);

// Read account: a reply holding "no" outside its record is a refusal (IsRefusal).
bool ReadAccountReply(std::string_view reply, TZuZUser& user);
bool AccountTopTenReply(std::string_view reply, Rows<TZuZTop10>& rows);
// Read points: a refusal fails; else the number between the first two "$".
bool ReadPointsReply(std::string_view reply, int& points);
bool ReadProfileReply(std::string_view reply, TInfo14& info);
bool GameRecordReply(std::string_view reply, TZuZGame& game);
bool WorldRowsReply(std::string_view reply, Rows<TZuZRecord>& rows);
bool OnlineTablesReply(std::string_view reply, Rows<TZuZTable_4>& rows);
bool ReadSeatReply(std::string_view reply, TZuZClient& client);
bool ServerStateReply(std::string_view reply, ServerState& state);
bool OnlineRatingReply(std::string_view reply, OnlineRating& rating);
bool OnlineTopTenReply(std::string_view reply, Rows<OnlineTopRow>& rows);
bool StatisticsReply(std::string_view reply, TZuZStat& stat);

}  // namespace kavra::protocol::web
