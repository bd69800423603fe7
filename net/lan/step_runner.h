#pragma once
// Steps that arrive from the other copies change the game, so whoever drives the game decides when
// each one runs: a received step must never run inside another step, and in the window it waits
// behind the frames of the steps before it. The LAN layer hands every received step over in the
// order it arrived; without a runner it runs at once (socket handlers are never inside a step).
#include <functional>

namespace kavra::lan {

class StepRunner {
public:
    virtual ~StepRunner() = default;
    virtual void Run(std::function<void()> step) = 0;
};

}  // namespace kavra::lan
