/*
 * Turns tournament criteria into the names pages use and back, and shows a stored country as a
 * flag picture or as text.
 */
#include "server/web_front/countries.h"
#include "server/web_front/pages.h"

namespace kavra::server::web_front {

// Score is the fallback in both directions: CriterionOfName maps any unknown name to Score, which
// writes as "score".
std::string_view CriterionName(TourCriterion criterion) {
    switch (criterion) {
        case TourCriterion::Rating:
            return "rating";
        case TourCriterion::Deals:
            return "games";
        case TourCriterion::Score:
            break;
    }
    return "score";
}

TourCriterion CriterionOfName(std::string_view name) {
    if (name == "rating") return TourCriterion::Rating;
    if (name == "games") return TourCriterion::Deals;
    return TourCriterion::Score;
}

std::string CountryHtml(const PageContext& page, const Settings& settings, std::string_view storedCountry) {
    // A placeholder country shows nothing at all.
    if (IsPlaceholder(storedCountry)) return {};
    const auto country = FindCountry(storedCountry);
    // Text that names no known country is shown as written, through StoreText, inside a span.
    if (!country) return "<span class=\"country\">" + StoreText(storedCountry) + "</span>";
    // The Unknown entry, number 0, shows nothing.
    if (country->number == 0) return {};
    const std::string name = Escape(country->name);
    std::error_code error;
    const std::string picture = std::string(country->flag) + ".png";
    // The error_code overload keeps a failing file check from throwing. The flag picture is used
    // only when flagFolder/<flag>.png is a regular file; otherwise the escaped name is shown as
    // text.
    if (!country->flag.empty() && std::filesystem::is_regular_file(settings.flagFolder / picture, error))
        return "<img class=\"flag\" src=\"" + page.Resource("flags/" + picture) +
               "\" width=\"16\" height=\"11\" alt=\"" + name + "\" title=\"" + name + "\">";
    return "<span class=\"country\">" + name + "</span>";
}

}  // namespace kavra::server::web_front
