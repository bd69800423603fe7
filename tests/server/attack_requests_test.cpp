// A real kavra-server attacked with requests no game sends: oversized and malformed headers,
// bodies, targets and escapes, and path tricks on every file route. Each must get a clear refusal,
// leave what is stored as it was, and leave the server serving a normal client at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "raw_http.h"
#include "server_process.h"

namespace kavra::server {
namespace {

using test_support::GetRequest;
using test_support::HeaderOf;
using test_support::PostRequest;
using test_support::RawReply;
using test_support::ServerProcess;

// A POST head with a Content-Length of our choosing.
std::string PostHead(const std::string& path, const std::string& extraHeaders) {
    // Builds only the head, ending in its blank line, with no Content-Length of its own: the
    // caller supplies length or coding fields in `extraHeaders`, each ending in CRLF, and appends
    // any body, so a head can promise more body than is ever sent.
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           extraHeaders + "\r\n";
}

// Concatenates `count` copies of `field`, giving an empty string for zero or less; for example
// `ManyFields(100, "X-A: b\r\n")` makes 100 header fields in 800 bytes.
std::string ManyFields(int count, const std::string& field) {
    std::string fields;
    for (int i = 0; i < count; ++i) fields += field;
    return fields;
}

// Each test gets its own server, named after the test, holding one stored world score; TearDown
// then checks that nothing the test sent changed the database.
class AttackRequests : public ::testing::Test {
protected:
    void SetUp() override {
        // The idle, request and stop bounds are all set to 1000, the same figure the tests pass to
        // ServesANormalClient.
        server_ = std::make_unique<ServerProcess>(
            ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            std::vector<std::string>{"--idle-timeout", "1000", "--request-timeout", "1000", "--stop-grace", "1000"});
        ASSERT_TRUE(server_->started());
        // Seeds one entry so that reads have something to return; "$1*" is the reply for the first
        // place, and the query-string check below expects the same reply from a read.
        ASSERT_EQ(server_->Post("/world", "gid=815&nick=Ann&city=Riga&country=LV&score=10&R7=W&R8=5.7f&R9=&R10=*"),
                  "$1*");
        // Taken after seeding, so the comparison in TearDown covers only the test's own requests.
        before_ = server_->DatabaseDump();
    }
    void TearDown() override {
        // If SetUp failed before the server was made there is nothing to dump or stop.
        if (!server_) return;
        // The dump is read before `reset`, while the server still exists.
        EXPECT_EQ(server_->DatabaseDump(), before_) << "a refused request changed what is stored";
        server_.reset();
    }

