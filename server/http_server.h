#pragma once
// The HTTP side of the services: routes, the body size limit, the picture store and the address
// echo. Listens on one address; runs on its own threads until Stop().
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace kavra::server {

class ServiceStore;
class Services;

// The base URL a server announces in its service directory, given as --public-url: "http://" or
// "https://", a host name or address (IPv6 in brackets), an optional port and an optional path of
// plain characters. Returned without a trailing "/" and with the scheme in lower case, since the
// service paths are appended to it; nothing when it is not such a URL. No query, fragment, user
// or "#" (which ends a directory entry).
std::optional<std::string> CheckPublicUrl(std::string_view url);

// The picture upload address given as --ftp-url: "ftp://", optionally "user:password@" (letters,
// digits, "-._~!$&'()*+,;=" and %XX escapes, so "@", ":" and "/" in them must be escaped), a host,
// an optional port and a folder path of plain characters. Returned with a trailing "/" (it names
// a folder); nothing when it is not such a URL.
std::optional<std::string> CheckFtpUrl(std::string_view url);

// True for the addresses that listen on every interface ("0.0.0.0", "::").
bool IsAnyAddress(const std::string& host);

// What the directory announces without a public URL: http://host:port, where an any-address
// becomes the loopback address of its family, the only one sure to reach this machine.
std::string DefaultBaseUrl(const std::string& host, int port);

class HttpServer {
public:
    // `dataDir` holds the database file and the "pictures" folder.
    HttpServer(ServiceStore& store, std::filesystem::path dataDir);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds `host`:`port` (port 0 picks a free one) and starts serving on a background thread.
    // The directory announces `publicUrl` (checked by CheckPublicUrl), or DefaultBaseUrl when it
    // is empty, and `ftpUrl` (checked by CheckFtpUrl) as the picture upload address when given.
    // Returns the bound port, or 0 when the address cannot be bound.
    int Start(const std::string& host, int port, const std::string& publicUrl = {}, const std::string& ftpUrl = {});
    // The table server the tournament announces (Services::SetTableServer); before Start.
    void SetTableServer(std::string address, int basePort) {
        tableAddress_ = std::move(address);
        tableBasePort_ = basePort;
    }
    // Announce the world top ten and the chat as paused in the directory; before Start.
    void SetWorldPaused(bool paused) { worldPaused_ = paused; }
    // The folder whose optional picture and sound libraries are offered under "/downloads/cards/";
    // before Start. Without it that path answers 404.
    void SetDownloadFolder(std::filesystem::path folder) { downloadDir_ = std::move(folder); }
    // The folder of the playlist page and the mp3 files served under "/musik/"; before Start.
    // Without it that path answers 404.
    void SetMusicFolder(std::filesystem::path folder) { musicDir_ = std::move(folder); }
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
    int listenSocket_ = -1;
    std::string tableAddress_ = "127.0.0.1";
    int tableBasePort_ = 0;
    bool worldPaused_ = false;
    std::filesystem::path downloadDir_;
    std::filesystem::path musicDir_;
};

}  // namespace kavra::server
