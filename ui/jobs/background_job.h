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
#include <memory>
#include <stop_token>
#include <utility>

class QThreadPool;

namespace kavra {

// A job runs on a worker thread and owns everything it uses (copies of addresses and names, its
// own transport); it should end soon once `stop` is requested.
template <typename Result>
using Job = std::function<Result(std::stop_token stop)>;

// A player who waits for a job sees the wait pointer while it runs; background work shows none.
enum class Waiting { Background, Player };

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

// Runs `job` on a worker thread and hands its result to `done` on the thread of `receiver`. When
// `receiver` is destroyed first, `done` never runs and the job is asked to stop. Returns the object
// that stands for the running job: it lives until the answer is handed over or the job is dropped.
template <typename Result>
QObject* RunInBackground(QObject* receiver, Job<Result> job, std::function<void(Result)> done,
                         Waiting waiting = Waiting::Background) {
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

// One request at a time for a button or a window: while its job runs, a second start does nothing.
// The slot is free again once the answer is handed over or the receiver has gone.
class JobSlot {
public:
    bool Busy() const { return !running_->isNull(); }

    // False (and nothing started) while a job of this slot runs.
    template <typename Result>
    bool Run(QObject* receiver, Job<Result> job, std::function<void(Result)> done, Waiting waiting = Waiting::Player) {
        if (Busy()) return false;
        *running_ = RunInBackground<Result>(
            receiver, std::move(job),
            [running = std::weak_ptr<QPointer<QObject>>(running_), done = std::move(done)](Result result) {
                if (const auto slot = running.lock()) *slot = nullptr;
                if (done) done(std::move(result));
            },
            waiting);
        return true;
    }

private:
    std::shared_ptr<QPointer<QObject>> running_ = std::make_shared<QPointer<QObject>>();
};

// The latest request of a view: starting one cancels the one under way, whose answer is dropped
// (a table chosen while another is still loading). Keep it as a member of the owner.
class LatestJob {
public:
    bool Busy() const { return !current_.isNull(); }
    void Cancel() { delete current_.data(); }

    template <typename Result>
    void Run(QObject* owner, Job<Result> job, std::function<void(Result)> done, Waiting waiting = Waiting::Player) {
        Cancel();
        // Each request answers to an object of its own, so that it can be cancelled alone.
        auto* request = new QObject(owner);
        current_ = request;
        RunInBackground<Result>(
            request, std::move(job),
            [this, request, done = std::move(done)](Result result) {
                if (current_ == request) current_ = nullptr;
                request->deleteLater();
                if (done) done(std::move(result));
            },
            waiting);
    }

private:
    QPointer<QObject> current_;
};

}  // namespace kavra
