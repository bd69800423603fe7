#pragma once
// A kavra-server HTTP side in this process on a free loopback port, on the test database, for the
// tests that speak to it from several loopback addresses.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "server/http_server.h"
#include "tests/server/raw_http.h"
#include "tests/server/test_store.h"

namespace kavra::server::test_support {

class LoopbackServer {
public:
    explicit LoopbackServer(const char* name, std::optional<WriteRate> rate = std::nullopt) {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("kavra-") + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "pictures");
        database_ = std::make_unique<testing::TestDatabase>(dir_);
        store_ = database_->Open();
        server_ = std::make_unique<HttpServer>(*store_, dir_);
        if (rate) server_->SetWriteRate(*rate);
        port_ = server_->Start("127.0.0.1", 0);
    }
    ~LoopbackServer() {
        server_.reset();
        store_.reset();
        database_.reset();
        std::filesystem::remove_all(dir_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::filesystem::path Pictures() const { return dir_ / "pictures"; }
    ServiceStore& Store() const { return *store_; }
    const testing::TestDatabase& database() const { return *database_; }

    // One request from `source` (any address of 127.0.0.0/8) on a connection of its own; a reply
    // with status 0 when none came.
    RawReply Send(const std::string& request, const char* source = "127.0.0.1") const {
        RawConnection connection;
        if (!connection.Connect(port_, source) || !connection.Send(request)) return {};
        return connection.ReadReply(10000).value_or(RawReply{});
    }
    RawReply Post(const std::string& path, const std::string& body, const char* source = "127.0.0.1") const {
        return Send(PostRequest(path, body), source);
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<testing::TestDatabase> database_;
    std::unique_ptr<ServiceStore> store_;
    std::unique_ptr<HttpServer> server_;
    int port_ = 0;
};

}  // namespace kavra::server::test_support
