// Texts of the main menu's club list, built from the lines of the club file in use.
#pragma once

#include <functional>
#include <string>

namespace kavra {

// Row caption of a member line (59 characters, 8-bit text) in club view mode 1 or 2. A line that
// is too short is padded with "#" first, so a damaged line never reads outside itself.
std::string ClubRowText(const std::string& memberLine, int clubViewMode);

// Top-ten line (26 characters): name + two spaces + points.
std::string TopTenRowText(const std::string& topTenLine);

// The shortening rule for captions at least `limit` pixels wide: characters go from column 20 of
// the name backwards (down to column 5) until the caption fits; when anything other than blanks or
// "#" went, the three characters before the cut become dots.
std::string ShortenClubRow(const std::string& rowText, const std::function<int(const std::string&)>& width,
                           int limit = 361);

// A member button does nothing when column 33 of its line is "#".
bool MemberButtonActive(const std::string& memberLine);

// Ratings on screen: two decimals, a comma, right-aligned in `width` columns.
std::string TwoDecimalText(double value, int width);

}  // namespace kavra
