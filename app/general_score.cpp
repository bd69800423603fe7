/*
 * Fills the score window's counts from the player's start values and the session's live figures.
 * Start deals and points are parsed into values that begin at zero, and the total adds the
 * session's chips to the start points. Online-server games stop after the shared fields, while the
 * other kinds also derive the current hand count and rating.
 */
#include "app/general_score.h"

#include <algorithm>

#include "records/history.h"
#include "records/text_lines.h"

namespace kavra {

namespace {

constexpr int kRatingWidth = 6;
// What the online columns show that the table cannot know.
const QString kNoCycle = QStringLiteral("-");
const QString kRatingUnknown = QStringLiteral("?");

}  // namespace

TCount GeneralScoreOf(const GeneralScoreInput& input) {
    const CurrentPlayer& player = *input.player;
    long long dealsAtStart = 0;
    ParseDecimal(player.DealsAtStart, dealsAtStart, true);
    long long points = 0;
    ParseDecimal(player.PointsAtStart, points, true);
    TCount count;
    count.Count_KonAll = QString::number(input.careerDeals);
    count.Count_ScoBeg = QString::number(points);
    count.Count_ScoCur = QString::number(input.chips);
    count.Count_ScoAll = QString::number(points + input.chips);
    count.Count_ReiBeg = QString::fromStdString(FormatTwoDecimals(player.RatingAtStart, kRatingWidth));
    if (input.kind == GameKind::OnlineServer) {
        count.Count_KonCur = kNoCycle;
        count.Count_ReiCur = kRatingUnknown;
        return count;
    }
    // A rated account counts the hands played since its start, never below zero: 120 career deals
    // with 100 at the start give 20. Every other kind shows the position that DealInCycle gives
    // within the cycle.
    count.Count_KonCur = input.kind == GameKind::RatedAccount
                             ? QString::number(std::max(0LL, input.careerDeals - dealsAtStart))
                             : QString::number(DealInCycle(input.careerDeals));
    // With no career deals yet, the start rating is shown unchanged, so UpdateRating is only ever
    // called with a positive deal count.
    const double rating = input.careerDeals > 0
                              ? UpdateRating(input.careerDeals, input.chips, player.RatingAtStart, dealsAtStart)
                              : player.RatingAtStart;
    count.Count_ReiCur = QString::fromStdString(FormatTwoDecimals(rating, kRatingWidth));
    return count;
}

}  // namespace kavra
