// Texts of the main menu's club list, built from the member places of the club file in use.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "records/club.h"

namespace kavra {

// Row caption of a member place in club view mode 1 or 2: the name in 20 characters, then the
// deals in the cycle and the points (mode 1) or the deals and the rating (mode 2).
QString ClubRowText(const MemberPlace& place, int clubViewMode);

// Top-ten caption: the name in 20 characters, two spaces, the points.
QString TopTenRowText(const TopTenPlace& place);

// The shortening rule for captions at least `limit` pixels wide: characters go from column 20 of
// the name backwards (down to column 5) until the caption fits; when anything other than blanks or
// "#" went, the three characters before the cut become dots.
QString ShortenClubRow(const QString& rowText, const std::function<int(const QString&)>& width, int limit = 361);

// Ratings on screen: two decimals, a comma, right-aligned in `width` columns.
std::string TwoDecimalText(double value, int width);

}  // namespace kavra
