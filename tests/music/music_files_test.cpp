// The music folder under /musik/: which files are offered and how byte ranges are answered.
#include <httplib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "server/http_server.h"
#include "server/music_files.h"
#include "server/sqlite_store.h"

namespace kavra::server {
namespace {

// Rules from the cases: an empty header means the whole file, and "-N" means the last N bytes,
// capped at the file size (bytes=-30 of 100 gives 70..99). An end past the file is cut to the last
// byte. A start at or past the size, "-0" and an empty file are unsatisfiable. Reversed bounds,
// several ranges, another unit and non-digits all fall back to the whole file. The largest 64-bit
// start counts as unsatisfiable.
TEST(MusicRange, HeadersGiveTheRightPart) {
    using Kind = ByteRange::Kind;
    struct Case {
        const char* header;
        std::uint64_t size;
        Kind kind;
        std::uint64_t first, last;
    };
    const Case cases[] = {
        {"", 100, Kind::Whole, 0, 0},
        {"bytes=0-9", 100, Kind::Part, 0, 9},
        {"bytes=10-", 100, Kind::Part, 10, 99},
        {"bytes=99-", 100, Kind::Part, 99, 99},
        {"bytes=90-500", 100, Kind::Part, 90, 99},  // an end past the file is cut to it
        {"bytes=-30", 100, Kind::Part, 70, 99},
        {"bytes=-500", 100, Kind::Part, 0, 99},
        {"bytes=100-", 100, Kind::Unsatisfiable, 0, 0},
        {"bytes=5000-6000", 100, Kind::Unsatisfiable, 0, 0},
        {"bytes=-0", 100, Kind::Unsatisfiable, 0, 0},
        {"bytes=0-", 0, Kind::Unsatisfiable, 0, 0},
        {"bytes=9-3", 100, Kind::Whole, 0, 0},      // malformed: ignored
        {"bytes=0-1,5-6", 100, Kind::Whole, 0, 0},  // several ranges: the whole file
        {"items=0-9", 100, Kind::Whole, 0, 0},
        {"bytes=x-9", 100, Kind::Whole, 0, 0},
        {"bytes=18446744073709551615-", 100, Kind::Unsatisfiable, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const ByteRange range = RangeOf(c.header, c.size);
        EXPECT_EQ(range.kind, c.kind);
        // Bounds are compared only for a Part; the other kinds carry none.
        if (c.kind == Kind::Part) {
            EXPECT_EQ(range.first, c.first);
            EXPECT_EQ(range.last, c.last);
        }
    }
}

// Accepted are "_playlist.html" itself and ".mp3" names made of letters, digits, '_', '~', '-' and
// inner dots. Refused are names that are empty, start with a dot, hold a slash, a space or '%', or
// end in anything else.
TEST(MusicRange, OnlyPlainMp3NamesAndThePlaylistAreOffered) {
    for (const char* name : {"_playlist.html", "Kavra_Band~Green_Table_Swing.mp3", "a-b.c.mp3"})
        EXPECT_TRUE(IsMusicFileName(name)) << name;
    for (const char* name : {"", ".mp3", "..", "../secret.mp3", "a/b.mp3", "song.wav", "kavra-services.db", "a b.mp3",
                             "%2e%2e.mp3", ".hidden.mp3", "playlist.html"})
        EXPECT_FALSE(IsMusicFileName(name)) << name;
}

// A real server on loopback with a music folder of one small file.
class MusicServer : public ::testing::Test {
protected:
    void SetUp() override {
        // The name joins the process id and the test name, so each test gets its own folder.
        dir_ =
            std::filesystem::temp_directory_path() / ("kavra-music-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "musik");
        // 1000 bytes cycling a to z, so the body of any range can be checked against a substring.
        for (int i = 0; i < 1000; ++i) bytes_ += static_cast<char>('a' + i % 26);
        std::ofstream(dir_ / "musik" / "Band~Song.mp3", std::ios::binary) << bytes_;
        std::ofstream(dir_ / "musik" / "_playlist.html", std::ios::binary) << "Band~Song.mp3\n";
        // Lies outside the music folder, so any answer that carries its text has escaped the
        // folder.
        std::ofstream(dir_ / "secret.mp3", std::ios::binary) << "not for the players";
        store_ = std::make_unique<SqliteStore>(dir_ / "kavra-services.db");
        server_ = std::make_unique<HttpServer>(*store_, dir_);
        server_->SetMusicFolder(dir_ / "musik");
        port_ = server_->Start("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
    }
    void TearDown() override {
        server_->Stop();
        server_->Wait();
        server_.reset();
        store_.reset();
        std::filesystem::remove_all(dir_);
    }
    httplib::Result Get(const std::string& path, const std::string& range = {}) {
        httplib::Client client("127.0.0.1", port_);
        httplib::Headers headers;
        // The Range header is sent only when one is given.
        if (!range.empty()) headers.emplace("Range", range);
        return client.Get(path, headers);
    }

    std::filesystem::path dir_;
    std::string bytes_;
    std::unique_ptr<SqliteStore> store_;
    std::unique_ptr<HttpServer> server_;
    int port_ = 0;
};

// A whole file gets 200, audio/mpeg and Accept-Ranges. A range gets 206 with a Content-Range of
// first-last/size, so "-100" of 1000 gives "bytes 900-999/1000".
TEST_F(MusicServer, AnswersWholeFilesAndRanges) {
    auto whole = Get("/musik/Band~Song.mp3");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->body, bytes_);
    EXPECT_EQ(whole->get_header_value("Content-Type"), "audio/mpeg");
    EXPECT_EQ(whole->get_header_value("Accept-Ranges"), "bytes");

    struct Case {
        const char* range;
        std::size_t first, length;
        const char* contentRange;
    };
    const Case cases[] = {
        {"bytes=0-9", 0, 10, "bytes 0-9/1000"},
        {"bytes=500-", 500, 500, "bytes 500-999/1000"},
        {"bytes=-100", 900, 100, "bytes 900-999/1000"},
        {"bytes=990-5000", 990, 10, "bytes 990-999/1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        auto part = Get("/musik/Band~Song.mp3", c.range);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->status, 206);
        EXPECT_EQ(part->get_header_value("Content-Range"), c.contentRange);
        EXPECT_EQ(part->body, bytes_.substr(c.first, c.length));
    }

    for (const char* range : {"bytes=1000-", "bytes=4000-5000", "bytes=-0"}) {
        SCOPED_TRACE(range);
        auto refused = Get("/musik/Band~Song.mp3", range);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 416);
        EXPECT_EQ(refused->get_header_value("Content-Range"), "bytes */1000");
    }

    auto playlist = Get("/musik/_playlist.html");
    ASSERT_TRUE(playlist);
    EXPECT_EQ(playlist->status, 200);
    EXPECT_EQ(playlist->body, "Band~Song.mp3\n");
}

// Every path gets a status of at least 400 and never the outside file's text. This includes plain
// and percent-encoded "..", the bare folder and the database beside it.
TEST_F(MusicServer, NothingOutsideTheOfferedFiles) {
    for (const char* path : {"/musik/missing.mp3", "/musik/../secret.mp3", "/musik/%2e%2e/secret.mp3",
                             "/musik/..%2fsecret.mp3", "/musik/", "/musik/kavra-services.db"}) {
        SCOPED_TRACE(path);
        auto reply = Get(path);
        ASSERT_TRUE(reply);
        EXPECT_GE(reply->status, 400);
        EXPECT_EQ(reply->body.find("not for the players"), std::string::npos);
    }
}

// Without SetMusicFolder, /musik/ answers 404. Store and server live in a block, so both are
// destroyed before the folder is removed.
TEST(MusicServerOff, WithoutAFolderTheMusicPathIsNotServed) {
    const auto dir = std::filesystem::temp_directory_path() / ("kavra-music-off-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        SqliteStore store(dir / "kavra-services.db");
        HttpServer server(store, dir);
        const int port = server.Start("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        httplib::Client client("127.0.0.1", port);
        auto reply = client.Get("/musik/_playlist.html");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 404);
        server.Stop();
        server.Wait();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kavra::server
