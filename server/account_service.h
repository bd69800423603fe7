#pragma once
// The account service: accounts, their points, profiles and game records. Reads of an account's own
// data and every change need the account's password (Owners).
#include <string>
#include <string_view>

#include "owners.h"
#include "protocol/web_requests.h"
#include "service_fields.h"
#include "store.h"
#include "write_limits.h"

namespace kavra::server {

class AccountService {
public:
    AccountService(ServiceStore& store, Owners& owners) : store_(store), owners_(owners) {}
    std::string Answer(std::string_view body, std::string_view address);
    // What holds back one client address's writes (shared with the other services); none until set.
    void SetWriteLimits(WriteLimits* limits) { writes_ = limits; }

private:
    using Address = std::string_view;
    std::string Register(const protocol::web::request::RegisterAccount& r, Address address);
    std::string ReadAccount(const protocol::web::request::ReadAccount& r, Address address);
    std::string TopTen(const protocol::web::request::AccountTopTen& r, Address address);
    std::string Place(const protocol::web::request::AccountPlace& r, Address address);
    std::string Count(const protocol::web::request::AccountCount& r, Address address);
    std::string ReadPoints(const protocol::web::request::ReadPoints& r, Address address);
    std::string AddPoints(const protocol::web::request::AddPoints& r, Address address);
    std::string ReadProfile(const protocol::web::request::ReadProfile& r, Address address);
    std::string SaveProfile(const protocol::web::request::SaveProfile& r, Address address);
    std::string ReadGame(const protocol::web::request::ReadGameRecord& r, Address address);
    std::string SaveGame(const protocol::web::request::SaveGameRecord& r, Address address);

    ServiceStore& store_;
    Owners& owners_;
    WriteLimits* writes_ = nullptr;
};

}  // namespace kavra::server
