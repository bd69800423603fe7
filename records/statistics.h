#pragma once
// The game's world-wide usage figures: what a session contributes, and how the figures read by the
// statistics service are shown.
#include <array>
#include <string>

#include "game_kind.h"

namespace kavra {

// The game number as the web services know it: numbers above 80 are moved up by 720.
constexpr int WebGameNumber(int gameNumber) { return gameNumber <= 80 ? gameNumber : gameNumber + 720; }

inline constexpr int kStatisticsCounters = 12;
using SessionCounters = std::array<int, kStatisticsCounters>;  // "R1" .. "R12"

// What a finished session tells the statistics.
struct SessionStatisticsInput {
    GameKind Ac = GameKind::Computer;
    bool networkHost = false;  // this copy hosted the network game
    int onlineSeat = 0;        // the online seat of this copy, 1..4
    int handsInSession = 0;
    int careerDeals = 0;  // the career deal count after the session
    int chips = 0;        // chips won (positive) or lost (negative) in the session
};

// The twelve counters of a session; all zero when the session has nothing to report from this copy.
SessionCounters SessionStatisticsCounters(const SessionStatisticsInput& input);

// The figures the statistics service keeps for the game.
struct StatisticsFigures {
    int starts = 0;                                   // Stat1
    int uniqueStarts = 0;                             // Stat2
    int likes = 0;                                    // Stat3
    std::string lastLike;                             // Stat4, the nick of the last vote
    std::array<int, kStatisticsCounters> counters{};  // StatX 1..12
};

inline constexpr int kStatisticsRows = 10;
// The word keys of the window's ten rows, in order (each shown followed by ":").
extern const std::array<const char*, kStatisticsRows> kStatisticsRowKeys;
// The ten values in the order of the rows.
std::array<std::string, kStatisticsRows> StatisticsRowValues(const StatisticsFigures& figures);

// The note above the table: `note` ("This statistic is maintained since version 5.2" in the
// current language) with the version its game number calls for. Our game keeps the 5.7 form.
std::string StatisticsNote(int gameNumber, const std::string& note);

// The menu board's "Dynamic IQ" in percent: how often people lost to the computer, or nothing
// while no game has been counted.
int DynamicIqPercent(const StatisticsFigures& figures, bool& known);

}  // namespace kavra