    std::unique_ptr<ServerProcess> server_;
    std::string before_;
};

TEST_F(AttackRequests, MalformedAndOversizedRequestsAreRefusedWithAStatus) {
    // 16 * 1024 + 1 = 16385 bytes; the chunked case below sends one chunk of 0x4001, the same
    // 16385 bytes.
    const std::string overBody(16 * 1024 + 1, 'x');
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    // A 3 KB target is expected to get 414 but a 60 KB one 431, like a single 9 KB field. Strings
    // holding a NUL are built with an explicit length, such as 10 for "X-A: a\0b\r\n", because a
    // plain literal would end at the NUL.
    const std::vector<Case> cases = {
        {"100 header fields", GetRequest("/directory", ManyFields(100, "X-A: b\r\n")), 431},
        {"8,000 empty header fields", GetRequest("/directory", ManyFields(8000, "X:\r\n")), 431},
        {"one header field of 9 KB", GetRequest("/directory", "X-Long: " + std::string(9 * 1024, 'a') + "\r\n"), 431},
        {"one header field of 60 KB", GetRequest("/directory", "X-Long: " + std::string(60 * 1024, 'a') + "\r\n"), 431},
        {"a target of 3 KB", GetRequest("/directory?" + std::string(3 * 1024, 'q')), 414},
        {"a target of 60 KB", GetRequest("/directory?" + std::string(60 * 1024, 'q')), 431},
        {"a body one byte over the limit", PostRequest("/world", overBody), 413},
        {"a Content-Length of a terabyte", PostHead("/world", "Content-Length: 1000000000000\r\n"), 413},
        {"an oversized body announced with Expect",
         PostHead("/world", "Content-Length: 20000\r\nExpect: 100-continue\r\n"), 413},
        {"a chunked body over the limit",
         PostHead("/world", "Transfer-Encoding: chunked\r\n") + "4001\r\n" + std::string(0x4001, 'c') + "\r\n0\r\n\r\n",
         413},
        {"a Content-Length past 64 bits", PostHead("/world", "Content-Length: 99999999999999999999999\r\n"), 400},
        {"a negative Content-Length", PostHead("/world", "Content-Length: -1\r\n"), 400},
        {"a Content-Length in letters", PostHead("/world", "Content-Length: seven\r\n") + "rgid=11", 400},
        {"two different Content-Lengths", PostHead("/world", "Content-Length: 7\r\nContent-Length: 8\r\n") + "rgid=815",
         400},
        {"Content-Length beside chunked",
         PostHead("/world", "Content-Length: 8\r\nTransfer-Encoding: chunked\r\n") + "8\r\nrgid=815\r\n0\r\n\r\n", 400},
        {"a body length that cannot be known", PostHead("/world", "Transfer-Encoding: gzip\r\n") + "rgid=815", 400},
        {"a transfer coding not understood",
         PostHead("/world", "Transfer-Encoding: gzip, chunked\r\n") + "8\r\nrgid=815\r\n0\r\n\r\n", 501},
        {"a chunk size not in hex",
         PostHead("/world", "Transfer-Encoding: chunked\r\n") + "zz\r\nrgid=815\r\n0\r\n\r\n", 400},
        {"a chunk size past 64 bits",
         PostHead("/world", "Transfer-Encoding: chunked\r\n") + "fffffffffffffffffff\r\nrgid=815\r\n0\r\n\r\n", 400},
        {"NUL in a header value", GetRequest("/directory", std::string("X-A: a\0b\r\n", 10)), 400},
        {"NUL in the target", std::string("GET /dir\0ectory HTTP/1.1\r\nHost: x\r\n\r\n", 37), 400},
        {"a space in a field name", GetRequest("/directory", "X A: b\r\n"), 400},
        {"a header line without a colon", GetRequest("/directory", "no colon here\r\n"), 400},
        {"a TLS hello instead of HTTP", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 15), 400},
        {"a malformed percent escape", GetRequest("/pic/%zz.jpg"), 400},
        {"a cut percent escape", GetRequest("/pic/Bob.jpg%"), 400},
        {"an escaped NUL", GetRequest("/pic/Bob%00.jpg"), 400},
        {"an unknown method", "BREW /world HTTP/1.1\r\nHost: x\r\n\r\n", 405},
        {"GET on a service", GetRequest("/account"), 405},
        {"DELETE on a picture", "DELETE /pic/Ann.jpg HTTP/1.1\r\nHost: x\r\n\r\n", 405},
        {"POST to the directory", PostRequest("/directory", "x=1"), 405},
        {"an absolute target", GetRequest("http://127.0.0.1/directory"), 404},
        {"the asterisk target", "OPTIONS * HTTP/1.1\r\nHost: x\r\n\r\n", 404},
        {"an unknown path", GetRequest("/kavra-services.db"), 404},
    };
    // Every case must get some reply with its status and the body "error", and after each one a
    // normal client must still be served within 1000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reply = server_->Ask(c.request);
        ASSERT_TRUE(reply) << "no reply";
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->body, "error");
        EXPECT_TRUE(server_->ServesANormalClient(1000));
    }
    // HEAD is checked apart from the table because a HEAD reply carries no body, so the "error"
    // body check cannot apply to it.
    const auto head = server_->Ask("HEAD /world HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 405);
    // A query string on a service is no part of its request, and a long one within the limit is fine.
    const auto queried = server_->Ask(PostRequest("/world?" + std::string(1500, 'q'), "rgid=815"));
    ASSERT_TRUE(queried);
    EXPECT_EQ(queried->body, "$1*");
}

