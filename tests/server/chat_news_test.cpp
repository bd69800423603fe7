// The chat (the world table of game 100), the guest book (game 101, kept alike) and the news page, against a real
// server on loopback and read with the game's own requests and reply rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "net/web/curl_transport.h"
#include "net/web/requests.h"
#include "records/codec1251.h"
#include "server/http_server.h"
#include "server/services.h"
#include "test_store.h"

namespace kavra::server {
namespace {

namespace fs = std::filesystem;

class ChatNewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("kavra-chat-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "pictures");
        database_ = std::make_unique<testing::TestDatabase>(dir_);
        store_ = database_->Open();
        server_ = std::make_unique<HttpServer>(*store_, dir_);
    }
    void Start() {
        const int port = server_->Start("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        base_ = "http://127.0.0.1:" + std::to_string(port);
    }
    void TearDown() override {
        net_.reset();  // its kept-alive connection would hold the server's stop
        server_.reset();
        store_.reset();
        database_.reset();
        fs::remove_all(dir_);
    }
    // Posts a line as the game does: the client's number is a guess the server replaces.
    bool Post(const std::string& nick, const std::string& text, int guessedNumber = 1,
              const std::string& date = "12.00_13.12.2026_Kavra") {
        web::TZuZRecord row;
        row.GID = board_;
        row.Nick = nick, row.City = "Omsk", row.Country = "1-001", row.R07 = "W";
        row.Score = guessedNumber;
        row.R09 = text, row.R10 = date;
        int number = 0;
        return web::WorldResult(*net_, base_ + "/world", row, number);
    }
    // Posts lines that try to break the list, and checks what is read back.
    void CheckHostileLines();
    web::Rows<web::TZuZRecord> Lines() {
        web::Rows<web::TZuZRecord> rows;
        EXPECT_TRUE(web::WorldTopTen(*net_, base_ + "/world", board_, rows));
        return rows;
    }

    fs::path dir_;
    std::unique_ptr<testing::TestDatabase> database_;
    std::unique_ptr<ServiceStore> store_;
    std::unique_ptr<HttpServer> server_;
    std::string base_;
    int board_ = web::kChatCategory;  // where Post and Lines write and read
    std::unique_ptr<web::CurlTransport> net_ = std::make_unique<web::CurlTransport>();
};

TEST_F(ChatNewsTest, LinesAreNumberedByTheServerAndTheListAnswersTheLatestTenNewestFirst) {
    Start();
    // Two players who read the same latest number both guess 1: neither line is lost.
    ASSERT_TRUE(Post("Vera", "Hello!", 1));
    ASSERT_TRUE(Post("Tom", "Hi,Vera", 1));
    for (int i = 3; i <= 12; ++i) ASSERT_TRUE(Post("Vera", "line" + std::to_string(i), 999));
    const auto rows = Lines();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k].Score, 12 - static_cast<int>(k)) << "row " << k;
        EXPECT_EQ(rows[k].R09, "line" + std::to_string(12 - k));
    }
    EXPECT_EQ(rows[0].Nick, "Vera");
    EXPECT_EQ(rows[0].City, "Omsk");
    EXPECT_EQ(rows[0].Country, "1-001");
    EXPECT_EQ(rows[0].R07, "W");
    EXPECT_EQ(rows[0].R10, "12.00_13.12.2026_Kavra");
    // The chat's table is its own: the world results are untouched.
    EXPECT_EQ(store_->WorldCount(815), 0);
}

TEST_F(ChatNewsTest, HostileLinesAreFilteredAndNeverBreakTheList) {
    Start();
    for (const int board : {web::kChatCategory, web::kGuestBookCategory}) {
        SCOPED_TRACE(board);
        board_ = board;
        CheckHostileLines();
    }
    // Each board keeps its own lines.
    EXPECT_EQ(store_->WorldCount(kChatCategory), store_->WorldCount(kGuestBookCategory));
}

