#pragma once
// The club files "Kavra.clb" and "Kavra.net": five members, the local top ten, two marker lines
// and three checksums. Lines are Windows-1251 bytes, exactly as in the file; a player name that goes
// in or comes out of these calls is trimmed UTF-8, and only this module encodes and pads it.
#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kavra {

class RecordsContext;

inline constexpr const char* kClubFileName = "Kavra.clb";
inline constexpr const char* kNetClubFileName = "Kavra.net";
inline constexpr int kGameNumber = 95;
inline constexpr int kClubLineCount = 17;
inline constexpr int kClubMembers = 5;
inline constexpr int kTopTenPlaces = 10;
inline constexpr int kFirstTopTenLine = 6;
inline constexpr int kMarkerLine = 16;
inline constexpr int kChecksumLine = 17;
inline constexpr std::size_t kMemberLineLength = 59;
inline constexpr std::size_t kTopTenLineLength = 26;
inline constexpr std::size_t kMarkerLineLength = 28;
inline constexpr std::size_t kNameLength = 20;
inline constexpr std::size_t kPasswordLength = 5;
inline constexpr int kDealsPerGame = 50;
inline constexpr int kPasswordOffset = 317;
inline constexpr double kRatingLimit = 99.99;
inline constexpr char kClubMarkerByte = static_cast<char>(kGameNumber + 100);  // 0xC3
inline constexpr char kClubMarkerSecond = '}';                                 // 25 + 100

// 37 "#", a space, 21 "#".
extern const std::string kEmptyMemberLine;

// Player slots.
inline constexpr int kNewPlayerSlot = 6;
inline constexpr int kAccountGameSlot = 7;
inline constexpr int kOnlineServerSlot = 8;

struct ClubChecksums {
    long s1 = 0;
    long s2 = 0;
    long s3 = 0;
};

// The player of the running session.
struct CurrentPlayer {
    std::string Name;          // trimmed UTF-8
    std::string Password;      // 5 characters (Windows-1251), space-padded
    std::string PasswordCode;  // 15 digits
    std::string DealsAtStart = "  0";
    std::string PointsAtStart = "     0";
    double RatingAtStart = 0.0;
    int Slot = kNewPlayerSlot;
};

struct ClubState {
    // A club file was missing or damaged at start-up: the settings are not saved during the run.
    bool clubFileMissingOrDamaged = false;
    // "Kavra.clb" failed the layout check at start-up.
    bool clubLayoutDamaged = false;
    // Club files that had wrong attributes at start-up and are not rewritten during the run.
    std::set<std::string> blockedPaths;
    std::string installationId;

    CurrentPlayer player;
    bool TopTenPending = false;
    int TopTenPlace = 0;
    int TopTenPoints = 0;
};

// Sums over lines 1..16 joined (583 characters of a well-formed file).
ClubChecksums ComputeClubChecksums(const std::vector<std::string>& lines);

// Replaces columns 11..28 of line 17 with the checksums of lines 1..16.
void SealClubLines(std::vector<std::string>& lines);

// Faults of the line count and line lengths; empty when the layout is right.
std::vector<std::string> ClubLayoutFaults(const std::vector<std::string>& lines);

// Every fault a verification finds (layout, checksums, markers); empty for a usable file.
std::vector<std::string> ClubFileFaults(const std::vector<std::string>& lines);

// Start-up structure check of "Kavra.clb" when it exists. A "1" in column 1 of line 17 of a
// well-formed file sets the language to Russian. Returns whether the layout is right.
bool CheckClubLayout(RecordsContext& context);

// Checksum and marker check of one club file. With `fatal` a missing or bad file shows its error
// and marks the club files as failed; the caller then closes the main window.
bool VerifyClubFile(RecordsContext& context, const std::string& path, bool fatal);

// Line `slot` (1..5) of the club file in use; the empty-member line when it cannot be read.
std::string ReadMemberLine(RecordsContext& context, int slot);

// Whether a name (UTF-8; spaces around it do not count) is kept unchanged by the club file: every
// character has a Windows-1251 form, it is at most kNameLength characters long and it holds no line
// break. The club never stores any other name, so no name in it is ever cut or turned into "?".
bool CanStoreName(std::string_view name);

