#pragma once
// The online tournament service: the table list, taking and leaving seats (with the account's
// password; a seat taken gets its secret for the table connection), the seat holders, the server's
// state, and the tournament's ratings, top ten and places.
#include <string>
#include <string_view>

#include "owners.h"
#include "service_fields.h"
#include "store.h"

namespace kavra::server {

class TournamentService {
public:
    TournamentService(ServiceStore& store, Owners& owners) : store_(store), owners_(owners) {}
    std::string Answer(std::string_view body, std::string_view address);

private:
    std::string Tables();
    // `seatDigit` is the seat number at the end of the first field's name.
    std::string TakeOrLeave(CheckedFields& f, std::string_view seatDigit, std::string_view address);
    std::string ReadSeat(CheckedFields& f, std::string_view seatDigit);
    std::string State();
    std::string Rating(CheckedFields& f);
    std::string TopTen(char criterion);
    std::string Place(CheckedFields& f, char criterion);

    ServiceStore& store_;
    Owners& owners_;
};

}  // namespace kavra::server