// Files placed where they must not be reachable: outside the served folders, behind symbolic
// links, hidden, a pipe and a folder under an offered name.
TEST_F(AttackRequests, PathTricksReachNothingOutsideTheOfferedFiles) {
    // Each trick's reply body is checked for "secret", which also catches an error page that
    // echoes a target naming secret.jpg or secret.txt.
    const std::string secret = "kavra secret: never served";
    // Writes through a temporary stream; a failed write is not detected here.
    const auto write = [](const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    };
    write(server_->dir() / "secret.txt", secret);
    write(server_->data() / "secret.jpg", secret);
    // Bob.jpg, ZuZCards06A.dll, Band~Song.mp3 and the playlist are the files that must be served;
    // the rest are decoys.
    write(server_->pictures() / "Bob.jpg", "picture of Bob");
    write(server_->pictures() / ".Eve.jpg.part", secret);
    write(server_->downloads() / "ZuZCards06A.dll", "library A");
    write(server_->downloads() / ".ZuZCards06C.dll", secret);
    write(server_->downloads() / "notes.txt", secret);
    write(server_->music() / "_playlist.html", "Band~Song.mp3\n");
    write(server_->music() / "Band~Song.mp3", "tune");
    write(server_->music() / ".hidden.mp3", secret);
    // Each link sits inside a served folder and points at secret.txt outside it.
    const auto link = [&](const std::filesystem::path& at) {
        std::filesystem::create_symlink(server_->dir() / "secret.txt", at);
    };
    link(server_->pictures() / "Link.jpg");
    link(server_->downloads() / "ZuZCards06B.dll");
    link(server_->music() / "link.mp3");
    // A folder link named Up leads from the pictures folder back out to the test's own folder.
    std::filesystem::create_directory_symlink(server_->dir(), server_->pictures() / "Up");
    // A pipe under an offered name: opening it to read would block until a writer appears, so it
    // must be refused rather than opened.
    ASSERT_EQ(::mkfifo((server_->pictures() / "Fifo.jpg").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((server_->downloads() / "ZuZRadio.rad").c_str(), 0600), 0);
    // Folders carrying a served extension, which must not be read as files or listed.
    std::filesystem::create_directory(server_->pictures() / "Folder.jpg");
    std::filesystem::create_directory(server_->music() / "folder.mp3");

    // These must succeed, so that the refusals below are not a route refusing everything; "B%6Fb"
    // escapes the letter o and shows that escapes are decoded before the name is looked up.
    for (const char* served : {"/pic/Bob.jpg", "/downloads/cards/ZuZCards06A.dll", "/musik/Band~Song.mp3",
                               "/musik/_playlist.html", "/pic/B%6Fb.jpg"}) {
        const auto reply = server_->Ask(GetRequest(served));
        ASSERT_TRUE(reply) << served;
        EXPECT_EQ(reply->status, 200) << served;
    }
    // 300 characters, longer than a single file name may be on common file systems.
    const std::string longName(300, 'n');
    // The tricks include escaped and double-escaped dots and slashes, a backslash escape, a
    // changed letter case, trailing and doubled slashes, an escaped NUL and a bare extension.
    const std::vector<std::string> tricks = {
        "/pic/../secret.jpg",
        "/pic/..%2fsecret.jpg",
        "/pic/..%2Fsecret.jpg",
        "/pic/%2e%2e%2fsecret.jpg",
        "/pic/..%5csecret.jpg",
        "/pic/%252e%252e%252fsecret.jpg",
        "/pic/Link.jpg",
        "/pic/Up/secret.jpg",
        "/pic/Up%2fsecret.jpg",
        "/pic/.Eve.jpg.part",
        "/pic/%2eEve.jpg",
        "/pic/Fifo.jpg",
        "/pic/Folder.jpg",
        "/pic/" + longName + ".jpg",
        "/pic/Bob.jpg/",
        "/pic//Bob.jpg",
        "/pic/Bob.jpg%00.txt",
        "/pic/.jpg",
        "/downloads/cards/ZuZCards06B.dll",
        "/downloads/cards/ZuZRadio.rad",
        "/downloads/cards/.ZuZCards06C.dll",
        "/downloads/cards/notes.txt",
        "/downloads/cards/../../secret.txt",
        "/downloads/cards/..%2f..%2fsecret.txt",
        "/downloads/cards/%2e%2e/secret.txt",
        "/downloads/cards/ZuZCards06A.dll/",
        "/downloads/cards/ZUZCARDS06A.DLL",
        "/downloads/cards/" + longName + ".dll",
        "/downloads/secret.txt",
        "/musik/link.mp3",
        "/musik/.hidden.mp3",
        "/musik/folder.mp3",
        "/musik/../secret.txt",
        "/musik/..%2fsecret.txt",
        "/musik/%2e%2e%2fsecret.txt",
        "/musik/" + longName + ".mp3",
        "/musik/_playlist.html/",
        "/musik/",
    };
    for (const auto& target : tricks) {
        SCOPED_TRACE(target);
        const auto reply = server_->Ask(GetRequest(target));
        ASSERT_TRUE(reply) << "no reply";
        // Any client-error status passes; only 5xx, a 2xx or a missing reply fails.
        EXPECT_GE(reply->status, 400);
        EXPECT_LT(reply->status, 500);
        EXPECT_EQ(reply->body.find("secret"), std::string::npos);
    }
    // Checked once more after all the tricks, since a hung pipe read or a crash would show here.
    EXPECT_TRUE(server_->ServesANormalClient(1000));
}

// A range is answered against the file's real length on every file route.
TEST_F(AttackRequests, RangesPastTheEndAreRefusedOnEveryFileRoute) {
    // 5911 bytes, written under an offered name on both file routes.
    const std::string bytes(5911, 'L');
    std::ofstream(server_->downloads() / "ZuZCards06A.dll", std::ios::binary) << bytes;
    std::ofstream(server_->music() / "Song.mp3", std::ios::binary) << bytes;
    struct Case {
        const char* range;
        int status;
        const char* contentRange;
        std::size_t length;
    };
    // Worked cases: "bytes=-20" asks for the last 20 bytes, 5911 - 20 = 5891 through 5910;
    // "bytes=5900-" gives 5900 through 5910, 11 bytes, however far the end is asked; a start at or
    // past 5911, 2^64 - 1 and an empty suffix get 416. A reversed range, two ranges or an unknown
    // unit are ignored, and the whole file comes back with 200.
    const Case cases[] = {
        {"bytes=99999-", 416, "bytes */5911", 0},
        {"bytes=5911-", 416, "bytes */5911", 0},
        {"bytes=18446744073709551615-", 416, "bytes */5911", 0},
        {"bytes=-0", 416, "bytes */5911", 0},
        {"bytes=5900-", 206, "bytes 5900-5910/5911", 11},
        {"bytes=5900-999999999", 206, "bytes 5900-5910/5911", 11},
        {"bytes=-20", 206, "bytes 5891-5910/5911", 20},
        {"bytes=0-0", 206, "bytes 0-0/5911", 1},
        {"bytes=9-3", 200, nullptr, 5911},
        {"bytes=0-1,5-6", 200, nullptr, 5911},
        {"lines=0-1", 200, nullptr, 5911},
    };
    for (const char* file : {"/downloads/cards/ZuZCards06A.dll", "/musik/Song.mp3"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(file) + " " + c.range);
            const auto reply = server_->Ask(GetRequest(file, std::string("Range: ") + c.range + "\r\n"));
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->status, c.status);
            EXPECT_EQ(reply->body.size(), c.length);
            // The declared length must match the body, including 0 for a 416.
            EXPECT_EQ(HeaderOf(*reply, "content-length"), std::to_string(c.length));
            // Only 206 and 416 cases name a Content-Range; for the 200 cases the header is left
            // unchecked.
            if (c.contentRange) {
                EXPECT_EQ(HeaderOf(*reply, "content-range"), c.contentRange);
            }
        }
    }
}

}  // namespace
}  // namespace kavra::server
