// The general score window's figures for each kind of game: the cycle and rating of a local or LAN
// game, the own hands of a rated account game, and the online figures at an online table.
#include <gtest/gtest.h>

#include "app/general_score.h"
#include "records/history.h"

namespace kavra {
namespace {

TEST(GeneralScore, EachKindOfGameShowsItsOwnFigures) {
    CurrentPlayer player;
    player.DealsAtStart = " 45";
    player.PointsAtStart = "   -20";
    player.RatingAtStart = -18.0;
    const std::string ratingNow = FormatTwoDecimals(UpdateRating(52, 7, -18.0, 45), 6);
    struct Case {
        int kind;
        const char* cycle;   // Count_KonCur
        std::string rating;  // Count_ReiCur
    };
    for (const Case& c : {Case{kGameAgainstComputer, "2", ratingNow}, Case{kGameNetwork, "2", ratingNow},
                          Case{kGameRatedAccount, "7", ratingNow}, Case{kGameOnlineServer, "-", "?"}}) {
        const TCount count = GeneralScoreOf({c.kind, &player, 52, 7});
        EXPECT_EQ(count.Count_KonAll, "52") << c.kind;
        EXPECT_EQ(count.Count_KonCur, c.cycle) << c.kind;
        EXPECT_EQ(count.Count_ScoBeg, "-20") << c.kind;
        EXPECT_EQ(count.Count_ScoCur, "7") << c.kind;
        EXPECT_EQ(count.Count_ScoAll, "-13") << c.kind;
        EXPECT_EQ(count.Count_ReiBeg.toStdString(), FormatTwoDecimals(-18.0, 6)) << c.kind;
        EXPECT_EQ(count.Count_ReiCur.toStdString(), c.rating) << c.kind;
    }
    // A full cycle shows 50, not 0; before a rated account game's first hand it has played none.
    EXPECT_EQ(GeneralScoreOf({kGameAgainstComputer, &player, 100, 0}).Count_KonCur, "50");
    EXPECT_EQ(GeneralScoreOf({kGameRatedAccount, &player, 45, 0}).Count_KonCur, "0");
}

}  // namespace
}  // namespace kavra
