#pragma once
// Steps received from other copies change the game, so the owner of the driver loop decides when
// each one runs: a received step never runs inside another step, and in the window it waits behind
// the frames of the steps before it. The connections of a networked table hand every received step
// (a deal, another chair's action, the round steps of the copy that runs the table, the end of the
// game) to the game's runner in the order it arrived; a game without a runner runs it at once, as a
// socket handler is never inside a step.
#include <functional>

namespace kavra {

class StepRunner {
public:
    virtual ~StepRunner() = default;
    virtual void Run(std::function<void()> step) = 0;
};

}  // namespace kavra
