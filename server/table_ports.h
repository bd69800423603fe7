#pragma once
// Tables on ports the system has free, for a server that shares its machine: tests, benchmarks and
// a second run beside a host's own server. The tables' rule (table t on BASE + t) stays; only BASE
// is chosen here.
#include <memory>
#include <string>

#include "table_server.h"

namespace kavra::server {

class ServiceStore;

// Starts the tables on a BASE where every table's port is free and sets `options.basePort` to it;
// nothing (and nothing left open) when `attempts` bases in a row were taken. The bases come from
// below the system's range for outgoing connections, so they do not race the ports it hands out.
std::unique_ptr<TableServer> StartTablesOnFreePorts(ServiceStore& store, TableServerOptions& options,
                                                    int attempts = 64);

// Writes "WEB_PORT TABLE_BASE\n" (TABLE_BASE 0 without tables) to `file`, complete or not at all,
// so a program that started the server can read where it listens; false when it cannot.
bool WritePortFile(const std::string& file, int webPort, int tableBase);

}  // namespace kavra::server
