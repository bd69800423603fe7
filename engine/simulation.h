#pragma once
// A whole session of four computer seats through the real hand flow, with no pauses and no window.
// Its printed form is the engine's signature: the same seed gives the same bytes every time, so a
// change that alters it is a change of behaviour.
#include <cstdint>
#include <functional>
#include <ostream>

#include "game.h"

namespace kavra {

struct SimulationOptions {
    int hands = 20;
    std::uint64_t seed = 1;
    // Called after every state change; tests use it for consistency checks.
    std::function<void(const Game&)> afterStep;
};

// Writes one JSON object per hand and a closing summary line; returns the signature.
std::uint64_t RunSimulation(const SimulationOptions& options, std::ostream& out);

// FNV-1a, 64 bits: the checksum behind the signature.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull);

}  // namespace kavra
