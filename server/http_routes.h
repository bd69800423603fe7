#pragma once
// Which request goes where: the four services by POST, the directory, news page, address echo, the
// public web front and the served folders (pictures, downloads, music) by GET or HEAD. Plain C++, so every route can be
// tried without a network.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "client_address.h"
#include "http_message.h"
#include "reply_cache.h"
#include "web_front/web_front.h"

namespace kavra::server {

class Services;
class ServiceStore;

class HttpRoutes {
public:
    // An empty download or music folder leaves its path unserved (404).
    HttpRoutes(Services& services, ServiceStore& store, web_front::Settings front, std::filesystem::path pictureFolder,
               std::filesystem::path downloadFolder, std::filesystem::path musicFolder);

    // The reply when it needs no database (the directory, the address echo, served files, a world
    // top ten kept a moment ago, refusals), so the threads that read and write every connection can
    // give it at once; nothing for a request that must go to the store's threads and Handle.
    std::optional<HttpReply> AnswerAtOnce(const HttpRequest& request) const;
    // The largest body a request to `target` may carry: the picture upload's, or the services'.
    static std::size_t BodyLimit(std::string_view target);

    // Any request. A database that does not answer within its bound (StoreBusy) gets TryLater.
    HttpReply Handle(const HttpRequest& request) const;

    // Who may read /metrics (by the client's address), and the count of open connections it
    // reports. Without it, loopback clients only.
    void SetMetrics(TrustedProxies readers, std::function<std::int64_t()> openConnections);

private:
    HttpReply Health() const;
    HttpReply MetricsPage(const HttpRequest& request) const;
    HttpReply Route(const HttpRequest& request) const;
    HttpReply FrontPage(const HttpRequest& request) const;
    HttpReply Picture(std::string_view nick) const;
    HttpReply Download(const HttpRequest& request, std::string_view name) const;

    Services& services_;
    ServiceStore& store_;
    web_front::Settings front_;
    std::filesystem::path pictureFolder_;
    std::filesystem::path downloadFolder_;
    std::filesystem::path musicFolder_;
    mutable WorldReplyCache worldReplies_;
    TrustedProxies metricsReaders_ = *TrustedProxies::Parse("127.0.0.0/8, ::1");
    std::function<std::int64_t()> openConnections_;
};

// The path of a request target: the part before "?", percent escapes decoded. Nothing when an escape
// is malformed or decodes to NUL.
std::optional<std::string> TargetPath(std::string_view target);

}  // namespace kavra::server
