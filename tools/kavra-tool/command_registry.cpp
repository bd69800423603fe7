/*
 * Holds the list of sub-commands that registration objects fill, and reports usage errors.
 */
#include "command_registry.h"

#include <iostream>

#include "text_output.h"

namespace kavra::tool {

std::vector<Command>& Commands() {
    // Built on first call, so static registrations in other files never see it unconstructed.
    static std::vector<Command> commands;
    return commands;
}

CommandRegistration::CommandRegistration(std::string name, std::string usage, CommandFunction run) {
    Commands().push_back({std::move(name), std::move(usage), std::move(run)});
}

int UsageError(const std::string& message) {
    std::cerr << "kavra-tool: " << Escaped(message) << '\n';
    return kExitBadUsage;
}

}  // namespace kavra::tool
