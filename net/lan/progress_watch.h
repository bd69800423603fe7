#pragma once
// Watches a networked table for progress. A copy that waits for another copy's step has no way to
// tell a slow player from a connection that stalls without closing, or from damaged bytes that lost
// a step on the way, and every copy would wait for ever. So a table at which nothing moves for a
// long time while this copy waits for the network ends the way a player leaving ends it. The time
// is long enough for a person to think; waiting for this copy's own person never counts.
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace kavra::lan {

// Nothing moved at the table for five minutes while this copy waited for another copy.
inline constexpr int kLanStallTimeoutMs = 300'000;
// Once damaged bytes came on the way, the step they carried may be lost, and waiting the whole time
// for it would freeze the table: until the next step arrives the wait is at most what an online
// table's move clock gives a player (26 s).
inline constexpr int kLanDamagedStallTimeoutMs = 26'000;

class ProgressWatch {
public:
    // `waiting`: whether this copy waits for another copy right now. `stalled`: called once when
    // the time ran out while it waited.
    ProgressWatch(QObject* owner, std::function<bool()> waiting, std::function<void()> stalled)
        : waiting_(std::move(waiting)), stalled_(std::move(stalled)) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, owner, [this] { Expired(); });
    }

    // From the next step on (at once when the watch runs).
    void SetLimit(int ms) {
        limit_ = ms;
        if (timer_.isActive()) timer_.start(Current());
    }
    int limit() const { return limit_; }
    // From now on the table is watched.
    void Start() {
        damaged_ = false;
        timer_.start(limit_);
    }
    void Stop() { timer_.stop(); }
    // A step was made or arrived: the time starts again. `backInStep`: the step shows that no step
    // was lost, which ends the shorter wait after damaged bytes; a client that lost one of the host's
    // steps may still take the later ones, out of step, until the next deal.
    void Note(bool backInStep = true) {
        if (backInStep) damaged_ = false;
        if (timer_.isActive()) timer_.start(Current());
    }
    // Bytes on the way were damaged or made no step: the shorter wait, until a step is back in step.
    void NoteDamage() {
        if (!timer_.isActive()) return;
        damaged_ = true;
        if (timer_.remainingTime() > Current()) timer_.start(Current());
    }
    // The wait now: the limit, or the shorter one after damaged bytes.
    int Current() const { return damaged_ ? std::min(limit_, kLanDamagedStallTimeoutMs) : limit_; }

private:
    void Expired() {
        if (!waiting_()) {
            timer_.start(Current());  // this copy itself holds the table (its person, a window's frames)
            return;
        }
        stalled_();
    }

    QTimer timer_;
    int limit_ = kLanStallTimeoutMs;
    bool damaged_ = false;
    std::function<bool()> waiting_;
    std::function<void()> stalled_;
};

}  // namespace kavra::lan
