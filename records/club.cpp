/*
 * Keeps the club file, which is Windows-1251 text in fixed 1-based columns: member lines ordered
 * by rating, top-ten lines, a marker line and a checksum line holding the language flag,
 * installation id and three sums. RemoveMember, InsertMember and ReplaceMember read the whole file
 * through ReadClubLines, which refuses a wrong layout. They edit the lines in memory with
 * TakeOutMember and PutInMember, then rewrite the file once through WriteClubLines, which reseals
 * the sums. CheckClubLayout and VerifyClubFile leave their findings in context.club, and
 * StartClubSession sets the current player that RenameMember and AbandonSession act on.
 */
#include "club.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "codec1251.h"
#include "file_system.h"
#include "records_context.h"
#include "records_ui.h"
#include "text_lines.h"

namespace kavra {

// 59 characters, with '#' in column 37 (no member holds the place) and in column 33 (inactive
// button); it stands in for any member line that cannot be read.
const std::string kEmptyMemberLine = std::string(37, '#') + " " + std::string(21, '#');

namespace {

// Columns (1-based, inclusive) of the club lines.
struct Span {
    // 1-based column numbers with both ends included, so {21, 30} is ten columns.
    std::size_t first;
    std::size_t last;
    constexpr std::size_t width() const { return last - first + 1; }
};
// Member lines 1..5.
constexpr Span kMemberName{1, kNameLength};
constexpr Span kMemberRating{21, 30};
constexpr Span kMemberDeals{31, 37};
constexpr Span kMemberPoints{39, 44};
constexpr Span kMemberPasswordCode{45, 59};
constexpr std::size_t kMemberButtonColumn = 33;  // "#": the member button does nothing
constexpr std::size_t kEmptyPlaceColumn = 37;    // "#": nobody holds the place
// Top-ten lines 6..15.
constexpr Span kTopTenName{1, kNameLength};
constexpr Span kTopTenPoints{21, 26};
// Checksum line 17.
constexpr std::size_t kLanguageColumn = 1;  // "1": the interface starts in Russian
constexpr Span kInstallationId{7, 9};
constexpr Span kChecksums{11, 28};
// Each of the three sums takes six columns, so {11, 28} holds exactly three.
constexpr std::size_t kChecksumDigits = 6;

constexpr long long kMostDeals = 9'999'999;  // 7 columns
constexpr long long kMostPoints = 999'999;   // 6 columns
constexpr long long kLeastPoints = -99'999;

std::string Field(std::string_view line, Span span) { return Columns(line, span.first, span.last); }

void ReplaceField(std::string& line, Span span, std::string_view text) {
    // Text longer than the field is cut to its width and shorter text is padded, so the line keeps
    // its length.
    line.replace(span.first - 1, span.width(), PadRight(text.substr(0, span.width()), span.width()));
}

bool ColumnIs(std::string_view line, std::size_t column, char c) {
    // A line too short to reach the column counts as not having the character.
    return line.size() >= column && line[column - 1] == c;
}

// The name columns of a line for a UTF-8 name; nothing when the name would not come back unchanged.
std::optional<std::string> NameColumns(std::string_view name) {
    const auto encoded = Utf8To1251Exactly(TrimSpaces(name));
    if (!encoded || encoded->size() > kNameLength) return std::nullopt;
    // A CR or LF would split the line when the file is read back through SplitLines.
    if (encoded->find_first_of("\r\n") != std::string::npos) return std::nullopt;
    return PadRight(*encoded, kNameLength);
}

std::string NameOfColumns(std::string_view columns) { return TrimSpaces(Cp1251ToUtf8(columns)); }

std::string FilledLine(std::string_view line, std::size_t length) {
    // Short or missing lines are padded with '#' and long ones are cut, so every field of a place
    // can be read.
    return PadRight(line.substr(0, length), length, '#');
}

// A typed password (UTF-8) as the code of a member line is made from it.
std::string PaddedPassword(std::string_view typed) {
    // Converted to Windows-1251 first, then cut and padded to kPasswordLength, the same way
    // whether a code is built or compared.
    return PadRight(Utf8To1251(typed).substr(0, kPasswordLength), kPasswordLength);
}

std::size_t ExpectedLength(int lineNumber) {
    // Lines up to kClubMembers are member lines, those before kMarkerLine are top-ten lines, and
    // the rest have the marker line length.
    if (lineNumber <= kClubMembers) return kMemberLineLength;
    if (lineNumber < kMarkerLine) return kTopTenLineLength;
    return kMarkerLineLength;
}

std::string SixDigits(long value) {
    char text[16];
    // Zero-padded to six digits, the width each checksum has on the checksum line.
    std::snprintf(text, sizeof text, "%06ld", value);
    return text;
}

std::string QuotedPath(const std::string& path) { return " \"" + path + "\""; }

// Reads a club file that has the right layout; nothing when it cannot be read or is malformed.
std::optional<std::vector<std::string>> ReadClubLines(RecordsContext& context, const std::string& path) {
    const auto contents = context.files.ReadFile(path);
    if (!contents) return std::nullopt;
    std::vector<std::string> lines = SplitLines(*contents);
    // Only the layout is checked here, not the checksums, so a file with stale sums is still read
    // and is then resealed on writing.
    if (!ClubLayoutFaults(lines).empty()) return std::nullopt;
    return lines;
}

// Rewrites a club file with fresh checksums unless its attributes block it.
bool WriteClubLines(RecordsContext& context, const std::string& path, std::vector<std::string>& lines) {
    SealClubLines(lines);
    // A read-only path counts as written: the lines are sealed in memory, but the file is left
    // alone.
    if (context.club.blockedPaths.count(path)) return true;
    if (context.files.ReplaceFile(path, JoinLines(lines))) return true;
    context.ui.ShowError(context.words.Word("Error of disk writing!"));
    return false;
}

long long NumberOrZero(std::string_view text) {
    long long value = 0;
    return ParseDecimal(text, value, true) ? value : 0;
}

}  // namespace

ClubChecksums ComputeClubChecksums(const std::vector<std::string>& lines) {
    ClubChecksums sums;
    std::size_t position = 0;
    // The sums cover only the first kMarkerLine lines, with positions counted across lines and no
    // line ends. For lines "AB" and "C": s1 = 65+66+67, s2 = 66 (position 2) and s3 = 67 (position
    // 3).
    const std::size_t count = std::min<std::size_t>(lines.size(), kMarkerLine);
    for (std::size_t i = 0; i < count; ++i) {
        for (char c : lines[i]) {
            ++position;
            const long byte = static_cast<unsigned char>(c);
            sums.s1 += byte;
            if (position % 2 == 0) sums.s2 += byte;
            if (position % 3 == 0) sums.s3 += byte;
        }
    }
    return sums;
}

void SealClubLines(std::vector<std::string>& lines) {
    // A short list is extended with empty lines so that the checksum line exists to be written.
    if (lines.size() < static_cast<std::size_t>(kChecksumLine)) lines.resize(kChecksumLine);
    const ClubChecksums sums = ComputeClubChecksums(lines);
    std::string& last = lines[kChecksumLine - 1];
    const std::size_t beforeSums = kChecksums.first - 1;
    // Columns 1..10 are kept, padded with '#' when short, and the three six-digit sums follow
    // them.
    last = PadRight(Columns(last, 1, beforeSums), beforeSums, '#') + SixDigits(sums.s1) + SixDigits(sums.s2) +
           SixDigits(sums.s3);
}

std::vector<std::string> ClubLayoutFaults(const std::vector<std::string>& lines) {
    std::vector<std::string> faults;
    // With a wrong count nothing else is checked, since the per-line checks index by line number.
    if (lines.size() != static_cast<std::size_t>(kClubLineCount)) {
        faults.push_back("the file has " + std::to_string(lines.size()) + " lines, " + std::to_string(kClubLineCount) +
                         " needed");
        return faults;
    }
    for (int number = 1; number <= kClubLineCount; ++number) {
        const std::size_t length = lines[number - 1].size();
        if (length != ExpectedLength(number))
            faults.push_back("line " + std::to_string(number) + " has " + std::to_string(length) + " characters, " +
                             std::to_string(ExpectedLength(number)) + " needed");
    }
    return faults;
}

std::vector<std::string> ClubFileFaults(const std::vector<std::string>& lines) {
    std::vector<std::string> faults = ClubLayoutFaults(lines);
    if (!faults.empty()) return faults;
    // Runs only on a file whose layout is right, so the checksum and marker columns surely exist.
    const ClubChecksums computed = ComputeClubChecksums(lines);
    const std::string& last = lines[kChecksumLine - 1];
    const long expected[] = {computed.s1, computed.s2, computed.s3};
    for (int i = 0; i < 3; ++i) {
        const std::size_t first = kChecksums.first + kChecksumDigits * i;
        const std::string stored = Columns(last, first, first + kChecksumDigits - 1);
        long long value = 0;
        const std::string name = "checksum S" + std::to_string(i + 1);
        if (!ParseDecimal(stored, value)) faults.push_back(name + " \"" + stored + "\" is not a number");
        else if (value != expected[i])
            faults.push_back(name + " is " + stored + ", the contents give " + SixDigits(expected[i]));
    }
    const std::string& marker = lines[kMarkerLine - 1];
    if (marker[0] != kClubMarkerByte || marker[1] != kClubMarkerSecond)
        faults.push_back("line " + std::to_string(kMarkerLine) + " does not start with the marker of this game");
    return faults;
}

bool CheckClubLayout(RecordsContext& context) {
    const std::string path = context.ClubPath();
    // A missing file is no layout fault and leaves the damaged flag unset.
    if (!context.files.Exists(path)) return true;
    const auto contents = context.files.ReadFile(path);
    const std::vector<std::string> lines = contents ? SplitLines(*contents) : std::vector<std::string>{};
    if (!contents || !ClubLayoutFaults(lines).empty()) {
        // This flag lets VerifyClubFile reject this path without reading it again.
        context.club.clubLayoutDamaged = true;
        return false;
    }
    // Only a '1' in the language column changes the setting; anything else leaves it as it was.
    if (ColumnIs(lines[kChecksumLine - 1], kLanguageColumn, '1')) context.settings.Language = 1;
    return true;
}

bool VerifyClubFile(RecordsContext& context, const std::string& path, bool fatal) {
    if (!context.files.Exists(path)) {
        // Without `fatal` a failed check only returns false, with no flag set and no message
        // shown.
        if (fatal) {
            context.club.clubFileMissingOrDamaged = true;
            context.ui.ShowError(context.words.Word("Can`t find the file") + QuotedPath(path) + "!");
        }
        return false;
    }
    // The layout is checked for both files: a malformed "Kavra.net" would otherwise reach the
    // member-line operations, which rely on fixed columns.
    std::vector<std::string> lines;
    // A club file that CheckClubLayout has already found damaged fails at once.
    bool good = !(path == context.ClubPath() && context.club.clubLayoutDamaged);
    if (good) {
        const auto contents = context.files.ReadFile(path);
        if (contents) lines = SplitLines(*contents);
        good = contents && ClubFileFaults(lines).empty();
    }
    if (!good) {
        if (fatal) {
            context.club.clubFileMissingOrDamaged = true;
            context.ui.ShowError(context.words.Word("The incorrect file") + QuotedPath(path) + "!");
        }
        return false;
    }
    // The installation id comes from columns 7..9 of the checksum line of a verified file.
    context.club.installationId = Field(lines[kChecksumLine - 1], kInstallationId);
    // Of the Windows attributes only read-only has a meaning here; such a file is never rewritten.
    if (context.files.IsReadOnly(path)) {
        context.club.blockedPaths.insert(path);
        context.ui.ShowWarning(
            context.words.Word("The file") + QuotedPath(path) + " " +
            context.words.Word("has incorrect attributes!\n\rThe work of the program will be incorrect!"));
    }
    return true;
}

std::string ReadMemberLine(RecordsContext& context, int slot) {
    // A slot outside the member lines, or an unreadable or malformed file, gives the empty line.
    if (slot < 1 || slot > kClubMembers) return kEmptyMemberLine;
    const auto lines = ReadClubLines(context, context.ClubPathInUse());
    return lines ? (*lines)[slot - 1] : kEmptyMemberLine;
}

bool IsEmptyMemberPlace(std::string_view memberLine) {
    return memberLine.size() < kEmptyPlaceColumn || ColumnIs(memberLine, kEmptyPlaceColumn, '#');
}

bool IsMemberButtonActive(std::string_view memberLine) {
    return memberLine.size() >= kMemberButtonColumn && !ColumnIs(memberLine, kMemberButtonColumn, '#');
}

bool CanStoreName(std::string_view name) { return NameColumns(name).has_value(); }

MemberPlace MemberPlaceOfLine(std::string_view memberLine) {
    // FilledLine runs first, so a short or missing line yields '#' fields instead of reading past
    // its end.
    const std::string line = FilledLine(memberLine, kMemberLineLength);
    MemberPlace place;
    place.name = NameOfColumns(Field(line, kMemberName));
    place.rating = Cp1251ToUtf8(Field(line, kMemberRating));
    place.deals = Cp1251ToUtf8(Field(line, kMemberDeals));
    place.points = Cp1251ToUtf8(Field(line, kMemberPoints));
    place.buttonActive = IsMemberButtonActive(line);
    return place;
}

TopTenPlace TopTenPlaceOfLine(std::string_view topTenLine) {
    const std::string line = FilledLine(topTenLine, kTopTenLineLength);
    return {NameOfColumns(Field(line, kTopTenName)), Cp1251ToUtf8(Field(line, kTopTenPoints))};
}

ClubListing ReadClubListing(RecordsContext& context) {
    const auto contents = context.files.ReadFile(context.ClubPathInUse());
    // The layout is not checked here: a missing file or missing lines give places made of '#'.
    const std::vector<std::string> lines = contents ? SplitLines(*contents) : std::vector<std::string>{};
    auto line = [&](int number) {
        return number <= static_cast<int>(lines.size()) ? lines[number - 1] : std::string();
    };
    ClubListing listing;
    for (int slot = 1; slot <= kClubMembers; ++slot) listing.members[slot - 1] = MemberPlaceOfLine(line(slot));
    for (int place = 1; place <= kTopTenPlaces; ++place)
        listing.topTen[place - 1] = TopTenPlaceOfLine(line(kFirstTopTenLine + place - 1));
    return listing;
}

std::string EncodePassword(std::string_view password) {
    // Each byte of the padded password becomes three decimal digits holding its value plus
    // kPasswordOffset.
    const std::string padded = PadRight(password.substr(0, kPasswordLength), kPasswordLength);
    std::string code;
    for (char c : padded) {
        char group[8];
        std::snprintf(group, sizeof group, "%03d", static_cast<unsigned char>(c) + kPasswordOffset);
        code += group;
    }
    return code;
}

std::string DecodePassword(std::string_view code) {
    std::string password;
    // Three digits per character. A trailing group of fewer digits is ignored, and a group that is
    // out of range or not a number gives '?'.
    for (std::size_t i = 0; i + 3 <= code.size(); i += 3) {
        long long value = 0;
        const bool ok =
            ParseDecimal(code.substr(i, 3), value) && value >= kPasswordOffset && value <= kPasswordOffset + 255;
        password += ok ? static_cast<char>(value - kPasswordOffset) : '?';
    }
    return password;
}

double UpdateRating(long long careerDeals, long long chips, double ratingAtStart, long long dealsAtStart) {
    // No deal at all cannot change the rating (and must not divide by zero).
    double rating = ratingAtStart;
    if (careerDeals > 0) {
        // A running average per deal: with 10 deals at 1.5 and 4 chips over 12 career deals, (10 ×
        // 1.5 + 4 / 2) / 12 = 1.4166667, kept to six decimals as 1.416667.
        const double scaled = (static_cast<double>(dealsAtStart) * ratingAtStart + static_cast<double>(chips) / 2.0) *
                              1'000'000.0 / static_cast<double>(careerDeals);
        rating = std::nearbyint(scaled) / 1'000'000.0;  // the default rounding mode is ties to even
    }
    // An overflowing result is taken as 0, and any result is held within ±kRatingLimit.
    if (!std::isfinite(rating)) rating = 0.0;
    return std::clamp(rating, -kRatingLimit, kRatingLimit);
}

std::string FormatRating(double rating) {
    if (!std::isfinite(rating)) rating = 0.0;
    rating = std::clamp(rating, -kRatingLimit, kRatingLimit);
    char text[32];
    // Ten columns with six decimals and a decimal comma, the width of the rating field: 1.416667
    // is written "  1,416667".
    std::snprintf(text, sizeof text, "%10.6f", rating);
    std::string result = text;
    std::replace(result.begin(), result.end(), '.', ',');
    return result;
}

double ParseRating(std::string_view text) {
    std::string number;
    bool markSeen = false;
    // Spaces before the mark are skipped and a '-' before it goes in front. The first other
    // character becomes the decimal point, and anything but a digit after it ends the number. So "
    // 1,416667" reads as 1.416667 and "#" as 0.
    for (char c : text) {
        if (c >= '0' && c <= '9') number += c;
        else if (c == '-' && !markSeen) number.insert(number.begin(), '-');
        else if (c == ' ' && !markSeen) continue;
        else if (!markSeen) {
            number += '.';
            markSeen = true;
        } else break;
    }
    if (number.empty() || number == "-" || number == "." || number == "-.") return 0.0;
    const double value = std::strtod(number.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

std::string FormatTwoDecimals(double value, std::size_t width) {
    // Beyond this the hundredths would not fit the integer they are counted in.
    constexpr double kLargest = 1e15;
    if (!std::isfinite(value)) value = 0.0;
    value = std::clamp(value, -kLargest, kLargest);
    // Hundredths are rounded once, then split into the whole part and two digits: -3.5 becomes
    // -350 and "-3,50", padded on the left to `width`.
    const long long hundredths = std::llround(value * 100.0);
    const long long magnitude = hundredths < 0 ? -hundredths : hundredths;
    char text[48];
    std::snprintf(text, sizeof text, "%s%lld,%02lld", hundredths < 0 ? "-" : "", magnitude / 100, magnitude % 100);
    return PadLeft(text, width);
}

std::optional<std::string> BuildMemberLine(std::string_view name, double rating, long long deals, long long points,
                                           std::string_view passwordCode) {
    auto columns = NameColumns(name);
    if (!columns) return std::nullopt;
    // Deals and points are clamped to what their columns can hold, and the code is cut or padded
    // with '0' to its width, so every field lands in its fixed columns.
    return *columns + FormatRating(rating) +
           PadLeft(std::to_string(std::clamp(deals, 0LL, kMostDeals)), kMemberDeals.width()) + " " +
           PadLeft(std::to_string(std::clamp(points, kLeastPoints, kMostPoints)), kMemberPoints.width()) +
           PadRight(passwordCode.substr(0, kMemberPasswordCode.width()), kMemberPasswordCode.width(), '0');
}

std::optional<std::string> BuildTopTenLine(std::string_view name, long long points) {
    auto columns = NameColumns(name);
    if (!columns) return std::nullopt;
    return *columns + PadLeft(std::to_string(std::clamp(points, kLeastPoints, kMostPoints)), kTopTenPoints.width());
}

bool StartClubSession(RecordsContext& context, int slot, std::string_view name, std::string_view password) {
    CurrentPlayer player;
    player.Slot = slot;
    player.Password = PaddedPassword(password);
    player.PasswordCode = EncodePassword(player.Password);
    // A slot among the member lines loads that member's name, stored code and starting deals,
    // points and rating. Any other slot starts a new player whose name must fit the name columns.
    if (slot >= 1 && slot <= kClubMembers) {
        const std::string line = ReadMemberLine(context, slot);
        player.Name = NameOfColumns(Field(line, kMemberName));
        player.PasswordCode = Field(line, kMemberPasswordCode);
        player.DealsAtStart = Field(line, kMemberDeals);
        player.PointsAtStart = Field(line, kMemberPoints);
        player.RatingAtStart = ParseRating(Field(line, kMemberRating));
    } else {
        if (!CanStoreName(name)) return false;
        player.Name = TrimSpaces(name);
    }
    context.club.player = player;
    // A new session never starts with a top-ten entry pending.
    context.club.TopTenPending = false;
    return true;
}

bool RenameCurrentPlayer(RecordsContext& context, std::string_view name, std::string_view password) {
    if (!CanStoreName(name)) return false;
    CurrentPlayer& player = context.club.player;
    player.Name = TrimSpaces(name);
    player.Password = PaddedPassword(password);
    player.PasswordCode = EncodePassword(player.Password);
    return true;
}

bool RenameMember(RecordsContext& context, const std::string& path, int slot) {
    const CurrentPlayer& player = context.club.player;
    const auto name = NameColumns(player.Name);
    if (!name || slot < 1 || slot > kClubMembers) return false;
    std::string line = ReadMemberLine(context, slot);
    ReplaceField(line, kMemberName, *name);
    ReplaceField(line, kMemberPasswordCode, player.PasswordCode);
    // ReplaceMember re-sorts by rating, and a member goes ahead of others with the same rating, so
    // the renamed member may change place.
    return ReplaceMember(context, path, slot, line);
}

bool PasswordMatches(std::string_view memberLine, std::string_view typedPassword) {
    // The typed password goes through the same padding and encoding as a stored code and must
    // match the code columns exactly.
    return EncodePassword(PaddedPassword(typedPassword)) == Field(memberLine, kMemberPasswordCode);
}

namespace {

// The lines without the member of `slot` (1..5): those below move up one place.
void TakeOutMember(std::vector<std::string>& lines, int slot) {
    if (slot < 1 || slot > kClubMembers) return;
    for (int k = slot; k < kClubMembers; ++k) lines[k - 1] = lines[k];
    // The freed last place becomes kEmptyMemberLine, so the file keeps its line count.
    lines[kClubMembers - 1] = kEmptyMemberLine;
}

void PutInMember(RecordsContext& context, std::vector<std::string>& lines, std::string line) {
    // The line is cut or padded to the member line length so that every field sits at its column.
    line = PadRight(line.substr(0, kMemberLineLength), kMemberLineLength);
    ClubState& club = context.club;
    if (club.TopTenPending) {
        const long long points = NumberOrZero(Field(line, kMemberPoints));
        // TopTenPlace stays 0 when the points reach no place.
        club.TopTenPlace = 0;
        club.TopTenPoints = static_cast<int>(points);
        // Scans from the top place down. A held place is passed only when its points are readable
        // and higher, so equal points go ahead of the held entry.
        for (int k = kFirstTopTenLine; k < kFirstTopTenLine + kTopTenPlaces; ++k) {
            long long held = 0;
            // A place whose points cannot be read is taken as the lowest.
            const bool readable = ParseDecimal(Field(lines[k - 1], kTopTenPoints), held, true);
            if (readable && points < held) continue;
            // Places below move down one and the last entry drops off; the new top-ten line is the
            // member's name columns followed by the point columns.
            for (int j = kFirstTopTenLine + kTopTenPlaces - 1; j > k; --j) lines[j - 1] = lines[j - 2];
            lines[k - 1] = Field(line, kMemberName) + Field(line, kMemberPoints);
            club.TopTenPlace = k - kFirstTopTenLine + 1;
            break;
        }
        // A finished game starts the next one from zero points.
        ReplaceField(line, kMemberPoints, PadLeft("0", kMemberPoints.width()));
    }
    const double rating = ParseRating(Field(line, kMemberRating));
    for (int k = 1; k <= kClubMembers; ++k) {
        const std::string& held = lines[k - 1];
        // A held rating column that starts with '#' counts as 0.
        const double heldRating =
            ColumnIs(held, kMemberRating.first, '#') ? 0.0 : ParseRating(Field(held, kMemberRating));
        // Empty places are always taken, and a held place is passed only when the new rating is
        // lower, so ties go ahead. With 2.0 and 1.0 held, a new 1.5 goes second.
        if (rating < heldRating && !IsEmptyMemberPlace(held)) continue;
        // When every member place is held, the lowest member drops off; a rating below all the
        // held ones is not inserted at all.
        for (int j = kClubMembers; j > k; --j) lines[j - 1] = lines[j - 2];
        lines[k - 1] = line;
        break;
    }
}

}  // namespace

bool RemoveMember(RecordsContext& context, const std::string& path, int slot) {
    // A slot outside the member lines, or an unreadable or malformed file, changes nothing and
    // counts as success.
    if (slot < 1 || slot > kClubMembers) return true;
    auto lines = ReadClubLines(context, path);
    if (!lines) return true;
    TakeOutMember(*lines, slot);
    return WriteClubLines(context, path, *lines);
}

bool InsertMember(RecordsContext& context, std::string line, const std::string& path) {
    auto lines = ReadClubLines(context, path);
    if (!lines) return true;
    PutInMember(context, *lines, std::move(line));
    // The top ten and the member list go to disk in one rewrite.
    return WriteClubLines(context, path, *lines);
}

bool ReplaceMember(RecordsContext& context, const std::string& path, int slot, std::string line) {
    auto lines = ReadClubLines(context, path);
    if (!lines) return true;
    // Taking the old line out first leaves an empty last place, so re-inserting drops nobody.
    TakeOutMember(*lines, slot);
    PutInMember(context, *lines, std::move(line));
    return WriteClubLines(context, path, *lines);
}

void AbandonSession(RecordsContext& context) {
    // A player who started in no member slot has no line here, and nothing is removed.
    RemoveMember(context, context.ClubPathInUse(), context.club.player.Slot);
}

}  // namespace kavra
