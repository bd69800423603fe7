// The account picture over HTTP: the header check of a JPEG's size, and uploads to a server on
// loopback, by the game's own upload and by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "net/web/curl_transport.h"
#include "net/web/picture_post.h"
#include "net/web/requests.h"
#include "protocol/picture_upload.h"
#include "protocol/service_directory.h"
#include "records/settings.h"
#include "server/jpeg_header.h"
#include "server/picture_store.h"
#include "tests/server/loopback_server.h"

namespace kavra::server {
namespace {

namespace fs = std::filesystem;
using test_support::LoopbackServer;

std::string Segment(unsigned char marker, const std::string& payload) {
    const std::size_t length = payload.size() + 2;
    std::string out{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8), static_cast<char>(length & 255)};
    return out + payload;
}

std::string FrameHeader(int width, int height) {
    return std::string{'\x08',
                       static_cast<char>(height >> 8),
                       static_cast<char>(height & 255),
                       static_cast<char>(width >> 8),
                       static_cast<char>(width & 255),
                       '\x01',
                       '\x01',
                       '\x11',
                       '\x00'};
}

// The marker layout of a baseline JPEG: start of image, JFIF header, a comment that pads it to
// about `padding` bytes, the frame, a scan and the end of image. Its header is all the check reads.
std::string Jpeg(int width = protocol::web::kPictureWidth, int height = protocol::web::kPictureHeight,
                 std::size_t padding = 100, unsigned char frame = 0xC0) {
    std::string jpeg("\xFF\xD8", 2);
    jpeg += Segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
    while (padding > 0) {
        const std::size_t piece = std::min<std::size_t>(padding, 60000);
        jpeg += Segment(0xFE, std::string(piece, 'c'));
        padding -= piece;
    }
    jpeg += Segment(frame, FrameHeader(width, height));
    jpeg += Segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
    jpeg += std::string("\x12\x34\x56\xFF\x00\x78", 6);
    jpeg += std::string("\xFF\xD9", 2);
    return jpeg;
}

TEST(JpegHeader, ReadsTheFrameSizeAndRefusesAnythingElse) {
    const std::string good = Jpeg(200, 250);
    const std::string frameAt = Segment(0xC0, FrameHeader(200, 250));
    const auto frame = good.find(frameAt);
    ASSERT_NE(frame, std::string::npos);
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::pair<int, int>> size;
    };
    const Case cases[] = {
        {"baseline", good, std::pair{200, 250}},
        {"progressive", Jpeg(640, 480, 10, 0xC2), std::pair{640, 480}},
        {"a Huffman table before the frame", "\xFF\xD8" + Segment(0xC4, "tables") + Segment(0xC1, FrameHeader(7, 9)),
         std::pair{7, 9}},
        {"fill bytes before a marker", "\xFF\xD8\xFF\xFF\xFF" + Segment(0xC0, FrameHeader(3, 4)).substr(1),
         std::pair{3, 4}},
        {"empty", "", std::nullopt},
        {"a PNG", "\x89PNG\r\n\x1A\n" + std::string(200, '\0'), std::nullopt},
        {"the scan before any frame", "\xFF\xD8" + Segment(0xDA, "scan") + frameAt, std::nullopt},
        {"the end before any frame", std::string("\xFF\xD8\xFF\xD9", 4) + frameAt, std::nullopt},
        {"cut inside the frame", good.substr(0, frame + 6), std::nullopt},
        {"a segment longer than the bytes", std::string("\xFF\xD8\xFF\xE0\xFF\xFF", 6) + frameAt, std::nullopt},
        {"bytes where a marker belongs", "\xFF\xD8junk" + frameAt, std::nullopt},
        {"a frame of no width", "\xFF\xD8" + Segment(0xC0, FrameHeader(0, 250)), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto size = JpegSize(c.bytes);
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.name;
        if (size) {
            EXPECT_EQ(std::pair(size->width, size->height), *c.size) << c.name;
        }
    }
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of the folder: nothing but the pictures may be left there.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PictureUpload : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(server.port(), 0);
        for (const auto& [nick, password] : {std::pair{"Vera", "vera-pw"}, std::pair{"Ivan", "ivan-pw"}}) {
            web::TZuZUser user;
            user.Nick = nick, user.Pw = password, user.City = "Omsk", user.DateR = "01.02.2026";
            ASSERT_EQ(web::RegisterAccount(net, server.Url("/account"), user), web::TokenReply::Done);
        }
    }
    std::string Upload(std::string_view nick, std::string_view password, std::string_view jpeg) const {
        return std::string(protocol::web::PictureUploadBody(nick, password, jpeg));
    }
    // The picture of `nick` as kept: a file of the folder, or with PostgreSQL in the database.
    std::string Kept(const std::string& nick) const {
        if (!server.Store().KeepsPictures()) return FileText(server.Pictures() / (nick + ".jpg"));
        return server.Store().ReadPicture(nick).value_or("(none)");
    }
    // Exactly these pictures are kept, and nothing else is left in the folder: with SQLite they are
    // its files, with PostgreSQL it stays empty.
    void ExpectKept(const std::vector<std::string>& nicks) const {
        std::vector<std::string> files;
        for (const auto& nick : nicks) {
            files.push_back(nick + ".jpg");
            EXPECT_NE(Kept(nick), "(none)") << nick;
        }
        EXPECT_EQ(Names(server.Pictures()), server.Store().KeepsPictures() ? std::vector<std::string>{} : files);
    }
    test_support::RawReply Post(const std::string& body) const {
        std::string request = "POST /picture HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/octet-stream\r\n";
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        return server.Send(request);
    }

