#include "http_connection.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/status.hpp>

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "address_share.h"
#include "http_routes.h"
#include "metrics.h"
#include "owners.h"
#include "security_headers.h"
#include "protocol/web_body.h"
#include "server_log.h"

namespace kavra::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
// Every connection stays on the one event loop it was given, so its stream needs no
// type-erased executor.
using Stream = beast::basic_stream<tcp, net::io_context::executor_type, beast::unlimited_rate_policy>;

namespace {

// Room for one read from the socket, and the most a connection buffers: a whole header, a whole
// body and the start of a next request sent without waiting.
constexpr std::size_t kReadChunk = 16 * 1024;
constexpr std::size_t kMaxBuffered = 64 * 1024;
// A file reply is sent in pieces of this size, each within the write time-out.
constexpr std::size_t kFileChunk = 64 * 1024;
// After a refusal the rest of the request is read and dropped for a moment before closing, so that
// the client gets the refusal instead of a reset.
constexpr std::chrono::milliseconds kLinger{500};
constexpr std::size_t kMaxLingerBytes = 64 * 1024;

// Reads one request, keeping only what the routes need (method, target, Range, body) and counting
// the header fields, so that a header costs at most the header limit however it is made up.
class RequestParser final : public http::basic_parser<true> {
public:
    explicit RequestParser(const HttpLimits& limits) : limits_(limits) {
        header_limit(static_cast<std::uint32_t>(limits.maxHeaderBytes));
        body_limit(protocol::web::kMaxBodyBytes);
    }

    HttpRequest& request() { return request_; }
    int version() const { return version_; }
    bool expectsContinue() const { return expectsContinue_; }
    // The status for a request refused by our own checks while parsing; 0 when none was.
    int refusal() const { return refusal_; }

private:
    void on_request_impl(http::verb method, std::string_view, std::string_view target, int version,
                         beast::error_code& ec) override {
        if (target.size() > limits_.maxTargetBytes) {
            refusal_ = 414;
            ec = http::error::bad_target;
            return;
        }
        switch (method) {
            case http::verb::get:
                request_.method = HttpMethod::Get;
                break;
            case http::verb::head:
                request_.method = HttpMethod::Head;
                break;
            case http::verb::post:
                request_.method = HttpMethod::Post;
                break;
            default:
                request_.method = HttpMethod::Other;
        }
        request_.target.assign(target);
        version_ = version;
        // Known before the header fields, so a body announced too large is refused unread.
        body_limit(HttpRoutes::BodyLimit(target));
    }
    void on_response_impl(int, std::string_view, int, beast::error_code&) override {}
    void on_field_impl(http::field name, std::string_view nameText, std::string_view value,
                       beast::error_code& ec) override {
        if (++fields_ > limits_.maxHeaderFields) {
            refusal_ = 431;
            ec = http::error::header_limit;
            return;
        }
        if (name == http::field::range) request_.range.assign(value);
        else if (name == http::field::accept_language) request_.acceptLanguage.assign(value);
        else if (name == http::field::expect) expectsContinue_ = beast::iequals(value, "100-continue");
        else if (name == http::field::transfer_encoding) CheckTransferCoding(value, ec);
        else if (name == http::field::unknown && beast::iequals(nameText, "X-Forwarded-For"))
            request_.forwardedFor.append(request_.forwardedFor.empty() ? "" : ",").append(value);
    }
    // Only chunked is understood. Without it last the body's length cannot be known, and reading
    // one anyway would let the rest of it pass for a next request.
    void CheckTransferCoding(std::string_view value, beast::error_code& ec) {
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        if (beast::iequals(value, "chunked")) return;
        const bool chunkedLast = value.size() > 7 && beast::iequals(value.substr(value.size() - 7), "chunked");
        refusal_ = chunkedLast ? 501 : 400;
        ec = http::error::bad_transfer_encoding;
    }
    void on_header_impl(beast::error_code&) override {}
    void on_body_init_impl(const boost::optional<std::uint64_t>& length, beast::error_code&) override {
        if (length) request_.body.reserve(static_cast<std::size_t>(*length));
    }
    std::size_t on_body_impl(std::string_view body, beast::error_code&) override {
        request_.body.append(body);
        return body.size();
    }
    void on_chunk_header_impl(std::uint64_t, std::string_view, beast::error_code&) override {}
    std::size_t on_chunk_body_impl(std::uint64_t, std::string_view body, beast::error_code&) override {
        request_.body.append(body);
        return body.size();
    }
    void on_finish_impl(beast::error_code&) override {}

