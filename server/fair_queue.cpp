/*
 * Runs posted work on a fixed pool of threads that share one mutex and condition variable. Post
 * adds work to its lane's deque, listing the lane in turns_ only once, or to the shared urgent
 * deque; when the queue is full, it may evict another lane's newest item. Each thread in Run waits
 * until Next yields an item or stale work, calls refused work with false and its item with true,
 * then lets Finished free the lane's running slot and wake another thread. Forget erases a lane
 * once nothing of it runs, waits or is in turn. Stop empties everything under the lock, and Join
 * then waits for the threads.
 */
#include "fair_queue.h"

#include <algorithm>

namespace kavra::server {

FairQueue::FairQueue(FairQueueLimits limits) : limits_(limits) {
    // Zero threads would leave work waiting forever, so there is always at least one.
    const std::size_t threads = std::max<std::size_t>(limits_.threads, 1);
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

FairQueue::~FairQueue() {
    Stop();
    Join();
}

bool FairQueue::Post(const std::string& lane, Work work, bool urgent) {
    Work evicted;
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) return false;
        // A limit of 0 is treated as 1.
        if (waiting_ >= std::max<std::size_t>(limits_.waiting, 1)) {
            evicted = Evict(lane);
            if (!evicted) return false;
        }
        Lane& l = lanes_[lane];
        Item item{std::move(work), Clock::now()};
        if (urgent) {
            // Urgent items never enter turns_; the lane counts them so that eviction and Forget
            // see them as waiting.
            ++l.urgent;
            urgent_.push_back({lane, std::move(item)});
        } else {
            l.work.push_back(std::move(item));
            if (!l.inTurn) {
                l.inTurn = true;
                turns_.push_back(lane);
            }
        }
        ++waiting_;
    }
    ready_.notify_one();
    // Called after the lock is released, since refused work may post again or take locks of its
    // own.
    if (evicted) evicted(false);
    return true;
}

FairQueue::Work FairQueue::Evict(const std::string& lane) {
    const auto own = lanes_.find(lane);
    // Example: `lane` holds 2 and the fullest other lane holds 4 queued items; 4 > 3, so that lane
    // gives up its newest item, while with 3 nothing is evicted. Urgent items count for `lane` but
    // not for the others.
    const std::size_t held = own == lanes_.end() ? 0 : own->second.waiting();
    Lane* fullest = nullptr;
    for (auto& [name, l] : lanes_)
        if (name != lane && !l.work.empty() && (!fullest || l.work.size() > fullest->work.size())) fullest = &l;
    // Only a lane that would still hold more than `lane` gives up a place.
    if (!fullest || fullest->work.size() <= held + 1) return {};
    Work work = std::move(fullest->work.back().work);
    fullest->work.pop_back();
    --waiting_;
    return work;
}

bool FairQueue::TakeFrom(const std::string& name, bool overShare, Item& item, std::vector<Work>& stale) {
    Lane& l = lanes_[name];
    const auto now = Clock::now();
    // Items are in queue order, so expiry is checked from the front only.
    while (!l.work.empty() && now - l.work.front().queued > limits_.maxWait) {
        stale.push_back(std::move(l.work.front().work));
        l.work.pop_front();
        --waiting_;
    }
    if (l.work.empty()) return false;
    // The per-lane running cap holds only on the first pass; on the second pass any lane may take
    // more.
    if (!overShare && l.running >= std::max<std::size_t>(limits_.runningPerLane, 1)) return false;
    item = std::move(l.work.front());
    l.work.pop_front();
    ++l.running;
    --waiting_;
    return true;
}

bool FairQueue::Next(Item& item, std::string& lane, std::vector<Work>& stale) {
    while (!urgent_.empty()) {
        Urgent next = std::move(urgent_.front());
        urgent_.pop_front();
        --waiting_;
        Lane& l = lanes_[next.lane];
        --l.urgent;
        // Stale urgent work is refused, and the lane is erased if nothing else of it remains.
        if (Clock::now() - next.item.queued > limits_.maxWait) {
            stale.push_back(std::move(next.item.work));
            Forget(next.lane);
            continue;
        }
        ++l.running;
        item = std::move(next.item);
        lane = std::move(next.lane);
        return true;
    }
    // Each lane with work waiting takes one turn; a lane already running its share lets the others
    // go first, and runs more only when no other lane can.
    for (const bool overShare : {false, true}) {
        // Counts the lanes present when the pass starts, so each is tried at most once per pass
        // even though it goes back to the end of turns_.
        for (std::size_t tried = turns_.size(); tried > 0; --tried) {
            std::string name = std::move(turns_.front());
            turns_.pop_front();
            const bool took = TakeFrom(name, overShare, item, stale);
            Lane& l = lanes_[name];
            if (l.work.empty()) {
                l.inTurn = false;
                // A lane that just took work is never erased, since its running count is now above
                // zero.
                if (!took) Forget(name);
            } else {
                // A lane with work left goes to the back, so lanes take turns round-robin.
                turns_.push_back(name);
            }
            if (took) {
                lane = std::move(name);
                return true;
            }
        }
    }
    return false;
}

void FairQueue::Forget(const std::string& lane) {
    const auto it = lanes_.find(lane);
    if (it != lanes_.end() && it->second.running == 0 && it->second.waiting() == 0 && !it->second.inTurn)
        lanes_.erase(it);
}

void FairQueue::Finished(const std::string& lane) {
    {
        const std::lock_guard lock(mutex_);
        // A lane that is missing is ignored.
        if (const auto it = lanes_.find(lane); it != lanes_.end()) --it->second.running;
        Forget(lane);
    }
    // A lane that ran its share may take its next turn now.
    ready_.notify_one();
}

void FairQueue::Run() {
    for (;;) {
        Item item;
        std::string lane;
        std::vector<Work> stale;
        {
            std::unique_lock lock(mutex_);
            // Next runs under the lock at each wakeup, and a wakeup that finds only stale work
            // also returns, so that work is refused promptly.
            ready_.wait(lock, [&] { return stopping_ || Next(item, lane, stale) || !stale.empty(); });
            // Once stopping is set, the predicate no longer calls Next, so the thread leaves with
            // nothing taken.
            if (stopping_ && !item.work) return;
        }
        // Refused outside the lock.
        for (auto& work : stale) work(false);
        if (!item.work) continue;
        item.work(true);
        // Destroyed before the lane counts as free: what it holds (a connection) goes first.
        item.work = nullptr;
        Finished(lane);
    }
}

void FairQueue::Stop() {
    std::unordered_map<std::string, Lane> dropped;
    std::deque<Urgent> droppedUrgent;
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        // Lanes still running keep their entry, emptied, for Finished.
        for (auto& [name, l] : lanes_) {
            // Moved into locals so that their destructors run after the lock is released; this
            // work is never called.
            dropped[name].work = std::move(l.work);
            l.work.clear();
            l.urgent = 0;
            l.inTurn = false;
        }
        droppedUrgent = std::move(urgent_);
        urgent_.clear();
        turns_.clear();
        waiting_ = 0;
    }
    ready_.notify_all();
    // The dropped work is destroyed here, outside the lock: what it holds may take locks of its own.
}

void FairQueue::Join() {
    // Skips the calling thread, since a thread joining itself throws, for example when the
    // destructor runs on a queue thread.
    for (auto& thread : threads_)
        if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
}

std::size_t FairQueue::waiting() const {
    const std::lock_guard lock(mutex_);
    return waiting_;
}

}  // namespace kavra::server
