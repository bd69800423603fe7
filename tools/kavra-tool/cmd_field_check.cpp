// kavra-tool passport-check MODE TEXT / account-check MODE TEXT: the game's field checks, printed
// as 1 (invalid), 2 (valid, holds Russian letters) or 3 (valid). TEXT is UTF-8.
#include <iostream>
#include <string>
#include <type_traits>
#include <vector>

#include "command_registry.h"
#include "number_args.h"
#include "records/field_checks.h"

namespace {

using namespace kavra;

// Mode selects the check at compile time, and lastMode is the highest mode number accepted.
// Exactly two arguments are required: MODE and TEXT.
template <typename Mode>
int RunFieldCheck(const char* name, int lastMode, const std::vector<std::string>& args) {
    const std::string usage =
        std::string(name) + ": usage: " + name + " MODE TEXT  (MODE 0.." + std::to_string(lastMode) + ")";
    if (args.size() != 2) return tool::UsageError(usage);
    // MODE is range-checked from 0 to lastMode, so only numbers in that range are cast to the mode
    // enum.
    const auto mode = tool::ParseNumber(args[0], 0, lastMode);
    if (!mode) return tool::UsageError(usage);
    int result = 0;
    // Any Mode other than PassportField goes to the account check.
    if constexpr (std::is_same_v<Mode, PassportField>)
        result = CheckPassportField(args[1], static_cast<PassportField>(*mode));
    else result = CheckAccountField(args[1], static_cast<AccountField>(*mode));
    std::cout << result << '\n';
    return tool::kExitOk;
}

int RunPassportCheck(const std::vector<std::string>& args) {
    // Passport modes run from 0 to 2.
    return RunFieldCheck<PassportField>("passport-check", 2, args);
}

int RunAccountCheck(const std::vector<std::string>& args) {
    // Account modes run from 0 to 4.
    return RunFieldCheck<AccountField>("account-check", 4, args);
}

const tool::CommandRegistration kPassport(
    "passport-check",
    "passport-check MODE TEXT  check a passport field (0 typed character, 1 nick, 2 city): prints 1, 2 or 3",
    RunPassportCheck);
const tool::CommandRegistration kAccount(
    "account-check",
    "account-check MODE TEXT  check an account field (0 typed character, 1 nick, 2 city, 3 password, 4 e-mail): "
    "prints 1, 2 or 3",
    RunAccountCheck);

}  // namespace
