/*
 * Builds the HTML bodies of the home, statistics, news, not-found and unavailable pages. Words and
 * links come from the PageContext, and figures and news come from the ServiceStore. Translated
 * words and news texts go through Escape before they enter the markup. NewsItems is shared by the
 * home page, which shows the latest kNewsOnHome items under h3, and the news page, which shows
 * kNewsOnPage items under h2.
 */
#include "protocol/web_fields.h"
#include "server/web_front/pages.h"
#include "server/web_front/texts.h"

namespace kavra::server::web_front {

namespace {

constexpr std::int32_t kNewsOnHome = 3;
// As many as the game's news page lists.
constexpr std::int32_t kNewsOnPage = 20;

// `heading` is the level of each item's heading: 2 on the news page, 3 under the home page's own.
std::string NewsItems(const PageContext& page, const std::vector<NewsItem>& items, int heading) {
    const std::string level = std::to_string(heading);
    // With no items, the result is a single "no news" paragraph instead of articles.
    if (items.empty()) return "<p class=\"empty\">" + Escape(page.Word(text::kNoNews)) + "</p>\n";
    std::string html;
    for (const NewsItem& item : items) {
        // Each article gets the id "n" followed by its number, so a link can point at one item.
        html += "<article class=\"news\" id=\"n" + std::to_string(item.number) + "\">\n<h" + level + ">\xE2\x84\x96 " +
                std::to_string(item.number) + " <time>" + Escape(item.date) + "</time></h" + level + ">\n<p>";
        // The operator's line breaks stay line breaks.
        for (const char c : Escape(item.text)) {
            // Escape has already run, so the <br> tags added here are not escaped.
            if (c == '\n') html += "<br>\n";
            else html.push_back(c);
        }
        html += "</p>\n</article>\n";
    }
    return html;
}

}  // namespace

std::string HomePage(const PageContext& page, ServiceStore& store, const Settings& settings) {
    std::string html = "<h1>" + Escape(ProductName(page.Language())) + "</h1>\n<p class=\"lead\">" +
                       Escape(page.Word(text::kResultsWorldwide)) + "</p>\n";

    html += "<section>\n<h2>" + Escape(page.Word(text::kWorldTopTen)) + "</h2>\n<ol class=\"overview\">\n";
    // Lists world tables 1..kTopTables, each linking to top/<n>; only tables 2, 3 and 4 get a game
    // count from the store.
    for (int table = 1; table <= kTopTables; ++table) {
        html += "<li><a href=\"" + page.Href("top/" + std::to_string(table)) + "\">" +
                Escape(page.Word(text::kTopTables[static_cast<std::size_t>(table - 1)])) + "</a>";
        std::int32_t count = -1;
        if (table == 2) count = store.WorldCount(protocol::web::kWorldCategoryAccount);
        else if (table == 3) count = store.WorldCount(protocol::web::kWorldCategory);
        else if (table == 4) count = store.WorldCount(protocol::web::kWorldCategoryAndroid);
        // Tables without a count keep -1 and show none; a negative count from the store is hidden
        // the same way.
        if (count >= 0)
            html += " <span class=\"count\">" + Escape(page.Word(text::kNumberOfGames)) + ": " + std::to_string(count) +
                    "</span>";
        html += "</li>\n";
    }
    html += "</ol>\n</section>\n";

    // The seated figure is the number of seat rows the store holds, shown out of kTourTables times
    // kTourSeats places. On or off comes from settings.tablesOn, not from the store.
    const std::size_t seated = store.TourSeats().size();
    html += "<section>\n<h2>" + Escape(page.Word(text::kTournament)) +
            "</h2>\n<ul class=\"overview\">\n<li><a href=\"" + page.Href("tables") + "\">" +
            Escape(page.Word(text::kTablesInPlay)) + "</a> <span class=\"count\">" +
            Escape(page.Word(settings.tablesOn ? text::kServerOn : text::kServerOff)) + " \xC2\xB7 " +
            std::to_string(seated) + "/" + std::to_string(kTourTables * kTourSeats) + "</span></li>\n<li><a href=\"" +
            page.Href("top/5") + "\">" + Escape(page.Word(text::kTournamentTopTen)) + "</a></li>\n</ul>\n</section>\n";

    const Statistics figures = store.ReadStatistics(protocol::web::kWorldCategory);
    // Only the first and third statistics figures appear here, each with the label of its own row.
    html += "<section>\n<h2><a href=\"" + page.Href("stats") + "\">" + Escape(page.Word(text::kStatistics)) +
            "</a></h2>\n<p class=\"count\">" + Escape(page.Word(text::kStatisticsRows[0])) + ": " +
            std::to_string(figures.stat1) + " \xC2\xB7 " + Escape(page.Word(text::kStatisticsRows[2])) + ": " +
            std::to_string(figures.stat3) + "</p>\n</section>\n";

    html += "<section class=\"latest\">\n<h2><a href=\"" + page.Href("news") + "\">" + Escape(page.Word(text::kNews)) +
            "</a></h2>\n" + NewsItems(page, store.LatestNews(kNewsOnHome), 3) + "</section>\n";
    return html;
}

std::string StatisticsPage(const PageContext& page, ServiceStore& store) {
    const Statistics figures = store.ReadStatistics(protocol::web::kWorldCategory);
    const std::string lastLike = StoreText(figures.stat4);
    // One value per statistics row, in the rows' order. The fourth value is stored text and shows
    // a fixed character when it is empty.
    const std::array<std::string, text::kStatisticsRows.size()> values = {
        std::to_string(figures.stat1),    std::to_string(figures.stat2),
        std::to_string(figures.stat3),    lastLike.empty() ? "\xE2\x80\x94" : lastLike,
        std::to_string(figures.statX[0]), std::to_string(figures.statX[1]),
        std::to_string(figures.statX[2]), std::to_string(figures.statX[3]),
        std::to_string(figures.statX[4]), std::to_string(figures.statX[5]),
    };
    std::string html = "<h1>" + Escape(page.Word(text::kStatistics)) + "</h1>\n<table class=\"stats\">\n<tbody>\n";
    // Labels and values pair up by index. The labels are escaped here, while the values are
    // written as they stand.
    for (std::size_t row = 0; row < values.size(); ++row)
        html += "<tr><th>" + Escape(page.Word(text::kStatisticsRows[row])) + "</th><td>" + values[row] + "</td></tr>\n";
    return html + "</tbody>\n</table>\n";
}

std::string NewsPage(const PageContext& page, ServiceStore& store) {
    return "<h1>" + Escape(page.Word(text::kNews)) + "</h1>\n" + NewsItems(page, store.LatestNews(kNewsOnPage), 2);
}

std::string NotFoundPage(const PageContext& page) {
    // Links back to the home page, Href(""), under the product name.
    return "<h1>" + Escape(page.Word(text::kPageNotFound)) + "</h1>\n<p><a href=\"" + page.Href("") + "\">" +
           Escape(ProductName(page.Language())) + "</a></p>\n";
}

std::string UnavailablePage(const PageContext& page) {
    return "<h1>" + Escape(page.Word(text::kNoConnect)) + "</h1>\n";
}

}  // namespace kavra::server::web_front
