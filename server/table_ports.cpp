/*
 * Picks a random table port base below the system's ephemeral range and retries until a
 * TableServer starts there. It also writes the web port and table base to a file through a
 * temporary file and a rename.
 */
#include "table_ports.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace kavra::server {
namespace {

// The first port the system hands out for outgoing connections and port-0 listeners.
int FirstEphemeralPort() {
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    int low = 0;
    // A missing or unreadable file, or a first port below 2048, falls back to 32768.
    if (!(range >> low) || low < 2048) return 32768;
    return low;
}

}  // namespace

std::unique_ptr<TableServer> StartTablesOnFreePorts(ServiceStore& store, TableServerOptions& options, int attempts) {
    // Above the well-known and commonly configured ports, below the ephemeral range.
    constexpr int kLowestBase = 10000;
    // Table t listens on base + t, so the last table stays below the ephemeral range: a first port
    // of 32768 and a last table of 20 give a highest base of 32747.
    const int highestBase = FirstEphemeralPort() - 1 - options.lastTable;
    if (highestBase <= kLowestBase) return nullptr;
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> base(kLowestBase, highestBase);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // Each try works on a copy, so options.basePort changes only on success.
        TableServerOptions tried = options;
        tried.basePort = base(random);
        auto tables = std::make_unique<TableServer>(store, tried);
        if (tables->Start()) {
            options.basePort = tried.basePort;
            return tables;
        }
    }
    return nullptr;
}

bool WritePortFile(const std::string& file, int webPort, int tableBase) {
    const std::string part = file + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << webPort << ' ' << tableBase << '\n';
        out.flush();
        if (!out) {
            std::remove(part.c_str());
            return false;
        }
    }
    std::error_code ec;
    // Renaming the finished file over the target lets a reader see the whole line or nothing.
    std::filesystem::rename(part, file, ec);
    if (ec) std::remove(part.c_str());
    return !ec;
}

}  // namespace kavra::server
