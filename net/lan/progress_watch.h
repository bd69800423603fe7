#pragma once
// Watches a networked table for progress. A copy that waits for another copy's step has no way to
// tell a slow player from a connection that stalls without closing, or from damaged bytes that lost
// a step on the way, and every copy would wait for ever. So a table at which nothing moves for a
// long time while this copy waits for the network ends the way a player leaving ends it. The time
// is long enough for a person to think; waiting for this copy's own person never counts.
#include <QObject>
#include <QTimer>
#include <functional>

namespace kavra::lan {

// Nothing moved at the table for five minutes while this copy waited for another copy.
inline constexpr int kLanStallTimeoutMs = 300'000;

class ProgressWatch {
public:
    // `waiting`: whether this copy waits for another copy right now. `stalled`: called once when
    // the time ran out while it waited.
    ProgressWatch(QObject* owner, std::function<bool()> waiting, std::function<void()> stalled)
        : waiting_(std::move(waiting)), stalled_(std::move(stalled)) {
        timer_.setSingleShot(true);
        timer_.setInterval(kLanStallTimeoutMs);
        QObject::connect(&timer_, &QTimer::timeout, owner, [this] { Expired(); });
    }

    void SetLimit(int ms) { timer_.setInterval(ms); }
    int limit() const { return timer_.interval(); }
    // From now on the table is watched.
    void Start() { timer_.start(); }
    void Stop() { timer_.stop(); }
    // A step was made or arrived: the time starts again.
    void Note() {
        if (timer_.isActive()) timer_.start();
    }

private:
    void Expired() {
        if (!waiting_()) {
            timer_.start();  // this copy itself holds the table (its person, a window's frames)
            return;
        }
        stalled_();
    }

    QTimer timer_;
    std::function<bool()> waiting_;
    std::function<void()> stalled_;
};

}  // namespace kavra::lan
