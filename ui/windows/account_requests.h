// What the account window and the profile editor ask of the account service and the picture store.
// The owner implements it: each function runs on the UI thread, takes copies of what its requests
// need and returns the job that makes them, in order, on a worker thread. The windows run the jobs
// and apply the answers on the UI thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/jobs/job.h"
#include "ui/windows/account_data.h"

namespace kavra {

// The account the requests are made for.
struct AccountLogin {
    std::string nick;
    std::string password;
};

// The reads that fill the pages, in the order a job makes them.
enum class AccountPart {
    kTopTen,        // the account top ten
    kGameAndPlace,  // the game record and, when it was read, the account place for its rating
    kCount,         // the number of club members
    kOwnPicture,
    kOwnProfile,
    kBest,  // the best player's profile and picture: row 1 of the top ten read before, or known
};

// What the reads answered; a part that was not asked stays empty.
struct AccountPages {
    std::optional<bool> topTenRead;
    protocol::web::Rows<protocol::web::TZuZTop10> topTen;
    std::optional<bool> gameRead;
    protocol::web::TZuZGame game;
    std::optional<bool> countRead;
    int count = 0;
    std::optional<bool> ownPictureLoaded;
    std::string ownPicture;
    std::optional<protocol::web::TInfo14> ownProfile;
    std::optional<bool> bestPictureLoaded;  // asked: the best profile below is the new one
    protocol::web::TInfo14 bestProfile;
    std::string bestPicture;
};

// Registration: the service's answer; when it took the account, the account as read back and the
// pages read after (members, game record and place, own profile).
struct AccountRegistration {
    protocol::web::TokenReply reply = protocol::web::TokenReply::Failed;
    std::optional<protocol::web::TZuZUser> user;
    AccountPages pages;
};

// A log-in: the account as read (nothing: refused or failed) and the pages read after it.
struct AccountLogIn {
    std::optional<protocol::web::TZuZUser> user;
    AccountPages pages;
    bool mustWait = false;  // refused for too many wrong passwords, not for this one
};

enum class TransferOutcome { kNoConnect, kNotEnough, kNoRecipient, kDone };
struct AccountTransfer {
    TransferOutcome outcome = TransferOutcome::kNoConnect;
    std::optional<int> points;  // the own points as last read
};

class AccountRequests {
public:
    virtual ~AccountRequests() = default;

    // `parts` in order for `login`; kBest without kTopTen before it asks for `bestNick` (empty or
    // "#": nobody, nothing is read).
    virtual Job<AccountPages> ReadPages(const AccountLogin& login, std::vector<AccountPart> parts,
                                        const std::string& bestNick) const = 0;
    // Registers `user`; once taken: the member count, the account read back, the game record and
    // place, the own profile.
    virtual Job<AccountRegistration> Register(const protocol::web::TZuZUser& user) const = 0;
    // Reads the account; once it answers: game record and place, member count, own picture and
    // profile, and the best player's (`bestNick`).
    virtual Job<AccountLogIn> LogIn(const AccountLogin& login, const std::string& bestNick) const = 0;
    virtual Job<std::optional<int>> ReadPoints(const AccountLogin& login) const = 0;
    // Reads the own points; when there are enough, moves `amount` to `recipient` and reads them again.
    virtual Job<AccountTransfer> Transfer(const AccountLogin& payer, const std::string& recipient,
                                          int amount) const = 0;
    // Saves the profile with the account's password; once saved, the profile as read back
    // (nothing: the save failed).
    virtual Job<std::optional<protocol::web::TInfo14>> SaveProfile(const std::string& nick, const std::string& password,
                                                                   const protocol::web::TInfo14& profile) const = 0;
    // Uploads the photo with the account's password; once stored, the own picture as read back
    // (nothing: the upload failed; an empty text: stored, but not read back).
    virtual Job<std::optional<std::string>> UploadPhoto(const std::string& nick, const std::string& password,
                                                        const std::string& jpeg) const = 0;
};

}  // namespace kavra
