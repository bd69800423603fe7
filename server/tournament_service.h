#pragma once
// The online tournament service: the table list, taking and leaving seats (with the account's
// password; a seat taken gets its secret for the table connection), the seat holders, the server's
// state, and the tournament's ratings, top ten and places.
#include <string>
#include <string_view>

#include "owners.h"
#include "protocol/web_requests.h"
#include "service_fields.h"
#include "store.h"

namespace kavra::server {

class TournamentService {
public:
    TournamentService(ServiceStore& store, Owners& owners) : store_(store), owners_(owners) {}
    std::string Answer(std::string_view body, std::string_view address);

private:
    using Address = std::string_view;
    std::string Tables(const protocol::web::request::OnlineTables& r, Address address);
    std::string TakeOrLeave(const protocol::web::request::TakeOrLeaveSeat& r, Address address);
    std::string Take(const protocol::web::request::TakeOrLeaveSeat& r, Address address);
    std::string ReadSeat(const protocol::web::request::ReadSeat& r, Address address);
    std::string State(const protocol::web::request::ReadServerState& r, Address address);
    std::string Rating(const protocol::web::request::ReadOnlineRating& r, Address address);
    std::string TopTen(const protocol::web::request::OnlineTopTen& r, Address address);
    std::string Place(const protocol::web::request::OnlinePlace& r, Address address);

    ServiceStore& store_;
    Owners& owners_;
};

}  // namespace kavra::server
