// The figures of the general score window while a session runs. A game against the computer or on
// the LAN counts its 50-hand cycle and the rating it would end with; a rated account game counts
// its own hands; at an online table the score is the online one and the rating is the service's,
// known only once the game is recorded.
#pragma once

#include "records/club.h"
#include "ui/windows/club_windows.h"

namespace kavra {

struct GeneralScoreInput {
    GameKind kind = GameKind::Computer;
    const CurrentPlayer* player = nullptr;
    long long careerDeals = 0;  // the table's career deal count now
    long long chips = 0;        // the own seat's chips in this session
};

TCount GeneralScoreOf(const GeneralScoreInput& input);

}  // namespace kavra
