#pragma once
// The online account's requests that are more than one exchange: the log-in from the user file at
// start-up, and the formulas of the rated account sessions (their booking and settling). Plain
// C++; requests go through the web layer, the user file and the account states are the records'.
#include <string>

#include "net/web/requests.h"
#include "records/user_file.h"

namespace kavra {

class FileSystem;

// Account sessions.
inline constexpr int kAccountSessionGames = 10;
inline constexpr int kAccountCycleGames = 50;
inline constexpr int kAccountBooking = 200;
inline constexpr int kFirstPlacePoints = 25;
inline constexpr int kTopTenPlacePoints = 10;

// The log-in of the start-up: state 2 when the user file's account reads, else 1 with the stored
// nick and password kept in `user`. `userFile` says whether the file was there; without it `user`
// is left as it was. Returns the new state.
int LogInFromUserFile(web::TZuZUser& user, bool& userFile, FileSystem& files, const std::string& userFilePath,
                      web::WebTransport& net, const std::string& accountUrl);

// Rating bookkeeping: R = S / K + K / 50, S recovered as K x (R - K / 50).
double SessionSum(int games, double rating);
double RatingFor(double sum, int games);

// The record saved when a session starts: 10 more games, the booking of -200 in the rating, the
// cycle progress sent as zero.
web::TZuZGame BookedSession(const web::TZuZGame& read);

struct SettledSession {
    web::TZuZGame record;  // to be saved
    bool cycleCompleted = false;
    int cycleScore = 0;  // the final score of a completed cycle
};
// The record saved when a session ends: the booking replaced by the real `chips`; `atStart` is the
// record as read before the booking (its KonL, Score and Best count), `booked` as read again now.
SettledSession SettleSession(const web::TZuZGame& atStart, const web::TZuZGame& booked, int chips, int finalScore);

// Points for a place in the account cycles' world table.
int PlacePoints(int place);

}  // namespace kavra
