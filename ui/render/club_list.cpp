/*
 * Formats the captions of club list rows and shortens them to a pixel width. Both row builders pad
 * or cut the name to kNameLength columns. A field that cannot be shown as a number appears as a
 * run of '#'. ShortenClubRow then removes characters from the end of the name until the width
 * function supplied by the caller says the row fits.
 */
#include "ui/render/club_list.h"

#include "records/text_lines.h"

namespace kavra {

namespace {

constexpr int kNameColumns = static_cast<int>(kNameLength);
constexpr int kCycleWidth = 3;
constexpr int kScreenRatingWidth = 6;

QString NameColumns(const std::string& name) {
    return QString::fromStdString(name).leftJustified(kNameColumns, QLatin1Char(' '), true);
}

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

std::string TwoDecimalText(double value, int width) {
    return FormatTwoDecimals(value, static_cast<std::size_t>(width));
}

QString ClubRowText(const MemberPlace& place, int clubViewMode) {
    const QString name = NameColumns(place.name);
    if (clubViewMode == 2) {
        // The rating stays six '#' when it is empty or ends in '#'; otherwise it is parsed and
        // shown with two decimals in six columns.
        std::string rating(kScreenRatingWidth, '#');
        if (!place.rating.empty() && place.rating.back() != '#') {
            rating = TwoDecimalText(ParseRating(place.rating), kScreenRatingWidth);
        }
        return name + "  " + Text(place.deals) + "  " + Text(rating);
    }
    std::string cycle(kCycleWidth, '#');
    if (place.deals.find('#') == std::string::npos) {
        long long count = 0;
        if (ParseDecimal(place.deals, count, true)) {
            // Mode 1 shows the count modulo kDealsPerGame, right-aligned in three columns. A count
            // containing '#' or failing to parse keeps "###".
            cycle = PadLeft(std::to_string(count % kDealsPerGame), kCycleWidth);
        }
    }
    return name + "    " + Text(cycle) + "    " + Text(place.points);
}

QString TopTenRowText(const TopTenPlace& place) { return NameColumns(place.name) + "  " + Text(place.points); }

QString ShortenClubRow(const QString& rowText, const std::function<int(const QString&)>& width, int limit) {
    // A row shorter than the name field, or already narrower than limit, comes back unchanged.
    if (rowText.size() < kNameColumns || width(rowText) < limit) return rowText;
    QString name = rowText.left(kNameColumns);
    const QString rest = rowText.mid(kNameColumns);
    QString removed;
    QString candidate = rowText;
    // The removed characters are collected in their original order, and at least four name
    // characters stay.
    while (name.size() > 4 && width(candidate) >= limit) {
        removed.prepend(name.back());
        name.chop(1);
        candidate = name + rest;
    }
    bool cutSomething = false;
    for (const QChar c : removed) cutSomething = cutSomething || (c != QLatin1Char(' ') && c != QLatin1Char('#'));
    // Dots appear only when a real character was lost, since trimming blanks or '#' needs no mark.
    // The dots overwrite the last three kept characters, so a name cut to 8 shows 5 letters and
    // "...".
    if (cutSomething && name.size() >= 3) {
        name.replace(name.size() - 3, 3, QStringLiteral("..."));
        candidate = name + rest;
    }
    return candidate;
}

}  // namespace kavra
