#pragma once
// A TCP proxy on loopback that damages what passes through it, for tests of broken networks. It
// listens on 127.0.0.1 or ::1, passes every connection on to a port of 127.0.0.1, and applies one
// fault to each direction: bytes split into single writes, joined into one, delayed, the connection
// cut in the middle of a message, stalled without closing, garbage put between two reads, or a byte
// of a read damaged. It runs on its own thread with plain sockets, so it serves copies in the test's
// process as well as processes, whatever loop the test runs.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace kavra::test {

class FaultProxy {
public:
    enum class Fault : std::uint8_t {
        kNone,
        kSplit,    // every byte in a write of its own, `gapMs` apart
        kJoin,     // what arrives within `gapMs` goes on in one write
        kDelay,    // every read goes on `gapMs` later, in order
        kCut,      // after `afterBytes`, half of the next read of two bytes or more, then both closed
        kStall,    // after `afterBytes`, nothing more either way, and neither side is closed
        kGarbage,  // after `afterBytes`, `garbage` goes on in one write with the next read, or on its
                   // own with that read `gapMs` later when `gapMs` is set
        kDamage,   // after `afterBytes`, the middle byte of the next read becomes `garbage`'s first
    };
    struct Plan {
        Fault fault = Fault::kNone;
        std::size_t afterBytes = 0;
        int gapMs = 0;
        std::string garbage;
    };
    // Which way bytes go: to the proxied server, or from it to the connecting side.
    enum class Way : std::uint8_t { kToServer, kToClient };

    // Passes connections on to 127.0.0.1:`serverPort`. `listenAddress` is "127.0.0.1" or "::1";
    // `listenPort` 0 takes a free port.
    FaultProxy(int serverPort, Plan toServer, Plan toClient, const std::string& listenAddress = "127.0.0.1",
               int listenPort = 0);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    // 0 when the proxy could not listen.
    int port() const { return port_; }
    int connections() const { return connections_.load(); }
    // A cut, stall or garbage fault has been applied.
    bool faulted() const { return faulted_.load(); }

private:
    struct Impl;
    void Run();

    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<bool> faulted_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace kavra::test
