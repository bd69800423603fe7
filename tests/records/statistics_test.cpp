/*
 * Table-driven checks of the pure statistics helpers. SessionStatisticsCounters turns one
 * session's input into twelve counters that depend on the game kind. Host, client and seat decide
 * whether anything is posted. The remaining helpers format rows and notes, derive a percentage
 * from two counters, and map a game number.
 */
#include <gtest/gtest.h>

#include "records/history.h"
#include "records/statistics.h"

namespace kavra {
namespace {

TEST(Statistics, SessionCountersByKindOfGame) {
    struct Case {
        const char* what;
        SessionStatisticsInput input;
        SessionCounters expected;
    };
    // An expected value of {} means all twelve counters are zero.
    const Case cases[] = {
        {"12 deals won 40, career not a cycle",
         {GameKind::Computer, false, 0, 12, 37, 40},
         {12, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a cycle of 50 completed, lost 15",
         {GameKind::Computer, false, 0, 12, 100, -15},
         {12, 1, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"rated account game counts as a game with the PC",
         {GameKind::RatedAccount, false, 0, 3, 50, 0},
         {3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"no deals at all is no cycle", {GameKind::Computer, false, 0, 0, 0, 0}, {}},
        {"network host", {GameKind::Network, true, 0, 10, 60, 25}, {0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0}},
        {"network client posts zeros", {GameKind::Network, false, 0, 10, 60, 25}, {}},
        {"online seat 1", {GameKind::OnlineServer, false, 1, 10, 60, 25}, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"online seat 3 posts zeros", {GameKind::OnlineServer, false, 3, 10, 60, 25}, {}},
    };
    // The case's text is streamed into the failure message, so a mismatch names its row.
    for (const Case& c : cases) EXPECT_EQ(SessionStatisticsCounters(c.input), c.expected) << c.what;
}

TEST(Statistics, RowsNoteAndIq) {
    StatisticsFigures f;
    f.starts = 9, f.uniqueStarts = 4, f.likes = 2, f.lastLike = "Ann";
    f.counters = {100, 2, 30, 70, 5, 6, 0, 0, 0, 0, 0, 0};
    // Rows are the four start and like figures followed by the first six counters as text.
    const std::array<std::string, kStatisticsRows> rows{"9", "4", "2", "Ann", "100", "2", "30", "70", "5", "6"};
    EXPECT_EQ(StatisticsRowValues(f), rows);

    const std::string note = "Statistik seit Version 5.2";
    // A value of 70 leaves the note untouched, while 92 and 95 give the same version text.
    EXPECT_EQ(StatisticsNote(70, note), note);
    EXPECT_EQ(StatisticsNote(85, note), "Statistik seit Version 5.6");
    EXPECT_EQ(StatisticsNote(92, note), "Statistik seit Version 5.7");
    EXPECT_EQ(StatisticsNote(95, note), "Statistik seit Version 5.7");

    bool known = false;
    // The expected 70 is counters[3]'s share of counters[2] + counters[3], that is 70 of 100.
    EXPECT_EQ(DynamicIqPercent(f, known), 70);
    EXPECT_TRUE(known);
    f.counters[2] = f.counters[3] = 0;
    // With both of those counters zero there is nothing to divide by: the result is 0 and known is
    // cleared.
    EXPECT_EQ(DynamicIqPercent(f, known), 0);
    EXPECT_FALSE(known);
    // Only 95 maps to another number here; 80 comes back unchanged.
    EXPECT_EQ(WebGameNumber(95), 815);
    EXPECT_EQ(WebGameNumber(80), 80);
}

}  // namespace
}  // namespace kavra
