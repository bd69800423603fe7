#include "http_server.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "request.h"
#include "services.h"

namespace kavra::server {

namespace {

constexpr const char* kTextType = "text/plain; charset=windows-1251";
constexpr std::uintmax_t kMaxPictureBytes = 4 * 1024 * 1024;

std::string BaseUrl(const std::string& host, int port) {
    const bool v6 = host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace

HttpServer::HttpServer(ServiceStore& store, std::filesystem::path dataDir)
    : store_(store), dataDir_(std::move(dataDir)), http_(std::make_unique<httplib::Server>()) {}

HttpServer::~HttpServer() {
    Stop();
    Wait();
}

int HttpServer::Start(const std::string& host, int port) {
    auto& http = *http_;
    // A backstop only: the handlers below enforce the exact limit while reading.
    http.set_payload_max_length(kMaxBodyBytes + 1);
    // SO_REUSEADDR only: the library's default SO_REUSEPORT would let a second server share the port
    // silently instead of failing to start.
    http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Replies are small and go out at once; waiting to coalesce them only adds latency.
    http.set_tcp_nodelay(true);
    http.set_read_timeout(5, 0);
    http.set_write_timeout(5, 0);
    // Every answer from a handler is logged nowhere and never holds an exception text.
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content(std::string(kFailure), kTextType);
    });

    const int bound = port == 0 ? http.bind_to_any_port(host) : (http.bind_to_port(host, port) ? port : -1);
    if (bound <= 0) return 0;
    services_ = std::make_unique<Services>(store_, BaseUrl(host, bound));

    const auto post = [this, &http](std::string_view path, std::string (Services::*handler)(std::string_view)) {
        // The body is read here rather than by the library, whose own limit for form bodies is lower
        // than ours; reading stops as soon as the limit is passed.
        http.Post(std::string(path), [this, handler](const httplib::Request&, httplib::Response& res,
                                                     const httplib::ContentReader& reader) {
            std::string body;
            const bool complete = reader([&body](const char* data, std::size_t length) {
                if (body.size() + length > kMaxBodyBytes) return false;
                body.append(data, length);
                return true;
            });
            if (!complete) {
                res.status = 413;
                res.set_content(std::string(kFailure), kTextType);
                return;
            }
            res.set_content((services_.get()->*handler)(body), kTextType);
        });
    };
    post(Services::kAccountPath, &Services::Account);
    post(Services::kWorldPath, &Services::World);
    post(Services::kStatisticsPath, &Services::Statistics);
    post(Services::kTournamentPath, &Services::Tournament);

    http.Get(std::string(Services::kDirectoryPath), [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(services_->Directory(), "text/plain; charset=utf-8");
    });
    http.Get(std::string(Services::kEchoPath), [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.remote_addr, "text/plain; charset=utf-8");
    });
    http.Get(std::string(Services::kPicturePrefix) + R"((.+)\.jpg)",
             [this](const httplib::Request& req, httplib::Response& res) {
                 const std::string nick = req.matches[1];
                 std::error_code ec;
                 const auto file = dataDir_ / "pictures" / (nick + ".jpg");
                 if (!IsValidNick(nick) || !std::filesystem::is_regular_file(file, ec) ||
                     std::filesystem::file_size(file, ec) > kMaxPictureBytes || ec) {
                     res.status = 404;
                     return;
                 }
                 std::ifstream in(file, std::ios::binary);
                 std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                 res.set_content(std::move(bytes), "image/jpeg");
             });

    thread_ = std::thread([&http] { http.listen_after_bind(); });
    // Stop() only reaches a server that is running; wait (bounded) until it is, so that a stop
    // right after the start cannot be lost.
    for (int i = 0; i < 5000 && !http.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

void HttpServer::Wait() {
    if (thread_.joinable()) thread_.join();
}

void HttpServer::Stop() {
    if (http_) http_->stop();
}

}  // namespace kavra::server
