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
        GameKind kind;
        const char* cycle;   // Count_KonCur
        std::string rating;  // Count_ReiCur
    };
    for (const Case& c : {Case{GameKind::Computer, "2", ratingNow}, Case{GameKind::Network, "2", ratingNow},
                          Case{GameKind::RatedAccount, "7", ratingNow}, Case{GameKind::OnlineServer, "-", "?"}}) {
        const TCount count = GeneralScoreOf({c.kind, &player, 52, 7});
        EXPECT_EQ(count.Count_KonAll, "52") << static_cast<int>(c.kind);
        EXPECT_EQ(count.Count_KonCur, c.cycle) << static_cast<int>(c.kind);
        EXPECT_EQ(count.Count_ScoBeg, "-20") << static_cast<int>(c.kind);
        EXPECT_EQ(count.Count_ScoCur, "7") << static_cast<int>(c.kind);
        EXPECT_EQ(count.Count_ScoAll, "-13") << static_cast<int>(c.kind);
        EXPECT_EQ(count.Count_ReiBeg.toStdString(), FormatTwoDecimals(-18.0, 6)) << static_cast<int>(c.kind);
        EXPECT_EQ(count.Count_ReiCur.toStdString(), c.rating) << static_cast<int>(c.kind);
    }
    // A full cycle shows 50, not 0; before a rated account game's first hand it has played none.
    EXPECT_EQ(GeneralScoreOf({GameKind::Computer, &player, 100, 0}).Count_KonCur, "50");
    EXPECT_EQ(GeneralScoreOf({GameKind::RatedAccount, &player, 45, 0}).Count_KonCur, "0");
}

}  // namespace
}  // namespace kavra
