#pragma once
// The online account held while the game runs: the account state the rest of the game reads, the
// user file that keeps the log-in between runs, and the rated account sessions (their booking and
// settling formulas). Plain C++; requests go through the web layer.
#include <array>
#include <optional>
#include <string>

#include "net/web/requests.h"

namespace kavra {

class FileSystem;

inline constexpr const char* kUserFileName = "ZuZUser.zuz";
inline constexpr const char* kUserFileFirstLine = "ZuZ User File";

// AccountState values.
inline constexpr int kNotLoggedIn = 1;
inline constexpr int kLoggedIn = 2;
inline constexpr int kRatedGameChosen = 3;

// Account sessions.
inline constexpr int kAccountSessionGames = 10;
inline constexpr int kAccountCycleGames = 50;
inline constexpr int kAccountBooking = 200;
inline constexpr int kFirstPlacePoints = 25;
inline constexpr int kTopTenPlacePoints = 10;

struct AccountData {
    int AccountState = kNotLoggedIn;
    web::TZuZUser user;
    web::TZuZGame game;
    bool gameRead = false;
    web::Rows<web::TZuZTop10> topTen;
    bool topTenRead = false;
    web::TInfo14 bestProfile;
    int memberCount = 0;
    bool memberCountRead = false;
    // Picture slots: 0 the own account picture, 1 the best player's (JPEG bytes).
    std::array<std::string, 2> pictures;
    std::array<bool, 2> pictureLoaded{};
    bool userFile = false;  // the user file exists (found at start-up or written by Save)
};

// "ZuZUser.zuz" in the folder that holds the application folder; a root folder holds it itself.
std::string UserFilePath(const std::string& appFolder);

struct UserFile {
    std::string nick;
    std::string PwC;
};
// Nothing when the file is missing, cannot be read twice in a row, or has another first line (the
// letter case counts).
std::optional<UserFile> ReadUserFile(FileSystem& files, const std::string& path);
// The three lines, written safely; true on success.
bool WriteUserFile(FileSystem& files, const std::string& path, const std::string& nick, const std::string& PwC);
// True when the file is gone.
bool DeleteUserFile(FileSystem& files, const std::string& path);

// The stored password deciphered, with every space, "#" and "$" made "-" (the reply rules could
// not carry them).
std::string PasswordFromStored(const std::string& PwC);

// The log-in of the start-up: state 2 when the user file's account reads, else 1 with the stored
// nick and password kept. Returns the new state.
int LogInFromUserFile(AccountData& account, FileSystem& files, const std::string& userFilePath, web::WebTransport& net,
                      const std::string& accountUrl);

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
