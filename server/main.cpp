// kavra-server --data DIR [--listen HOST:PORT]: the web services of the game on one loopback
// address. SIGTERM and SIGINT stop it cleanly (open requests finish, the database is closed).
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include <pthread.h>

#include "http_server.h"
#include "sqlite_store.h"

namespace {

int Usage() {
    std::cerr << "usage: kavra-server --data DIR [--listen 127.0.0.1:8095]\n";
    return 2;
}

bool IsLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

}  // namespace

int main(int argc, char** argv) {
    std::string data;
    std::string listen = "127.0.0.1:8095";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--data" || arg == "--listen") && i + 1 < argc) {
            (arg == "--data" ? data : listen) = argv[++i];
        } else {
            return Usage();
        }
    }
    if (data.empty()) return Usage();

    // HOST:PORT, or [v6]:PORT.
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos) return Usage();
    std::string host = listen.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    int port = 0;
    try {
        port = std::stoi(listen.substr(colon + 1));
    } catch (...) {
        return Usage();
    }
    if (port <= 0 || port > 65535) return Usage();
    // The services are meant for this machine only.
    if (!IsLoopback(host)) {
        std::cerr << "kavra-server: only loopback addresses are served\n";
        return 2;
    }
    if (host == "localhost") host = "127.0.0.1";

    // A client that goes away mid-reply must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    // The signals are taken by a waiting thread, not by a handler, so stopping runs as normal code.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(std::filesystem::path(data) / "pictures");
        kavra::server::SqliteStore store(std::filesystem::path(data) / "kavra-services.db");
        kavra::server::HttpServer server(store, data);
        if (server.Start(host, port) == 0) {
            std::cerr << "kavra-server: cannot listen on " << listen << "\n";
            return 1;
        }
        std::cout << "kavra-server: serving on http://" << listen << " with data in " << data << std::endl;
        int signal = 0;
        sigwait(&signals, &signal);
        std::cout << "kavra-server: stopping" << std::endl;
        server.Stop();
        server.Wait();
    } catch (const std::exception& e) {
        std::cerr << "kavra-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
