#pragma once
// The pages of the web front, each the body of one document built from the store.
#include <string>
#include <string_view>

#include "server/store.h"
#include "server/web_front/page.h"
#include "server/web_front/web_front.h"

namespace kavra::server::web_front {

inline constexpr int kTopTables = 7;
// The tables the game's own club files keep on each player's computer.
inline constexpr int kFirstLocalTable = 6;

std::string HomePage(const PageContext& page, ServiceStore& store, const Settings& settings);
// Table 1..7 of the world top ten; `criterion` orders table 5, the tournament's.
std::string TopTenPage(const PageContext& page, ServiceStore& store, const Settings& settings, int table,
                       TourCriterion criterion);
std::string TournamentPage(const PageContext& page, ServiceStore& store, const Settings& settings);
std::string StatisticsPage(const PageContext& page, ServiceStore& store);
std::string NewsPage(const PageContext& page, ServiceStore& store);
std::string NotFoundPage(const PageContext& page);
std::string UnavailablePage(const PageContext& page);

// The criterion of the tournament's top ten as a query value: "score", "rating", "games".
std::string_view CriterionName(TourCriterion criterion);
// The criterion a query value names; score for anything else.
TourCriterion CriterionOfName(std::string_view name);

// A country as a small flag (its English name as the picture's text) where the flag folder has
// it, else as its name; nothing for an empty or unknown-country text.
std::string CountryHtml(const PageContext& page, const Settings& settings, std::string_view storedCountry);

}  // namespace kavra::server::web_front
