// Any bytes as the user file beside the game's folder: reading it never fails hard, a file that is
// not ours reads as none, and whatever it holds deciphers to a password of allowed characters.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/account/account.h"
#include "tests/records/records_fakes.h"
#include "tests/support/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    kavra::testing::MemoryFileSystem files;
    files.files["/games/ZuZUser.zuz"] = bytes;
    const auto user = kavra::ReadUserFile(files, "/games/ZuZUser.zuz");
    if (user && bytes.rfind(kavra::kUserFileFirstLine, 0) != 0) std::abort();
    if (!user) return 0;
    for (const char c : kavra::PasswordFromStored(user->PwC)) {
        if (c == ' ' || c == '#' || c == '$') std::abort();
    }
    // What was read is written back and read again unchanged.
    if (!kavra::WriteUserFile(files, "/games/ZuZUser.zuz", user->nick, user->PwC)) std::abort();
    const auto again = kavra::ReadUserFile(files, "/games/ZuZUser.zuz");
    if (!again || again->PwC != user->PwC) std::abort();
    return 0;
}
