// Runs the driver on the event loop: the driver timer, the clicks on the action buttons and the
// steps received from other copies (it is the game's runner) become steps that run one at a time, in
// the order they came, and never while the table view still plays the frames of an earlier step. The
// driver publishes its buttons and its timer here; the buttons go on to the view as a frame in turn
// with the rest.
#pragma once

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/driver.h"
#include "engine/step_runner.h"

namespace kavra {

class TableView;

class DriverLoop : public QObject, public DriverDisplay, public StepRunner {
    Q_OBJECT

public:
    DriverLoop(Driver& driver, TableView& view, QObject* parent = nullptr);
    ~DriverLoop() override;

    // The steps a player or the timer asks for; each waits its turn.
    void Tick();
    // The action buttons. A click waits its turn behind whatever still plays (frames, the fireworks
    // of the click itself); `clicked` is the caption the person clicked, and when the button says
    // something else by the time the click runs (a double click on "To Begin" whose second click
    // would land on "Fold"), the click is dropped. Without a caption the click acts as it finds.
    void PressStartFold(std::optional<std::string> clicked = std::nullopt);
    void PressCall(std::optional<std::string> clicked = std::nullopt);
    void PressRaise(std::optional<std::string> clicked = std::nullopt);
    // A key typed on the chat send button: the typed code reveals the opponents.
    void SendButtonKey(char key);
    // Any other step (a received message); it runs after every step and frame before it.
    void Post(std::function<void()> step);
    // StepRunner: a step received from another copy waits its turn like any other.
    void Run(std::function<void()> step) override { Post(std::move(step)); }
    // Forgets the steps that wait and stops the timer (a session left or ended).
    void Stop();

    bool StepsWaiting() const { return !steps_.empty(); }
    QTimer& TickTimer() { return tickTimer_; }

    // DriverDisplay.
    void ButtonsChanged(const DriverButtons& buttons) override;
    void TimerChanged(int intervalMs, bool running) override;

signals:
    // "Exit to menu" was pressed and the engine has handed the result to the records.
    void SessionEnded();
    // "Next game" at an online table: the server deals the next hand.
    void NextHandRequested();

private:
    struct Step {
        std::function<void()> run;
        bool tick = false;
    };
    void Add(Step step);
    static const std::string& Caption(const DriverButtons& buttons, ActionButton button);
    bool StillMeans(ActionButton button, const std::optional<std::string>& clicked) const;
    void RunWaitingSteps();
    void ReleaseButtons();

    Driver& driver_;
    TableView& view_;
    QTimer tickTimer_;
    std::deque<Step> steps_;
    bool inStep_ = false;
};

}  // namespace kavra
