// The account window's and the profile editor's requests over the account service, the picture
// store and its upload (over HTTP, or FTP where only that is announced): each job carries the addresses as they are
// when it is made.
#pragma once

#include "ui/windows/account_requests.h"

namespace kavra {

class RecordsContext;

class AccountService final : public AccountRequests {
public:
    explicit AccountService(const RecordsContext& records) : records_(records) {}

    Job<AccountPages> ReadPages(const AccountLogin& login, std::vector<AccountPart> parts,
                                const std::string& bestNick) const override;
    Job<AccountRegistration> Register(const protocol::web::TZuZUser& user) const override;
    Job<AccountLogIn> LogIn(const AccountLogin& login, const std::string& bestNick) const override;
    Job<std::optional<int>> ReadPoints(const AccountLogin& login) const override;
    Job<AccountTransfer> Transfer(const AccountLogin& payer, const std::string& recipient, int amount) const override;
    Job<std::optional<protocol::web::TInfo14>> SaveProfile(const std::string& nick, const std::string& password,
                                                           const protocol::web::TInfo14& profile) const override;
    Job<std::optional<std::string>> UploadPhoto(const std::string& nick, const std::string& password,
                                                const std::string& jpeg) const override;

private:
    struct Addresses {
        std::string account, pictures, upload, post;
    };
    Addresses Now() const;

    const RecordsContext& records_;
};

}  // namespace kavra
