#pragma once
// The records' part of the end of a session: the new rating, the history record and the club.
#include <string>

#include "game_kind.h"

namespace kavra {

class RecordsContext;

// What the engine hands over when a session ends.
struct SessionEndInput {
    int Chips = 0;  // Chips[4]: chips won or lost by the own seat in the session
    int HandsInSession = 0;
    int HandNo = 0;          // the career deal count now
    int Score = 0;           // points carried in
    int ScoreAtHandEnd = 0;  // Score + Chips[4]
    // The history name (UTF-8): the player's name, or in a network or online server game the seat
    // names from the highest seat down to seat 1 joined with "/".
    std::string PlayerName;
    int PlayerSlot = 6;
    GameKind Ac = GameKind::Computer;
    // Rated online-account game: the account's new rating. Online server game: the online rating
    // and the change of the online score.
    double AccountRating = 0.0;
    double OnlineRating = 0.0;
    int OnlineScoreChange = 0;
    // Online server game: this copy's online seat, 1..4 (only seat 1 counts the game in the statistics).
    int OnlineSeat = 0;
};

// The words of the notice that a damaged history file was kept; the kept path follows in quotes.
inline constexpr const char* kDamagedHistoryKeptWord = "The history file was damaged; its games are kept in the file";

enum class SessionSound { None, Good, Bad };

struct SessionEndOutcome {
    double newRating = 0.0;
    bool historySaved = false;
    // A damaged history file was renamed to this path to keep its hands; empty when none was.
    std::string damagedHistoryKeptAs;
    bool clubUpdated = false;    // the club part ran
    bool gameCompleted = false;  // the career count is a multiple of 50: show the end-of-game window
    int TopTenPlace = 0;
    int TopTenPoints = 0;
    SessionSound sound = SessionSound::None;
};

// Joins seat names for the history: from the highest seat down to seat 1, trailing spaces removed,
// separated by "/".
std::string JoinSeatNames(const std::string* seatNamesFromSeat1, int seatCount);

// Steps 4 to 10 of the end of a session that concern the records, in their order: rating, history
// record, the sound to play, the club update (slots 1..6 in games against the computer and network
// games). The caller shows the notices, posts the statistics and opens the windows.
SessionEndOutcome RecordSessionEnd(RecordsContext& context, const SessionEndInput& input);

}  // namespace kavra
