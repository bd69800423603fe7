#pragma once
// The game reseeds its generator from the clock at every shuffle and every computer decision.
// Both the clock and the generator are explicit here, so tests and the seeded simulation can fix
// the clock and get the same cards every run.
#include <chrono>
#include <cstdint>

namespace kavra {

class SeedClock {
public:
    virtual ~SeedClock() = default;
    // Any value that changes from call to call; used only as a seed.
    virtual std::uint64_t SeedNow() = 0;
};

class SystemSeedClock final : public SeedClock {
public:
    std::uint64_t SeedNow() override {
        return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    }
};

// A clock for tests and the seeded simulation: every reading is the next value of a fixed series.
class SteppingClock final : public SeedClock {
public:
    explicit SteppingClock(std::uint64_t start) : next_(start) {}
    std::uint64_t SeedNow() override { return next_++; }

private:
    std::uint64_t next_;
};

// xoshiro256** seeded through splitmix64: fast, small, statistically sound for simulation.
class Random {
public:
    explicit Random(SeedClock& clock) : clock_(&clock) { Seed(0); }

    void ReseedFromClock() { Seed(clock_->SeedNow()); }

    void Seed(std::uint64_t seed) {
        for (auto& word : state_) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t Next() {
        const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotl(state_[3], 45);
        return result;
    }

    // A uniform integer from 1 to n (n >= 1), without modulo bias (Lemire's method).
    std::uint32_t Uniform(std::uint32_t n) {
        std::uint64_t product = static_cast<std::uint64_t>(static_cast<std::uint32_t>(Next() >> 32)) * n;
        auto low = static_cast<std::uint32_t>(product);
        if (low < n) {
            const std::uint32_t threshold = static_cast<std::uint32_t>(-n) % n;
            while (low < threshold) {
                product = static_cast<std::uint64_t>(static_cast<std::uint32_t>(Next() >> 32)) * n;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<std::uint32_t>(product >> 32) + 1;
    }

    SeedClock& clock() { return *clock_; }

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    SeedClock* clock_;
    std::uint64_t state_[4]{};
};

}  // namespace kavra
