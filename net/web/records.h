#pragma once
// The web records, as the request layer and its callers name them; their definition is the
// protocol's.
#include "protocol/web_records.h"
#include "protocol/web_replies.h"

namespace kavra::web {

using protocol::web::IsEmptyRow;
using protocol::web::kEmptyText;
using protocol::web::OnlineRating;
using protocol::web::OnlineTopRow;
using protocol::web::ServerState;
using protocol::web::TInfo14;
using protocol::web::TZuZClient;
using protocol::web::TZuZGame;
using protocol::web::TZuZRecord;
using protocol::web::TZuZStat;
using protocol::web::TZuZTable_4;
using protocol::web::TZuZTop10;
using protocol::web::TZuZTour;
using protocol::web::TZuZUser;

// A table of the table list that deals the classic way, the whole deck to every copy.
inline bool DealsClassic(const TZuZTable_4& row) { return row.R2 == protocol::web::table_row::kClassicDeal; }

}  // namespace kavra::web