    const HttpLimits& limits_;
    HttpRequest request_;
    int version_ = 11;
    std::size_t fields_ = 0;
    bool expectsContinue_ = false;
    int refusal_ = 0;
};

using Clock = std::chrono::steady_clock;

const char* MethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get: return "GET";
        case HttpMethod::Head: return "HEAD";
        case HttpMethod::Post: return "POST";
        case HttpMethod::Other: break;
    }
    return "OTHER";
}

// The status for a request that could not be read, or 0 when the connection just ends (the client
// went away, stopped sending in time, or the server is stopping).
int RefusalFor(const beast::error_code& ec, const RequestParser& parser) {
    if (parser.refusal() != 0) return parser.refusal();
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow) return 431;
    if (ec == http::error::body_limit) return 413;
    if (ec == http::error::end_of_stream || ec == http::error::partial_message) return 0;
    if (ec.category() == http::make_error_code(http::error::bad_method).category()) return 400;
    return 0;
}

std::string ReplyHead(const HttpReply& reply, bool keepAlive, int version) {
    std::string head;
    head.reserve(128);
    head.append("HTTP/1.1 ").append(std::to_string(reply.status)).append(" ");
    head.append(http::obsolete_reason(static_cast<http::status>(reply.status))).append("\r\n");
    if (!reply.contentType.empty()) head.append("Content-Type: ").append(reply.contentType).append("\r\n");
    head.append("Content-Length: ").append(std::to_string(reply.BodyLength())).append("\r\n");
    for (const auto& [name, value] : reply.headers) head.append(name).append(": ").append(value).append("\r\n");
    if (!keepAlive) head.append("Connection: close\r\n");
    else if (version < 11) head.append("Connection: keep-alive\r\n");
    head.append("\r\n");
    return head;
}

class Connection final : public StoppableConnection, public std::enable_shared_from_this<Connection> {
public:
    Connection(ClientSocket socket, std::string remoteAddress, ConnectionLimits::Ticket ticket,
               ConnectionContext& context)
        : stream_(std::move(socket)),
          buffer_(kMaxBuffered),
          remoteAddress_(std::move(remoteAddress)),
          ticket_(std::move(ticket)),
          context_(context) {}
    ~Connection() override { context_.connections->Remove(this); }

    void Start() {
        context_.connections->Add(this, weak_from_this(), AddressShare(remoteAddress_));
        WaitForRequest();
    }

    void Stop() override {
        net::post(stream_.get_executor(), [self = shared_from_this()] {
            if (self->state_ == State::Waiting || self->state_ == State::Reading) self->stream_.close();
        });
    }

    Activity activity() const override {
        switch (state_.load(std::memory_order_relaxed)) {
            case State::Waiting:
                return served_.load(std::memory_order_relaxed) ? Activity::Idle : Activity::Fresh;
            case State::Reading:
                return Activity::Reading;
            default:
                return Activity::Busy;
        }
    }

private:
    enum class State { Waiting, Reading, Handling, Writing, Closing };

    bool Stopping() const { return context_.stopping.load(); }

    void WaitForRequest() {
        if (Stopping()) return Close();
        parser_.emplace(context_.limits);
        state_ = State::Waiting;
        if (buffer_.size() > 0) return ReadHeader();
        // The idle time-out runs until the first byte of the next request; the request's own
        // time-out starts there.
        stream_.expires_after(context_.limits.idleTimeout);
        stream_.async_read_some(buffer_.prepare(kReadChunk),
                                [self = shared_from_this()](beast::error_code ec, std::size_t length) {
                                    self->buffer_.commit(length);
                                    if (ec) return self->Close();
                                    self->ReadHeader();
                                });
    }

