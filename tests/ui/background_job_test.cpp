// Jobs off the UI thread: the answer comes back on the UI thread to a receiver that is still there,
// a receiver that goes stops its job at once, one job per slot, the latest job of a view wins, and
// the wait pointer shows only while the player waits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "tests/ui/job_testing.h"
#include "ui/jobs/background_job.h"
#include "ui/jobs/wait_pointer.h"
#include "ui/render/animated_cursors.h"

namespace kavra {
namespace {

using testing::WaitUntil;

// The argument count and vector are static because QApplication keeps referring to them for its
// whole life; the application is made once and never deleted, so every test shares it.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "kavra_jobs_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

// A job that holds its answer until the test releases it or the job is asked to stop, and says
// how it ended. The job shares the state, so it may outlive the gate.
class Gate {
public:
    // The job copies the shared state pointer, so the state lives as long as the job, even after
    // the Gate is gone.
    Job<int> Held(int answer) {
        return [state = state_, answer](std::stop_token stop) {
            std::unique_lock lock(state->mutex);
            state->started = true;
            // This wait wakes on the gate opening or on a stop request and returns false only when
            // stopped with the gate still shut; the answer is returned either way, so the tests
            // tell a dropped answer from a job that never ran.
            const bool released = state->released.wait(lock, stop, [&state] { return state->open; });
            (released ? state->answered : state->stopped) = true;
            return answer;
        };
    }
    // The flag is set under the mutex and the waiters notified after it is released, so a job
    // checking its predicate cannot miss the opening.
    void Open() {
        {
            const std::lock_guard lock(state_->mutex);
            state_->open = true;
        }
        state_->released.notify_all();
    }
    bool Started() const { return Read(&State::started); }
    bool Stopped() const { return Read(&State::stopped); }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable_any released;
        bool open = false, started = false, answered = false, stopped = false;
    };
    // Each flag is read under the same mutex the job writes it under; the member pointer lets one
    // helper serve all four flags.
    bool Read(bool State::*flag) const {
        const std::lock_guard lock(state_->mutex);
        return (*state_).*flag;
    }
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class BackgroundJob : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
};

TEST_F(BackgroundJob, TheAnswerComesOnTheUiThreadAndAGoneReceiverStopsItsJob) {
    QObject receiver;
    // Written on the worker thread and read on the test thread, hence atomic.
    std::atomic<QThread*> worker{nullptr};
    QThread* answeredOn = nullptr;
    int answer = 0;
    RunInBackground<int>(
        &receiver,
        [&worker](std::stop_token) {
            worker = QThread::currentThread();
            return 42;
        },
        [&](int result) {
            answeredOn = QThread::currentThread();
            answer = result;
        });
    ASSERT_TRUE(WaitUntil([&] { return answer != 0; }, 5000));
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(answeredOn, QApplication::instance()->thread());
    EXPECT_NE(worker.load(), QApplication::instance()->thread());

    Gate gate;
    bool answered = false;
    // Held in a unique_ptr so the receiver can be destroyed while its job is still waiting at the
    // gate.
    auto window = std::make_unique<QObject>();
    RunInBackground<int>(window.get(), gate.Held(7), [&answered](int) { answered = true; });
    ASSERT_TRUE(WaitUntil([&] { return gate.Started(); }, 5000));
    window.reset();
    EXPECT_TRUE(WaitUntil([&] { return gate.Stopped(); }, 2000)) << "the job was asked to stop";
    gate.Open();
    // A predicate that never holds makes this a 100 ms pause, giving a late answer time to turn up
    // before the check.
    WaitUntil([] { return false; }, 100);
    EXPECT_FALSE(answered) << "nobody is left to take the answer";
}

TEST_F(BackgroundJob, ASlotTakesOneJobAtATimeAndIsFreeOnceTheAnswerOrTheReceiverHasGone) {
    auto receiver = std::make_unique<QObject>();
    JobSlot slot;
    Gate first;
    std::vector<int> answers;
    const auto keep = [&answers](int answer) { answers.push_back(answer); };
    ASSERT_TRUE(slot.Run<int>(receiver.get(), first.Held(1), keep));
    EXPECT_TRUE(slot.Busy());
    // Refused while the first job runs, so its answer 2 never reaches the list.
    EXPECT_FALSE(slot.Run<int>(receiver.get(), testing::Answering([] { return 2; }), keep)) << "a second press";
    first.Open();
    ASSERT_TRUE(WaitUntil([&] { return !slot.Busy(); }, 5000));
    EXPECT_EQ(answers, std::vector<int>{1});

    // A slot that outlives its receiver (a job for a window that closed) is free again.
    Gate held;
    ASSERT_TRUE(slot.Run<int>(receiver.get(), held.Held(3), keep));
    ASSERT_TRUE(WaitUntil([&] { return held.Started(); }, 5000));
    receiver.reset();
    // The slot is free as soon as its receiver goes, though the held job is still waiting.
    EXPECT_FALSE(slot.Busy());
    // Lets the orphaned job end; its answer 3 must not appear, as the final list shows.
    held.Open();
    QObject other;
    EXPECT_TRUE(slot.Run<int>(&other, testing::Answering([] { return 4; }), keep));
    ASSERT_TRUE(WaitUntil([&] { return !slot.Busy(); }, 5000));
    EXPECT_EQ(answers, (std::vector<int>{1, 4}));
}

TEST_F(BackgroundJob, TheLatestJobOfAViewCancelsTheOneBefore) {
    QObject view;
    LatestJob latest;
    Gate old;
    std::vector<int> answers;
    const auto keep = [&answers](int answer) { answers.push_back(answer); };
    latest.Run<int>(&view, old.Held(1), keep);
    ASSERT_TRUE(WaitUntil([&] { return old.Started(); }, 5000));
    // Starting the second job asks the first to stop; the first still returns 1 on its stop path,
    // but only 2 is kept.
    latest.Run<int>(&view, testing::Answering([] { return 2; }), keep);
    EXPECT_TRUE(WaitUntil([&] { return old.Stopped(); }, 2000));
    ASSERT_TRUE(WaitUntil([&] { return !latest.Busy(); }, 5000));
    EXPECT_EQ(answers, std::vector<int>{2});
}

TEST_F(BackgroundJob, TheWaitPointerShowsWhileThePlayerWaitsAndAnimatesTheOwnPointer) {
    QObject window;
    // The returned Gate copy shares the job's state, so the caller can still open it.
    const auto waitFor = [&](Waiting waiting) {
        Gate gate;
        RunInBackground<int>(&window, gate.Held(0), {}, waiting);
        return gate;
    };
    // A background wait neither counts as a wait nor sets the override pointer.
    auto background = waitFor(Waiting::Background);
    EXPECT_EQ(WaitPointer::Waits(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Two player waits count as two, and the override pointer stays until both have ended.
    auto first = waitFor(Waiting::Player);
    auto second = waitFor(Waiting::Player);
    EXPECT_EQ(WaitPointer::Waits(), 2);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    first.Open();
    ASSERT_TRUE(WaitUntil([] { return WaitPointer::Waits() == 1; }, 5000));
    EXPECT_NE(QApplication::overrideCursor(), nullptr) << "one wait is still under way";
    second.Open();
    ASSERT_TRUE(WaitUntil([] { return WaitPointer::Waits() == 0; }, 5000));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Ends the background job so it does not outlive the test.
    background.Open();

    // With the game's own pointers, the hourglass turns frame after frame over the whole window.
    OwnCursors cursors;
    // Two frames of different colours, red then blue, so a frame change shows in the pixels.
    QImage strip(2 * kCursorFrameSize, kCursorFrameSize, QImage::Format_ARGB32);
    strip.fill(Qt::red);
    for (int y = 0; y < kCursorFrameSize; ++y)
        for (int x = kCursorFrameSize; x < 2 * kCursorFrameSize; ++x) strip.setPixelColor(x, y, Qt::blue);
    const auto frames = CutCursorFrames(strip, {QStringLiteral("CURWAIT"), QPoint(1, 1), 2, 40});
    ASSERT_TRUE(frames);
    cursors.SetFrames(OwnCursors::Wait, *frames);
    WaitPointer::UseOwnPointers(&cursors);
    auto own = waitFor(Waiting::Player);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(cursors.Overriding());
    // The frame index is taken now and the wait then checks that it moves on.
    const int frame = cursors.FrameIndex(OwnCursors::Wait);
    EXPECT_TRUE(WaitUntil([&] { return cursors.FrameIndex(OwnCursors::Wait) != frame; }, 2000)) << "it animates";
    // The override pointer shows the same frame the own pointers hold at this moment.
    EXPECT_EQ(QApplication::overrideCursor()->pixmap().toImage().pixelColor(5, 5),
              cursors.Current(OwnCursors::Wait).pixmap().toImage().pixelColor(5, 5));
    own.Open();
    ASSERT_TRUE(WaitUntil([] { return WaitPointer::Waits() == 0; }, 5000));
    EXPECT_FALSE(cursors.Overriding());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The own pointers are local to this test, so WaitPointer must stop using them before they are
    // destroyed.
    WaitPointer::UseOwnPointers(nullptr);
}

}  // namespace
}  // namespace kavra
