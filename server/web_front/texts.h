#pragma once
// The words the pages show, by their keys in the game's words table (assets/words.tsv): the game's
// own words where they fit, and a few that only the web front uses.
#include <array>
#include <string_view>

namespace kavra::server::web_front::text {

// The game's words.
inline constexpr std::string_view kWorldTopTen = "World Top Ten";
inline constexpr std::string_view kNumberOfGames = "Number of games";
inline constexpr std::string_view kClubMembers = "Club members: ";
inline constexpr std::string_view kPlace = "Place";
inline constexpr std::string_view kNick = "Nick";
inline constexpr std::string_view kCity = "City";
inline constexpr std::string_view kRating = "Rating";
inline constexpr std::string_view kScore = "Score";
inline constexpr std::string_view kGames = "Games";
inline constexpr std::string_view kStatistics = "Statistics";
inline constexpr std::string_view kTournament = "World Online Tournament";
inline constexpr std::string_view kTournamentTopTen = "Tournament Top Ten";
inline constexpr std::string_view kServerOn = "Server On";
inline constexpr std::string_view kServerOff = "Server Off";
inline constexpr std::string_view kTable = "Table";
inline constexpr std::string_view kFree = "Free";
inline constexpr std::string_view kLanguage = "Language";
inline constexpr std::string_view kNoConnect = "No Connect";
inline constexpr std::string_view kFreeSoftware =
    "Kavra is free software: you may play, share, study and change it under the GNU General Public License, "
    "version 3 or later. It comes with no warranty.";

// The seven tables of the world top ten, by number 1..7 (index = number - 1).
inline constexpr std::array<std::string_view, 7> kTopTables = {
    "ACCOUNT. RATING. ALL GAMES",
    "ACCOUNT. SCORE. GAMES IN CYCLE",
    "WINDOWS. SCORE. GAMES IN CYCLE",
    "ANDROID. SCORE. GAMES IN CYCLE",
    "WINDOWS. ONLINE TOURNAMENT",
    "WINDOWS. LOCAL GAMES WITH PC",
    "WINDOWS. NET GAMES",
};

// The rows of the statistics, in the game's order.
inline constexpr std::array<std::string_view, 10> kStatisticsRows = {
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

// The web front's own words.
inline constexpr std::string_view kNews = "News";
inline constexpr std::string_view kNoNews = "No news yet.";
inline constexpr std::string_view kEmptyTable = "Nobody has entered this table yet.";
inline constexpr std::string_view kLocalTable = "This table is kept by each player's own game, not on the server.";
inline constexpr std::string_view kSeat = "Seat";
inline constexpr std::string_view kTablesInPlay = "Tables in play";
inline constexpr std::string_view kAllTables = "All tables";
inline constexpr std::string_view kPageNotFound = "Page not found";
inline constexpr std::string_view kResultsWorldwide = "Results of players around the world";
inline constexpr std::string_view kClosed = "Closed";
// A table that deals every copy the whole deck, for older copies of the game (the game's word).
inline constexpr std::string_view kClassicDeal = "classic deal";
inline constexpr std::string_view kClassicDealHint = "At this table every copy gets the whole deck.";

}  // namespace kavra::server::web_front::text
