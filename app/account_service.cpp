/*
 * Builds the background jobs behind the account window's and profile editor's requests. Each
 * public method calls Now() and captures its addresses by value, so a job keeps the addresses of
 * the moment it was made even if the settings change later. Inside the job, a transport bound to
 * the job's stop token carries the web helper calls. Read is the shared step that fills an
 * AccountPages for a list of parts. Register and LogIn run Read after their own first request.
 */
#include "app/account_service.h"

#include "app/web_services.h"
#include "net/web/ftp_upload.h"
#include "net/web/picture_post.h"
#include "net/web/requests.h"
#include "records/cipher.h"
#include "records/codec1251.h"
#include "records/records_context.h"

namespace kavra {

namespace {

// Reads `parts` in order into `pages`; the best player is row 1 of a top ten read before, else
// `bestNick`.
void Read(web::WebTransport& net, const std::string& accountUrl, const std::string& picturesUrl,
          const AccountLogin& login, const std::vector<AccountPart>& parts, std::string bestNick, AccountPages& pages) {
    // Parts are read in list order, and that order matters: a kTopTen placed before kBest replaces
    // the nick the caller passed in.
    for (const AccountPart part : parts) {
        switch (part) {
            case AccountPart::kTopTen:
                pages.topTenRead = web::ReadAccountTopTen(net, accountUrl, pages.topTen);
                // When the top ten cannot be read, the nick becomes empty, so a later kBest reads
                // nothing instead of using the caller's nick.
                bestNick = *pages.topTenRead ? pages.topTen[0].Nick : std::string();
                break;
            case AccountPart::kGameAndPlace:
                pages.gameRead = web::ReadGameRecord(net, accountUrl, login.nick, login.password, pages.game);
                // The place is asked for only when the game record was read, because the request
                // needs that record's rating.
                if (*pages.gameRead) web::AccountPlace(net, accountUrl, pages.game.Rating, pages.game.Place);
                break;
            case AccountPart::kCount:
                pages.countRead = web::ReadAccountCount(net, accountUrl, pages.count);
                break;
            case AccountPart::kOwnPicture:
                pages.ownPictureLoaded = web::ReadAccountPicture(net, picturesUrl, login.nick, pages.ownPicture);
                break;
            case AccountPart::kOwnProfile:
                // The profile is made present before the read and the read's result is ignored, so
                // a failed read leaves a default profile rather than none.
                pages.ownProfile.emplace();
                web::ReadProfile(net, accountUrl, login.nick, *pages.ownProfile);
                break;
            case AccountPart::kBest:
                // Cleared first, so that when there is no best player the page holds empty values.
                pages.bestProfile = web::TInfo14{};
                pages.bestPictureLoaded = false;
                // An empty nick and the service's empty-text marker both mean there is no best
                // player to read.
                if (bestNick.empty() || bestNick == web::kEmptyText) break;
                web::ReadProfile(net, accountUrl, bestNick, pages.bestProfile);
                pages.bestPictureLoaded = web::ReadAccountPicture(net, picturesUrl, bestNick, pages.bestPicture);
                break;
        }
    }
}

}  // namespace

AccountService::Addresses AccountService::Now() const {
    const Settings& settings = records_.settings;
    // The account address is kept ciphered and in CP1251, so each call deciphers it and converts
    // it to UTF-8. The picture addresses are used as stored.
    return {Cp1251ToUtf8(DecipherText(settings.AccountAddress)), settings.PictureStoreUrl, settings.PictureUploadUrl,
            settings.PicturePostUrl};
}

Job<AccountPages> AccountService::ReadPages(const AccountLogin& login, std::vector<AccountPart> parts,
                                            const std::string& bestNick) const {
    // Everything is captured by value, so the job holds no reference back into this service or its
    // caller.
    return [at = Now(), login, parts = std::move(parts), bestNick](std::stop_token stop) {
        const auto net = WebServices::MakeTransport(std::move(stop));
        AccountPages pages;
        Read(*net, at.account, at.pictures, login, parts, bestNick, pages);
        return pages;
    };
}

Job<AccountRegistration> AccountService::Register(const web::TZuZUser& user) const {
    return [at = Now(), user](std::stop_token stop) {
        const auto net = WebServices::MakeTransport(std::move(stop));
        AccountRegistration answer;
        answer.reply = web::RegisterAccount(*net, at.account, user);
        // After a failed registration nothing more is read; the reply alone tells the window what
        // happened.
        if (answer.reply != web::TokenReply::Done) return answer;
        const AccountLogin login{user.Nick, user.Pw};
        // The count is read first, then the account as the service stored it, then the game record
        // and own profile. A failed ReadAccount leaves `user` unset, but the later pages are still
        // read.
        Read(*net, at.account, at.pictures, login, {AccountPart::kCount}, {}, answer.pages);
        web::TZuZUser read;
        if (web::ReadAccount(*net, at.account, user.Nick, user.Pw, read)) answer.user = read;
        Read(*net, at.account, at.pictures, login, {AccountPart::kGameAndPlace, AccountPart::kOwnProfile}, {},
             answer.pages);
        return answer;
    };
}

Job<AccountLogIn> AccountService::LogIn(const AccountLogin& login, const std::string& bestNick) const {
    return [at = Now(), login, bestNick](std::stop_token stop) {
        const auto net = WebServices::MakeTransport(std::move(stop));
        AccountLogIn answer;
        web::TZuZUser read;
        // A failed login returns without any pages. Only `mustWait` may be set, by ReadAccount.
        if (!web::ReadAccount(*net, at.account, login.nick, login.password, read, &answer.mustWait)) return answer;
        answer.user = read;
        Read(*net, at.account, at.pictures, login,
             {AccountPart::kGameAndPlace, AccountPart::kCount, AccountPart::kOwnPicture, AccountPart::kOwnProfile,
              AccountPart::kBest},
             bestNick, answer.pages);
        return answer;
    };
}

Job<std::optional<int>> AccountService::ReadPoints(const AccountLogin& login) const {
    return [at = Now(), login](std::stop_token stop) -> std::optional<int> {
        const auto net = WebServices::MakeTransport(std::move(stop));
        const auto points = web::Ask(*net, at.account, web::request::ReadPoints{login.nick, login.password});
        // Returning nullopt for a failed request lets the caller tell a failure apart from a
        // balance of zero.
        if (!points.ok) return std::nullopt;
        return points.value;
    };
}

Job<AccountTransfer> AccountService::Transfer(const AccountLogin& payer, const std::string& recipient,
                                              int amount) const {
    return [at = Now(), payer, recipient, amount](std::stop_token stop) {
        const auto net = WebServices::MakeTransport(std::move(stop));
        AccountTransfer answer;
        const web::request::ReadPoints own{payer.nick, payer.password};
        const auto before = web::Ask(*net, at.account, own);
        // If the balance cannot be read, the answer keeps its default outcome and points.
        if (!before.ok) return answer;
        answer.points = before.value;
        // For example, a balance of 40 and an amount of 50 gives kNotEnough, and the service is
        // never asked to add anything.
        if (before.value < amount) {
            answer.outcome = TransferOutcome::kNotEnough;
        } else if (!web::Ask(*net, at.account, web::request::AddPoints{recipient, amount, payer.nick, payer.password})
                        .ok) {
            // Any failure of the add request is reported as a missing recipient.
            answer.outcome = TransferOutcome::kNoRecipient;
        } else {
            // The service takes the amount from the payer in the same step: no debit of our own.
            if (const auto after = web::Ask(*net, at.account, own); after.ok) answer.points = after.value;
            answer.outcome = TransferOutcome::kDone;
        }
        return answer;
    };
}

Job<std::optional<web::TInfo14>> AccountService::SaveProfile(const std::string& nick, const std::string& password,
                                                             const web::TInfo14& profile) const {
    return [at = Now(), nick, password, profile](std::stop_token stop) -> std::optional<web::TInfo14> {
        const auto net = WebServices::MakeTransport(std::move(stop));
        // After a successful save, the profile is read back so the caller gets what the service
        // stored. That read's result is not checked.
        if (!web::SaveProfile(*net, at.account, nick, password, profile)) return std::nullopt;
        web::TInfo14 read;
        web::ReadProfile(*net, at.account, nick, read);
        return read;
    };
}

Job<std::optional<std::string>> AccountService::UploadPhoto(const std::string& nick, const std::string& password,
                                                            const std::string& jpeg) const {
    return [at = Now(), nick, password, jpeg](std::stop_token stop) -> std::optional<std::string> {
        // Our services take the picture with the account's password; the FTP store, where only it is
        // announced, with the access its address carries.
        if (!at.post.empty()) {
            if (!web::PostAccountPicture(at.post, nick, password, jpeg, nullptr, stop)) return std::nullopt;
        } else {
            if (at.upload.empty()) return std::nullopt;
            web::FtpLimits limits;
            limits.stop = stop;
            // The user and password are passed empty, so the FTP access comes from the upload
            // address itself.
            if (!web::UploadAccountPicture(at.upload, std::string(), std::string(), nick, jpeg, nullptr, limits))
                return std::nullopt;
        }
        // The stop token is moved only here, after the upload steps have used copies of it.
        const auto net = WebServices::MakeTransport(std::move(stop));
        std::string read;
        // The picture is returned as read back from the store. A failed read yields an empty
        // string, not nullopt.
        web::ReadAccountPicture(*net, at.pictures, nick, read);
        return read;
    };
}

}  // namespace kavra
