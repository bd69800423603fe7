#include "protocol/web_requests.h"

#include "protocol/web_numbers.h"

namespace kavra::protocol::web {
namespace {

std::string Number(int value) { return std::to_string(value); }
std::string Letter(char c) { return std::string(1, c); }
// The value of the fields that name a request.
constexpr const char* kMarker = "0";

Field Named(std::string_view name, std::string value) { return {std::string(name), std::move(value)}; }
// The game key glued before a game field's name.
Field Keyed(std::string_view name, std::string value) {
    return {std::string(field::kGameKey) + std::string(name), std::move(value)};
}

}  // namespace

using namespace field;

// --- Account service -----------------------------------------------------------------------------

Fields RegisterAccountFields(const TZuZUser& u) {
    return {Named(kNick, u.Nick),         Named(kPassword, u.Pw),       Named(kCity, u.City),
            Named(kCountry1, u.Country1), Named(kCountry2, u.Country2), Named(kSex, Letter(u.Sex)),
            Named(kEMail, u.EMail),       Named(kDateR, u.DateR),       Named(kR01, u.R01),
            Named(kR02, u.R02),           Named(kR03, u.R03),           Named(kR04, Number(u.R04)),
            Named(kR05, Number(u.R05)),   Named(kR06, Number(u.R06))};
}

Fields ReadAccountFields(const std::string& nick, const std::string& password) {
    return {Named(kNick, nick), Named(kPassword, password), Named(kReadAccount, kMarker)};
}

Fields AccountTopTenFields() { return {Keyed(kGames, kMarker)}; }

Fields AccountPlaceFields(double rating) { return {Keyed(kRating, FormatDecimal(rating))}; }

Fields AccountCountFields() { return {Named(kAccountCount, kMarker)}; }

// The balance is the account's own business: the request carries the account's password.
Fields ReadPointsFields(const std::string& nick, const std::string& password) {
    return {Named(kNick, nick), Named(kPassword, password), Named(kReadPoints, kMarker)};
}

Fields AddPointsFields(const std::string& nick, int points, const Payer* payer) {
    Fields fields{Named(kNick, nick), Named(kAddPoints, kMarker), Named(kR04, Number(points))};
    if (payer) {
        fields.push_back(Named(kPayer, payer->nick));
        fields.push_back(Named(kPayerPassword, payer->password));
    }
    return fields;
}

Fields ReadProfileFields(const std::string& nick) { return {Named(kNick, nick), Named(kReadProfile, kMarker)}; }

Fields SaveProfileFields(const std::string& nick, const std::string& password, const TInfo14& i) {
    const std::array<const std::string*, kProfileFields> values{
        &i.Name1, &i.Name2, &i.About,    &i.Telephone, &i.EMailO,  &i.WebSite,    &i.Skype,
        &i.OK,    &i.VK,    &i.Telegram, &i.FaceBook,  &i.Twitter, &i.Instagramm, &i.YouTube};
    Fields fields{Named(kNick, nick), Named(kPassword, password), Named(kSaveProfile, kMarker)};
    for (std::size_t n = 0; n < kProfileFields; ++n) fields.push_back(Named(kProfile[n], *values[n]));
    return fields;
}

Fields ReadGameRecordFields(const std::string& nick, const std::string& password) {
    return {Named(kNick, nick), Named(kPassword, password), Keyed(kBest, kMarker)};
}

Fields SaveGameRecordFields(const std::string& nick, const std::string& password, const TZuZGame& g) {
    return {Named(kNick, nick),
            Named(kPassword, password),
            Keyed(kGames, Number(g.Kon)),
            Named(kBest, Number(g.Best)),
            Named(kRating, FormatDecimal(g.Rating)),
            Named(kSessions, Number(g.Sessions)),
            Named(kCycleGames, Number(g.KonL)),
            Named(kScore, Number(g.Score)),
            Named(kR1, Number(g.R1)),
            Named(kR2, g.R2)};
}

// --- World top ten -------------------------------------------------------------------------------

Fields WorldTableSizeFields(int category) { return {Named(kTableSize, Number(category))}; }

Fields WorldTopTenFields(int category) { return {Named(kCategory, Number(category))}; }

Fields WorldOwnPlaceFields(int category, const std::string& nick, const std::string& city) {
    return {Named(kCategory, Number(category)), Named(kNick, nick), Named(kCity, city)};
}

Fields WorldResultFields(const TZuZRecord& row) {
    return {Named(kCategory, Number(row.GID)),
            Named(kNick, row.Nick),
            Named(kCity, row.City),
            Named(kCountry, row.Country),
            Named(kScore, Number(row.Score)),
            Named(kR7, row.R07),
            Named(kR8, std::string(kVersionText)),
            Named(kR9, row.R09),
            Named(kR10, row.R10 + kWorldResultEnd)};
}

// --- Online tournament ---------------------------------------------------------------------------

Fields OnlineTablesFields(int game) { return {Named(kReadTables, Number(game)), Named(kCategory, Number(game))}; }

Fields SeatFields(const SeatRequest& q, const TZuZClient& c) {
    const int n = q.seat;
    Fields fields{{TakeSeat(q.seats, n), kMarker},
                  Named(kCategory, Number(q.game)),
                  Named(kTable, Number(q.table)),
                  Named(kTake, q.take ? "1" : "0"),
                  {Numbered(kNick, n), c.Nick},
                  {Numbered(kSeatScore, n), Number(c.Score)},
                  {Numbered(kSeatGames, n), Number(c.Kon)},
                  {Numbered(kSeatRating, n), Number(c.Rating)},
                  {Numbered(kCountry, n), c.Country},
                  {Numbered(kCity, n), c.City},
                  {Numbered(kSex, n), Letter(c.Sex)},
                  {Numbered(kSeatAddress, n), c.IP}};
    if (!q.password.empty()) fields.push_back({Numbered(kSeatPassword, n), q.password});
    return fields;
}

Fields ReadSeatFields(int game, int seat, int table) {
    return {{Numbered(kReadSeatWord, seat), kMarker}, Named(kCategory, Number(game)), Named(kTable, Number(table))};
}

Fields ServerStateFields(int game) { return {Named(kServerState, kMarker), Named(kCategory, Number(game))}; }

Fields OnlineRatingFields(int game, const std::string& nick) {
    return {{Numbered(kOnlineRatingWord, game), kMarker}, Named(kNick, nick)};
}

Fields OnlineTopTenFields(int game, OnlineCriterion criterion) {
    return {{ByCriterion(kTopTenWord, criterion, game), kMarker}, Named(kNick, std::string(kTopTenNick))};
}

Fields OnlinePlaceFields(int game, OnlineCriterion criterion, int value) {
    return {{ByCriterion(kPlaceWord, criterion, game), kMarker}, {PlaceValue(criterion), Number(value)}};
}

// --- Statistics ----------------------------------------------------------------------------------

Fields ReadStatisticsFields() { return {Named(kCategory, Number(kWorldCategory))}; }

Fields StartReportFields(int category, int stat1, int stat2) {
    return {Named(kCategory, Number(category)), Named(kStat1, Number(stat1)), Named(kStat2, Number(stat2))};
}

Fields LikeFields(int category, int stat3, const std::string& nick) {
    return {Named(kCategory, Number(category)), Named(kStat3, Number(stat3)), Named(kStat4, nick)};
}

Fields GameReportFields(int category, const std::array<int, kReportCounters>& values) {
    Fields fields{Named(kCategory, Number(category))};
    for (std::size_t i = 0; i < values.size(); ++i) fields.push_back({ReportCounter(i), Number(values[i])});
    return fields;
}

}  // namespace kavra::protocol::web
