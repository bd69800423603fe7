// Work that waits for the network runs on a worker thread, and its answer comes back on the UI
// thread to the object that asked for it. That object's lifetime bounds the work: when it goes
// (a window closes), the answer is dropped and the job is asked to stop, which ends a transfer at
// once instead of at its time limit.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <stop_token>
#include <utility>

#include "ui/jobs/job_slot.h"

class QThreadPool;

namespace kavra {

namespace jobs {

// The workers of every job: network jobs mostly wait, so there are more of them than cores, and a
// slow poll never holds up a request the player waits for.
QThreadPool& Pool();

// The UI side of one running job: the stop request and its share of the wait pointer, both given
// up when the job's answer has been handed over or its receiver has gone.
class Ticket {
public:
    explicit Ticket(Waiting waiting);
    ~Ticket();
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    std::stop_token Token() const { return stop_.get_token(); }
    void Finish();

private:
    std::stop_source stop_;
    bool waiting_ = false;
};

template <typename Result>
class Watcher : public QFutureWatcher<Result> {
public:
    Watcher(QObject* receiver, Waiting waiting) : QFutureWatcher<Result>(receiver), ticket_(waiting) {}
    std::stop_token Token() const { return ticket_.Token(); }
    void Finish() { ticket_.Finish(); }

private:
    Ticket ticket_;
};

}  // namespace jobs

// Declared, with its default, in job_slot.h.
template <typename Result>
QObject* RunInBackground(QObject* receiver, Job<Result> job, std::function<void(Result)> done, Waiting waiting) {
    auto* watcher = new jobs::Watcher<Result>(receiver, waiting);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done = std::move(done)] {
        Result result = watcher->result();
        const QPointer<QObject> alive(watcher);
        watcher->deleteLater();
        // The answer first: a job it starts in turn takes over the wait pointer without a flicker.
        if (done) done(std::move(result));
        if (alive) watcher->Finish();
    });
    watcher->setFuture(
        QtConcurrent::run(&jobs::Pool(), [job = std::move(job), stop = watcher->Token()] { return job(stop); }));
    return watcher;
}

// A job whose answer nobody reads and that no window bounds: it runs to its own time limit, even
// while the program ends (the program waits for it).
void RunUnattended(std::function<void()> job);

}  // namespace kavra
