/*
 * Maps each request to its reply by its decoded path. The connection first asks AnswerAtOnce on
 * its network thread: a reply means no database work is needed, while nullopt sends the request to
 * the store queue, whose threads call Handle, which runs Route and turns StoreBusy into TryLater.
 * Route tries the game services, the picture upload, health and metrics, and then the GET-only
 * pages and served folders. An unknown path gets 404 before its method is checked. BodyLimit is
 * read by the parser from the request line alone.
 */
#include "http_routes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "file_reply.h"
#include "music_files.h"
#include "picture_upload.h"
#include "protocol/picture_address.h"
#include "protocol/picture_upload.h"
#include "protocol/web_body.h"
#include "request.h"
#include "metrics.h"
#include "security_headers.h"
#include "services.h"
#include "store.h"

namespace kavra::server {

namespace {

constexpr const char* kServiceType = "text/plain; charset=windows-1251";
constexpr std::uint64_t kMaxPictureBytes = 4 * 1024 * 1024;
// The optional libraries run to a few megabytes; the bound only keeps a stray huge file out.
constexpr std::uint64_t kMaxDownloadBytes = 1024ull * 1024 * 1024;
constexpr std::string_view kDownloadPrefix = "/downloads/cards/";
constexpr std::string_view kHealthPath = "/health";
constexpr std::string_view kMetricsPath = "/metrics";
// The optional libraries the game's download buttons ask for; nothing else of the folder is served.
constexpr std::array<std::string_view, 9> kDownloadFiles = {"ZuZCards06A.dll",   "ZuZCards06B.dll", "ZuZBackG03.dll",
                                                            "ZuZCalendar01.dll", "ZuZRadio.rad",    "ZuZRadio02.dll",
                                                            "ZuZCVoice3.dll",    "ZuZCards06C.dll", "ZuZCGraph1.dll"};

// Gives the digit's value, or -1 for a character that is not hex, which TargetPath takes as a
// malformed escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

HttpReply Text(std::string body, const char* type) {
    HttpReply reply;
    reply.contentType = type;
    reply.body = std::move(body);
    return reply;
}

HttpReply WrongMethod(const char* allowed) {
    HttpReply reply = Refusal(405);
    reply.headers.emplace_back("Allow", allowed);
    return reply;
}

bool IsGet(const HttpRequest& request) {
    return request.method == HttpMethod::Get || request.method == HttpMethod::Head;
}

}  // namespace

// Drops the query and decodes percent escapes. For example, "/a%2Fb?x=1" becomes "/a/b", because 2
// and F give 2*16+15 = 47, which is '/'.
std::optional<std::string> TargetPath(std::string_view target) {
    target = target.substr(0, target.find('?'));
    std::string path;
    path.reserve(target.size());
    for (std::size_t i = 0; i < target.size(); ++i) {
        if (target[i] != '%') {
            path.push_back(target[i]);
            continue;
        }
        // Both digits must exist: for "/x%4" the '%' sits at index 2 of 4 bytes, and 2+2 >= 4
        // gives nullopt.
        if (i + 2 >= target.size()) return std::nullopt;
        const int high = HexValue(target[i + 1]), low = HexValue(target[i + 2]);
        // %00 is refused as well, so a decoded path never holds a NUL byte.
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
        path.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return path;
}

HttpRoutes::HttpRoutes(Services& services, ServiceStore& store, web_front::Settings front,
                       std::filesystem::path pictureFolder, std::filesystem::path downloadFolder,
                       std::filesystem::path musicFolder)
    : services_(services),
      store_(store),
      front_(std::move(front)),
      pictureFolder_(std::move(pictureFolder)),
      downloadFolder_(std::move(downloadFolder)),
      musicFolder_(std::move(musicFolder)) {}

// Returns a reply when it can be made without the store, or nullopt when the request must be
// queued.
std::optional<HttpReply> HttpRoutes::AnswerAtOnce(const HttpRequest& request) const {
    const auto path = TargetPath(request.target);
    if (!path) return Refusal(400);
    const std::string_view view = *path;
    // On the game's service paths only a POST, or any request for news, goes to the queue.
    // Anything else is answered here by Route, which gives 405 without touching the store.
    if (view == Services::kAccountPath || view == Services::kStatisticsPath || view == Services::kTournamentPath ||
        view == Services::kPictureUploadPath || view == Services::kNewsPath)
        return request.method == HttpMethod::Post || view == Services::kNewsPath ? std::nullopt
                                                                                  : std::optional(Route(request));
    if (view == Services::kWorldPath) {
        if (request.method != HttpMethod::Post) return Route(request);
        // A world POST whose body worldReplies_ already has a kept reply for is answered here. Any
        // other body is queued.
        if (auto kept = worldReplies_.Kept(request.body)) return Text(std::move(*kept), kServiceType);
        return std::nullopt;
    }
    const bool front = view == "/" || view == "/web" || view.starts_with("/web/");
    // Only front pages that web_front::NeedsStore marks are queued. Other front requests, and
    // front requests with other methods, are answered here.
    if (front && IsGet(request) && web_front::NeedsStore(view)) return std::nullopt;
    // The directory, the echo, the points page and the served folders read no database.
    return Route(request);
}

// The parser calls this as soon as the request line is read, before any header field, so an upload
// that announces more than its limit is refused unread. The query is ignored in the comparison.
std::size_t HttpRoutes::BodyLimit(std::string_view target) {
    return target.substr(0, target.find('?')) == Services::kPictureUploadPath ? protocol::web::kMaxPictureUploadBytes
                                                                              : protocol::web::kMaxBodyBytes;
}

// Runs on the queue threads. Only StoreBusy is turned into the 503 of TryLater; any other
// exception goes up to the caller.
HttpReply HttpRoutes::Handle(const HttpRequest& request) const {
    try {
        return Route(request);
    } catch (const StoreBusy&) {
        return TryLater();
    }
}

HttpReply HttpRoutes::Route(const HttpRequest& request) const {
    const auto path = TargetPath(request.target);
    if (!path) return Refusal(400);
    using Handler = std::string (Services::*)(std::string_view, std::string_view);
    constexpr std::pair<std::string_view, Handler> kServices[] = {{Services::kAccountPath, &Services::Account},
                                                                  {Services::kWorldPath, &Services::World},
                                                                  {Services::kStatisticsPath, &Services::Statistics},
                                                                  {Services::kTournamentPath, &Services::Tournament}};
    for (const auto& [servicePath, handler] : kServices) {
        if (*path != servicePath) continue;
        if (request.method != HttpMethod::Post) return WrongMethod("POST");
        // World alone goes through worldReplies_, the member AnswerAtOnce asks with Kept. The
        // lambda supplies the services_.World call with the client's address.
        if (handler == &Services::World)
            return Text(
                worldReplies_.Reply(
                    request.body, [&](std::string_view body) { return services_.World(body, request.remoteAddress); }),
                kServiceType);
        return Text((services_.*handler)(request.body, request.remoteAddress), kServiceType);
    }
    if (*path == Services::kPictureUploadPath) {
        if (request.method != HttpMethod::Post) return WrongMethod("POST");
        return PictureUploadReply(services_, store_, pictureFolder_, request.body, request.remoteAddress);
    }

    if (*path == kHealthPath || *path == kMetricsPath) {
        if (!IsGet(request)) return WrongMethod("GET, HEAD");
        return *path == kHealthPath ? Health() : MetricsPage(request);
    }
    const bool directory = *path == Services::kDirectoryPath, news = *path == Services::kNewsPath,
               echo = *path == Services::kEchoPath;
    // nullopt from PointsPageReply leaves the points path unmatched, so it falls through to the
    // 404 below.
    const std::optional<std::string> points = *path == kPointsPath ? services_.PointsPageReply() : std::nullopt;
    const std::string_view view = *path;
    // The paths of web_front::kRoutePattern: the root and everything under /web.
    const bool front = view == "/" || view == "/web" || view.starts_with("/web/");
    // A name after the picture prefix that PictureNick refuses leaves picture empty, so the path
    // falls through to 404.
    const auto picture = view.starts_with(Services::kPicturePrefix)
                             ? protocol::web::PictureNick(view.substr(Services::kPicturePrefix.size()))
                             : std::nullopt;
    // The download and music prefixes match only when their folder was given; an empty path turns
    // them off.
    const bool download = !downloadFolder_.empty() && view.starts_with(kDownloadPrefix);
    const bool music = !musicFolder_.empty() && view.starts_with(kMusicPrefix);
    if (!directory && !news && !echo && !points && !front && !picture && !download && !music) return Refusal(404);
    if (!IsGet(request)) return WrongMethod("GET, HEAD");

    if (directory) return Text(services_.Directory(), "text/plain; charset=utf-8");
    if (news || points) {
        HttpReply page = Text(news ? services_.NewsPage() : *points, "text/html; charset=utf-8");
        // The policy is built from the finished page body, so it is added after the text is
        // chosen.
        page.headers.emplace_back("Content-Security-Policy", InlineStylePolicy(page.body));
        return page;
    }
    if (echo) return Text(request.remoteAddress, "text/plain; charset=utf-8");
    if (front) return FrontPage(request);
    if (picture) return Picture(*picture);
    if (download) return Download(request, view.substr(kDownloadPrefix.size()));
    // Every other case has returned by now, so only a music path can reach here; the Range header
    // is passed on.
    return MusicReply(musicFolder_, view.substr(kMusicPrefix.size()), request.range);
}

// Hands web_front the target and the Accept-Language value, then moves its status, type, body and
// headers into the reply.
HttpReply HttpRoutes::FrontPage(const HttpRequest& request) const {
    auto page = web_front::Serve(web_front::RequestOf(request.target, request.acceptLanguage), store_, front_);
    HttpReply reply;
    reply.status = page.status;
    reply.contentType = std::move(page.contentType);
    reply.body = std::move(page.body);
    reply.headers = std::move(page.headers);
    return reply;
}

// readers decides which client addresses may read /metrics. openConnections, when set, supplies
// the open-connection count that the metrics report.
void HttpRoutes::SetMetrics(TrustedProxies readers, std::function<std::int64_t()> openConnections) {
    metricsReaders_ = std::move(readers);
    openConnections_ = std::move(openConnections);
}

// 200 while the database answers, 503 when it does not: what a load balancer or a monitor asks.
HttpReply HttpRoutes::Health() const {
    try {
        // Any exception from Ping counts as unavailable. The reply then asks the client to retry
        // after 5 seconds.
        store_.Ping();
        return Text("ok\n", "text/plain; charset=utf-8");
    } catch (const std::exception&) {
        HttpReply reply = Text("database unavailable\n", "text/plain; charset=utf-8");
        reply.status = 503;
        reply.headers.emplace_back("Retry-After", "5");
        return reply;
    }
}

// The counters for the host's monitoring; a client it does not name gets the 404 of any unknown
// path.
HttpReply HttpRoutes::MetricsPage(const HttpRequest& request) const {
    if (!metricsReaders_.Trusts(request.remoteAddress)) return Refusal(404);
    // With no openConnections_ function set, the count is reported as 0.
    return Text(ProcessMetrics().Text(openConnections_ ? openConnections_() : 0),
                "text/plain; version=0.0.4; charset=utf-8");
}

HttpReply HttpRoutes::Picture(std::string_view nick) const {
    // With the pictures in the database, one a player put in the folder by FTP (older copies) is
    // still served from there.
    if (const auto stored = PictureNick(nick); stored && store_.KeepsPictures()) {
        try {
            if (auto jpeg = store_.ReadPicture(*stored)) return Text(std::move(*jpeg), "image/jpeg");
        } catch (const std::exception&) {
            HttpReply reply = Refusal(503);
            reply.headers.emplace_back("Retry-After", "5");
            return reply;
        }
    }
    // The folder is opened only for a nick that PictureNick accepts, and only within the 4 MB
    // bound. Anything else gives nullptr and so 404. The whole file is sent from offset 0, with no
    // Range handling.
    auto file = PictureNick(nick)
                    ? ServedFile::Open(pictureFolder_, protocol::web::PictureFileName(nick), kMaxPictureBytes)
                    : nullptr;
    if (!file) return Refusal(404);
    HttpReply reply;
    reply.contentType = "image/jpeg";
    reply.fileLength = file->size();
    reply.file = std::move(file);
    return reply;
}

HttpReply HttpRoutes::Download(const HttpRequest& request, std::string_view name) const {
    // The name must equal one of the nine listed files exactly. Any other name, including one with
    // a slash or "..", never reaches Open.
    const bool offered = std::find(kDownloadFiles.begin(), kDownloadFiles.end(), name) != kDownloadFiles.end();
    auto file = offered ? ServedFile::Open(downloadFolder_, name, kMaxDownloadBytes) : nullptr;
    // An empty file is one that is still being put in place: not offered yet.
    if (!file || file->size() == 0) return Refusal(404);
    // FileReply gets the Range header, so a download can be resumed or fetched in parts.
    return FileReply(std::move(file), "application/octet-stream", request.range);
}

}  // namespace kavra::server
