#pragma once
// The HTTP side of the services: routes, the body size limit, the picture store and the address
// echo. Listens on one loopback address; runs on its own threads until Stop().
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace kavra::server {

class ServiceStore;
class Services;

class HttpServer {
public:
    // `dataDir` holds the database file and the "pictures" folder.
    HttpServer(ServiceStore& store, std::filesystem::path dataDir);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds `host`:`port` (port 0 picks a free one) and starts serving on a background thread.
    // Returns the bound port, or 0 when the address cannot be bound.
    int Start(const std::string& host, int port);
    // Blocks until the server stops.
    void Wait();
    // Safe to call from any thread, also more than once.
    void Stop();

private:
    ServiceStore& store_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
};

}  // namespace kavra::server
