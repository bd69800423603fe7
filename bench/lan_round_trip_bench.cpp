// One action message from the host to a client and the client's action back, over 127.0.0.1 with
// the real host, client, reader and sockets; the game steps the messages would run are left out
// (the computer's decision has its own benchmark). Reports p50 and p99 of the round trip.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "net/lan/lan_client.h"
#include "net/lan/lan_host.h"

namespace kavra::lan {
namespace {

// Counts the steps a copy receives without running them; the client answers each at once.
struct CountingRunner : StepRunner {
    std::function<void()> onStep;
    int received = 0;
    void Run(std::function<void()> /*step*/) override {
        ++received;
        if (onStep) onStep();
    }
};

struct LoopbackTable {
    SteppingClock hostClock{1};
    SteppingClock clientClock{2};
    Game hostGame{hostClock};
    Game clientGame{clientClock};
    LanHost host{hostGame};
    LanClient client{clientGame};
    CountingRunner hostRunner;
    CountingRunner clientRunner;
    bool ready = false;

    LoopbackTable() {
        hostGame.runner = &hostRunner;
        clientGame.runner = &clientRunner;
        if (!host.Start(0, QHostAddress::LocalHost).isEmpty()) return;
        client.Join("127.0.0.1", QString::number(host.port()), "Bench");
        if (!PumpUntil([this] { return client.isSeated(); })) return;
        // Received seat grant handled; from now on every step the client gets is answered.
        clientRunner.onStep = [this] { client.SendAction(kActionCheckCall); };
        ready = true;
    }

    template <typename Done>
    bool PumpUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }
};

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "kavra-bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

void BM_LanActionRoundTrip(benchmark::State& state) {
    EnsureApplication();
    LoopbackTable table;
    if (!table.ready) {
        state.SkipWithError("no loopback table");
        return;
    }
    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        const int before = table.hostRunner.received;
        const auto start = std::chrono::steady_clock::now();
        table.host.SendAction(kActionCheckCall);
        if (!table.PumpUntil([&] { return table.hostRunner.received > before; })) {
            state.SkipWithError("round trip lost");
            return;
        }
        const auto took = std::chrono::steady_clock::now() - start;
        micros.push_back(std::chrono::duration<double, std::micro>(took).count());
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_LanActionRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
}  // namespace kavra::lan
