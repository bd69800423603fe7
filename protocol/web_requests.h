#pragma once
// The fields of every web request, in the order its service expects; values are UTF-8 here. The
// request layer sends them (a text body or a form list, fixed per request) and the services read
// them by the same names (web_fields.h).
#include <array>
#include <string>

#include "protocol/web_body.h"
#include "protocol/web_fields.h"
#include "protocol/web_records.h"

namespace kavra::protocol::web {

// --- Account service (text body unless "form list" is said) ----------------------------------------
Fields RegisterAccountFields(const TZuZUser& user);
Fields ReadAccountFields(const std::string& nick, const std::string& password);  // form list
Fields AccountTopTenFields();                                                    // form list
Fields AccountPlaceFields(double rating);
Fields AccountCountFields();
Fields ReadPointsFields(const std::string& nick, const std::string& password);  // form list
struct Payer {
    std::string nick;
    std::string password;
};
// Without a payer the plain add; with one, a transfer from the payer (web_fields.h).
Fields AddPointsFields(const std::string& nick, int points, const Payer* payer = nullptr);
Fields ReadProfileFields(const std::string& nick);  // form list
Fields SaveProfileFields(const std::string& nick, const std::string& password, const TInfo14& info);
Fields ReadGameRecordFields(const std::string& nick, const std::string& password);  // form list
Fields SaveGameRecordFields(const std::string& nick, const std::string& password, const TZuZGame& game);

// --- World top ten -------------------------------------------------------------------------------
Fields WorldTableSizeFields(int category);  // form list
Fields WorldTopTenFields(int category);     // form list
Fields WorldOwnPlaceFields(int category, const std::string& nick, const std::string& city);
// Sends row.GID, Nick, City, Country, Score, the sex letter in R07, R09 and R10 with the closing
// "*"; R08 is always the version text.
Fields WorldResultFields(const TZuZRecord& row);

// --- Online tournament ---------------------------------------------------------------------------
Fields OnlineTablesFields(int game);  // form list
struct SeatRequest {
    int game = kGameNumber;
    int seats = 4;  // seats at the table, 3 or 4
    int seat = 1;
    int table = 1;
    bool take = true;  // false leaves the seat
    // The account's password (web_fields.h: kSeatPassword); left out when empty.
    std::string password;
};
Fields SeatFields(const SeatRequest& request, const TZuZClient& client);
Fields ReadSeatFields(int game, int seat, int table);  // form list
Fields ServerStateFields(int game);                    // form list
Fields OnlineRatingFields(int game, const std::string& nick);
Fields OnlineTopTenFields(int game, OnlineCriterion criterion);  // form list
Fields OnlinePlaceFields(int game, OnlineCriterion criterion, int value);

// --- Statistics ----------------------------------------------------------------------------------
Fields ReadStatisticsFields();  // form list
Fields StartReportFields(int category, int stat1, int stat2);
// The vote carries the voter's nick, which the service keeps as the last like.
Fields LikeFields(int category, int stat3, const std::string& nick);
Fields GameReportFields(int category, const std::array<int, field::kReportCounters>& values);

}  // namespace kavra::protocol::web
