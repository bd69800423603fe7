/*
 * Builds the composite field names of web requests by appending a decimal number or a criterion
 * letter to the fixed words of web_fields.h; ReportCounter, TakeSeat and PlaceValue are all built
 * on Numbered.
 */
#include "protocol/web_fields.h"

namespace kavra::protocol::web::field {

// Index 0 gives "R1" and index 11 gives "R12"; the index is cast to int before one is added.
std::string ReportCounter(std::size_t index) { return Numbered(kReportCounterWord, static_cast<int>(index) + 1); }

std::string Numbered(std::string_view name, int number) { return std::string(name) + std::to_string(number); }

std::string TakeSeat(int seatsAtTable, int seat) {
    return Numbered(kTakeSeatWord, seatsAtTable) + Numbered(kTakeSeatOnWord, seat);
}

// The enum's underlying char is the letter itself, so Rating with game 95 after "top10" gives
// "top10r95".
std::string ByCriterion(std::string_view word, OnlineCriterion criterion, int game) {
    std::string name(word);
    name += static_cast<char>(criterion);
    return name + std::to_string(game);
}

// Games, and any value outside the three enumerators, falls through the switch to "kon1".
std::string PlaceValue(OnlineCriterion criterion) {
    switch (criterion) {
        case OnlineCriterion::Score:
            return Numbered(kSeatScore, 1);
        case OnlineCriterion::Rating:
            return Numbered(kSeatRating, 1);
        case OnlineCriterion::Games:
            break;
    }
    return Numbered(kSeatGames, 1);
}

}  // namespace kavra::protocol::web::field
