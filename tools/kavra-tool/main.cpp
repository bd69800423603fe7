// kavra-tool: checks hands, plays seeded sessions, inspects files and resources from the shell.
#include <algorithm>
#include <exception>
#include <iostream>

#include "command_registry.h"
#include "text_output.h"

using namespace kavra::tool;

static int PrintHelp(std::ostream& out) {
    out << "usage: kavra-tool <command> [arguments]\n"
           "       kavra-tool --version\n";
    // Copies the registry, so sorting by name for the help listing leaves registration order
    // untouched.
    auto commands = Commands();
    std::sort(commands.begin(), commands.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    for (const Command& command : commands) out << "  " << command.usage << '\n';
    return kExitOk;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        // With no command given, help goes to stderr because the run is a usage error.
        PrintHelp(std::cerr);
        return kExitBadUsage;
    }
    const std::string name = argv[1];
    if (name == "help" || name == "--help" || name == "-h") return PrintHelp(std::cout);
    if (name == "--version" || name == "version") {
        std::cout << "kavra-tool " << KAVRA_VERSION << '\n';
        return kExitOk;
    }
    // Arguments after the command name; the program name and the command itself are dropped.
    std::vector<std::string> args(argv + 2, argv + argc);
    // Linear search in registration order; if two commands share a name, the first registered one
    // runs.
    for (const Command& command : Commands()) {
        if (command.name != name) continue;
        try {
            return command.run(args);
        } catch (const std::exception& error) {
            std::cerr << "kavra-tool: " << Escaped(error.what()) << '\n';
            return kExitFault;
        }
    }
    return UsageError("unknown command '" + name + "' (try kavra-tool help)");
}
