#include "ui/table/driver_loop.h"

#include <algorithm>

#include "ui/table/table_view.h"

namespace kavra {

DriverLoop::DriverLoop(Driver& driver, TableView& view, QObject* parent)
    : QObject(parent), driver_(driver), view_(view) {
    driver_.display = this;
    timer1_.setInterval(kDriverSessionIntervalMs);
    connect(&timer1_, &QTimer::timeout, this, &DriverLoop::Timer1Timer);
    connect(&view_, &TableView::FramesDone, this, &DriverLoop::RunWaitingSteps);
    connect(&view_, &TableView::ActionButtonClicked, this, [this](int button) {
        if (button == 7) Button7Click();
        if (button == 8) Button8Click();
        if (button == 12) Button12Click();
    });
}

DriverLoop::~DriverLoop() {
    if (driver_.display == this) driver_.display = nullptr;
}

void DriverLoop::Timer1Timer() {
    // Ticks that come while one waits are the same tick: it runs once, when its turn comes.
    const bool tickWaiting = std::any_of(steps_.begin(), steps_.end(), [](const Step& s) { return s.tick; });
    if (tickWaiting) return;
    Add({[this] { driver_.Timer1Timer(); }, true});
}

void DriverLoop::Button7Click() {
    Add({[this] {
        if (driver_.Button7Click() == ClickResult::kNextHandRequested) emit NextHandRequested();
    }});
}

void DriverLoop::Button8Click() {
    Add({[this] {
        if (driver_.Button8Click() == ClickResult::kSessionEnded) emit SessionEnded();
    }});
}

void DriverLoop::Button12Click() {
    Add({[this] { driver_.Button12Click(); }});
}

void DriverLoop::BitBtn1KeyPress(char key) {
    Add({[this, key] {
        if (!driver_.TypeRevealKey(key)) return;
        view_.ShowLiveTable();
        for (int seat = 1; seat <= 3; ++seat) view_.DrawHand(seat, false);
    }});
}

void DriverLoop::Post(std::function<void()> step) { Add({std::move(step)}); }

void DriverLoop::Stop() {
    steps_.clear();
    timer1_.stop();
}

void DriverLoop::Add(Step step) {
    steps_.push_back(std::move(step));
    RunWaitingSteps();
}

void DriverLoop::RunWaitingSteps() {
    // A step runs to completion at once; one that comes meanwhile (from inside a step, or while its
    // frames still play) waits for the next call, which the view makes when its frames are done.
    while (!inStep_ && !view_.Playing() && !steps_.empty()) {
        const Step step = std::move(steps_.front());
        steps_.pop_front();
        inStep_ = true;
        step.run();
        inStep_ = false;
    }
}

void DriverLoop::ButtonsChanged(const DriverButtons& buttons) { view_.ShowButtons(buttons); }

void DriverLoop::TimerChanged(int intervalMs, bool running) {
    timer1_.setInterval(intervalMs);
    if (running) timer1_.start();
    else timer1_.stop();
}

}  // namespace kavra
