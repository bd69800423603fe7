/*
 * Records the end of a playing session. It computes the new rating from the kind of game, writes
 * one history record, and decides whether a full game was completed and which sound to play. For
 * local and network games with a club slot, it also replaces the player's club line. The history
 * is written before the club, and a failed history write does not stop the club update.
 */
#include "session_end.h"

#include "club.h"
#include "history.h"
#include "records_context.h"
#include "text_lines.h"

namespace kavra {

namespace {

constexpr int kOnlineServerDeals = 10;

// Only slots 1 through kNewPlayerSlot and only computer or network games update the club.
bool ClubTakesPart(const SessionEndInput& input) {
    return input.PlayerSlot >= 1 && input.PlayerSlot <= kNewPlayerSlot &&
           (input.Ac == GameKind::Computer || input.Ac == GameKind::Network);
}

}  // namespace

// Names are joined from the last seat down to seat 1, with trailing spaces cut: seats "Ann " and
// "Bob" give "Bob/Ann".
std::string JoinSeatNames(const std::string* seatNamesFromSeat1, int seatCount) {
    std::string joined;
    for (int seat = seatCount; seat >= 1; --seat) {
        std::string name = seatNamesFromSeat1[seat - 1];
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (!joined.empty()) joined += '/';
        joined += name;
    }
    return joined;
}

SessionEndOutcome RecordSessionEnd(RecordsContext& context, const SessionEndInput& input) {
    SessionEndOutcome outcome;
    ClubState& club = context.club;
    const CurrentPlayer& player = club.player;
    const long long careerDeals = input.HandNo;

    // An online server game sets no rating here; its history record uses the online rating
    // instead.
    if (input.Ac == GameKind::RatedAccount) {
        outcome.newRating = input.AccountRating;
    } else if (input.Ac != GameKind::OnlineServer) {
        long long dealsAtStart = 0;
        ParseDecimal(player.DealsAtStart, dealsAtStart, true);
        outcome.newRating = UpdateRating(careerDeals, input.Chips, player.RatingAtStart, dealsAtStart);
    }

    HisStr entry;
    entry.HName = input.PlayerName;
    entry.HKon = input.HandsInSession;
    entry.HRes = input.Chips;
    entry.HRei = outcome.newRating;
    entry.Ac = input.Ac;
    // An online server game always records 10 deals, with the server's rating and score change.
    if (input.Ac == GameKind::OnlineServer) {
        entry.HKon = kOnlineServerDeals;
        entry.HRei = input.OnlineRating;
        entry.HRes = input.OnlineScoreChange;
    }
    outcome.historySaved = AppendHistory(context, {entry}, &outcome.damagedHistoryKeptAs);

    // HandNo is the career deal count, so a session completes a game only when it ends on a
    // positive multiple of kDealsPerGame.
    outcome.gameCompleted = careerDeals > 0 && careerDeals % kDealsPerGame == 0;
    // The sound is chosen only when no game was completed; otherwise it keeps its default.
    if (!outcome.gameCompleted)
        outcome.sound = input.Chips > 0 ? SessionSound::Good : input.Chips < 0 ? SessionSound::Bad : SessionSound::None;

    // A name the club cannot keep unchanged never reaches it; the member's old line then stays.
    const auto line = ClubTakesPart(input) ? BuildMemberLine(player.Name, outcome.newRating, careerDeals,
                                                             input.ScoreAtHandEnd, player.PasswordCode)
                                           : std::nullopt;
    // When BuildMemberLine gives nothing, the club file is left untouched and clubUpdated stays
    // false.
    if (line) {
        if (outcome.gameCompleted) club.TopTenPending = true;
        const std::string path = context.ClubPathInUse();
        ReplaceMember(context, path, input.PlayerSlot, *line);
        outcome.clubUpdated = true;
        // These are read after ReplaceMember, so they are whatever it leaves in the club state.
        outcome.TopTenPlace = club.TopTenPlace;
        outcome.TopTenPoints = club.TopTenPoints;
    }
    return outcome;
}

}  // namespace kavra
