/*
 * Builds the tournament page: the server state from `settings.tablesOn`, a link to the tournament
 * top ten, and one section per table with its seats. Seats and table owners are read from the
 * store once and placed into fixed grids of pointers, indexed by table - 1 and seat - 1. Records
 * whose table or seat lies outside the grid are skipped. The grids point into the local vectors
 * `seats` and `owners`, which stay alive until the page is built.
 */
#include <array>

#include "server/web_front/pages.h"
#include "server/web_front/texts.h"

namespace kavra::server::web_front {

namespace {

// A held seat: the lobby's public record without its address, which stays private.
std::string SeatHtml(const PageContext& page, const Settings& settings, const TourSeat& seat) {
    // The city is shown only when it is not a placeholder. The figures line gives score, `kon`
    // under the games word, and rating.
    std::string html =
        CountryHtml(page, settings, seat.country) + "<span class=\"nick\">" + StoreText(seat.nick) + "</span>";
    if (!IsPlaceholder(seat.city)) html += " <span class=\"city\">" + StoreText(seat.city) + "</span>";
    html += "<span class=\"figures\">" + Escape(page.Word(text::kScore)) + " " + std::to_string(seat.score) +
            " \xC2\xB7 " + Escape(page.Word(text::kGames)) + " " + std::to_string(seat.kon) + " \xC2\xB7 " +
            Escape(page.Word(text::kRating)) + " " + std::to_string(seat.rating) + "</span>";
    return html;
}

}  // namespace

std::string TournamentPage(const PageContext& page, ServiceStore& store, const Settings& settings) {
    std::string html = "<h1>" + Escape(page.Word(text::kTournament)) + "</h1>\n<p class=\"state " +
                       (settings.tablesOn ? "on\">" + Escape(page.Word(text::kServerOn))
                                          : "off\">" + Escape(page.Word(text::kServerOff))) +
                       "</p>\n<p><a href=\"" + page.Href("top/5") + "\">" + Escape(page.Word(text::kTournamentTopTen)) +
                       "</a></p>\n<h2>" + Escape(page.Word(text::kTablesInPlay)) + "</h2>\n<div class=\"tables\">\n";

    // Value-initialised, so every seat starts as a null pointer, meaning nobody holds it.
    std::array<std::array<const TourSeat*, kTourSeats>, kTourTables> held{};
    const std::vector<TourSeat> seats = store.TourSeats();
    // If two records name the same table and seat, the later one overwrites the earlier.
    for (const TourSeat& seat : seats)
        if (seat.table >= 1 && seat.table <= kTourTables && seat.seat >= 1 && seat.seat <= kTourSeats)
            held[static_cast<std::size_t>(seat.table - 1)][static_cast<std::size_t>(seat.seat - 1)] = &seat;

    // Which tables a table server plays, and which of those deal the classic way.
    std::array<const TourTableOwner*, kTourTables> owner{};
    const std::vector<TourTableOwner> owners = store.TourTableOwners();
    for (const TourTableOwner& o : owners)
        if (o.table >= 1 && o.table <= kTourTables) owner[static_cast<std::size_t>(o.table - 1)] = &o;

    for (std::int32_t table = 1; table <= kTourTables; ++table) {
        // A null owner means no table server plays the table, so its section gets the class
        // "closed".
        const TourTableOwner* played = owner[static_cast<std::size_t>(table - 1)];
        html +=
            "<section class=\"table" + std::string(played ? "" : " closed") + "\" id=\"table" + std::to_string(table) +
            "\">\n<h3>" + Escape(page.Word(text::kTable)) + " \xE2\x84\x96 " + std::to_string(table) +
            (played && played->classic ? " <span class=\"deal\" title=\"" + Escape(page.Word(text::kClassicDealHint)) +
                                             "\">" + Escape(page.Word(text::kClassicDeal)) + "</span>"
                                       : std::string()) +
            "</h3>\n<ol>\n";
        for (std::int32_t seat = 1; seat <= kTourSeats; ++seat) {
            const TourSeat* holder = held[static_cast<std::size_t>(table - 1)][static_cast<std::size_t>(seat - 1)];
            const std::string label = "<span class=\"seat\" title=\"" + Escape(page.Word(text::kSeat)) + " " +
                                      std::to_string(seat) + "\">" + std::to_string(seat) + "</span>";
            // A seat of a table nobody plays cannot be taken: it is closed, not free.
            const std::string vacant = played ? "<li class=\"free\">" + label + Escape(page.Word(text::kFree))
                                              : "<li class=\"closed\">" + label + Escape(page.Word(text::kClosed));
            // A held seat is always shown with its player, even at a closed table. Only empty
            // seats show free or closed.
            html += holder ? "<li>" + label + SeatHtml(page, settings, *holder) + "</li>\n" : vacant + "</li>\n";
        }
        html += "</ol>\n</section>\n";
    }
    return html + "</div>\n";
}

}  // namespace kavra::server::web_front
