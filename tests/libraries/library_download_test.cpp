// LibraryDownload against a real kavra-server on loopback, and against a fake server that breaks
// off in the middle of the body: a finished download replaces the file in one step, a failed one
// leaves neither a partial file nor a temporary one, and an older copy stays as it was.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "net/web/file_download.h"
#include "server/http_server.h"
#include "server/sqlite_store.h"

namespace kavra {
namespace {

namespace fs = std::filesystem;
using web::DownloadResult;

// Reads the whole file as bytes; a missing file gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the file or truncates an existing one before writing.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Everything in `folder` except the application folder itself.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "Kavra") names.push_back(entry.path().filename().string());
    // Sorted, so tests can compare with a fixed list whatever order the directory yields; a
    // leftover temporary file beside the library would show up here.
    std::sort(names.begin(), names.end());
    return names;
}

// A fake web server on loopback that answers one request with a header promising `promised`
// bytes and then sends only `sent` of them before it closes the connection.
class CuttingServer {
public:
    CuttingServer(std::size_t promised, std::size_t sent) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        // The listener is bound to port 0, so the system picks a free port; getsockname reads it
        // back for Site().
        port_ = ntohs(address.sin_port);
        // Every connection gets the same broken answer until the server is closed.
        thread_ = std::thread([this, promised, sent] {
            for (;;) {
                // accept fails once the destructor shuts down the listener, and that ends the
                // thread.
                const int client = ::accept(listener_, nullptr, nullptr);
                if (client < 0) return;
                char request[4096];
                (void)::recv(client, request, sizeof request, 0);
                // Content-Length promises more than is sent, so the client sees the connection
                // close before the body is whole, e.g. 400,000 of 1,000,000 bytes.
                const std::string head =
                    "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                    "Content-Length: " +
                    std::to_string(promised) + "\r\n\r\n";
                const std::string body(sent, 'q');
                (void)::send(client, head.data(), head.size(), MSG_NOSIGNAL);
                (void)::send(client, body.data(), body.size(), MSG_NOSIGNAL);
                ::close(client);
            }
        });
    }
    // Shutting the listener down first wakes the blocked accept, so join can return.
    ~CuttingServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    std::string Site() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A fake web server on loopback that promises a large body and sends it a little at a time, fast
// enough never to count as stalled, until the client goes or the server is closed.
class TricklingServer {
public:
    // 2048 bytes every 200 ms is about 10 KB a second: data keeps arriving, yet the promised
    // 100,000,000 bytes would take hours.
    static constexpr std::size_t kChunk = 2048;
    static constexpr auto kEvery = std::chrono::milliseconds(200);

    TricklingServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            for (;;) {
                const int client = ::accept(listener_, nullptr, nullptr);
                if (client < 0) return;
                char request[4096];
                (void)::recv(client, request, sizeof request, 0);
                const std::string head =
                    "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: 100000000\r\n\r\n";
                bool open = ::send(client, head.data(), head.size(), MSG_NOSIGNAL) > 0;
                const std::string chunk(kChunk, 't');
                // The loop ends when a send fails because the client went, or when the destructor
                // sets closing_ from the other thread.
                while (open && !closing_) {
                    std::this_thread::sleep_for(kEvery);
                    open = ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0;
                }
                ::close(client);
            }
        });
    }
    ~TricklingServer() {
        // closing_ is set first, so a connection being served ends after at most one more sleep
        // and send, and join can return.
        closing_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    std::string Site() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> closing_{false};
    std::thread thread_;
};

