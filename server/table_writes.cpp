/*
 * Keeps a queue of database writes that failed and retries them in order per table. Submit tries a
 * write at once and queues it only on a plain failure; a doubtful commit is logged and dropped.
 * RetryDue, driven by the caller's timer and NextDue, rebuilds the queue, and a failing or
 * not-yet-due write holds every later write of its table. Flush spends the stop's remaining time
 * on forced retries. The writesQueued gauge is kept equal to the queue's length by pairing each
 * pop with a decrement and each push with an increment.
 */
#include "table_writes.h"

#include <algorithm>
#include <set>
#include <thread>

#include "metrics.h"
#include "server_log.h"
#include "store.h"

namespace kavra::server {

namespace {

// The pause after a write's `attempts`-th failed try.
TableWrites::Clock::duration PauseAfter(int attempts) {
    // Doubles from 250 ms and stops once 30 s is reached, so attempts 1, 2 and 3 give 250 ms, 500
    // ms and 1 s, and attempt 8 (32 s) is clamped to 30 s; attempts 0 also gives 250 ms.
    auto pause = std::chrono::duration_cast<TableWrites::Clock::duration>(TableWrites::kFirstPause);
    for (int i = 1; i < attempts && pause < TableWrites::kLongestPause; ++i) pause *= 2;
    return std::min<TableWrites::Clock::duration>(pause, TableWrites::kLongestPause);
}

}  // namespace

TableWrites::Outcome TableWrites::Try(Pending& pending) {
    // Counted before the call, so the pause and the log reflect this try too.
    ++pending.attempts;
    try {
        pending.write(store_);
        return Outcome::Written;
    } catch (const StoreCommitUnknown& e) {
        ProcessMetrics().storeErrors.fetch_add(1);
        log::Event("write-in-doubt", {{"write", pending.what}, {"error", e.what()}});
        return Outcome::InDoubt;
    } catch (const std::exception& e) {
        ProcessMetrics().storeErrors.fetch_add(1);
        log::Limited("write-failed", std::chrono::seconds(10),
                     {{"write", pending.what}, {"attempt", pending.attempts}, {"error", e.what()}});
        return Outcome::Failed;
    }
}

void TableWrites::Wait(Pending pending, Clock::time_point now) {
    pending.due = now + PauseAfter(pending.attempts);
    // The oldest entry is dropped even if it is not due yet.
    if (waiting_.size() >= kMostWaiting) {
        log::Event("write-given-up", {{"write", waiting_.front().what}, {"waiting", waiting_.size()}});
        waiting_.pop_front();
        ProcessMetrics().writesQueued.fetch_sub(1);
    }
    waiting_.push_back(std::move(pending));
    ProcessMetrics().writesQueued.fetch_add(1);
}

bool TableWrites::Submit(std::string what, int table, Write write, Clock::time_point now) {
    // A write queued behind its table without a try keeps attempts 0 and is due 250 ms later.
    Pending pending{std::move(what), table, std::move(write), 0, now};
    // A table's writes keep their order: behind one that waits, the next waits too.
    if (!Waiting(table)) {
        const Outcome outcome = Try(pending);
        // InDoubt also returns true: it is neither queued nor retried.
        if (outcome != Outcome::Failed) return true;
    }
    log::Event("write-queued", {{"write", pending.what}, {"attempt", pending.attempts}});
    Wait(std::move(pending), now);
    return false;
}

void TableWrites::RetryDue(Clock::time_point now) {
    std::set<int> held;  // tables whose earlier write failed again just now
    std::deque<Pending> still;
    while (!waiting_.empty()) {
        Pending p = std::move(waiting_.front());
        waiting_.pop_front();
        ProcessMetrics().writesQueued.fetch_sub(1);
        // A not-yet-due write also holds its table, so a later write of that table cannot overtake
        // it.
        if (p.due > now || held.contains(p.table)) {
            held.insert(p.table);
            still.push_back(std::move(p));
            ProcessMetrics().writesQueued.fetch_add(1);
            continue;
        }
        const Outcome outcome = Try(p);
        if (outcome == Outcome::Written) {
            ProcessMetrics().writesRetried.fetch_add(1);
            log::Event("write-done", {{"write", p.what}, {"attempts", p.attempts}});
            continue;
        }
        // Dropped from the queue; Try has already logged it.
        if (outcome == Outcome::InDoubt) continue;
        held.insert(p.table);
        p.due = now + PauseAfter(p.attempts);
        still.push_back(std::move(p));
        ProcessMetrics().writesQueued.fetch_add(1);
    }
    waiting_ = std::move(still);
}

std::optional<TableWrites::Clock::time_point> TableWrites::NextDue() const {
    if (waiting_.empty()) return std::nullopt;
    // The queue is in submission order, not due order, since held writes keep their old due time
    // while failed ones get a new one, so every entry is scanned.
    auto first = waiting_.front().due;
    for (const Pending& p : waiting_) first = std::min(first, p.due);
    return first;
}

bool TableWrites::Waiting(int table) const {
    return std::any_of(waiting_.begin(), waiting_.end(), [table](const Pending& p) { return p.table == table; });
}

std::vector<std::string> TableWrites::Flush(Clock::time_point deadline) {
    // Resetting the due times makes every write due at once, and repeating it after each round
    // undoes the new due times that RetryDue gives to failures.
    for (Pending& p : waiting_) p.due = Clock::time_point{};
    while (!waiting_.empty() && Clock::now() < deadline) {
        const std::size_t before = waiting_.size();
        RetryDue(Clock::now());
        for (Pending& p : waiting_) p.due = Clock::time_point{};
        // The size does not change only when nothing was written or dropped; this pause blocks the
        // calling thread.
        if (waiting_.size() == before) {
            // Nothing went through: a short pause before the next round, within the deadline.
            const auto pause = std::min<Clock::duration>(std::chrono::milliseconds(200), deadline - Clock::now());
            if (pause > Clock::duration::zero()) std::this_thread::sleep_for(pause);
        }
    }
    std::vector<std::string> left;
    for (const Pending& p : waiting_) {
        log::Event("write-unwritten", {{"write", p.what}, {"attempts", p.attempts}});
        left.push_back(p.what);
    }
    ProcessMetrics().writesQueued.fetch_sub(static_cast<std::int64_t>(waiting_.size()));
    waiting_.clear();
    return left;
}

}  // namespace kavra::server
