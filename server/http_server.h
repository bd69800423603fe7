#pragma once
// The HTTP side of the services: one listening address, a network thread per core, every
// connection within the limits of HttpLimits. Runs on its own threads until Stop().
#include <filesystem>
#include <memory>
#include <string>

#include "client_address.h"
#include "http_limits.h"
#include "points_page.h"
#include "service_urls.h"
#include "write_limits.h"

namespace kavra::server {

class ServiceStore;

class HttpServer {
public:
    // `dataDir` holds the database file and the "pictures" folder.
    HttpServer(ServiceStore& store, std::filesystem::path dataDir);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds `host`:`port` (port 0 picks a free one) and starts serving on background threads.
    // The directory announces `publicUrl` (checked by CheckPublicUrl), or DefaultBaseUrl when it
    // is empty, and `ftpUrl` (checked by CheckFtpUrl) as the picture upload address when given.
    // Returns the bound port, or 0 when the address cannot be bound.
    int Start(const std::string& host, int port, const std::string& publicUrl = {}, const std::string& ftpUrl = {});
    // The table server the tournament announces (Services::SetTableServer); before Start.
    void SetTableServer(std::string address, int basePort);
    // Announce the world top ten and the chat as paused in the directory; before Start.
    void SetWorldPaused(bool paused);
    // The page on earning points the directory announces (Services::SetPointsPage); before Start.
    void SetPointsPage(PointsPage page);
    // The folder whose optional picture and sound libraries are offered under "/downloads/cards/";
    // before Start. Without it that path answers 404.
    void SetDownloadFolder(std::filesystem::path folder);
    // The folder of the playlist page and the mp3 files served under "/musik/"; before Start.
    // Without it that path answers 404.
    void SetMusicFolder(std::filesystem::path folder);
    // How fast one client address may write without an account's password (world results, chat
    // lines, statistics reports, registrations); before Start. Without it
    // they are not limited (kavra-server always sets it).
    void SetWriteRate(const WriteRate& rate);
    // Sizes, time-outs and connection counts; before Start.
    void SetLimits(const HttpLimits& limits);
    // The reverse proxies whose X-Forwarded-For names the client (client_address.h); before Start.
    void SetTrustedProxies(const TrustedProxies& proxies);
    // The clients that may read /metrics (loopback by default); before Start.
    void SetMetricsReaders(const TrustedProxies& readers);
    // One line per request on standard output; before Start.
    void SetAccessLog(bool on);
    // Blocks until the server has stopped: after Stop(), when the replies in progress are written
    // or the limits' stop grace has passed.
    void Wait();
    // Safe to call from any thread, also more than once.
    void Stop();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kavra::server