class LibraryDownload : public ::testing::Test {
protected:
    // Each test gets its own root, named from the process id and a counter, so tests in one run or
    // in parallel runs share no files.
    void SetUp() override {
        static std::atomic<int> counter{0};
        root_ = fs::temp_directory_path() /
                ("kavra-download-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Kavra");
        fs::create_directories(root_ / "server" / "offered");
        store_ = std::make_unique<server::SqliteStore>(root_ / "server" / "kavra-services.db");
        server_ = std::make_unique<server::HttpServer>(*store_, root_ / "server");
        server_->SetDownloadFolder(root_ / "server" / "offered");
        // Port 0 lets the server choose a free port; Start returns it, and a value not above 0
        // ends the test at once.
        const int port = server_->Start("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        site_ = "http://127.0.0.1:" + std::to_string(port);
    }
    // The server is reset before the store it holds a reference to, and both before the folder
    // holding the database is removed.
    void TearDown() override {
        server_.reset();
        store_.reset();
        fs::remove_all(root_);
    }
    // The application folder; downloaded libraries land in its parent, root_.
    std::string App() const { return (root_ / "Kavra").string(); }
    fs::path Offered(const std::string& name) const { return root_ / "server" / "offered" / name; }

    fs::path root_;
    std::unique_ptr<server::SqliteStore> store_;
    std::unique_ptr<server::HttpServer> server_;
    std::string site_;
};

TEST_F(LibraryDownload, LandsWholeInTheParentFolderReplacingAnOlderCopy) {
    // A library larger than one network read, with every byte value, so a lost or repeated chunk shows.
    std::string library;
    // Three MiB plus 17 bytes, so the body spans many reads and does not end on a round size.
    library.resize(3 * 1024 * 1024 + 17);
    for (std::size_t i = 0; i < library.size(); ++i) library[i] = static_cast<char>((i * 7919u) >> 3);
    WriteFile(Offered("ZuZCards06C.dll"), library);
    WriteFile(root_ / "ZuZCards06C.dll", "an older copy");
    std::int64_t lastReceived = 0, lastTotal = 0;
    bool grewInOrder = true;
    web::DownloadOptions options;
    // Checks that the received count never falls, and keeps the last values, which must both equal
    // the full size once the download ends.
    options.progress = [&](std::int64_t received, std::int64_t total) {
        grewInOrder = grewInOrder && received >= lastReceived;
        lastReceived = received;
        lastTotal = total;
    };
    // Library 8 is ZuZCards06C.dll, as the names test below shows.
    const DownloadResult result = web::LibraryDownload(8, site_, App(), options);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(ReadFile(root_ / "ZuZCards06C.dll"), library);
    EXPECT_TRUE(grewInOrder);
    EXPECT_EQ(lastReceived, static_cast<std::int64_t>(library.size()));
    EXPECT_EQ(lastTotal, static_cast<std::int64_t>(library.size()));
    EXPECT_EQ(FilesIn(root_), std::vector<std::string>({"ZuZCards06C.dll", "server"}));
    // Nothing is written into the application folder itself.
    EXPECT_TRUE(fs::is_empty(root_ / "Kavra"));
}

TEST_F(LibraryDownload, AFailedDownloadLeavesNoFileAndKeepsAnOlderCopy) {
    CuttingServer cutHalfway(1'000'000, 400'000);
    CuttingServer cutAtOnce(1'000'000, 0);
    WriteFile(Offered("ZuZBackG03.dll"), "background library");
    const struct {
        const char* failure;
        std::string site;
        int library;
    } cases[] = {
        {"the body breaks off halfway", cutHalfway.Site(), 3},
        {"the connection closes after the header", cutAtOnce.Site(), 3},
        {"the server does not have the file", site_, 1},
        {"no server listens", "http://127.0.0.1:1", 3},
    };
    // Each failure runs twice: once with no file at the target, once with an older copy there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        for (const bool older : {false, true}) {
            const fs::path target = root_ / web::LibraryFileName(c.library);
            fs::remove(target);
            if (older) WriteFile(target, "an older copy");
            const DownloadResult result = web::LibraryDownload(c.library, c.site, App());
            EXPECT_FALSE(result.ok);
            EXPECT_FALSE(result.error.empty());
            if (older) {
                EXPECT_EQ(ReadFile(target), "an older copy");
                EXPECT_EQ(FilesIn(root_), std::vector<std::string>({web::LibraryFileName(c.library), "server"}));
            } else {
                EXPECT_EQ(FilesIn(root_), std::vector<std::string>({"server"}));
            }
            // Removed again, so the next round starts without a target.
            fs::remove(target);
        }
    }
}

