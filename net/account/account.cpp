/*
 * Logs in from the stored user file and does the arithmetic of rated sessions. A rating is turned
 * into a sum with SessionSum, adjusted, and turned back with RatingFor. Booking charges 200 up
 * front, and settling refunds it against the real chips.
 */
#include "net/account/account.h"

#include <optional>

#include "records/cipher.h"
#include "records/codec1251.h"

namespace kavra {

int LogInFromUserFile(web::TZuZUser& user, bool& userFile, FileSystem& files, const std::string& userFilePath,
                      web::WebTransport& net, const std::string& accountUrl) {
    userFile = false;
    const std::optional<UserFile> file = ReadUserFile(files, userFilePath);
    if (!file) return kNotLoggedIn;
    userFile = true;
    const std::string password = PasswordFromStored(file->PwC);
    web::TZuZUser read;
    const bool answered = web::ReadAccount(net, accountUrl, file->nick, password, read);
    // On a failed read the record is emptied, yet the nick and password are still filled in, and
    // the result is not logged in.
    if (!answered) read = web::TZuZUser{};
    read.Nick = file->nick;
    read.Pw = password;
    read.PwC = EncipherText(Utf8To1251(password));
    user = read;
    return answered ? kLoggedIn : kNotLoggedIn;
}

double SessionSum(int games, double rating) {
    // Example: 10 games at rating 5 give 10 × (5 − 0.2) = 48, and RatingFor(48, 10) gives 4.8 +
    // 0.2 = 5 again.
    return games * (rating - games / static_cast<double>(kAccountCycleGames));
}

double RatingFor(double sum, int games) {
    if (games <= 0) return 0.0;
    return sum / games + games / static_cast<double>(kAccountCycleGames);
}

web::TZuZGame BookedSession(const web::TZuZGame& read) {
    web::TZuZGame booked = read;
    booked.Kon = read.Kon + kAccountSessionGames;
    booked.Rating = RatingFor(SessionSum(read.Kon, read.Rating) - kAccountBooking, booked.Kon);
    booked.KonL = 0;
    booked.Score = 0;
    return booked;
}

SettledSession SettleSession(const web::TZuZGame& atStart, const web::TZuZGame& booked, int chips, int finalScore) {
    SettledSession settled;
    web::TZuZGame& r = settled.record;
    r = booked;
    r.Rating = RatingFor(SessionSum(booked.Kon, booked.Rating) + kAccountBooking + chips, booked.Kon);
    // A cycle completes when this session brings KonL to 50 or more. For example, KonL 40 plus 10
    // closes it, while KonL 30 only advances to 40.
    if (atStart.KonL + kAccountSessionGames >= kAccountCycleGames) {
        if (finalScore > r.Best) r.Best = finalScore;
        r.Sessions = booked.Sessions + 1;
        r.KonL = 0;
        r.Score = 0;
        settled.cycleCompleted = true;
        settled.cycleScore = finalScore;
    } else {
        r.KonL = atStart.KonL + kAccountSessionGames;
        r.Score = finalScore;
    }
    return settled;
}

int PlacePoints(int place) {
    if (place == 1) return kFirstPlacePoints;
    if (place >= 2 && place <= 10) return kTopTenPlacePoints;
    return 0;
}

}  // namespace kavra
