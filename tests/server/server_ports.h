#pragma once
// Where a kavra-server started with `--listen 127.0.0.1:0 --port-file FILE` (and `--table-port 0`)
// listens: it binds ports the system has free and writes them to FILE once it serves, so tests
// never pick a port for it that another program may take first.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

namespace kavra::server::test_support {

struct ServerPorts {
    int web = 0;
    int tableBase = 0;  // tables on tableBase + 1 .. tableBase + 10; 0 without tables
};

// The ports from `file`, once the server has written it; nothing when `ended` says the process
// ended first, or `limit` went by.
inline std::optional<ServerPorts> WaitForPortFile(const std::filesystem::path& file, const std::function<bool()>& ended,
                                                  std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream in(file);
        ServerPorts ports;
        if (in >> ports.web >> ports.tableBase && ports.web > 0) return ports;
        if (ended()) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

}  // namespace kavra::server::test_support
