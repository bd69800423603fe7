#pragma once
// Sub-commands of kavra-tool. Each command file registers itself with a static CommandRegistration,
// so adding a command touches no shared file.
#include <functional>
#include <string>
#include <vector>

namespace kavra::tool {

// Exit codes shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFault = 1;     // the command ran and found a fault (e.g. a damaged file)
inline constexpr int kExitBadUsage = 2;  // bad arguments: one line on stderr

using CommandFunction = std::function<int(const std::vector<std::string>& args)>;

struct Command {
    std::string name;
    std::string usage;  // one line, shown by `kavra-tool help`
    CommandFunction run;
};

std::vector<Command>& Commands();

struct CommandRegistration {
    CommandRegistration(std::string name, std::string usage, CommandFunction run);
};

// Prints "kavra-tool: <message>" on stderr and returns kExitBadUsage.
int UsageError(const std::string& message);

}  // namespace kavra::tool
