#include "ui/table/driver_loop.h"

#include <algorithm>

#include "ui/table/qt_text.h"
#include "ui/table/table_view.h"

namespace kavra {

DriverLoop::DriverLoop(Driver& driver, TableView& view, QObject* parent)
    : QObject(parent), driver_(driver), view_(view) {
    driver_.display = this;
    timer1_.setInterval(kDriverSessionIntervalMs);
    connect(&timer1_, &QTimer::timeout, this, &DriverLoop::Timer1Timer);
    connect(&view_, &TableView::FramesDone, this, &DriverLoop::RunWaitingSteps);
    connect(&view_, &TableView::ActionButtonClicked, this, [this](int button, const QString& caption) {
        const std::string clicked = caption.toStdString();
        if (button == 7) Button7Click(clicked);
        if (button == 8) Button8Click(clicked);
        if (button == 12) Button12Click(clicked);
    });
}

const std::string& DriverLoop::Caption(const DriverButtons& buttons, int button) {
    if (button == 8) return buttons.button8.caption;
    if (button == 12) return buttons.button12.caption;
    return buttons.button7.caption;
}

bool DriverLoop::StillMeans(int button, const std::optional<std::string>& clicked) const {
    // Both sides pass through the text the button shows, so a caption that is not valid UTF-8
    // compares as it reads rather than dropping every click.
    return !clicked || Utf8(Caption(driver_.buttons, button)).toStdString() == *clicked;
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

void DriverLoop::Button7Click(std::optional<std::string> clicked) {
    Add({[this, clicked] {
        if (!StillMeans(7, clicked)) return;
        if (driver_.Button7Click() == ClickResult::kNextHandRequested) emit NextHandRequested();
    }});
}

void DriverLoop::Button8Click(std::optional<std::string> clicked) {
    Add({[this, clicked] {
        if (!StillMeans(8, clicked)) return;
        if (driver_.Button8Click() == ClickResult::kSessionEnded) emit SessionEnded();
    }});
}

void DriverLoop::Button12Click(std::optional<std::string> clicked) {
    Add({[this, clicked] {
        if (StillMeans(12, clicked)) driver_.Button12Click();
    }});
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
