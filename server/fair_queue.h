#pragma once
// Work for a few threads of its own, taken in turns by lane (a client address), so that a flood
// from one address waits behind itself while every other address keeps its turn.
//
// Bounded: when the queue is full, new work from a lane holding less than the fullest lane takes
// the place of that lane's latest work, which is refused; otherwise the new work is refused. Work
// that has waited longer than its bound is refused rather than run, since its client has given up
// on it or is about to. Refused work hears so at once, so its client is told to try later instead
// of waiting behind a flood. A lane runs at most a few items at once while other lanes wait, so one
// address cannot hold every thread (each waiting for the database, say); alone it may use them
// all. Work posted as urgent goes before every lane.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace kavra::server {

struct FairQueueLimits {
    std::size_t threads = 4;
    std::size_t waiting = 256;       // queued and not yet running, all lanes together
    std::size_t runningPerLane = 2;  // running at once for one lane while other lanes wait
    std::chrono::milliseconds maxWait{5000};
};

class FairQueue {
public:
    using Clock = std::chrono::steady_clock;
    // Called once: with true on a queue thread to do the work, or with false when it is refused
    // (on the thread that refuses it, which may be the poster's).
    using Work = std::function<void(bool run)>;

    explicit FairQueue(FairQueueLimits limits);
    // Stops and joins: work not begun is dropped without a call.
    ~FairQueue();
    FairQueue(const FairQueue&) = delete;
    FairQueue& operator=(const FairQueue&) = delete;

    // Queues `work` in `lane`. False when it is refused (the queue is full of work of lanes that
    // hold no more than `lane`, or stopped); `work` is then not called.
    bool Post(const std::string& lane, Work work, bool urgent = false);
    // Drops the work not begun, without a call, and lets the threads end once theirs is done.
    void Stop();
    void Join();

    std::size_t waiting() const;

private:
    struct Item {
        Work work;
        Clock::time_point queued;
    };
    struct Lane {
        std::deque<Item> work;
        std::size_t urgent = 0;  // of this lane's, waiting in urgent_
        std::size_t running = 0;
        bool inTurn = false;  // listed in turns_
        std::size_t waiting() const { return work.size() + urgent; }
    };

    void Run();
    // The next work to run, taken out of its lane; stale work found on the way is moved to `stale`.
    bool Next(Item& item, std::string& lane, std::vector<Work>& stale);
    bool TakeFrom(const std::string& name, bool overShare, Item& item, std::vector<Work>& stale);
    // Makes room for work of `lane` in a full queue: the fullest other lane's latest work, or nothing.
    Work Evict(const std::string& lane);
    void Finished(const std::string& lane);
    void Forget(const std::string& lane);

    const FairQueueLimits limits_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::unordered_map<std::string, Lane> lanes_;
    std::deque<std::string> turns_;  // lanes with work waiting, in the order they take turns
    struct Urgent {
        std::string lane;
        Item item;
    };
    std::deque<Urgent> urgent_;
    std::size_t waiting_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace kavra::server
