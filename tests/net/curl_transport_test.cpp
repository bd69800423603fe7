// The libcurl transport against a real HTTP server on a free loopback port.
#include <gtest/gtest.h>

#include <chrono>
#include <stop_token>
#include <thread>

#include "local_server.h"
#include "net/web/curl_transport.h"
#include "net/web/requests.h"
#include "net/web/service_directory.h"

namespace kavra::web {
namespace {

using testing::LocalServer;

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

    EXPECT_EQ(FetchServiceDirectory(net, server.Url("/bytes.jpg"), ReadTimeout::Default), jpeg);
}

TEST(CurlTransport, ErrorsFail) {
    LocalServer server;
    CurlTransport net;
    EXPECT_FALSE(net.PostText(server.Url("/missing"), "a=1", ReadTimeout::Default));
    EXPECT_FALSE(net.GetBytes(server.Url("/nowhere"), ReadTimeout::Default));  // 404
    EXPECT_FALSE(net.GetBytes("not a url", ReadTimeout::Default));
    EXPECT_FALSE(net.GetBytes("file:///etc/hostname", ReadTimeout::Default));  // web addresses only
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

TEST(CurlTransport, AStopEndsTheExchangeUnderWayAndEveryLaterOne) {
    LocalServer server;
    std::stop_source stop;
    CurlTransport net(stop.get_token());
    const auto start = std::chrono::steady_clock::now();
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.request_stop();
    });
    // The server holds its answer for 4 s and the request's own limit is 10 s.
    EXPECT_FALSE(net.PostText(server.Url("/slow"), "gid=815", ReadTimeout::Default));
    const auto took = std::chrono::steady_clock::now() - start;
    stopper.join();
    EXPECT_LT(took, std::chrono::milliseconds(1800)) << "within about a second of the stop";
    EXPECT_FALSE(net.PostText(server.Url("/echo"), "a=1", ReadTimeout::Default)) << "nothing after a stop";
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
