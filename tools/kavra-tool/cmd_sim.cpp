// kavra-tool sim --hands N --seed S: a seeded session of four computer seats, one JSON line per hand.
#include <iostream>

#include "command_registry.h"
#include "engine/simulation.h"
#include "number_args.h"

namespace kavra::tool {
namespace {

// Options come as flag-value pairs, and a later flag overrides an earlier one. The seed defaults
// to 1, so runs without --seed repeat exactly.
int RunSim(const std::vector<std::string>& args) {
    SimulationOptions options;
    options.seed = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) return UsageError("missing value after " + flag);
        const std::string& value = args[++i];
        if (flag == "--hands") {
            // The accepted range is 1 to 1,000,000 inclusive.
            auto hands = ParseNumber(value, 1, 1'000'000);
            if (!hands) return UsageError("bad number of hands '" + value + "' (1..1000000)");
            options.hands = static_cast<int>(*hands);
        } else if (flag == "--seed") {
            auto seed = ParseSeed(value);
            if (!seed) return UsageError("bad seed '" + value + "'");
            options.seed = *seed;
        } else {
            return UsageError("unknown option '" + flag + "'");
        }
    }
    // Once the arguments are valid, the exit code is always ok.
    RunSimulation(options, std::cout);
    return kExitOk;
}

const CommandRegistration registration{
    "sim", "sim --hands N [--seed S]   a seeded session of four computer seats (JSON lines)", RunSim};

}  // namespace
}  // namespace kavra::tool
