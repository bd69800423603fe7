#include "ui/jobs/background_job.h"

#include <QCoreApplication>
#include <QThreadPool>

#include "ui/jobs/wait_pointer.h"

namespace kavra::jobs {

namespace {

// Enough for the polls, a few windows' requests and the downloads at once.
constexpr int kWorkers = 16;

}  // namespace

QThreadPool& Pool() {
    // Owned by the application, whose end waits for the jobs still running.
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool(QCoreApplication::instance());
        made->setMaxThreadCount(kWorkers);
        return made;
    }();
    return *pool;
}

Ticket::Ticket(Waiting waiting) : waiting_(waiting == Waiting::Player) {
    if (waiting_) WaitPointer::Begin();
}

Ticket::~Ticket() {
    stop_.request_stop();
    Finish();
}

void Ticket::Finish() {
    if (!waiting_) return;
    waiting_ = false;
    WaitPointer::End();
}

}  // namespace kavra::jobs

namespace kavra {

void RunUnattended(std::function<void()> job) {
    jobs::Pool().start([job = std::move(job)] { job(); });
}

}  // namespace kavra
