// Helpers for tests of code that runs jobs: a job that answers from a plain function, a wait on
// the event loop (bounded, never a sleep) until the answers are in, and a count of a widget's
// paints meanwhile.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <functional>
#include <stop_token>

namespace kavra::testing {

// A job that answers with what `answer` returns when the job runs on its worker.
template <typename Answer>
auto Answering(Answer answer) {
    return [answer](std::stop_token) { return answer(); };
}

// Turns the events over until `done` holds or `milliseconds` have passed; false on time-out.
// Objects deleted later (closed windows, finished jobs) go meanwhile, as in the running program.
// The default bound is far above what an idle machine needs (a lobby's first read through a
// server in the process took 14 s on two cores under a load of 25).
inline bool WaitUntil(const std::function<bool()>& done, int milliseconds = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Counts the paint events a widget receives while the counter lives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QObject* watched) : watched_(watched) {
        if (watched_) watched_->installEventFilter(this);
    }
    ~PaintCounter() override {
        if (watched_) watched_->removeEventFilter(this);
    }
    int Paints() const { return paints_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == watched_ && event->type() == QEvent::Paint) ++paints_;
        return false;
    }

private:
    QPointer<QObject> watched_;
    int paints_ = 0;
};

}  // namespace kavra::testing
