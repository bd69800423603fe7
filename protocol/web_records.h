#pragma once
// Records that the web services fill or are sent. Texts are UTF-8 in memory; the wire form is
// Windows-1251 and the reply readers convert. Each record starts "empty": texts "#", numbers 0.
#include <array>
#include <string>

namespace kavra::protocol::web {

inline constexpr const char* kEmptyText = "#";

struct TInfo14 {
    std::string Name1 = kEmptyText, Name2 = kEmptyText, About = kEmptyText, Telephone = kEmptyText, EMailO = kEmptyText,
                Skype = kEmptyText, WebSite = kEmptyText, OK = kEmptyText, VK = kEmptyText, Telegram = kEmptyText,
                FaceBook = kEmptyText, Twitter = kEmptyText, Instagramm = kEmptyText, YouTube = kEmptyText;
};

struct TZuZUser {
    std::string Nick = kEmptyText, Pw = kEmptyText, City = kEmptyText, Country1 = kEmptyText, Country2 = kEmptyText;
    char Sex = '#';
    std::string EMail = kEmptyText;
    std::string DateR = "00.00.0000";
    std::string R01 = kEmptyText, R02 = kEmptyText, R03 = kEmptyText;
    int R04 = 0;  // the account's points
    int R05 = 0, R06 = 0;
    std::string PwC = kEmptyText;
    TInfo14 Info;
};

struct TZuZGame {
    int Kon = 0, Score = 0, Sessions = 0;
    double Rating = 0;
    char PlayNow = 'N';
    int R1 = 0;
    std::string R2 = kEmptyText;
    int Place = 0, Best = 0, Best5 = 0, Best6 = 0, Best7 = 0, Best8 = 0, KonL = 0;
    // Kept so the record is complete; this game never reads or sends them.
    int WindA = 0, WindB = 0, WhoL = 0, SkL = 0, Bank = 0, DoBank = 0, Win = 0, WinL = 0, Won = 0, WonL = 0, Nih = 0,
        NihL = 0, Sco = 0, ScoL = 0;
};

struct TZuZTop10 {
    std::string Nick = kEmptyText, City = kEmptyText, Country = kEmptyText;
    char Sex = '#';
    double Rating = 0;
};

struct TZuZRecord {
    int RID = 0, GID = 0, Score = 0;
    std::string Nick = kEmptyText, Country = kEmptyText, City = kEmptyText, R07 = kEmptyText, R08 = kEmptyText,
                R09 = kEmptyText;
    std::string R10 = "#*";  // the last text field of a world row
    int Place = 0;
};

struct TZuZClient {
    std::string Nick = kEmptyText;
    int Score = 0, Kon = 0, Rating = 0;
    std::string Country = kEmptyText, City = kEmptyText;
    char Sex = '#';
    std::string IP = kEmptyText;
};

struct TZuZTour {
    std::string IP = kEmptyText;
    int Port = 0, Free = 0, R1 = 0;
    std::string R2 = kEmptyText;
};

// One online table of four seats; seat n's fields are Nick<n> .. IP<n>.
struct TZuZTable_4 {
    std::string IP = kEmptyText;
    int Port = 0, Free = 0, R1 = 0;
    std::string R2 = kEmptyText;
    std::string Nick1 = kEmptyText;
    int Score1 = 0, Kon1 = 0, Rating1 = 0;
    std::string Country1 = kEmptyText, City1 = kEmptyText, Sex1 = kEmptyText, IP1 = kEmptyText;
    std::string Nick2 = kEmptyText;
    int Score2 = 0, Kon2 = 0, Rating2 = 0;
    std::string Country2 = kEmptyText, City2 = kEmptyText, Sex2 = kEmptyText, IP2 = kEmptyText;
    std::string Nick3 = kEmptyText;
    int Score3 = 0, Kon3 = 0, Rating3 = 0;
    std::string Country3 = kEmptyText, City3 = kEmptyText, Sex3 = kEmptyText, IP3 = kEmptyText;
    std::string Nick4 = kEmptyText;
    int Score4 = 0, Kon4 = 0, Rating4 = 0;
    std::string Country4 = kEmptyText, City4 = kEmptyText, Sex4 = kEmptyText, IP4 = kEmptyText;
};

struct TZuZStat {
    int GID = 0, Stat1 = 0, Stat2 = 0, Stat3 = 0;
    std::string Stat4 = kEmptyText;
    std::array<int, 12> StatX{};
    int StatY = 0;
    std::string StatZ = kEmptyText;
};

// Replies of the online service that have no declared record.
struct ServerState {
    char State = '#';
    std::string Text = kEmptyText;
};

struct OnlineRating {
    int Score = 0, Kon = 0, Rating = 0;
};

struct OnlineTopRow {
    int Place = 0;
    std::string Nick = kEmptyText, City = kEmptyText, Country = kEmptyText;
    char Sex = '#';
    int Value = 0;
};

// A row whose nick is still the default after reading counts as empty.
template <typename Row>
bool IsEmptyRow(const Row& row) {
    return row.Nick == kEmptyText;
}

}  // namespace kavra::protocol::web
