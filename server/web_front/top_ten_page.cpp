/*
 * Builds the body of one world top ten page, choosing its data source by table number. Table 1
 * comes from the account top ten, with the club member count. Table 5 comes from the tournament
 * top ten, ordered by the chosen criterion. Tables 6 and 7 show only a note, and tables 2 to 4
 * come from world results by category. Each source becomes `Row`s whose texts are already HTML,
 * `RowsTable` renders them, and `AllTables` appends links to all seven tables. `table` must be
 * 1..7, because it indexes `text::kTopTables` at table - 1.
 */
#include <cstdio>

#include "protocol/web_fields.h"
#include "server/web_front/pages.h"
#include "server/web_front/texts.h"

namespace kavra::server::web_front {

namespace {

namespace web = protocol::web;

// A row of any of the tables, its texts already HTML.
struct Row {
    // For world results the store supplies the place. Tables 1 and 5 number their rows from 1 in
    // the order the store returns them.
    std::int32_t place = 0;
    std::string country, nick, city, value;
};

// Only tables 2, 3 and 4 reach this switch, so table 3 is the one that takes the default category.
std::int32_t WorldCategoryOf(int table) {
    switch (table) {
        case 2:
            return web::kWorldCategoryAccount;
        case 4:
            return web::kWorldCategoryAndroid;
        default:
            return web::kWorldCategory;
    }
}

// The city, and the country in words when no flag or name could be shown for it.
std::string CityHtml(std::string_view city) { return IsPlaceholder(city) ? std::string() : StoreText(city); }

// Always two decimals, so 1234.5 becomes "1234.50"; 32 bytes leave room for any double written
// this way.
std::string Rating(double rating) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", rating);
    return text;
}

// `valueWord` is a word key, translated here for the last column's heading. The row texts are
// inserted as they are and must already be HTML.
std::string RowsTable(const PageContext& page, std::string_view valueWord, const std::vector<Row>& rows) {
    if (rows.empty()) return "<p class=\"empty\">" + Escape(page.Word(text::kEmptyTable)) + "</p>\n";
    std::string html = "<table class=\"top\">\n<thead><tr><th class=\"place\">" + Escape(page.Word(text::kPlace)) +
                       "</th><th>" + Escape(page.Word(text::kNick)) + "</th><th>" + Escape(page.Word(text::kCity)) +
                       "</th><th class=\"value\">" + Escape(page.Word(valueWord)) + "</th></tr></thead>\n<tbody>\n";
    for (const Row& row : rows) {
        // The place is followed by a dot ("1."), and the country's flag or name sits in the same
        // cell in front of the nick.
        html += "<tr><td class=\"place\">" + std::to_string(row.place) + ".</td><td class=\"player\">" + row.country +
                "<span class=\"nick\">" + row.nick + "</span></td><td class=\"city\">" + row.city +
                "</td><td class=\"value\">" + row.value + "</td></tr>\n";
    }
    return html + "</tbody>\n</table>\n";
}

std::string CriterionChoice(const PageContext& page, TourCriterion chosen) {
    std::string html = "<nav class=\"choice\">\n";
    // Each of the three links goes to "top/5" with its own "by" value, and `Href` adds "lang" when
    // it was chosen. The current criterion is marked with aria-current.
    for (const auto& [criterion, word] :
         {std::pair{TourCriterion::Score, text::kScore}, std::pair{TourCriterion::Rating, text::kRating},
          std::pair{TourCriterion::Deals, text::kGames}}) {
        const std::string name(CriterionName(criterion));
        html += "<a href=\"" + page.Href("top/5", {{"by", name}}) + "\"" +
                (criterion == chosen ? " aria-current=\"true\"" : "") + ">" + Escape(page.Word(word)) + "</a>\n";
    }
    return html + "</nav>\n";
}

std::string AllTables(const PageContext& page, int current) {
    std::string html = "<nav class=\"all-tables\">\n<h2>" + Escape(page.Word(text::kAllTables)) + "</h2>\n<ol>\n";
    // Links to tables 1 to kTopTables; the table being shown gets aria-current="page".
    for (int table = 1; table <= kTopTables; ++table) {
        html += "<li><a href=\"" + page.Href("top/" + std::to_string(table)) + "\"" +
                (table == current ? " aria-current=\"page\"" : "") + ">" +
                Escape(page.Word(text::kTopTables[static_cast<std::size_t>(table - 1)])) + "</a></li>\n";
    }
    return html + "</ol>\n</nav>\n";
}

}  // namespace

std::string TopTenPage(const PageContext& page, ServiceStore& store, const Settings& settings, int table,
                       TourCriterion criterion) {
    std::string html = "<h1>" + Escape(page.Word(text::kWorldTopTen)) + "</h1>\n<h2 class=\"table-title\">" +
                       Escape(page.Word(text::kTopTables[static_cast<std::size_t>(table - 1)])) + "</h2>\n";
    std::vector<Row> rows;
    if (table == 1) {
        std::int32_t place = 0;
        for (const AccountTopRow& account : store.AccountTopTen()) {
            // The second country is preferred. The first is used only when the second is empty,
            // "#" or "X".
            const std::string& country = IsPlaceholder(account.country2) ? account.country1 : account.country2;
            rows.push_back({++place, CountryHtml(page, settings, country), StoreText(account.nick),
                            CityHtml(account.city), Rating(account.rating)});
        }
        html += RowsTable(page, text::kRating, rows);
        html += "<p class=\"count\">" + Escape(page.Word(text::kClubMembers)) + std::to_string(store.AccountCount()) +
                "</p>\n";
    } else if (table == 5) {
        html += CriterionChoice(page, criterion);
        std::int32_t place = 0;
        for (const TourTopRow& player : store.TourTopTen(criterion))
            rows.push_back({++place, CountryHtml(page, settings, player.country), StoreText(player.nick),
                            CityHtml(player.city), std::to_string(player.value)});
        // The value column's heading follows the criterion. Any criterion other than rating or
        // games falls back to the score heading.
        const std::string_view valueWord = criterion == TourCriterion::Rating  ? text::kRating
                                           : criterion == TourCriterion::Deals ? text::kGames
                                                                               : text::kScore;
        html += RowsTable(page, valueWord, rows);
    } else if (table >= kFirstLocalTable) {
        html += "<p class=\"empty\">" + Escape(page.Word(text::kLocalTable)) + "</p>\n";
    } else {
        // Tables 2, 3 and 4, whose rows carry their own place from the store.
        const std::int32_t category = WorldCategoryOf(table);
        for (const WorldRow& result : store.WorldTopTen(category))
            rows.push_back({result.place, CountryHtml(page, settings, result.country), StoreText(result.nick),
                            CityHtml(result.city), std::to_string(result.score)});
        html += RowsTable(page, text::kScore, rows);
        html += "<p class=\"count\">" + Escape(page.Word(text::kNumberOfGames)) + ": " +
                std::to_string(store.WorldCount(category)) + "</p>\n";
    }
    return html + AllTables(page, table);
}

}  // namespace kavra::server::web_front
