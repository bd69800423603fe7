#include "ui/table/driver_loop.h"

#include <algorithm>

#include "ui/table/qt_text.h"
#include "ui/table/table_view.h"

namespace kavra {

DriverLoop::DriverLoop(Driver& driver, TableView& view, QObject* parent)
    : QObject(parent), driver_(driver), view_(view) {
    driver_.display = this;
    tickTimer_.setInterval(kDriverSessionIntervalMs);
    connect(&tickTimer_, &QTimer::timeout, this, &DriverLoop::Tick);
    connect(&view_, &TableView::FramesDone, this, &DriverLoop::RunWaitingSteps);
    connect(&view_, &TableView::ActionButtonClicked, this, [this](ActionButton button, const QString& caption) {
        const std::string clicked = caption.toStdString();
        switch (button) {
            case ActionButton::kStartFold:
                return PressStartFold(clicked);
            case ActionButton::kCall:
                return PressCall(clicked);
            case ActionButton::kRaise:
                return PressRaise(clicked);
        }
    });
}

const std::string& DriverLoop::Caption(const DriverButtons& buttons, ActionButton button) {
    switch (button) {
        case ActionButton::kCall:
            return buttons.call.caption;
        case ActionButton::kRaise:
            return buttons.raise.caption;
        case ActionButton::kStartFold:
            break;
    }
    return buttons.startFold.caption;
}

bool DriverLoop::StillMeans(ActionButton button, const std::optional<std::string>& clicked) const {
    // Both sides pass through the text the button shows, so a caption that is not valid UTF-8
    // compares as it reads rather than dropping every click.
    return !clicked || Utf8(Caption(driver_.buttons, button)).toStdString() == *clicked;
}

DriverLoop::~DriverLoop() {
    if (driver_.display == this) driver_.display = nullptr;
}

void DriverLoop::Tick() {
    // Ticks that come while one waits are the same tick: it runs once, when its turn comes.
    const bool tickWaiting = std::any_of(steps_.begin(), steps_.end(), [](const Step& s) { return s.tick; });
    if (tickWaiting) return;
    Add({[this] { driver_.Tick(); }, true});
}

void DriverLoop::PressStartFold(std::optional<std::string> clicked) {
    Add({[this, clicked] {
        const ClickResult result =
            StillMeans(ActionButton::kStartFold, clicked) ? driver_.PressStartFold() : ClickResult::kNothing;
        ReleaseButtons();
        if (result == ClickResult::kNextHandRequested) emit NextHandRequested();
    }});
}

void DriverLoop::PressCall(std::optional<std::string> clicked) {
    Add({[this, clicked] {
        const ClickResult result = StillMeans(ActionButton::kCall, clicked) ? driver_.PressCall() : ClickResult::kNothing;
        ReleaseButtons();
        if (result == ClickResult::kSessionEnded) emit SessionEnded();
    }});
}

void DriverLoop::PressRaise(std::optional<std::string> clicked) {
    Add({[this, clicked] {
        if (StillMeans(ActionButton::kRaise, clicked)) driver_.PressRaise();
        ReleaseButtons();
    }});
}

void DriverLoop::ReleaseButtons() {
    // The view holds the buttons from the click until its step has run; a step that found nothing
    // to do published nothing, so the buttons as they stand are shown again after its frames.
    view_.ShowButtons(driver_.buttons);
}

void DriverLoop::SendButtonKey(char key) {
    Add({[this, key] {
        if (!driver_.TypeRevealKey(key)) return;
        view_.ShowLiveTable();
        for (int seat = 1; seat <= 3; ++seat) view_.DrawHand(seat, false);
    }});
}

void DriverLoop::Post(std::function<void()> step) { Add({std::move(step)}); }

void DriverLoop::Stop() {
    steps_.clear();
    tickTimer_.stop();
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
    tickTimer_.setInterval(intervalMs);
    if (running) tickTimer_.start();
    else tickTimer_.stop();
}

}  // namespace kavra
