// The queue of the database's and the hashing threads: turns by client address, a bound that a
// flood meets first, work refused when it has waited too long, the urgent before the rest. Each
// case holds the threads on a gate while it fills the queue, so the order is the queue's own.
#include "server/fair_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kavra::server {
namespace {

using namespace std::chrono_literals;

// What the queue did, in order: "lane:n" for work run, "lane:n refused" for work refused.
class Journal {
public:
    FairQueue::Work Entry(const std::string& name) {
        return [this, name](bool run) { Add(run ? name : name + " refused"); };
    }
    // Work that waits for Open() before it ends, holding its thread.
    FairQueue::Work Gate(const std::string& name) {
        return [this, name](bool run) {
            std::unique_lock lock(mutex_);
            ++held_;
            changed_.notify_all();
            changed_.wait_for(lock, 10s, [&] { return all_ || opened_.contains(name); });
            --held_;
            lines_.push_back(run ? name : name + " refused");
            changed_.notify_all();
        };
    }
    // Lets every gate through, or only the one of `name`.
    void Open(const std::string& name = {}) {
        const std::lock_guard lock(mutex_);
        if (name.empty()) all_ = true;
        else opened_.insert(name);
        changed_.notify_all();
    }
    // Waits (at most ten seconds) until `count` gates hold threads at once.
    bool Held(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return held_ >= count; });
    }
    // The lines once there are `count` of them (or after ten seconds).
    std::vector<std::string> Lines(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 10s, [&] { return lines_.size() >= count; });
        return lines_;
    }

private:
    void Add(std::string line) {
        const std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    int held_ = 0;
    bool all_ = false;
    std::set<std::string> opened_;
};

FairQueueLimits OneThread(std::size_t waiting = 100) {
    return {.threads = 1, .waiting = waiting, .runningPerLane = 1, .maxWait = 60s};
}

TEST(FairQueue, AFloodFromOneLaneWaitsBehindItself) {
    Journal journal;
    FairQueue queue(OneThread());
    ASSERT_TRUE(queue.Post("gate", journal.Gate("gate")));
    ASSERT_TRUE(journal.Held(1));
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(queue.Post("flood", journal.Entry("flood:" + std::to_string(i))));
    ASSERT_TRUE(queue.Post("calm", journal.Entry("calm:0")));
    ASSERT_TRUE(queue.Post("urgent", journal.Entry("owner:0"), true));
    journal.Open();
    const auto lines = journal.Lines(23);
    ASSERT_EQ(lines.size(), 23u);
    // The urgent first, then the lanes by turns: the calm address waits for one flood item only.
    EXPECT_EQ(lines[1], "owner:0");
    EXPECT_EQ(lines[2], "flood:0");
    EXPECT_EQ(lines[3], "calm:0");
    EXPECT_EQ(lines[4], "flood:1");
    EXPECT_EQ(lines.back(), "flood:19");
}

TEST(FairQueue, AFullQueueRefusesTheFullestLaneFirst) {
    Journal journal;
    FairQueue queue(OneThread(4));
    ASSERT_TRUE(queue.Post("gate", journal.Gate("gate")));
    ASSERT_TRUE(journal.Held(1));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(queue.Post("flood", journal.Entry("flood:" + std::to_string(i))));
    // The flood gets no more room, while another address takes the place of its latest work.
    EXPECT_FALSE(queue.Post("flood", journal.Entry("flood:4")));
    EXPECT_TRUE(queue.Post("calm", journal.Entry("calm:0")));
    EXPECT_EQ(journal.Lines(1).front(), "flood:3 refused");
    EXPECT_TRUE(queue.Post("other", journal.Entry("other:0")));
    EXPECT_TRUE(queue.Post("third", journal.Entry("third:0")));
    // Now every lane holds one: a newcomer is refused.
    EXPECT_FALSE(queue.Post("fourth", journal.Entry("fourth:0")));
    EXPECT_EQ(queue.waiting(), 4u);
    journal.Open();
    const std::vector<std::string> expected{"flood:3 refused", "flood:2 refused", "flood:1 refused", "gate",
                                            "flood:0",         "calm:0",          "other:0",         "third:0"};
    EXPECT_EQ(journal.Lines(8), expected);
}

TEST(FairQueue, WorkThatWaitedPastItsBoundIsRefused) {
    Journal journal;
    FairQueue queue({.threads = 1, .waiting = 10, .runningPerLane = 1, .maxWait = 500ms});
    ASSERT_TRUE(queue.Post("gate", journal.Gate("gate")));
    ASSERT_TRUE(journal.Held(1));
    ASSERT_TRUE(queue.Post("late", journal.Entry("late:0")));
    ASSERT_TRUE(queue.Post("owner", journal.Entry("owner:0"), true));
    // Not to wait for anything: the work must have grown old behind the gate.
    std::this_thread::sleep_for(700ms);
    journal.Open();
    const std::vector<std::string> expected{"gate", "owner:0 refused", "late:0 refused"};
    EXPECT_EQ(journal.Lines(3), expected);
}

// One address may hold every thread while it is alone; once another waits, the first thread that
// comes free is the other's.
TEST(FairQueue, ALaneRunsItsShareWhileOthersWait) {
    Journal journal;
    FairQueue queue({.threads = 2, .waiting = 10, .runningPerLane = 1, .maxWait = 60s});
    ASSERT_TRUE(queue.Post("flood", journal.Gate("flood:0")));
    ASSERT_TRUE(queue.Post("flood", journal.Gate("flood:1")));
    ASSERT_TRUE(journal.Held(2));
    ASSERT_TRUE(queue.Post("flood", journal.Entry("flood:2")));
    ASSERT_TRUE(queue.Post("calm", journal.Entry("calm:0")));
    journal.Open("flood:0");
    const auto lines = journal.Lines(2);
    journal.Open();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "calm:0");
    EXPECT_EQ(journal.Lines(4).size(), 4u);
}

TEST(FairQueue, AStoppedQueueTakesNothingAndDropsWhatWaits) {
    Journal journal;
    int calls = 0;
    {
        FairQueue queue(OneThread());
        ASSERT_TRUE(queue.Post("gate", journal.Gate("gate")));
        ASSERT_TRUE(journal.Held(1));
        ASSERT_TRUE(queue.Post("a", [&](bool) { ++calls; }));
        queue.Stop();
        EXPECT_FALSE(queue.Post("a", [&](bool) { ++calls; }));
        journal.Open();
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(journal.Lines(1), std::vector<std::string>{"gate"});
}

}  // namespace
}  // namespace kavra::server
