/*
 * Handles --grant-points. It checks the amount and the nick, opens the store for a command, adds
 * the points and logs the new balance with the UTC time. It returns 2 for bad input or an unknown
 * account, 1 when the store throws and 0 on success.
 */
#include "grant_points.h"

#include <ctime>
#include <exception>
#include <filesystem>

#include "records/codec1251.h"
#include "request.h"
#include "store_factory.h"

namespace kavra::server {

namespace {

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    // The formatted text is 23 characters for a four-digit year, within the 32-byte buffer.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

}  // namespace

int GrantPoints(const std::string& data, const std::string& database, const std::string& nick,
                const std::string& amount, std::ostream& log, std::ostream& errors) {
    // Digits only and at most seven of them, so stol cannot overflow, and signs, spaces and empty
    // text are refused; "0012" gives 12, while "+5" is refused.
    const bool digits =
        !amount.empty() && amount.size() <= 7 && amount.find_first_not_of("0123456789") == std::string::npos;
    const long points = digits ? std::stol(amount) : 0;
    if (points < 1 || points > kMostPointsGranted) {
        errors << "kavra-server: --grant-points needs an amount from 1 to " << kMostPointsGranted << "\n";
        return 2;
    }
    // The store keeps nicks as the game sends them, in Windows-1251.
    const std::string storedNick = Utf8To1251Exactly(nick).value_or(std::string());
    if (!IsValidNick(storedNick)) {
        errors << "kavra-server: --grant-points needs an account's nick\n";
        return 2;
    }
    try {
        // The data folder is created first only when no database name is given.
        if (database.empty()) std::filesystem::create_directories(data);
        const auto store = OpenStore(data, database, StoreUse::Command);
        // A false result is taken to mean there is no such account.
        if (!store->AddPoints(storedNick, static_cast<std::int32_t>(points))) {
            errors << "kavra-server: there is no account \"" << nick << "\"; nothing granted\n";
            return 2;
        }
        const auto account = store->FindAccount(storedNick);
        log << "kavra-server: " << UtcNow() << " granted " << points << " points to \"" << nick << "\"; balance "
            << (account ? account->r04 : 0) << std::endl;
    } catch (const std::exception& e) {
        errors << "kavra-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace kavra::server
