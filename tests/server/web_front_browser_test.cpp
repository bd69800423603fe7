// The web front as a visitor sees it: kavra-server runs on loopback with a fresh data folder, the
// game's own web requests store results, and headless Chromium loads every page at phone and
// desktop width. A page must load without a single console message or failed file, fit a 360 px
// screen, show what was stored (hostile texts as text) and speak the language that was asked for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "server_ports.h"
#include "headless_chromium.h"
#include "net/web/curl_transport.h"
#include "net/web/requests.h"
#include "test_store.h"

// The process environment, handed to posix_spawn so every server child inherits the test's
// environment variables.
extern char** environ;

namespace kavra::web {
namespace {

namespace fs = std::filesystem;
using test_support::HeadlessChromium;

// Nick that would close an attribute and open an italic element if pasted raw; the page test
// expects it verbatim in innerText and no i element in the DOM.
constexpr const char* kHostileNick = "\"><i>x";
// City that would run script if inserted unescaped; each page must show it as text and hold zero
// script elements.
constexpr const char* kHostileCity = "<script>alert(1)</script>";

// Appends a newline after every line, so an empty list gives an empty string; used both to search
// a load's problems and to print them on failure.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// Whether the page fits the width of the screen, without scrolling sideways.
bool FitsTheScreen(HeadlessChromium& browser, int width) {
    // Evaluate returns text, so both widths come back as strings and are compared as text or
    // parsed below.
    const std::string clientWidth = browser.Evaluate("String(document.documentElement.clientWidth)");
    const std::string scrollWidth = browser.Evaluate("String(document.documentElement.scrollWidth)");
    // Below 600 px the viewport must report exactly the asked width; at any width the document
    // must not scroll sideways. Example: asked 360, clientWidth "360", scrollWidth "500" gives 500
    // > 360, so false. An empty scrollWidth counts as not fitting and stops before stoi is
    // reached.
    return (width >= 600 || clientWidth == std::to_string(width)) && !scrollWidth.empty() &&
           std::stoi(scrollWidth) <= std::stoi(clientWidth);
}

// kavra-server with a data folder of its own, stopped with SIGTERM.
class ServerProcess {
public:
    // Order matters: a fresh folder, then the database, then two one-shot news runs that are
    // waited for, and only then the long-running server.
    ServerProcess() {
        // The folder name carries the pid so concurrent test processes do not share it; remove_all
        // clears anything left from an earlier process with the same pid.
        dir_ = fs::temp_directory_path() / ("kavra-web-front-browser-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Built before any spawn, because Spawn appends this database's ServerArguments to every
        // command line.
        database_ = std::make_unique<server::testing::TestDatabase>(dir_);
        // News comes from the operator's command, as on a real server.
        Run({"--data", dir_.string(), "--add-news", "The weekly cup starts on Friday."});
        // This item holds a newline and markup; the pages must keep both as plain text, which the
        // page test checks through innerText.
        Run({"--data", dir_.string(), "--add-news", "Line one\nLine two <b>not bold</b>"});
        // Table 3 is served, so that seats can be taken there; both ports are ones the server finds free.
        const fs::path portFile = dir_ / "ports";
        // Port 0 for both listeners lets the server choose; it writes the chosen ports into the
        // port file, which is read back just below.
        pid_ = Spawn({"--data", dir_.string(), "--listen", "127.0.0.1:0", "--table-port", "0", "--tables", "3",
                      "--port-file", portFile.string()});
        // The callback reaps the server if it has already exited, setting pid_ to -1 so Stop skips
        // it, and reports true once no server is running.
        const auto ports = server::test_support::WaitForPortFile(portFile, [this] {
            if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
            return pid_ <= 0;
        });
        // Only the web port is kept. On failure port_ stays 0, which SetUp's ASSERT_GT turns into
        // a failed test.
        if (ports) port_ = ports->web;
        else Stop();
    }
    // The server stops first so nothing still uses the database or folder, then the database goes,
    // then the folder is deleted.
    ~ServerProcess() {
        Stop();
        database_.reset();
        fs::remove_all(dir_);
    }
    // 0 means the server never reported its ports.
    int Port() const { return port_; }
    // Always the loopback address the server was told to listen on, with the port it chose.
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    // kavra-server with `args` and the test's database.
    pid_t Spawn(std::vector<std::string> args) const {
        // Database arguments follow the caller's, so the news runs and the server all point at the
        // same database.
        for (auto& arg : database_->ServerArguments()) args.push_back(std::move(arg));
        // argv[0] is the executable path; the pointers stay valid because args lives until this
        // call returns, after posix_spawn has copied them.
        std::vector<char*> argv = {const_cast<char*>(KAVRA_SERVER_EXE)};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Server output goes to /dev/null on stdout and stderr so it does not fill the test log;
        // stdin stays inherited.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        // On failure pid is reset to -1, so callers only need to test pid > 0.
        if (posix_spawn(&pid, KAVRA_SERVER_EXE, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    // Blocks until the one-shot child exits; its exit status is not inspected, and a failed spawn
    // waits for nothing.
    void Run(const std::vector<std::string>& args) const {
        const pid_t pid = Spawn(args);
        if (pid > 0) ::waitpid(pid, nullptr, 0);
    }
    // SIGTERM first, then a poll every 25 ms for up to 200 rounds (about 5 s); if the server still
    // runs, SIGKILL and a blocking wait so no zombie remains.
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        bool ended = false;
        for (int i = 0; i < 200 && !ended; ++i) {
            ended = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (!ended) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        // Makes a second Stop, such as the destructor's after a failed start, a no-op.
        pid_ = -1;
    }

    fs::path dir_;
    std::unique_ptr<server::testing::TestDatabase> database_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// Each test gets its own server, its own stored data and a fresh browser; without a Chromium
// executable the test is skipped.
class WebFrontInBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string chromium = HeadlessChromium::Executable();
        if (chromium.empty()) GTEST_SKIP() << "no chromium (scripts/install-deps.sh installs it)";
        // The server must be up before storing, and the browser starts only after storing, so
        // every page sees the full data set.
        server_ = std::make_unique<ServerProcess>();
        ASSERT_GT(server_->Port(), 0);
        // A failed ASSERT inside this helper only leaves the helper, so SetUp goes on to start the
        // browser.
        StoreThroughTheServices();
        browser_ = std::make_unique<HeadlessChromium>(chromium);
        ASSERT_TRUE(browser_->Running());
    }

    // What players' games send: accounts with their game records, a completed cycle's result,
    // world results, two seats taken, a start report, a like and a game report.
    void StoreThroughTheServices() {
        // Data arrives through the same client calls the game makes, so the pages are checked
        // against what the real service handlers write.
        CurlTransport net;
        const std::string account = server_->Url("/account"), world = server_->Url("/world");
        struct Player {
            const char* nick;
            const char* city;
            const char* country1;
            const char* country2;
            double rating;
        };
        // One Cyrillic city to check UTF-8 survives the whole path, and one player made entirely
        // of hostile text.
        const Player players[] = {{"Vera", "Омск", "Russia", "1-001", 31.4},
                                  {"Hans", "Bonn", "Germany", "1-016", 12.2},
                                  {kHostileNick, kHostileCity, "Atlantis", "9-999", 5.5}};
        for (const Player& player : players) {
            TZuZUser user;
            // Passwords are "pass-" plus the nick; seats below reuse them, and no page may show
            // "pass-".
            user.Nick = player.nick, user.Pw = "pass-" + std::string(player.nick), user.City = player.city;
            user.Country1 = player.country1, user.Country2 = player.country2, user.Sex = 'M';
            // The e-mail and date are stored but must never appear on any page.
            user.EMail = "private@mail.example.org", user.DateR = "13.12.2026";
            ASSERT_EQ(RegisterAccount(net, account, user), TokenReply::Done) << player.nick;
            TZuZGame game;
            // Each record starts at 50 games; ratings appear with two decimals on /web/top/1, e.g.
            // 31.4 as "31.40".
            game.Kon = 50, game.Rating = player.rating, game.Sessions = 1;
            ASSERT_TRUE(SaveGameRecord(net, account, player.nick, user.Pw, game)) << player.nick;
        }
        // Vera's cycle as the game plays it: five sessions, each booked (ten more games) under
        // her password and settled afterwards, the fifth with one more finished cycle.
        for (int session = 1; session <= 5; ++session) {
            TZuZGame game;
            // Booking step of a session: the game count grows by ten each time, 60 in session 1 up
            // to 100 in session 5.
            game.Kon = 50 + session * 10, game.Rating = 31.4, game.Sessions = 1;
            ASSERT_TRUE(SaveGameRecord(net, account, "Vera", "pass-Vera", game)) << session;
            // Settling step: sessions 1 to 4 keep Sessions 1 with KonL at session * 10 (30 in
            // session 3); session 5 raises Sessions to 2 with KonL 0.
            game.Sessions = session == 5 ? 2 : 1, game.KonL = session == 5 ? 0 : session * 10;
            ASSERT_TRUE(SaveGameRecord(net, account, "Vera", "pass-Vera", game)) << session;
        }
        // Out-parameter written by WorldResult; its value is never checked here.
        int place = 0;
        TZuZRecord cycle;
        // The only account-category result, so /web/top/2 expects 640 and "Number of games: 1".
        cycle.GID = kWorldCategoryAccount, cycle.Nick = "Vera", cycle.City = "Омск", cycle.Country = "Russia";
        cycle.Score = 640, cycle.R07 = "W", cycle.R09 = "#", cycle.R10 = "#";
        ASSERT_TRUE(WorldResult(net, world, cycle, place));
        // Three Windows-category rows give /web/top/3 its "Number of games: 3"; the single Android
        // row is all /web/top/4 shows.
        const struct {
            int category;
            const char* nick;
            const char* city;
            const char* country;
            int score;
        } results[] = {{kWorldCategory, "Vera", "Омск", "1-001", 520},
                       {kWorldCategory, "Hans", "Bonn", "1-016", 310},
                       {kWorldCategory, kHostileNick, kHostileCity, "9-999", 150},
                       {kWorldCategoryAndroid, "Droid", "Brno", "Czech_Republic", 77}};
        for (const auto& r : results) {
            TZuZRecord row;
            row.GID = r.category, row.Nick = r.nick, row.City = r.city, row.Country = r.country, row.Score = r.score;
            row.R07 = "M", row.R09 = "#", row.R10 = "#";
            ASSERT_TRUE(WorldResult(net, world, row, place)) << r.nick;
        }
        const std::string tour = server_->Url("/tour");
        // Both seats are at table 3, the table the server was started with; the front page expects
        // "2/40" and /web/tables both names.
        for (const auto& [nick, seat] : {std::pair{"Vera", 1}, std::pair{"Hans", 2}}) {
            SeatRequest request;
            request.table = 3, request.seat = seat, request.password = "pass-" + std::string(nick);
            TZuZClient client;
            client.Nick = nick, client.City = seat == 1 ? "Омск" : "Bonn";
            // The address is stored with the seat but must never be visible on a page.
            client.Country = seat == 1 ? "Russia" : "Germany", client.Sex = 'M', client.IP = "198.51.100.23";
            ASSERT_EQ(TakeOrLeaveSeat(net, tour, request, client), TokenReply::Done) << nick;
        }
        const std::string stat = server_->Url("/stat");
        int number = 0;
        // Two starts, one with 1 and one with 0 as last argument, give "Number of starts 2" and
        // "Number of unique starts 1" on /web/stats.
        ASSERT_TRUE(StartReport(net, stat, kWorldCategory, 1, 1, number));
        ASSERT_TRUE(StartReport(net, stat, kWorldCategory, 1, 0, number));
        // Becomes "Last Like Hans" on the statistics page.
        ASSERT_TRUE(Like(net, stat, kWorldCategory, 1, "Hans", number));
        // Element 0 (50) and element 5 (2) surface as "Games played with PC 50" and "Games played
        // Online 2".
        ASSERT_TRUE(GameReport(net, stat, kWorldCategory, {50, 1, 120, 0, 0, 2, 0, 0, 0, 0, 0, 0}, number));
    }

    // Declared before browser_, so the browser is destroyed first and the server after it.
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<HeadlessChromium> browser_;
};

// The watch itself: a console message and a file that cannot load are reported, and a page wider
// than a phone is seen to be.
TEST(BrowserWatch, ReportsConsoleMessagesFailedLoadsAndPagesWiderThanTheScreen) {
    const std::string chromium = HeadlessChromium::Executable();
    if (chromium.empty()) GTEST_SKIP() << "no chromium (scripts/install-deps.sh installs it)";
    HeadlessChromium browser(chromium);
    ASSERT_TRUE(browser.Running());
    // A data: page with an image from loopback port 1 and a console.error call; both must appear
    // in the load's problems.
    const auto load = browser.Open(
        "data:text/html,<p>x</p><img src='http://127.0.0.1:1/none.png'><script>console.error('boom')</script>", 800,
        600);
    EXPECT_TRUE(load.loaded);
    const std::string problems = Joined(load.problems);
    EXPECT_NE(problems.find("console.error: boom"), std::string::npos) << problems;
    EXPECT_NE(problems.find("failed to load"), std::string::npos) << problems;
    // At 800 px only the no-sideways-scroll check applies, and a bare paragraph passes it.
    EXPECT_TRUE(FitsTheScreen(browser, 800));

    // With a device-width viewport at 360 px, a 500 px block makes scrollWidth exceed clientWidth,
    // so the check must report false.
    ASSERT_TRUE(browser
                    .Open("data:text/html,<meta name='viewport' content='width=device-width, initial-scale=1'>"
                          "<div style='width:500px'>wide</div>",
                          360, 740)
                    .loaded);
    EXPECT_FALSE(FitsTheScreen(browser, 360));
}

TEST_F(WebFrontInBrowser, EveryPageLoadsCleanlyFitsAPhoneAndShowsWhatWasStored) {
    // Expected visible texts per page. Statistics rows read as label, tab, value because innerText
    // separates table cells with tabs.
    const struct {
        const char* path;
        std::vector<std::string> shown;
    } pages[] = {
        {"/web/",
         {"Results of players around the world", "ACCOUNT. RATING. ALL GAMES", "Number of games: 3", "Server On · 2/40",
          "Line one\nLine two <b>not bold</b>", "The weekly cup starts on Friday."}},
        {"/web/top/1", {"Vera", "Омск", "31.40", "Hans", "12.20", kHostileNick, kHostileCity, "Club members: 3"}},
        {"/web/top/2", {"ACCOUNT. SCORE. GAMES IN CYCLE", "Vera", "640", "Number of games: 1"}},
        {"/web/top/3", {"Vera", "520", "Hans", "310", kHostileNick, kHostileCity, "150", "Number of games: 3"}},
        {"/web/top/4", {"Droid", "Brno", "77", "Number of games: 1"}},
        {"/web/top/5", {"WINDOWS. ONLINE TOURNAMENT", "Nobody has entered this table yet."}},
        {"/web/top/5?by=rating", {"Rating", "Nobody has entered this table yet."}},
        {"/web/top/6", {"kept by each player's own game"}},
        {"/web/top/7", {"kept by each player's own game"}},
        {"/web/tables", {"Server On", "Table № 3", "Vera", "Омск", "Hans", "Bonn", "Free", "Table № 10"}},
        {"/web/stats",
         {"Number of starts\t2", "Number of unique starts\t1", "Likes\t1", "Last Like\tHans",
          "Games played with PC\t50", "Games played Online\t2"}},
        {"/web/news", {"№ 2", "Line one\nLine two <b>not bold</b>", "№ 1", "The weekly cup starts on Friday."}},
    };
    // Flag pictures depend on a file on the host, so the flag check at the end runs only when that
    // picture exists.
    const bool flags = fs::exists("/usr/share/flags/countries/16x11/ru.png");
    for (const auto& page : pages) {
        for (const auto& [width, height] : {std::pair{360, 740}, std::pair{1280, 800}}) {
            SCOPED_TRACE(std::string(page.path) + " at " + std::to_string(width) + " px");
            const auto load = browser_->Open(server_->Url(page.path), width, height);
            ASSERT_TRUE(load.loaded);
            EXPECT_TRUE(load.problems.empty()) << Joined(load.problems);
            // No Accept-Language is passed here, so every page must fall back to English.
            EXPECT_EQ(browser_->Evaluate("document.documentElement.lang"), "en");
            // The style sheet is the page's own and is applied under the page's policy.
            EXPECT_EQ(browser_->Evaluate("getComputedStyle(document.querySelector('header')).display"), "flex");
            EXPECT_TRUE(FitsTheScreen(*browser_, width))
                << "wider than the screen: " << browser_->Evaluate("String(document.documentElement.scrollWidth)");
            // Zero script, i or b elements: hostile nicks and the news markup must arrive as text,
            // never as elements.
            EXPECT_EQ(browser_->Evaluate("String(document.querySelectorAll('script, i, b').length)"), "0");
            // Every image must have finished and decoded, so a broken flag or missing picture
            // fails the page.
            EXPECT_EQ(browser_->Evaluate("String([...document.images].every(i => i.complete && i.naturalWidth > 0))"),
                      "true");
            // innerText is what a visitor reads, so the hostile strings are expected literally
            // here.
            const std::string text = browser_->Evaluate("document.body.innerText");
            for (const std::string& expected : page.shown)
                EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
            // None of the private values sent in StoreThroughTheServices may be readable on any
            // page.
            for (const char* secret : {"mail.example.org", "198.51.100.23", "pass-"})
                EXPECT_EQ(text.find(secret), std::string::npos) << secret;
        }
    }
    if (flags) {
        // The first flag on the Windows page belongs to the top row, 520 with country code 1-001,
        // whose picture must carry the name Russia.
        browser_->Open(server_->Url("/web/top/3"), 1280, 800);
        EXPECT_EQ(browser_->Evaluate("document.querySelector('img.flag').getAttribute('alt')"), "Russia");
    }
}

TEST_F(WebFrontInBrowser, TheChooserAndTheBrowsersLanguagesPickTheLanguage) {
    // Russian leads the browser's languages, so the front page title and headings must be Russian.
    auto load = browser_->Open(server_->Url("/web/"), 360, 740, "ru-RU,ru;q=0.9,en;q=0.5");
    ASSERT_TRUE(load.loaded);
    EXPECT_TRUE(load.problems.empty()) << Joined(load.problems);
    EXPECT_EQ(browser_->Evaluate("document.documentElement.lang"), "ru");
    EXPECT_EQ(browser_->Evaluate("document.querySelector('h1').innerText"), "Кавра");
    EXPECT_NE(browser_->Evaluate("document.body.innerText").find("Статистика"), std::string::npos);

    // A choice from the list wins over the browser's languages and stays with the visitor's links.
    load = browser_->FollowWith("document.querySelector('.languages a[hreflang=ja]').click()");
    ASSERT_TRUE(load.loaded);
    EXPECT_TRUE(load.problems.empty()) << Joined(load.problems);
    EXPECT_EQ(browser_->Evaluate("document.documentElement.lang"), "ja");
    // The news link is found by its relative href; after following it the query must still carry
    // lang=ja.
    load = browser_->FollowWith("document.querySelector('header nav a[href^=news]').click()");
    ASSERT_TRUE(load.loaded);
    EXPECT_EQ(browser_->Evaluate("location.pathname + location.search"), "/web/news?lang=ja");
    EXPECT_EQ(browser_->Evaluate("document.querySelector('h1').innerText"), "ニュース");
    // Switching language from the news page stays on the news page with the new code.
    load = browser_->FollowWith("document.querySelector('.languages a[hreflang=ko]').click()");
    ASSERT_TRUE(load.loaded);
    EXPECT_EQ(browser_->Evaluate("location.pathname + location.search"), "/web/news?lang=ko");
    EXPECT_EQ(browser_->Evaluate("document.querySelector('h1').innerText"), "뉴스");

    // The unknown xx-YY is skipped and German wins over French by its higher q value.
    load = browser_->Open(server_->Url("/web/stats"), 1280, 800, "xx-YY, de;q=0.5, fr;q=0.4");
    ASSERT_TRUE(load.loaded);
    EXPECT_EQ(browser_->Evaluate("document.documentElement.lang"), "de");
    EXPECT_EQ(browser_->Evaluate("document.querySelector('h1').innerText"), "Statistik");

    // The server's address alone leads to the front.
    load = browser_->Open(server_->Url("/"), 1280, 800, "it");
    ASSERT_TRUE(load.loaded);
    EXPECT_EQ(browser_->Evaluate("location.pathname"), "/web/");
    EXPECT_EQ(browser_->Evaluate("document.documentElement.lang"), "it");
}

}  // namespace
}  // namespace kavra::web
