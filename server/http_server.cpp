#include "http_server.h"

#include <arpa/inet.h>
#include <httplib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>

#include "music_files.h"
#include "protocol/web_body.h"
#include "request.h"
#include "services.h"
#include "web_front/web_front.h"

namespace kavra::server {

namespace {

constexpr const char* kTextType = "text/plain; charset=windows-1251";
constexpr std::uintmax_t kMaxPictureBytes = 4 * 1024 * 1024;
// Each open connection holds one worker for as long as it stays open, and the game's transport
// keeps its connection open between requests (up to the keep-alive time-out). The library's
// default of 8 workers then serves 8 players at a time and makes the rest wait for seconds;
// idle workers cost only their stacks.
constexpr std::size_t kWorkerThreads = 256;
// The optional libraries the game's download buttons ask for.
constexpr const char* kDownloadFiles[] = {"ZuZCards06A.dll",   "ZuZCards06B.dll", "ZuZBackG03.dll",
                                          "ZuZCalendar01.dll", "ZuZRadio.rad",    "ZuZRadio02.dll",
                                          "ZuZCVoice3.dll",    "ZuZCards06C.dll", "ZuZCGraph1.dll"};

// Longer addresses are no use to anyone and would only bloat the directory.
constexpr std::size_t kMaxPublicUrlBytes = 200;

bool IsHostNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

bool IsPathChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/' ||
           c == '%';
}

bool IsValidHost(std::string_view host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        const std::string inner(host.substr(1, host.size() - 2));
        in6_addr address{};
        return inet_pton(AF_INET6, inner.c_str(), &address) == 1;
    }
    return !host.empty() && host.front() != '-' && host.front() != '.' &&
           std::all_of(host.begin(), host.end(), IsHostNameChar);
}

bool IsValidPort(std::string_view port) {
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int value = std::stoi(std::string(port));
    return value >= 1 && value <= 65535;
}

bool IsValidPath(std::string_view path) {
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (!IsPathChar(path[i])) return false;
        if (path[i] == '%' && (i + 2 >= path.size() || !std::isxdigit(static_cast<unsigned char>(path[i + 1])) ||
                               !std::isxdigit(static_cast<unsigned char>(path[i + 2]))))
            return false;
    }
    return true;
}

bool IsUserInfoChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("-._~!$&'()*+,;=%").find(c) != std::string_view::npos;
}

bool IsValidUserInfo(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsUserInfoChar(text[i])) return false;
        if (text[i] == '%' && (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                               !std::isxdigit(static_cast<unsigned char>(text[i + 2]))))
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> CheckPublicUrl(std::string_view url) {
    if (url.size() > kMaxPublicUrlBytes) return std::nullopt;
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string scheme;
    if (lower.starts_with("http://")) scheme = "http://";
    else if (lower.starts_with("https://")) scheme = "https://";
    else return std::nullopt;

    const std::string_view rest = url.substr(scheme.size());
    const auto slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    // The port follows the last ":" unless that ":" is inside an IPv6 address in brackets.
    std::string_view host = authority;
    const auto colon = authority.rfind(':');
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        if (!IsValidPort(authority.substr(colon + 1))) return std::nullopt;
        host = authority.substr(0, colon);
    }
    if (!IsValidHost(host) || !IsValidPath(path)) return std::nullopt;
    while (path.ends_with('/')) path.remove_suffix(1);
    std::string result = scheme;
    result.append(authority);
    result.append(path);
    return result;
}

std::optional<std::string> CheckFtpUrl(std::string_view url) {
    if (url.size() > kMaxPublicUrlBytes) return std::nullopt;
    std::string lower(url.substr(0, 6));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower != "ftp://") return std::nullopt;
    const std::string_view rest = url.substr(6);
    const auto slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    const std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    std::string_view userInfo;
    if (const auto at = authority.find('@'); at != std::string_view::npos) {
        userInfo = authority.substr(0, at);
        authority = authority.substr(at + 1);
        const auto colon = userInfo.find(':');
        const std::string_view user = userInfo.substr(0, colon);
        const std::string_view password =
            colon == std::string_view::npos ? std::string_view() : userInfo.substr(colon + 1);
        if (user.empty() || !IsValidUserInfo(user) || !IsValidUserInfo(password)) return std::nullopt;
    }
    std::string_view host = authority;
    const auto colon = authority.rfind(':');
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        if (!IsValidPort(authority.substr(colon + 1))) return std::nullopt;
        host = authority.substr(0, colon);
    }
    if (!IsValidHost(host) || !IsValidPath(path)) return std::nullopt;
    std::string result = "ftp://";
    result.append(rest.substr(0, slash));
    result.append(path);
    if (!result.ends_with('/')) result.push_back('/');
    return result;
}

