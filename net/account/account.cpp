#include "net/account/account.h"

#include <vector>

#include "records/cipher.h"
#include "records/codec1251.h"
#include "records/file_system.h"
#include "records/text_lines.h"

namespace kavra {

std::string UserFilePath(const std::string& appFolder) {
    std::string folder = appFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const auto slash = folder.rfind('/');
    // The application folder is the root itself, or sits directly in it.
    std::string path = slash == std::string::npos ? std::string("/") : folder.substr(0, slash + 1);
    path.append(kUserFileName);
    return path;
}

std::optional<UserFile> ReadUserFile(FileSystem& files, const std::string& path) {
    if (!files.Exists(path)) return std::nullopt;
    auto bytes = files.ReadFile(path);
    if (!bytes) bytes = files.ReadFile(path);
    if (!bytes) return std::nullopt;
    const std::vector<std::string> lines = SplitLines(*bytes);
    if (lines.empty() || lines[0] != kUserFileFirstLine) return std::nullopt;
    UserFile file;
    if (lines.size() > 1) file.nick = Cp1251ToUtf8(lines[1]);
    if (lines.size() > 2) file.PwC = lines[2];
    return file;
}

bool WriteUserFile(FileSystem& files, const std::string& path, const std::string& nick, const std::string& PwC) {
    return files.ReplaceFile(path, JoinLines({kUserFileFirstLine, Utf8To1251(nick), PwC}));
}

bool DeleteUserFile(FileSystem& files, const std::string& path) { return files.RemoveFile(path); }

std::string PasswordFromStored(const std::string& PwC) {
    std::string password = Cp1251ToUtf8(DecipherText(PwC));
    for (char& c : password)
        if (c == ' ' || c == '#' || c == '$') c = '-';
    return password;
}

int LogInFromUserFile(AccountData& account, FileSystem& files, const std::string& userFilePath, web::WebTransport& net,
                      const std::string& accountUrl) {
    account.AccountState = kNotLoggedIn;
    account.userFile = false;
    const std::optional<UserFile> file = ReadUserFile(files, userFilePath);
    if (!file) return account.AccountState;
    account.userFile = true;
    const std::string password = PasswordFromStored(file->PwC);
    web::TZuZUser user;
    const bool read = web::ReadAccount(net, accountUrl, file->nick, password, user);
    if (!read) user = web::TZuZUser{};
    user.Nick = file->nick;
    user.Pw = password;
    user.PwC = EncipherText(Utf8To1251(password));
    account.user = user;
    if (read) account.AccountState = kLoggedIn;
    return account.AccountState;
}

double SessionSum(int games, double rating) {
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