void ChatNewsTest::CheckHostileLines() {
    struct Case {
        std::string sent;      // UTF-8, as typed
        std::string expected;  // as read back
    };
    const std::string longLine(200, 'x');
    const Case cases[] = {
        {"$*#~", "____"},
        {"Who plays?", "Who_plays?"},
        {"a$b*c~d", "a_b_c_d"},
        {"say \"hi\" 'bye'", "say__hi___bye_"},
        {"Привет,мир!", "Привет,мир!"},
        {"日本語", "???"},  // the request's conversion gives "?" for each (the game sends "_")
        {"%24%2A%00", "_24_2A_00"},
        {longLine, std::string(kChatLineBytes, 'x')},
    };
    for (const Case& c : cases) ASSERT_TRUE(Post("Vera", c.sent)) << c.sent;
    const auto rows = Lines();
    const std::size_t n = std::size(cases);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& row = rows[n - 1 - i];
        EXPECT_EQ(row.R09, cases[i].expected) << cases[i].sent;
        EXPECT_EQ(row.Nick, "Vera") << "every field stays in its place";
        EXPECT_EQ(row.R10, "12.00_13.12.2026_Kavra");
    }
    // A hostile date text cannot break the record either, and an empty line is refused.
    ASSERT_TRUE(Post("Tom", "ok", 1, "1*2$3 4~5"));
    EXPECT_EQ(Lines()[0].R10, "1_2_3_4_5");
    EXPECT_FALSE(Post("Tom", ""));
    // The game escapes "&" in a text body, so the line arrives whole and the "&" is filtered like any
    // other character outside the allowed set.
    ASSERT_TRUE(Post("Tom", "fish & chips"));
    EXPECT_EQ(Lines()[0].R09, "fish___chips");
    // A nick that is not one is refused as in every other table.
    EXPECT_FALSE(Post("a b", "hello"));
    EXPECT_EQ(store_->WorldCount(board_), static_cast<int>(n) + 2);
}

TEST_F(ChatNewsTest, TheNewsPageCarriesTheLatestNumberAndEscapedItems) {
    Start();
    EXPECT_EQ(web::ReadNewsNumber(*net_, base_ + "/news/"), 0) << "no news yet";
    store_->AddNews("Kavra 1.0 is out", "2026-12-01");
    store_->AddNews("<script>alert('x')</script> & \"friends\"\nsecond line", "2026-12-13");
    EXPECT_EQ(web::ReadNewsNumber(*net_, base_ + "/news/"), 2);

    std::string page;
    {
        const auto bytes = net_->GetBytes(base_ + "/news/", web::ReadTimeout::Short);
        ASSERT_TRUE(bytes);
        page = *bytes;
    }
    EXPECT_NE(page.find("ZuZNews00002"), std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;friends&quot;<br>"),
              std::string::npos);
    EXPECT_LT(page.find("second line"), page.find("Kavra 1.0 is out")) << "newest first";
}

TEST(NewsText, OnlyTextThatThePageCanShowIsTaken) {
    const std::string tooLong(kNewsTextBytes + 1, 'a');
    const struct {
        std::string text;
        std::optional<std::string> taken;
    } cases[] = {
        {"  New tables!\r\n", "New tables!"},
        {"two\r\nlines\tand a tab", "two\nlines and a tab"},
        {"Новые столы 新しい", "Новые столы 新しい"},
        {"", std::nullopt},
        {" \n ", std::nullopt},
        {"bell\a", std::nullopt},
        {"\xC0\x80 overlong", std::nullopt},
        {"cut \xE2\x82", std::nullopt},
        {"\xED\xA0\x80 surrogate", std::nullopt},
        {tooLong, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckNewsText(c.text), c.taken) << c.text;
}

TEST_F(ChatNewsTest, APausedServerSaysSoInItsDirectory) {
    server_->SetWorldPaused(true);
    Start();
    const auto directory = net_->GetBytes(base_ + "/directory", web::ReadTimeout::Short);
    ASSERT_TRUE(directory);
    EXPECT_NE(directory->find("WTGamesPause"), std::string::npos);
    EXPECT_NE(directory->find("NewsPath"), std::string::npos);
}

}  // namespace
}  // namespace kavra::server