    void ReadHeader() {
        state_ = State::Reading;
        stream_.expires_after(context_.limits.requestTimeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                    if (ec) return self->Refuse(ec);
                                    self->OnHeader();
                                });
    }

    void OnHeader() {
        if (parser_->is_done()) return Handle();
        if (!parser_->expectsContinue()) return ReadBody();
        // A client that asks first (curl does for larger bodies) would otherwise wait a second.
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        net::async_write(stream_, net::buffer(kContinue.data(), kContinue.size()),
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec) return self->Close();
                             self->ReadBody();
                         });
    }

    void ReadBody() {
        // Still within the request's time-out set for its header.
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->Refuse(ec);
            self->Handle();
        });
    }

    void Refuse(const beast::error_code& ec) {
        const int status = Stopping() ? 0 : RefusalFor(ec, *parser_);
        if (status == 0) return Close();
        answering_ = {Clock::now(), ServiceLabel::Other, "-", "-", remoteAddress_};
        keepAlive_ = false;
        lingerAfterReply_ = true;
        headOnly_ = false;
        Write(Refusal(status));
    }

    void Handle() {
        state_ = State::Handling;
        HttpRequest request = std::move(parser_->request());
        request.peerAddress = remoteAddress_;
        request.remoteAddress = ClientAddress(remoteAddress_, request.forwardedFor, context_.trustedProxies);
        const std::string_view path = std::string_view(request.target).substr(0, request.target.find('?'));
        answering_ = {Clock::now(), LabelOfPath(path), MethodName(request.method), std::string(path),
                      request.remoteAddress};
        keepAlive_ = parser_->keep_alive();
        version_ = parser_->version();
        headOnly_ = request.method == HttpMethod::Head;
        if (auto reply = context_.routes->AnswerAtOnce(request)) return Write(std::move(*reply));
        Queue(std::make_shared<const HttpRequest>(std::move(request)));
    }

    // The database's threads answer the request, in turns by client address; one that would hash a
    // password goes on to the hashing threads (owners.h). A full queue answers TryLater at once.
    void Queue(std::shared_ptr<const HttpRequest> request) {
        const std::string lane = AddressShare(request->remoteAddress);
        auto answer = [self = shared_from_this(), request, lane](bool run) {
            if (!run) return self->Reply(TryLater());
            try {
                const DeferHashing deferred;
                self->Reply(self->Answer(*request));
            } catch (const HashingDeferred& hashing) {
                const bool queued = self->context_.hashWork->Post(
                    lane,
                    [self, request](bool hash) { self->Reply(hash ? self->Answer(*request) : TryLater()); },
                    hashing.knownOwner);
                if (!queued) self->Reply(TryLater());
            }
        };
        if (!context_.storeWork->Post(lane, std::move(answer))) Write(TryLater());
    }

    // From a queue's thread: the reply is written on the connection's own.
    void Reply(HttpReply reply) {
        net::post(stream_.get_executor(),
                  [self = shared_from_this(), reply = std::move(reply)]() mutable { self->Write(std::move(reply)); });
    }

    HttpReply Answer(const HttpRequest& request) const {
        try {
            return context_.routes->Handle(request);
        } catch (const std::exception&) {
            // Nothing of an exception's text reaches the client.
            return Refusal(500);
        }
    }

    void Write(HttpReply reply) {
        state_ = State::Writing;
        reply_ = std::move(reply);
        Count();
        AddSecurityHeaders(reply_.headers);
        keepAlive_ = keepAlive_ && !Stopping();
        headText_ = ReplyHead(reply_, keepAlive_, version_);
        sent_ = 0;
        stream_.expires_after(context_.limits.writeTimeout);
        const auto written = [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnWritten(ec); };
        if (headOnly_ || reply_.BodyLength() == 0) {
            reply_.file.reset();
            return net::async_write(stream_, net::buffer(headText_), written);
        }
        if (!reply_.file) {
            const std::array buffers{net::const_buffer(headText_.data(), headText_.size()),
                                     net::const_buffer(reply_.body.data(), reply_.body.size())};
            return net::async_write(stream_, buffers, written);
        }
        if (!ReadFileChunk()) return Close();
        const std::array buffers{net::const_buffer(headText_.data(), headText_.size()),
                                 net::const_buffer(chunk_.get(), chunkLength_)};
        net::async_write(stream_, buffers, written);
    }

    // The answered request in the metrics, and on the access log when it is kept.
    void Count() {
        const auto took = Clock::now() - answering_.start;
        ProcessMetrics().Request(answering_.service, reply_.status, took);
        if (!context_.accessLog) return;
        char ms[24];
        std::snprintf(ms, sizeof ms, "%.1f", std::chrono::duration<double, std::milli>(took).count());
        log::Access({{"client", answering_.client},
                     {"method", answering_.method},
                     {"path", answering_.path},
                     {"status", reply_.status},
                     {"bytes", reply_.BodyLength()},
                     {"ms", ms}});
    }

    // The next piece of the file reply into chunk_; false when the file ended early (it shrank
    // under us: the reply ends short, never padded).
    bool ReadFileChunk() {
        if (!chunk_) chunk_ = std::make_unique<char[]>(kFileChunk);
        const std::uint64_t left = reply_.fileLength - sent_;
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kFileChunk));
        chunkLength_ = reply_.file->Read(reply_.fileOffset + sent_, chunk_.get(), want);
        sent_ += chunkLength_;
        return chunkLength_ > 0;
    }

    void OnWritten(const beast::error_code& ec) {
        if (ec) return Close();
        if (reply_.file && sent_ < reply_.fileLength) {
            if (!ReadFileChunk()) return Close();
            stream_.expires_after(context_.limits.writeTimeout);
            return net::async_write(
                stream_, net::buffer(chunk_.get(), chunkLength_),
                [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnWritten(error); });
        }
        reply_ = HttpReply();
        served_ = true;
        if (lingerAfterReply_ && !Stopping()) return Linger();
        if (!keepAlive_) return Close();
        WaitForRequest();
    }

    void Linger() {
        state_ = State::Closing;
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.expires_after(kLinger);
        Drain();
    }

    void Drain() {
        buffer_.clear();
        stream_.async_read_some(buffer_.prepare(kReadChunk),
                                [self = shared_from_this()](beast::error_code ec, std::size_t length) {
                                    self->drained_ += length;
                                    if (ec || self->drained_ > kMaxLingerBytes) return self->Close();
                                    self->Drain();
                                });
    }

    void Close() {
        state_ = State::Closing;
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    Stream stream_;
    beast::flat_buffer buffer_;
    std::optional<RequestParser> parser_;
    const std::string remoteAddress_;
    ConnectionLimits::Ticket ticket_;
    ConnectionContext& context_;

    // Written on the connection's own thread, read from any by activity().
    std::atomic<State> state_{State::Waiting};
    std::atomic<bool> served_{false};  // a reply has gone out
    bool keepAlive_ = false;
    bool lingerAfterReply_ = false;
    bool headOnly_ = false;  // a HEAD request: the reply's header only
    int version_ = 11;
    HttpReply reply_;
    std::string headText_;
    std::unique_ptr<char[]> chunk_;
    std::size_t chunkLength_ = 0;
    std::uint64_t sent_ = 0;
    std::size_t drained_ = 0;
    // The request being answered, for the metrics and the access log.
    struct Answering {
        Clock::time_point start;
        ServiceLabel service = ServiceLabel::Other;
        const char* method = "-";
        std::string path, client;
    } answering_;
};