    LoopbackServer server{"picture"};
    web::CurlTransport net;
};

// The game's way: the directory names the upload, the picture goes there with the password and is
// then served by the picture store; a new one replaces it, and no temporary file stays behind.
TEST_F(PictureUpload, TheOwnersPictureIsStoredAndServed) {
    Settings settings;
    MergeServiceDirectory(settings, net.GetBytes(server.Url("/directory"), web::ReadTimeout::Default));
    ASSERT_EQ(settings.PicturePostUrl, server.Url("/picture"));

    for (const std::size_t padding : {40000, 100}) {
        const std::string jpeg = Jpeg(200, 250, padding);
        std::string error;
        ASSERT_TRUE(web::PostAccountPicture(settings.PicturePostUrl, "Vera", "vera-pw", jpeg, &error)) << error;
        std::string read;
        ASSERT_TRUE(web::ReadAccountPicture(net, settings.PictureStoreUrl, "Vera", read));
        EXPECT_EQ(read, jpeg);
    }
    ExpectKept({"Vera"});

    std::string error;
    EXPECT_FALSE(web::PostAccountPicture(settings.PicturePostUrl, "Vera", "wrong", Jpeg(), &error));
    EXPECT_EQ(error.rfind("error", 0), 0u) << error;
}

TEST_F(PictureUpload, EveryRefusalLeavesTheOldPicture) {
    const std::string old = Jpeg(200, 250, 500);
    ASSERT_TRUE(web::PostAccountPicture(server.Url("/picture"), "Vera", "vera-pw", old));
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    const Case cases[] = {
        {"a wrong password", Upload("Vera", "vera-pw!", Jpeg()), 403},
        {"no password", "nick=Vera\n" + Jpeg(), 400},
        {"an empty password", Upload("Vera", "", Jpeg()), 400},
        {"another account's password", Upload("Vera", "ivan-pw", Jpeg()), 403},
        {"an unknown nick", Upload("Nobody", "vera-pw", Jpeg()), 403},
        {"a PNG", Upload("Vera", "vera-pw", "\x89PNG\r\n\x1A\n" + std::string(300, '\0')), 415},
        {"200 x 251 pixels", Upload("Vera", "vera-pw", Jpeg(200, 251)), 415},
        {"250 x 200 pixels", Upload("Vera", "vera-pw", Jpeg(250, 200)), 415},
        {"over the byte cap", Upload("Vera", "vera-pw", Jpeg(200, 250, protocol::web::kMaxPictureBytes)), 413},
        {"no form line", Jpeg(), 400},
        {"a malformed form line", "nick=Vera&pw\n" + Jpeg(), 400},
        {"a nick naming another file", Upload("../Vera", "vera-pw", Jpeg()), 400},
    };
    for (const auto& c : cases) {
        const auto reply = Post(c.body);
        EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.body;
        EXPECT_EQ(reply.body.rfind("error", 0), 0u) << c.name << ": " << reply.body;
        EXPECT_EQ(Kept("Vera"), old) << c.name;
    }
    ExpectKept({"Vera"});
    // Ivan's password stores Ivan's picture only.
    ASSERT_EQ(Post(Upload("Ivan", "ivan-pw", Jpeg())).status, 200);
    EXPECT_EQ(Kept("Vera"), old);
    ExpectKept({"Ivan", "Vera"});
    // A body announced larger than an upload may be is refused before it is sent.
    const std::size_t tooLarge = protocol::web::kMaxPictureUploadBytes + 1;
    const auto announced = server.Send(
        "POST /picture HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(tooLarge) + "\r\n\r\n");
    EXPECT_EQ(announced.status, 413);
    // Only POST.
    EXPECT_EQ(server.Send(test_support::GetRequest("/picture")).status, 405);
}

// A crash between writing and renaming leaves a temporary file, which the next start removes; it
// leaves everything else alone.
TEST(PictureStore, TheNextStartRemovesWhatACrashLeft) {
    const fs::path folder = fs::temp_directory_path() / ("kavra-leftovers-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    ASSERT_TRUE(StorePictureFile(folder, "Vera.jpg", "new"));
    for (const char* name :
         {".Vera.jpg.a1B2c3", ".Ivan.jpg.zzzzzz", ".Vera.jpg.part", "Ivan.jpg", ".Vera.jpg.a1B2c", "x.jpg.a1B2c3"})
        std::ofstream(folder / name) << "old";
    RemoveLeftoverPictureFiles(folder);
    EXPECT_EQ(Names(folder),
              (std::vector<std::string>{".Vera.jpg.a1B2c", ".Vera.jpg.part", "Ivan.jpg", "Vera.jpg", "x.jpg.a1B2c3"}));
    EXPECT_EQ(FileText(folder / "Vera.jpg"), "new");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace kavra::server
