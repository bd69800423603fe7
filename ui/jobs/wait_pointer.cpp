/*
 * Keeps one process-wide count of waits and shows a pointer while it is above zero. The first
 * Begin uses the own pointers if they have wait frames, else the system wait cursor. The End that
 * returns the count to zero removes whichever was shown.
 */
#include "ui/jobs/wait_pointer.h"

#include <QApplication>
#include <QPointer>

#include "ui/render/animated_cursors.h"

namespace kavra {

namespace {

struct State {
    QPointer<OwnCursors> own;
    // The pointers that show the current wait: the choice may change while it lasts.
    QPointer<OwnCursors> showing;
    bool systemShown = false;
    int waits = 0;
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

void WaitPointer::UseOwnPointers(OwnCursors* cursors) { Current().own = cursors; }

void WaitPointer::Begin() {
    State& state = Current();
    // Without a QApplication the wait is still counted, but nothing is shown.
    if (state.waits++ > 0 || !qApp) return;
    if (state.own && state.own->FrameCount(OwnCursors::Wait) > 0) {
        state.showing = state.own;
        state.showing->ShowOverride(OwnCursors::Wait);
    } else {
        state.systemShown = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void WaitPointer::End() {
    State& state = Current();
    // An End with no wait under way is ignored, so the count never goes negative.
    if (state.waits == 0 || --state.waits > 0) return;
    if (state.showing) state.showing->EndOverride();
    state.showing = nullptr;
    if (state.systemShown && qApp) QApplication::restoreOverrideCursor();
    state.systemShown = false;
}

int WaitPointer::Waits() { return Current().waits; }

}  // namespace kavra