// A connection past a limit: one fixed reply, then closed after a short linger.
class TurnedAway : public std::enable_shared_from_this<TurnedAway> {
public:
    explicit TurnedAway(ClientSocket socket) : stream_(std::move(socket)) {}

    void Start() {
        static constexpr std::string_view kBusy =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 5\r\n"
            "Retry-After: 5\r\nX-Content-Type-Options: nosniff\r\nReferrer-Policy: no-referrer\r\n"
            "Content-Security-Policy: default-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'\r\n"
            "Connection: close\r\n\r\nerror";
        stream_.expires_after(kLinger);
        net::async_write(stream_, net::buffer(kBusy.data(), kBusy.size()),
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec) return;
                             beast::error_code ignored;
                             self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                             self->Drain();
                         });
    }

private:
    void Drain() {
        stream_.async_read_some(net::buffer(discard_), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (!ec) self->Drain();
        });
    }

    Stream stream_;
    std::array<char, 4096> discard_;
};

}  // namespace

void ServeConnection(ClientSocket socket, std::string remoteAddress, ConnectionLimits::Ticket ticket,
                     ConnectionContext& context) {
    std::make_shared<Connection>(std::move(socket), std::move(remoteAddress), std::move(ticket), context)->Start();
}

void TurnAway(ClientSocket socket) { std::make_shared<TurnedAway>(std::move(socket))->Start(); }

}  // namespace kavra::server
