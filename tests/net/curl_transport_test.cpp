// The libcurl transport against a real HTTP server on a free loopback port.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "net/web/curl_transport.h"
#include "net/web/requests.h"

namespace kavra::web {
namespace {

// Records what each request carried; /slow holds its answer until the read time-out must have
// fired, or until the test ends.
class LocalServer {
public:
    LocalServer() {
        server_.Post("/echo", [this](const httplib::Request& q, httplib::Response& r) {
            Remember(q);
            r.set_content("$Oslo Norway E F e d a b c 1 2 3$", "text/plain");
        });
        server_.Get("/bytes.jpg", [this](const httplib::Request& q, httplib::Response& r) {
            Remember(q);
            r.set_content(std::string("\xFF\xD8\xFF\0\x01", 5), "image/jpeg");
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
        for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
};

TEST(CurlTransport, TextBodyArrivesByteForByte) {
    LocalServer server;
    ASSERT_GT(server.Port(), 0);
    CurlTransport net;
    const std::string body = "nick=a b&city=\xCC\xEE\xF1\xEA\xE2\xE0&pw=%41&x=+";
    auto reply = net.PostText(server.Url("/echo"), body, ReadTimeout::Default);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, "$Oslo Norway E F e d a b c 1 2 3$");
    EXPECT_EQ(server.method, "POST");
    EXPECT_EQ(server.body, body);
    EXPECT_EQ(server.userAgent, "RuzaviDidarod");
    EXPECT_EQ(server.contentType, "application/x-www-form-urlencoded");
}

TEST(CurlTransport, FormListIsPercentEncodedFromUtf8) {
    LocalServer server;
    CurlTransport net;
    TZuZUser user;
    ASSERT_TRUE(ReadAccount(net, server.Url("/echo"), "Аня & Co", "p=1", user));
    EXPECT_EQ(server.body, "nick=%D0%90%D0%BD%D1%8F%20%26%20Co&pw=p%3D1&label0=0");
    EXPECT_EQ(server.userAgent, "RuzaviDidarod");
    EXPECT_EQ(user.City, "Oslo");
}

TEST(CurlTransport, GetReturnsBinaryBodiesAndServesTheDirectory) {
    LocalServer server;
    CurlTransport net;
    std::string jpeg;
    ASSERT_TRUE(ReadAccountPicture(net, server.Url("/"), "bytes", jpeg));
    EXPECT_EQ(jpeg, std::string("\xFF\xD8\xFF\0\x01", 5));
    EXPECT_EQ(server.method, "GET");
    EXPECT_EQ(server.userAgent, "RuzaviDidarod");

    DirectoryTransport& directory = net;
    EXPECT_EQ(directory.Get(server.Url("/bytes.jpg")), jpeg);
}

TEST(CurlTransport, ErrorsFail) {
    LocalServer server;
    CurlTransport net;
    EXPECT_FALSE(net.PostText(server.Url("/missing"), "a=1", ReadTimeout::Default));
    EXPECT_FALSE(net.GetBytes(server.Url("/nowhere"), ReadTimeout::Default));  // 404
    EXPECT_FALSE(net.GetBytes("not a url", ReadTimeout::Default));
    // The transport keeps working after a failure.
    EXPECT_TRUE(net.PostText(server.Url("/echo"), "a=1", ReadTimeout::Default));
}

TEST(CurlTransport, ShortReadTimeoutFiresOnASilentServer) {
    LocalServer server;
    CurlTransport net;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(net.PostText(server.Url("/slow"), "gid=815", ReadTimeout::Short));
    // The server would have answered after 4 s; failing means the time-out came first.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST(CurlTransport, ClosedPortFails) {
    int port = 0;
    {
        LocalServer server;  // a port that was free a moment ago and is now closed
        port = server.Port();
    }
    CurlTransport net;
    EXPECT_FALSE(net.PostText("http://127.0.0.1:" + std::to_string(port) + "/", "a=1", ReadTimeout::Default));
}

}  // namespace
}  // namespace kavra::web
