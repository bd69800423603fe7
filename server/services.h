#pragma once
// The services' answers, independent of HTTP: a request body in, a reply body out. Requests and
// replies are the protocol's (protocol/web_*.h): numbers after "$", single records between "$" and
// "$", list records from "$" to "*", and the tokens "ok", "is" and "no". A request that is
// malformed or fails a check gets kFailure, which holds none of those markers, and changes nothing.
// Each service answers in its own file (account_service.h, world_service.h, statistics_service.h,
// tournament_service.h; the news, directory and points pages in news_directory.cpp); this class
// holds them together with what they share.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "account_service.h"
#include "owners.h"
#include "points_page.h"
#include "protocol/web_fields.h"
#include "protocol/web_news.h"
#include "service_fields.h"
#include "statistics_service.h"
#include "store.h"
#include "tournament_service.h"
#include "world_service.h"
#include "write_limits.h"

namespace kavra::server {

// The world table of account cycles: its results come from account games and earn points.
inline constexpr std::int32_t kAccountCycleCategory = protocol::web::kWorldCategoryAccount;

// The world table that carries the chat: its rows are chat lines, newest first.
inline constexpr std::int32_t kChatCategory = protocol::web::kChatCategory;
inline constexpr std::int32_t kGuestBookCategory = protocol::web::kGuestBookCategory;
// Longest chat line and date text kept; longer ones are cut.
inline constexpr std::size_t kChatLineBytes = 80;
inline constexpr std::size_t kChatDateBytes = 40;

// News items the news page lists, and the longest item text taken.
inline constexpr std::int32_t kNewsOnPage = 20;
inline constexpr std::size_t kNewsTextBytes = 2000;
// The news number is written as five digits, so it cannot pass this.
inline constexpr std::int32_t kMaxNewsNumber = protocol::web::kMaxNewsNumber;

// The game number of the online tournament in its requests.
inline constexpr std::int32_t kTourGame = protocol::web::kGameNumber;

class Services {
public:
    // `baseUrl` is where the game reaches this server ("http://127.0.0.1:8095"); the service
    // directory points there. `ftpUrl`, when not empty, is the folder address (with user and
    // password) to which the game uploads account pictures; the directory announces it too.
    Services(ServiceStore& store, std::string baseUrl, std::string ftpUrl = {});

    // `address` is the client's: wrong passwords are counted per address (LoginAttempts).
    std::string Account(std::string_view body, std::string_view address = {});
    std::string World(std::string_view body, std::string_view address = {});
    std::string Statistics(std::string_view body, std::string_view address = {});
    std::string Tournament(std::string_view body, std::string_view address = {});
    std::string Directory() const;
    // The news page: readable HTML holding "ZuZNews" and the latest item's number in five digits.
    std::string NewsPage();

    // Nothing: every table server enters the tables it serves, with the address and port the table
    // list announces, in the store (TableServer::Start), so that servers sharing one database list
    // each other's tables. Kept while the HTTP layer still hands its own table server over.
    void SetTableServer(std::string address, int basePort);
    // The directory announces the world top ten (and with it the chat) as paused.
    void SetWorldPaused(bool paused) { worldPaused_ = paused; }
    // How fast one client address may write without an account's password (world results, chat
    // lines, statistics reports, registrations); not limited until set.
    void SetWriteRate(WriteRate rate);

    // Whether `password` is the account's, within the limits on wrong passwords: an attempt that
    // must wait is refused without a password check.
    using OwnerCheck = Owners::Check;
    using Owner = Owners::Owner;
    Owner CheckOwner(const std::string& nick, std::string_view password, std::string_view address) {
        return owners_.CheckOwner(nick, password, address);
    }
    // The page on earning points the directory announces (an address elsewhere, or a text served
    // here at kPointsPath); none by default.
    void SetPointsPage(PointsPage page) { pointsPage_ = std::move(page); }
    // The served page, or nothing when this server serves none.
    std::optional<std::string> PointsPageReply() const;

    // Paths of the services on this server.
    static constexpr std::string_view kAccountPath = "/account";
    static constexpr std::string_view kWorldPath = "/world";
    static constexpr std::string_view kStatisticsPath = "/stat";
    static constexpr std::string_view kTournamentPath = "/tour";
    static constexpr std::string_view kPicturePrefix = "/pic/";
    static constexpr std::string_view kEchoPath = "/get_ip.php";
    static constexpr std::string_view kDirectoryPath = "/directory";
    static constexpr std::string_view kNewsPath = "/news/";
    static constexpr std::string_view kPictureUploadPath = "/picture";

private:
    ServiceStore& store_;
    Owners owners_;
    AccountService account_;
    WorldService world_;
    StatisticsService statistics_;
    TournamentService tournament_;
    std::optional<WriteLimits> writes_;
    std::string baseUrl_;
    std::string ftpUrl_;
    bool worldPaused_ = false;
    PointsPage pointsPage_;
    // The directory's entry for the page, if any.
    std::optional<std::string> PointsPageAddress() const;
};

// A news text as the operator gives it: UTF-8 without control characters other than line breaks,
// 1 to kNewsTextBytes bytes; surrounding blanks are dropped. Nothing when it cannot be taken.
std::optional<std::string> CheckNewsText(std::string_view text);

}  // namespace kavra::server
