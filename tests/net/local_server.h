#pragma once
// A real HTTP server on a free 127.0.0.1 port, run on its own thread for one test.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kavra::web::testing {

// Records what each request carried; /slow holds its answer until the read time-out must have
// fired, or until the test ends.
class LocalServer {
public:
    LocalServer() {
        server_.Post("/echo", [this](const httplib::Request& q, httplib::Response& r) {
            Remember(q);
            std::lock_guard lock(mutex_);
            r.set_content(reply_, "text/plain");
        });
        server_.Get("/bytes.jpg", [this](const httplib::Request& q, httplib::Response& r) {
            Remember(q);
            r.set_content(std::string("\xFF\xD8\xFF\0\x01", 5), "image/jpeg");
        });
        server_.Get("/directory", [this](const httplib::Request&, httplib::Response& r) {
            std::lock_guard lock(mutex_);
            r.set_content(directory_, "text/plain");
        });
        server_.Post("/missing", [](const httplib::Request&, httplib::Response& r) { r.status = 500; });
        server_.Post("/slow", [this](const httplib::Request&, httplib::Response& r) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(4), [this] { return release_; });
            r.set_content("$1", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The socket already listens after the bind, so requests queue until the loop runs.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the loop has started would be lost and leave the thread listening forever.
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~LocalServer() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Port() const { return port_; }

    // What /echo answers.
    void SetReply(const std::string& reply) {
        std::lock_guard lock(mutex_);
        reply_ = reply;
    }

    // What /directory answers.
    void SetDirectory(const std::string& text) {
        std::lock_guard lock(mutex_);
        directory_ = text;
    }

    std::string body, userAgent, contentType, method;

private:
    void Remember(const httplib::Request& q) {
        std::lock_guard lock(mutex_);
        body = q.body;
        method = q.method;
        userAgent = q.get_header_value("User-Agent");
        contentType = q.get_header_value("Content-Type");
    }
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::string directory_;
    std::string reply_ = "$Oslo Norway E F e d a b c 1 2 3$";
};

}  // namespace kavra::web::testing
