#pragma once
// kavra-server --grant-points NICK AMOUNT: the operator credits an account (a prize, a reward the
// community agreed on). Points are never created by a request, so this is the one way in, and
// every grant is written to the server's log.
#include <ostream>
#include <string>

namespace kavra::server {

inline constexpr long kMostPointsGranted = 1000000;

// Grants AMOUNT (1 to kMostPointsGranted) points to the account NICK (UTF-8) in the data folder's
// store (or `database`). Says what happened on `log` (or what was wrong on `errors`); returns the
// exit code: 0 done, 2 wrong arguments or no such account, 1 the store failed.
int GrantPoints(const std::string& data, const std::string& database, const std::string& nick,
                const std::string& amount, std::ostream& log, std::ostream& errors);

}  // namespace kavra::server