// A member place as the club list shows it, in UTF-8. The name is trimmed (an empty place shows its
// "#" columns); the numbers are the columns as stored, which may be "#" too.
struct MemberPlace {
    std::string name;
    std::string rating;  // 10 columns, comma decimal
    std::string deals;   // 7 columns, right-aligned
    std::string points;  // 6 columns, right-aligned
    bool buttonActive = false;
};

struct TopTenPlace {
    std::string name;    // trimmed UTF-8
    std::string points;  // 6 columns, right-aligned
};

// A line too short for its layout (a damaged file) reads as if filled up with "#".
MemberPlace MemberPlaceOfLine(std::string_view memberLine);
TopTenPlace TopTenPlaceOfLine(std::string_view topTenLine);

struct ClubListing {
    std::array<MemberPlace, kClubMembers> members;
    std::array<TopTenPlace, kTopTenPlaces> topTen;
};

// The members and the top ten of the club file in use; lines that are missing read as "#".
ClubListing ReadClubListing(RecordsContext& context);

bool IsEmptyMemberPlace(std::string_view memberLine);    // column 37 is "#"
bool IsMemberButtonActive(std::string_view memberLine);  // column 33 is not "#"

std::string EncodePassword(std::string_view password);
std::string DecodePassword(std::string_view code);

// The new rating from the deals at the start, the rating at the start, the chips of the session and
// the career deal count now; rounded to millionths (ties to even), within +-99.99.
double UpdateRating(long long careerDeals, long long chips, double ratingAtStart, long long dealsAtStart);

// The member-line rating field: six decimals, comma, right-aligned in 10 columns.
std::string FormatRating(double rating);
// Reads a rating field: the first character that is not a space, "-" or digit is the decimal mark.
double ParseRating(std::string_view text);
// Two decimals with a comma, "-" for negative values, padded on the left to `width`.
std::string FormatTwoDecimals(double value, std::size_t width);

// name (UTF-8, stored in 20 columns) + rating + deals (7) + space + points (6) + password code.
// Numbers too wide for their columns are clamped; nothing when CanStoreName refuses the name.
std::optional<std::string> BuildMemberLine(std::string_view name, double rating, long long deals, long long points,
                                           std::string_view passwordCode);

// A top-ten line: name (UTF-8, stored in 20 columns) + points (6). Nothing when CanStoreName
// refuses the name.
std::optional<std::string> BuildTopTenLine(std::string_view name, long long points);

// Sets the current player for a session: members 1..5 from their line, 6 as a new player.
// `name` and `password` are UTF-8; a member's name comes from the file. A new player whose name
// CanStoreName refuses is not taken: false, and the current player stays as it was.
bool StartClubSession(RecordsContext& context, int slot, std::string_view name, std::string_view password);

// Gives the current player a new name and password (UTF-8) during a session; false, with nothing
// changed, when CanStoreName refuses the name.
bool RenameCurrentPlayer(RecordsContext& context, std::string_view name, std::string_view password);

// Writes the current player's name and password code into the line of member `slot` (1..5) of the
// club file at `path` and puts the line back in its place by rating. False when the name cannot be
// stored (the file is left as it was) or a rewrite failed.
bool RenameMember(RecordsContext& context, const std::string& path, int slot);

// Whether a typed password (UTF-8) is the one of a member line.
bool PasswordMatches(std::string_view memberLine, std::string_view typedPassword);

// Takes the member of `slot` (1..5) out of the file; other slots leave it unchanged.
// Returns false when a rewrite failed.
bool RemoveMember(RecordsContext& context, const std::string& path, int slot);

// Puts a member line in its place by rating; with TopTenPending its game points are offered to the
// top ten first (TopTenPlace, TopTenPoints). Returns false when a rewrite failed.
bool InsertMember(RecordsContext& context, std::string line, const std::string& path);

// RemoveMember of `slot`, then InsertMember of `line`, in one rewrite of the file: a member is never
// missing from the file on disk, whenever the program ends. Returns false when the rewrite failed.
bool ReplaceMember(RecordsContext& context, const std::string& path, int slot, std::string line);

// Leaving a running session: a member loses his place in the club.
void AbandonSession(RecordsContext& context);

}  // namespace kavra
