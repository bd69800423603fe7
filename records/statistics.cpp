/*
 * Turns a finished session into the twelve usage counters, and turns the service's figures into
 * the text of the statistics window. SessionStatisticsCounters fills the counters for upload.
 * StatisticsRowValues pairs row by row with kStatisticsRowKeys. StatisticsNote and
 * DynamicIqPercent derive the note and the menu figure.
 */
#include "statistics.h"

#include <cmath>

#include "history.h"

namespace kavra {

namespace {

// r[1] marks every 50th career deal: a count of 100 gives 1, while 120 or 0 give 0.
constexpr int kCycleDeals = 50;

}  // namespace

const std::array<const char*, kStatisticsRows> kStatisticsRowKeys = {
    "Number of starts",
    "Number of unique starts",
    "Likes",
    "Last Like",
    "Games played with PC",
    "Cycles played with PC",
    "Winning people (game with PC)",
    "Loss of people (game with PC)",
    "Games played Net",
    "Games played Online",
};

SessionCounters SessionStatisticsCounters(const SessionStatisticsInput& input) {
    SessionCounters r{};
    // Only the kinds listed set anything, and counters 6..11 are never set here, so any other kind
    // returns all twelve zero.
    switch (input.Ac) {
        case GameKind::Network:
            if (input.networkHost) r[4] = input.handsInSession;
            break;
        case GameKind::OnlineServer:
            if (input.onlineSeat == 1) r[5] = 1;
            break;
        case GameKind::Computer:
        case GameKind::RatedAccount:
            r[0] = input.handsInSession;
            r[1] = input.careerDeals > 0 && input.careerDeals % kCycleDeals == 0 ? 1 : 0;
            r[2] = input.chips > 0 ? input.chips : 0;
            // Chips lost are stored as a positive number: -30 puts 30 in r[3] and 0 in r[2].
            r[3] = input.chips < 0 ? -input.chips : 0;
            break;
    }
    return r;
}

std::array<std::string, kStatisticsRows> StatisticsRowValues(const StatisticsFigures& f) {
    return {std::to_string(f.starts),      std::to_string(f.uniqueStarts),
            std::to_string(f.likes),       f.lastLike,
            std::to_string(f.counters[0]), std::to_string(f.counters[1]),
            std::to_string(f.counters[2]), std::to_string(f.counters[3]),
            std::to_string(f.counters[4]), std::to_string(f.counters[5])};
}

std::string StatisticsNote(int gameNumber, const std::string& note) {
    // Games up to 70 keep the note as given, 80..89 get 5.6, and 71..79 and 90 up get 5.7. For
    // game 85, "...version 5.2" becomes "...version 5.6".
    if (gameNumber <= 70) return note;
    // The version is the note's last four characters (" 5.2"), ASCII in every language.
    const std::string stem = note.size() >= 4 ? note.substr(0, note.size() - 4) : note;
    if (gameNumber >= 80 && gameNumber <= 89) return stem + " 5.6";
    return stem + " 5.7";
}

int DynamicIqPercent(const StatisticsFigures& figures, bool& known) {
    const double won = figures.counters[2];
    const double lost = figures.counters[3];
    known = won + lost > 0;
    // The lost share of counted games, rounded: 3 won and 1 lost give 25. With both at zero, known
    // stays false and 0 is returned.
    return known ? static_cast<int>(std::lround(100.0 * lost / (won + lost))) : 0;
}

}  // namespace kavra