bool IsAnyAddress(const std::string& host) {
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return v4.s_addr == INADDR_ANY;
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_UNSPECIFIED(&v6);
}

std::string DefaultBaseUrl(const std::string& host, int port) {
    const bool v6 = host.find(':') != std::string::npos;
    std::string shown = host;
    if (IsAnyAddress(host)) shown = v6 ? "::1" : "127.0.0.1";
    std::string url = "http://";
    if (v6) {
        url.push_back('[');
        url.append(shown);
        url.push_back(']');
    } else {
        url.append(shown);
    }
    url.push_back(':');
    url.append(std::to_string(port));
    return url;
}

HttpServer::HttpServer(ServiceStore& store, std::filesystem::path dataDir)
    : store_(store), dataDir_(std::move(dataDir)), http_(std::make_unique<httplib::Server>()) {}

HttpServer::~HttpServer() {
    Stop();
    Wait();
}

int HttpServer::Start(const std::string& host, int port, const std::string& publicUrl, const std::string& ftpUrl) {
    auto& http = *http_;
    // A backstop only: the handlers below enforce the exact limit while reading.
    http.set_payload_max_length(protocol::web::kMaxBodyBytes + 1);
    // SO_REUSEADDR only: the library's default SO_REUSEPORT would let a second server share the port
    // silently instead of failing to start.
    http.set_socket_options([this](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket_ = sock;  // the last one offered is the one that gets bound
    });
    http.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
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
    // The library listens with a backlog of 5: many players connecting at once overflow it, and
    // each dropped connection attempt costs the client a second or more before it tries again.
    // Listening again on the bound socket only raises the backlog.
    ::listen(listenSocket_, SOMAXCONN);
    services_ = std::make_unique<Services>(store_, publicUrl.empty() ? DefaultBaseUrl(host, bound) : publicUrl, ftpUrl);
    services_->SetTableServer(tableAddress_, tableBasePort_);
    services_->SetWorldPaused(worldPaused_);

    const auto post = [this, &http](std::string_view path, std::string (Services::*handler)(std::string_view)) {
        // The body is read here rather than by the library, whose own limit for form bodies is lower
        // than ours; reading stops as soon as the limit is passed.
        http.Post(std::string(path), [this, handler](const httplib::Request&, httplib::Response& res,
                                                     const httplib::ContentReader& reader) {
            std::string body;
            const bool complete = reader([&body](const char* data, std::size_t length) {
                if (body.size() + length > protocol::web::kMaxBodyBytes) return false;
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
    http.Get(std::string(Services::kNewsPath), [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(services_->NewsPage(), "text/html; charset=utf-8");
    });
    // The public web front: pages built from the same store the services answer from.
    web_front::Settings front;
    front.tablesOn = tableBasePort_ > 0;
    http.Get(std::string(web_front::kRoutePattern), [this, front](const httplib::Request& req, httplib::Response& res) {
        const auto request = web_front::RequestOf(req.target, req.get_header_value("Accept-Language"));
        auto reply = web_front::Serve(request, store_, front);
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers) res.set_header(name, value);
        res.set_content(std::move(reply.body), reply.contentType);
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

    if (!downloadDir_.empty()) {
        http.Get(R"(/downloads/cards/([A-Za-z0-9]+\.(dll|rad)))", [this](const httplib::Request& req,
                                                                         httplib::Response& res) {
            // Only the files the game asks for, so the folder can hold anything else unseen.
            const std::string name = req.matches[1];
            const bool offered =
                std::find(std::begin(kDownloadFiles), std::end(kDownloadFiles), name) != std::end(kDownloadFiles);
            std::error_code ec;
            const auto file = downloadDir_ / name;
            const auto size =
                offered && std::filesystem::is_regular_file(file, ec) ? std::filesystem::file_size(file, ec) : 0;
            auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
            if (!offered || ec || size == 0 || !*in) {
                res.status = 404;
                return;
            }
            res.set_content_provider(size, "application/octet-stream",
                                     [in](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                         std::array<char, 64 * 1024> buffer;
                                         in->seekg(static_cast<std::streamoff>(offset));
                                         const auto chunk = std::min(length, buffer.size());
                                         in->read(buffer.data(), static_cast<std::streamsize>(chunk));
                                         const auto got = in->gcount();
                                         // A file that shrank under us ends the reply short, never padded.
                                         return got > 0 && sink.write(buffer.data(), static_cast<std::size_t>(got));
                                     });
        });
    }

    if (!musicDir_.empty()) {
        http.Get(std::string(kMusicPrefix) + "([^/]+)", [this](const httplib::Request& req, httplib::Response& res) {
            ServeMusicFile(musicDir_, req.matches[1], req, res);
        });
    }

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
