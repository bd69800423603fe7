// The picture upload against a real FTP server on loopback (pyftpdlib), in passive mode.
#include "net/web/ftp_upload.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/net/local_ftp_server.h"

namespace kavra::web {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every byte value, so that nothing is translated on the way (binary mode).
std::string Picture(std::size_t size, unsigned seed) {
    std::string bytes("\xFF\xD8\xFF\xE0", 4);
    for (std::size_t i = 0; bytes.size() < size; ++i) bytes.push_back(static_cast<char>((i * 131 + seed) & 0xFF));
    return bytes;
}

class FtpUpload : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        root_ =
            fs::temp_directory_path() / ("kavra-ftp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root_);
        fs::create_directories(root_ / "pictures");
        server_ = std::make_unique<testing::LocalFtpServer>(KAVRA_FTP_PYTHON, KAVRA_FTP_SERVER_SCRIPT, root_.string(),
                                                            "store", "pa:ss@w0rd");
        if (server_->missing()) GTEST_SKIP() << testing::LocalFtpServer::kMissing;
        ASSERT_GT(server_->port(), 0) << server_->problem();
        host_ = "ftp://127.0.0.1:" + std::to_string(server_->port());
    }
    void TearDown() override {
        server_.reset();
        fs::remove_all(root_);
    }

    fs::path root_;
    std::unique_ptr<testing::LocalFtpServer> server_;
    std::string host_;
};

TEST_F(FtpUpload, StoresThePictureUnderTheNickAndReplacesAnOldOne) {
    const std::string first = Picture(200 * 1024, 1);
    std::string error;
    ASSERT_TRUE(UploadAccountPicture(host_ + "/pictures/", "store", "pa:ss@w0rd", "Vera", first, &error)) << error;
    EXPECT_EQ(ReadFile(root_ / "pictures" / "Vera.jpg"), first);

    const std::string second = Picture(3000, 7);
    ASSERT_TRUE(UploadAccountPicture(host_ + "/pictures", "store", "pa:ss@w0rd", "Vera", second, &error)) << error;
    EXPECT_EQ(ReadFile(root_ / "pictures" / "Vera.jpg"), second);
    // Nothing else is left in the folder: the part file was renamed.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "pictures"), fs::directory_iterator()), 1);
}

TEST_F(FtpUpload, UserAndPasswordMayComeWithTheAddress) {
    // As the service directory hands it out: user and password inside the address,
    // percent-encoded where they hold ":" or "@". A nick outside ASCII keeps its UTF-8 bytes.
    const std::string nick = "\xD0\x92\xD0\xB5\xD1\x80\xD0\xB0";  // Вера
    std::string error;
    ASSERT_TRUE(
        UploadAccountPicture("ftp://store:pa%3Ass%40w0rd@127.0.0.1:" + std::to_string(server_->port()) + "/pictures/",
                             "", "", nick, Picture(500, 3), &error))
        << error;
    EXPECT_EQ(ReadFile(root_ / "pictures" / (nick + ".jpg")), Picture(500, 3));
}

TEST_F(FtpUpload, FailuresStoreNothing) {
    const std::string jpeg = Picture(1000, 2);
    const std::string folder = host_ + "/pictures/";
    struct Case {
        const char* why;
        std::string url, user, password, nick;
        std::string_view bytes;
    };
    const Case cases[] = {
        {"wrong password", folder, "store", "wrong", "Vera", jpeg},
        {"unknown user", folder, "nobody", "pa:ss@w0rd", "Vera", jpeg},
        {"missing folder", host_ + "/nowhere/", "store", "pa:ss@w0rd", "Vera", jpeg},
        {"empty picture", folder, "store", "pa:ss@w0rd", "Vera", ""},
        {"empty nick", folder, "store", "pa:ss@w0rd", "", jpeg},
        {"nick with a folder", folder, "store", "pa:ss@w0rd", "../Vera", jpeg},
        {"nick with a backslash", folder, "store", "pa:ss@w0rd", "a\\b", jpeg},
        {"hidden nick", folder, "store", "pa:ss@w0rd", ".Vera", jpeg},
        {"nick with a line break", folder, "store", "pa:ss@w0rd", "Vera\r\nDELE x", jpeg},
        {"not an FTP address", "http://127.0.0.1:" + std::to_string(server_->port()) + "/", "store", "pa:ss@w0rd",
         "Vera", jpeg},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(UploadAccountPicture(c.url, c.user, c.password, c.nick, c.bytes, &error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
    EXPECT_TRUE(fs::is_empty(root_ / "pictures"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
}

TEST(FtpUploadLimits, NoServerAndASilentServerFailWithinTheLimits) {
    // A port that was free a moment ago: nothing listens there.
    const int closedPort = [] {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        close(s);
        return ntohs(a.sin_port);
    }();
    std::string error;
    EXPECT_FALSE(UploadAccountPicture("ftp://127.0.0.1:" + std::to_string(closedPort) + "/", "u", "p", "Vera",
                                      Picture(100, 1), &error));

    // A server that takes the connection and never greets: the total limit ends the session.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    getsockname(silent, reinterpret_cast<sockaddr*>(&a), &len);
    FtpLimits limits;
    limits.totalMs = 300;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(UploadAccountPicture("ftp://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/", "u", "p", "Vera",
                                      Picture(100, 1), &error, limits));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the limit was not applied";
    close(silent);
}

TEST(FtpPictureUrl, AppendsTheEncodedNick) {
    EXPECT_EQ(FtpPictureUrl("ftp://h/pictures/", "Vera"), "ftp://h/pictures/Vera.jpg");
    EXPECT_EQ(FtpPictureUrl("ftp://h/pictures", "a b#"), "ftp://h/pictures/a%20b%23.jpg");
    EXPECT_EQ(FtpPictureUrl("ftp://h/", "a/b"), "");
}

}  // namespace
}  // namespace kavra::web
