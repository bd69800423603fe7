#pragma once
// The account service: accounts, their points, profiles and game records. Reads of an account's own
// data and every change need the account's password (Owners).
#include <string>
#include <string_view>

#include "owners.h"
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
    std::string Register(CheckedFields& f, std::string_view address);
    std::string ReadAccount(CheckedFields& f, std::string_view address);
    std::string TopTen();
    std::string ReadPoints(CheckedFields& f, std::string_view address);
    std::string AddPoints(CheckedFields& f, std::string_view address);
    std::string ReadProfile(CheckedFields& f);
    std::string SaveProfile(CheckedFields& f, std::string_view address);
    std::string ReadGame(CheckedFields& f, std::string_view address);
    std::string SaveGame(CheckedFields& f, std::string_view address);

    ServiceStore& store_;
    Owners& owners_;
    WriteLimits* writes_ = nullptr;
};

}  // namespace kavra::server