TEST_F(LibraryDownload, ATricklingDownloadEndsAtItsTotalLimitOrAtAStopAndLeavesNoFile) {
    TricklingServer server;
    const struct {
        const char* why;
        long totalMs;
        int stopAfterMs;  // 0: no stop
        // Bounds on how long the download may take; each upper bound leaves room for a slow
        // machine.
        std::chrono::milliseconds least, most;
    } cases[] = {
        {"the total limit", 1500, 0, std::chrono::milliseconds(1400), std::chrono::milliseconds(4000)},
        {"a stop", web::kLibraryDownloadLimitMs, 300, std::chrono::milliseconds(250), std::chrono::milliseconds(1800)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path target = root_ / web::LibraryFileName(3);
        WriteFile(target, "an older copy");
        std::stop_source stop;
        web::DownloadOptions options;
        // The first case has a 1500 ms limit and no stop; the second keeps the normal limit and
        // stops after 300 ms, so only the stop can end it in time.
        options.totalMs = c.totalMs;
        options.stop = stop.get_token();
        std::thread stopper;
        if (c.stopAfterMs > 0) {
            // Requests the stop from another thread while LibraryDownload is blocked reading the
            // trickling body.
            stopper = std::thread([&stop, after = c.stopAfterMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(after));
                stop.request_stop();
            });
        }
        const auto start = std::chrono::steady_clock::now();
        const DownloadResult result = web::LibraryDownload(3, server.Site(), App(), options);
        const auto took = std::chrono::steady_clock::now() - start;
        // Joined before the checks, so the thread never outlives stop, which it refers to.
        if (stopper.joinable()) stopper.join();
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
        EXPECT_GE(took, c.least);
        EXPECT_LT(took, c.most);
        EXPECT_EQ(ReadFile(target), "an older copy");
        EXPECT_EQ(FilesIn(root_), std::vector<std::string>({web::LibraryFileName(3), "server"}));
    }
}

TEST_F(LibraryDownload, TheServerOffersOnlyTheLibrariesByName) {
    WriteFile(Offered("ZuZCards06A.dll"), "faces");
    WriteFile(Offered("notes.dll"), "not offered");
    const fs::path target = root_ / "fetched";
    // Paths that must be refused: an offered file whose name is not a library's, an encoded step
    // up to the database, a library not on offer, and the bare folder.
    for (const char* path : {"/downloads/cards/notes.dll", "/downloads/cards/..%2Fkavra-services.db",
                             "/downloads/cards/ZuZCards06B.dll", "/downloads/cards/"}) {
        EXPECT_FALSE(web::DownloadFile(site_ + path, target.string()).ok) << path;
        // A refused download must not create the target.
        EXPECT_FALSE(fs::exists(target));
    }
    ASSERT_TRUE(web::DownloadFile(site_ + "/downloads/cards/ZuZCards06A.dll", target.string()).ok);
    EXPECT_EQ(ReadFile(target), "faces");
}

TEST(LibraryDownloadNames, TheNineLibrariesAndWhereTheyGo) {
    EXPECT_EQ(web::LibraryFileName(1), "ZuZCards06A.dll");
    EXPECT_EQ(web::LibraryFileName(8), "ZuZCards06C.dll");
    EXPECT_EQ(web::LibraryFileName(9), "ZuZCGraph1.dll");
    // Numbers outside 1 to 9 give an empty name, and LibraryDownload of number 0 fails.
    EXPECT_EQ(web::LibraryFileName(0), "");
    EXPECT_EQ(web::LibraryFileName(10), "");
    EXPECT_EQ(web::LibraryDownloadUrl("http://example.org/", 3), "http://example.org/downloads/cards/ZuZBackG03.dll");
    // The target folder is the parent of the application folder, with or without a trailing slash.
    EXPECT_EQ(web::LibraryTargetFolder("/games/dist/Kavra"), "/games/dist");
    EXPECT_EQ(web::LibraryTargetFolder("/games/dist/Kavra/"), "/games/dist");
    EXPECT_FALSE(web::LibraryDownload(0, "http://127.0.0.1:1", "/games/dist/Kavra").ok);
}

}  // namespace
}  // namespace kavra
