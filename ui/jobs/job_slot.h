// The owners' side of jobs: one request at a time for a button, or the latest request of a view.
// Members of windows, so this header stays free of QtConcurrent; a file that calls Run() includes
// "ui/jobs/background_job.h", where RunInBackground is defined.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>

#include "ui/jobs/job.h"

namespace kavra {

// Runs `job` on a worker thread and hands its result to `done` on the thread of `receiver`. When
// `receiver` is destroyed first, `done` never runs and the job is asked to stop. Returns the object
// that stands for the running job: it lives until the answer is handed over or the job is dropped.
// (Defined in background_job.h.)
template <typename Result>
QObject* RunInBackground(QObject* receiver, Job<Result> job, std::function<void(Result)> done,
                         Waiting waiting = Waiting::Background);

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
