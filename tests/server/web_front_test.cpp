// The public web front as pure functions over a real store: which language a page speaks, what each
// page shows of the store and what it never shows, escaping of player text, flags, unknown paths
// and bad query values; and the route glue of the HTTP server.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "protocol/web_fields.h"
#include "server/http_server.h"
#include "server/web_front/language.h"
#include "server/web_front/texts.h"
#include "server/web_front/web_front.h"
#include "tests/server/test_store.h"
#include "words/words.h"

namespace kavra::server::web_front {
namespace {

namespace fs = std::filesystem;
namespace web = protocol::web;

// Every page the front serves, both tournament sort orders included; the privacy and escaping
// tests walk them all.
constexpr const char* kPages[] = {
    "/web/",      "/web/top/1",  "/web/top/2", "/web/top/3", "/web/top/4",           "/web/top/5",         "/web/top/6",
    "/web/top/7", "/web/tables", "/web/stats", "/web/news",  "/web/top/5?by=rating", "/web/top/5?by=games"};

// Case-sensitive exact match on the first header with that name; an empty string when it is
// absent.
std::string Header(const Reply& reply, std::string_view name) {
    for (const auto& [key, value] : reply.headers)
        if (key == name) return value;
    return {};
}

// The text between the first `from` after `start` and the next `to`.
std::string Between(const std::string& text, std::string_view from, std::string_view to, std::size_t start = 0) {
    // Example: Between("a<x>b</x>", "<x>", "</x>") gives "b"; a missing `from` gives an empty
    // string.
    const auto begin = text.find(from, start);
    if (begin == std::string::npos) return {};
    const auto end = text.find(to, begin + from.size());
    // When `to` is missing, everything after `from` is returned.
    return text.substr(begin + from.size(), end == std::string::npos ? std::string::npos : end - begin - from.size());
}

// Each part must start after the end of the one before, so the parts cannot overlap; an empty list
// counts as in order.
bool InOrder(const std::string& text, const std::vector<std::string>& parts) {
    std::size_t at = 0;
    for (const auto& part : parts) {
        at = text.find(part, at);
        if (at == std::string::npos) return false;
        at += part.size();
    }
    return true;
}

class WebFrontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static and atomic so every test in this process gets a distinct folder, even when tests
        // share one pid.
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("kavra-web-front-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "flags");
        // ru.png is the only picture in the flag folder; the flag tests rely on every other name
        // being absent.
        std::ofstream(dir_ / "flags" / "ru.png", std::ios::binary) << kFlagBytes;
        settings_.flagFolder = dir_ / "flags";
        database_ = std::make_unique<testing::TestDatabase>(dir_);
        // The store comes from the test database, so TearDown must drop store_ before database_.
        store_ = database_->Open();
    }
    void TearDown() override {
        store_.reset();
        database_.reset();
        fs::remove_all(dir_);
    }

    Reply Get(std::string_view target, std::string_view acceptLanguage = {}) {
        // Calls the front directly, without an HTTP server; an empty acceptLanguage means no
        // browser preference.
        return Serve(RequestOf(target, acceptLanguage), *store_, settings_);
    }

    void AddAccount(const std::string& nick, const std::string& city, const std::string& country, double rating) {
        Account account;
        // The hash, e-mail and r04 value 4321 are stored so the privacy test can prove no page
        // shows them.
        account.nick = nick, account.passwordHash = "$argon2id$v=19$secret-hash", account.city = city;
        account.country1 = "Russia", account.country2 = country, account.sex = "M";
        account.email = nick + "@mail.example.org", account.r04 = 4321;
        ASSERT_TRUE(store_->CreateAccount(account));
        GameRecord record;
        // A game record is saved with each account so it appears in the rating table.
        record.kon = 20, record.rating = rating;
        ASSERT_TRUE(store_->SaveGameRecord(nick, record));
    }

    // Served back byte for byte by the flag test.
    static constexpr const char* kFlagBytes = "\x89PNG not really";
    fs::path dir_;
    Settings settings_;
    std::unique_ptr<testing::TestDatabase> database_;
    std::unique_ptr<ServiceStore> store_;
};

TEST_F(WebFrontTest, LanguageComesFromTheChoiceThenTheBrowserThenEnglish) {
    const struct {
        const char* target;
        const char* acceptLanguage;
        const char* language;
        bool chosen;
    } cases[] = {
        {"/web/", "", "en", false},
        {"/web/", "de-DE,de;q=0.9,en;q=0.8", "de", false},
        {"/web/", "pt-BR,pt;q=0.9,ru;q=0.5,en;q=0.4", "ru", false},
        {"/web/", "en;q=0.1, ja", "ja", false},
        {"/web/", "zh-Hant-TW", "zh", false},
        {"/web/", "ko;q=0", "en", false},
        {"/web/", "*", "en", false},
        {"/web/", "fr;q=2, it;q=0.3", "it", false},
        {"/web/", "%%%;;;q=abc,,,", "en", false},
        {"/web/stats?lang=cs", "de", "cs", true},
        {"/web/stats?lang=KO", "", "ko", true},
        {"/web/stats?lang=xx", "fr", "fr", false},
        {"/web/stats?lang=", "es", "es", false},
        {"/web/stats?lang=de&lang=fr", "", "de", true},
        {"/web/stats?lang=%64%65", "", "de", true},
    };
    // Cases: q defaults to 1, so "ja" beats "en;q=0.1"; "zh-Hant-TW" matches by its first subtag;
    // q=0 refuses a language; a q above 1 drops that entry, leaving "it"; lang= is
    // case-insensitive and percent-decoded ("%64%65" is "de"); an unknown or empty lang falls
    // through to the browser; the first of two lang values wins.
    for (const auto& c : cases) {
        const Reply reply = Get(c.target, c.acceptLanguage);
        SCOPED_TRACE(std::string(c.target) + " / " + c.acceptLanguage);
        EXPECT_EQ(reply.status, 200);
        // The html lang attribute and the Content-Language header must agree in every case.
        EXPECT_NE(reply.body.find("<html lang=\"" + std::string(c.language) + "\">"), std::string::npos);
        EXPECT_EQ(Header(reply, "Content-Language"), c.language);
        // Always Accept-Language, because the same URL can answer in different languages.
        EXPECT_EQ(Header(reply, "Vary"), "Accept-Language");
        // An explicit choice travels along in the site's links; a browser's own choice need not.
        const std::string link = Between(reply.body, "<a href=\"", "\"", reply.body.find("<nav>"));
        EXPECT_EQ(link.find(std::string("lang=") + c.language) != std::string::npos, c.chosen) << link;
        EXPECT_EQ(link.find("lang=") != std::string::npos, c.chosen) << link;
    }
    EXPECT_NE(Get("/web/news", "ja").body.find("<h1>ニュース</h1>"), std::string::npos);
    EXPECT_NE(Get("/web/news?lang=ru").body.find("<h1>Новости</h1>"), std::string::npos);
}

TEST_F(WebFrontTest, TheChooserLinksEveryLanguageToTheSamePageWithItsOwnValues) {
    // A deep page with an extra query value and an explicit language.
    const Reply reply = Get("/web/top/5?by=rating&lang=de");
    // The chooser sits inside a details element whose summary names the current language in that
    // language.
    const std::string chooser = Between(reply.body, "<details class=\"languages\">", "</details>");
    EXPECT_NE(chooser.find("<summary>Sprache: Deutsch</summary>"), std::string::npos);
    for (int language = 0; language < kLanguageCount; ++language) {
        const std::string code(LanguageCode(language));
        // Each link keeps by=rating, escapes the ampersand as &amp; and adds its own code; the
        // path is relative, going up one level from /web/top/5.
        EXPECT_NE(chooser.find("<a href=\"../top/5?by=rating&amp;lang=" + code + "\" hreflang=\"" + code + "\""),
                  std::string::npos)
            << code;
    }
    // The front's root page and a page two levels down both lead to the right files.
    EXPECT_NE(Get("/web/").body.find("href=\"./?lang=ko\""), std::string::npos);
    EXPECT_NE(reply.body.find("href=\"../style.css\""), std::string::npos);
    EXPECT_NE(reply.body.find("<a class=\"brand\" href=\"../?lang=de\""), std::string::npos);
}

TEST_F(WebFrontTest, EveryPageShowsWhatTheStoreHolds) {
    for (const auto& [nick, score, city] :
         {std::tuple{"Vera", 310, "Omsk"}, std::tuple{"Ivan", 520, "Tver"}, std::tuple{"Olga", 120, "Kazan"}}) {
        WorldRow row;
        row.nick = nick, row.score = score, row.city = city, row.country = "1-001";
        store_->AddWorldResult(web::kWorldCategory, row);
    }
    WorldRow android;
    android.nick = "Droid", android.score = 77, android.city = "Brno", android.country = "Czech_Republic";
    store_->AddWorldResult(web::kWorldCategoryAndroid, android);
    // The account page must show this city converted to UTF-8.
    AddAccount("Vera", "\xCE\xEC\xF1\xEA", "1-001", 12.75);  // Омск in Windows-1251
    AddAccount("Ivan", "Tver", "1-016", 30.5);
    // Tournament results as score and games; the comment on the top-ten checks below traces the
    // order.
    ASSERT_TRUE(store_->AddTourResult("Vera", 900, 20));
    ASSERT_TRUE(store_->AddTourResult("Ivan", 300, 90));
    TourSeat seat;
    // The address here must never appear on any page.
    seat.table = 4, seat.seat = 1, seat.nick = "Ivan", seat.city = "Tver", seat.country = "1-016", seat.ip = "10.0.0.7";
    ASSERT_EQ(store_->TakeTourSeat(seat), SeatResult::Done);
    store_->AddStart(web::kWorldCategory, 1, 1);
    store_->AddStart(web::kWorldCategory, 1, 0);
    store_->AddLike(web::kWorldCategory, 1, "Olga");
    std::array<std::int32_t, 12> report{};
    // Element 5 becomes "Games played Online 3" on the statistics page.
    report[5] = 3;
    store_->AddGameReport(web::kWorldCategory, report);
    // News is listed newest first, each with its number and date.
    store_->AddNews("First item", "2026-12-01");
    store_->AddNews("Second item\nwith a second line", "2026-12-02");

    const std::string windows = Get("/web/top/3").body;
    // Ranked by score with places: 520 first, 310 second, 120 third.
    EXPECT_TRUE(InOrder(windows, {"WINDOWS. SCORE. GAMES IN CYCLE", ">1.<", "Ivan", "Tver", ">520<", ">2.<", "Vera",
                                  ">310<", ">3.<", "Olga", ">120<", "Number of games: 3"}))
        << windows;
    EXPECT_TRUE(InOrder(Get("/web/top/4").body, {"Droid", "Brno", ">77<", "Number of games: 1"}));
    // No account-category result was stored, so that table is empty.
    EXPECT_NE(Get("/web/top/2").body.find("Nobody has entered this table yet."), std::string::npos);
    // Ranked by rating, 30.5 before 12.75, each shown with two decimals.
    EXPECT_TRUE(InOrder(Get("/web/top/1").body, {"Ivan", ">30.50<", "Vera", "Омск", ">12.75<", "Club members: 2"}));
    EXPECT_NE(Get("/web/top/6").body.find("kept by each player"), std::string::npos);
    EXPECT_NE(Get("/web/top/7").body.find("kept by each player"), std::string::npos);

    // The tournament's top ten by each criterion: score 900 against 300, deals 20 against 90.
    EXPECT_TRUE(InOrder(Get("/web/top/5").body,
                        {"aria-current=\"true\">Score<", ">Score</th>", "Vera", ">900<", "Ivan", ">300<"}));
    EXPECT_TRUE(InOrder(Get("/web/top/5?by=games").body,
                        {"aria-current=\"true\">Games<", ">Games</th>", "Ivan", ">90<", "Vera", ">20<"}));
    EXPECT_TRUE(InOrder(Get("/web/top/5?by=rating").body, {"aria-current=\"true\">Rating<", ">Rating</th>"}));

    // A server plays tables 1 to 8, table 5 the classic way: tables 9 and 10 are closed, not free.
    for (std::int32_t t = 1; t <= 8; ++t) store_->SetTourTableOwner({t, "127.0.0.1", 9000 + t, t == 5});
    const std::string tables = Get("/web/tables").body;
    // Server Off, because settings_.tablesOn is still false; table 4 shows its player with his
    // tournament record.
    EXPECT_TRUE(InOrder(
        tables, {"Server Off", "Table № 4", "Ivan", "Tver", "Score 300 · Games 90", "Free", "Free", "Free", "Table № 5",
                 "classic deal", "Free", "Table № 9", "Closed", "Closed", "Closed", "Closed", "Table № 10", "Closed"}))
        << tables;
    // Searching from the Table № 6 heading onward finds no further classic mark.
    EXPECT_EQ(tables.find("classic deal", tables.find("Table № 6")), std::string::npos) << "only table 5 is classic";
    EXPECT_EQ(tables.find("Free", tables.find("Table № 9")), std::string::npos) << "no free seat where nobody plays";
    // Only this setting changes the header; the table data stays the same.
    settings_.tablesOn = true;
    EXPECT_NE(Get("/web/tables").body.find("Server On"), std::string::npos);

    EXPECT_TRUE(InOrder(Get("/web/stats").body,
                        {"Number of starts</th><td>2<", "Number of unique starts</th><td>1<", "Likes</th><td>1<",
                         "Last Like</th><td>Olga<", "Games played Online</th><td>3<"}));
    EXPECT_TRUE(InOrder(Get("/web/news").body,
                        {"№ 2", "2026-12-02", "Second item<br>\nwith a second line", "№ 1", "First item"}));
    // Counts follow category order: account 0, Windows 3, Android 1; one taken seat gives 1/40.
    EXPECT_TRUE(InOrder(Get("/web/").body, {"Number of games: 0", "Number of games: 3", "Number of games: 1",
                                            "Server On · 1/40", "Second item"}));
}

TEST_F(WebFrontTest, NoPageShowsPasswordsAddressesEmailOrPoints) {
    // The account brings the hash, the e-mail and the points value 4321.
    AddAccount("Vera", "Omsk", "1-001", 12.75);
    TourSeat seat;
    seat.table = 1, seat.seat = 1, seat.nick = "Vera", seat.ip = "203.0.113.77";
    ASSERT_EQ(store_->TakeTourSeat(seat), SeatResult::Done);
    // Each private value is searched in the raw HTML, not just the visible text.
    for (const char* page : kPages) {
        const std::string body = Get(page).body;
        for (const char* secret : {"argon2", "secret-hash", "mail.example.org", "203.0.113.77", "4321"})
            EXPECT_EQ(body.find(secret), std::string::npos) << page << " shows " << secret;
    }
}

TEST_F(WebFrontTest, PlayerAndOperatorTextIsEscapedOnEveryPage) {
    // Covers all five characters that HTML escaping must change.
    const std::string hostile = "<script>alert(1)</script>\"'&";
    const std::string nick = "\"><i>x";
    WorldRow row;
    row.nick = nick, row.city = hostile, row.country = hostile, row.score = 5;
    // The same hostile row lands in all three world categories, so each world page gets it.
    for (const std::int32_t gid : {web::kWorldCategoryAccount, web::kWorldCategory, web::kWorldCategoryAndroid})
        store_->AddWorldResult(gid, row);
    Account account;
    account.nick = nick, account.city = hostile, account.country1 = hostile, account.country2 = hostile;
    ASSERT_TRUE(store_->CreateAccount(account));
    // A default game record is enough to put the account in the rating table.
    ASSERT_TRUE(store_->SaveGameRecord(nick, GameRecord{}));
    ASSERT_TRUE(store_->AddTourResult(nick, 10, 10));
    TourSeat seat;
    seat.table = 2, seat.seat = 1, seat.nick = nick, seat.city = hostile, seat.country = hostile;
    ASSERT_EQ(store_->TakeTourSeat(seat), SeatResult::Done);
    store_->AddLike(web::kWorldCategory, 1, hostile);
    store_->AddNews(hostile, "2026-12-13");

    // Expected form: < > " ' & become &lt; &gt; &quot; &#39; &amp;.
    const std::string escaped = "&lt;script&gt;alert(1)&lt;/script&gt;&quot;&#39;&amp;";
    for (const char* page : kPages) {
        const std::string body = Get(page).body;
        EXPECT_EQ(body.find("<script"), std::string::npos) << page;
        EXPECT_EQ(body.find("<i>"), std::string::npos) << page;
        // top/6 and top/7 show no stored data, so they are only checked for the absence of raw
        // markup.
        if (std::string_view(page) != "/web/top/6" && std::string_view(page) != "/web/top/7") {
            EXPECT_NE(body.find(escaped), std::string::npos) << page;
        }
    }
    // The hostile nick, escaped, in the Windows table.
    EXPECT_NE(Get("/web/top/3").body.find("&quot;&gt;&lt;i&gt;x"), std::string::npos);
}

TEST_F(WebFrontTest, CountriesShowTheirFlagWhereTheFolderHasItElseTheirName) {
    const struct {
        const char* stored;
        // Both the code "1-001" and the name "Russia" map to ru.png with the country's name as alt
        // text; a known country without a picture shows its full name, with & escaped; an unknown
        // code or name is shown as stored; "1-000" and "#" render nothing.
        const char* shown;  // empty: nothing at all
    } cases[] = {
        {"1-001", "<img class=\"flag\" src=\"../flags/ru.png\" width=\"16\" height=\"11\" alt=\"Russia\""},
        {"Russia", "src=\"../flags/ru.png\""},
        {"Bosnia_Herz.", "<span class=\"country\">Bosnia &amp; Herzegovina</span>"},
        {"4-001", "<span class=\"country\">Argentina</span>"},
        {"Atlantis", "<span class=\"country\">Atlantis</span>"},
        {"1-000", ""},
        {"1-999", "<span class=\"country\">1-999</span>"},
        {"#", ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        WorldRow row;
        row.nick = "P" + std::to_string(i), row.city = "Omsk", row.country = cases[i].stored;
        // Distinct scores keep each row in the table.
        row.score = static_cast<std::int32_t>(i);
        store_->AddWorldResult(web::kWorldCategory, row);
    }
    const std::string page = Get("/web/top/3").body;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto nick = page.find("<span class=\"nick\">P" + std::to_string(i) + "</span>");
        ASSERT_NE(nick, std::string::npos);
        const std::string_view cellStart = "<td class=\"player\">";
        // The cell runs from the start of the player cell to the nick span, so it holds only what
        // the country renders before the nick.
        const auto start = page.rfind(cellStart, nick) + cellStart.size();
        const std::string cell = page.substr(start, nick - start);
        // An empty expectation means nothing at all may come before the nick.
        if (*cases[i].shown) EXPECT_NE(cell.find(cases[i].shown), std::string::npos) << cases[i].stored << ": " << cell;
        else EXPECT_EQ(cell, "") << cases[i].stored;
    }
}

TEST_F(WebFrontTest, FlagPicturesAreServedByTheirPlainNamesOnly) {
    const Reply flag = Get("/web/flags/ru.png");
    EXPECT_EQ(flag.status, 200);
    EXPECT_EQ(flag.contentType, "image/png");
    EXPECT_EQ(flag.body, kFlagBytes);
    // A file one level above the flag folder, reachable only by path traversal.
    std::ofstream(dir_ / "secret.png") << "not a flag";
    // A missing picture, wrong case, traversal in plain and encoded form, a trailing slash and a
    // longer name must all give 404.
    for (const char* target : {"/web/flags/ba.png", "/web/flags/RU.png", "/web/flags/../secret.png",
                               "/web/flags/%2e%2e/secret.png", "/web/flags/ru.png/", "/web/flags/rus.png"})
        EXPECT_EQ(Get(target).status, 404) << target;
}

TEST_F(WebFrontTest, UnknownPathsGetAPageAndBadQueryValuesAreIgnored) {
    // Out-of-range tables (0, 8), a leading zero, trailing junk, missing parts, extra segments and
    // encoded control characters.
    for (const char* target :
         {"/web/top/0", "/web/top/8", "/web/top/07", "/web/top/1x", "/web/top/", "/web/top", "/web/topx", "/web/nope",
          "/web/tables/", "/web/style.css/x", "/web/a/b/c", "/web/%00", "/web/news%0A"}) {
        // A French preference so the 404 page is checked in the visitor's language.
        const Reply reply = Get(target, "fr");
        EXPECT_EQ(reply.status, 404) << target;
        EXPECT_EQ(reply.contentType, "text/html; charset=utf-8") << target;
        EXPECT_NE(reply.body.find("<h1>Page introuvable</h1>"), std::string::npos) << target;
    }
    // The links of a page that does not exist lead back to the front's root, however deep it was.
    EXPECT_NE(Get("/web/a/b/c").body.find("<a class=\"brand\" href=\"../../\">"), std::string::npos);
    EXPECT_NE(Get("/web/a/b/c").body.find("href=\"../../?lang=de\""), std::string::npos);

    // Bad query values are ignored, never rejected: an unknown sort, an empty sort, a broken
    // escape, empty pairs and a 5000-character query all give 200 in English.
    for (const std::string& target :
         {std::string("/web/top/5?by=bogus"), std::string("/web/top/5?by="), std::string("/web/?lang=%ZZ%"),
          std::string("/web/?=&&=x&lang&by"), "/web/news?" + std::string(5000, 'a'), [] {
              // Past a sane number of pairs the rest of the query is not read.
              std::string many = "/web/news?";
              for (int i = 0; i < 100; ++i) many += "a=" + std::to_string(i) + "&";
              // lang=ru comes after 100 other pairs, so it is not read and the page stays English.
              return many + "lang=ru";
          }()}) {
        const Reply reply = Get(target);
        EXPECT_EQ(reply.status, 200) << target.substr(0, 40);
        EXPECT_NE(reply.body.find("<html lang=\"en\">"), std::string::npos) << target.substr(0, 40);
    }
    // An unknown sort falls back to Score.
    EXPECT_NE(Get("/web/top/5?by=bogus").body.find("aria-current=\"true\">Score<"), std::string::npos);

    const struct {
        const char* target;
        const char* location;
    } redirects[] = {{"/", "web/"}, {"/?lang=ru", "web/?lang=ru"}, {"/web", "web/"}};
    for (const auto& r : redirects) {
        const Reply reply = Get(r.target);
        EXPECT_EQ(reply.status, 302) << r.target;
        EXPECT_EQ(Header(reply, "Location"), r.location) << r.target;
    }
}

TEST_F(WebFrontTest, EveryWordThePagesUseIsInTheWordsTable) {
    using namespace text;
    // Each word constant the pages use, plus the two word arrays added below.
    std::vector<std::string_view> keys = {kWorldTopTen,  kNumberOfGames, kClubMembers,    kPlace,
                                          kNick,         kCity,          kRating,         kScore,
                                          kGames,        kStatistics,    kTournament,     kTournamentTopTen,
                                          kServerOn,     kServerOff,     kTable,          kFree,
                                          kLanguage,     kNoConnect,     kFreeSoftware,   kNews,
                                          kNoNews,       kEmptyTable,    kLocalTable,     kSeat,
                                          kTablesInPlay, kAllTables,     kPageNotFound,   kResultsWorldwide,
                                          kClosed,       kClassicDeal,   kClassicDealHint};
    keys.insert(keys.end(), kTopTables.begin(), kTopTables.end());
    keys.insert(keys.end(), kStatisticsRows.begin(), kStatisticsRows.end());
    for (const std::string_view key : keys) EXPECT_TRUE(Words::HasWord(key)) << key;
}

// A store whose database has gone away: every call throws, as a lost database connection would.
class LostStore final : public ServiceStore {
    // [[noreturn]] lets every override below compile without a return statement.
    [[noreturn]] static void Lost() { throw std::runtime_error("connection lost"); }

public:
    std::int32_t AddWorldResult(std::int32_t, const WorldRow&) override { Lost(); }
    std::vector<WorldRow> WorldTopTen(std::int32_t) override { Lost(); }
    std::vector<WorldRow> WorldAround(std::int32_t, const std::string&, const std::string&) override { Lost(); }
    std::int32_t WorldCount(std::int32_t) override { Lost(); }
    std::int32_t AddChatLine(std::int32_t, const WorldRow&) override { Lost(); }
    std::int32_t AddNews(const std::string&, const std::string&) override { Lost(); }
    std::vector<NewsItem> LatestNews(std::int32_t) override { Lost(); }
    Statistics ReadStatistics(std::int32_t) override { Lost(); }
    Statistics AddStart(std::int32_t, std::int32_t, std::int32_t) override { Lost(); }
    Statistics AddLike(std::int32_t, std::int32_t, const std::string&) override { Lost(); }
    Statistics AddGameReport(std::int32_t, const std::array<std::int32_t, 12>&) override { Lost(); }
    bool CreateAccount(const Account&) override { Lost(); }
    std::optional<Account> FindAccount(const std::string&) override { Lost(); }
    std::int32_t AccountCount() override { Lost(); }
    bool AddPoints(const std::string&, std::int32_t) override { Lost(); }
    TransferResult TransferPoints(const std::string&, const std::string&, std::int32_t) override { Lost(); }
    std::optional<Profile> ReadProfile(const std::string&) override { Lost(); }
    bool SaveProfile(const std::string&, const Profile&) override { Lost(); }
    std::optional<GameRecord> ReadGameRecord(const std::string&) override { Lost(); }
    bool SaveGameRecord(const std::string&, const GameRecord&) override { Lost(); }
    std::optional<std::int32_t> AddCycleResult(std::int32_t, const WorldRow&) override { Lost(); }
    std::vector<AccountTopRow> AccountTopTen() override { Lost(); }
    std::int32_t AccountPlace(double) override { Lost(); }
    std::vector<TourSeat> TourSeats() override { Lost(); }
    SeatResult TakeTourSeat(const TourSeat&) override { Lost(); }
    SeatResult TakeBotSeat(const TourSeat&) override { Lost(); }
    bool ClearTourSeat(std::int32_t, std::int32_t) override { Lost(); }
    void SetTourTablePlaying(std::int32_t, bool) override { Lost(); }
    void FreeTourTable(std::int32_t) override { Lost(); }
    std::optional<TourRecord> ReadTourRecord(const std::string&) override { Lost(); }
    bool AddTourResult(const std::string&, std::int32_t, std::int32_t) override { Lost(); }
    std::vector<TourTopRow> TourTopTen(TourCriterion) override { Lost(); }
    std::int32_t TourPlace(TourCriterion, std::int32_t) override { Lost(); }
    std::optional<TourSeat> ReadTourSeat(std::int32_t, std::int32_t) override { Lost(); }
    bool ClearOwnTourSeat(std::int32_t, std::int32_t, const std::string&) override { Lost(); }
    void SetTourTableOwner(const TourTableOwner&) override { Lost(); }
    void ClearTourTableOwner(const TourTableOwner&) override { Lost(); }
    std::optional<TourTableOwner> ReadTourTableOwner(std::int32_t) override { Lost(); }
    std::vector<TourTableOwner> TourTableOwners() override { Lost(); }
};

TEST(WebFrontStoreLost, PagesSayTheServiceIsUnavailableAndTheFrontsOwnFilesStillLoad) {
    LostStore store;
    const Settings settings;
    // Every store-backed page answers 503 with the no-connection page in the requested German.
    for (const char* page : kPages) {
        // The tables kept on the players' computers need nothing from the store.
        if (std::string_view(page) == "/web/top/6" || std::string_view(page) == "/web/top/7") continue;
        const Reply reply = Serve(RequestOf(page, "de"), store, settings);
        EXPECT_EQ(reply.status, 503) << page;
        EXPECT_NE(reply.body.find("<h1>Keine Verbindung</h1>"), std::string::npos) << page;
    }
    // The style sheet and the 404 page never touch the store, so they still work.
    EXPECT_EQ(Serve(RequestOf("/web/style.css", ""), store, settings).status, 200);
    EXPECT_EQ(Serve(RequestOf("/web/nope", ""), store, settings).status, 404);
}

TEST_F(WebFrontTest, TheHttpServerServesTheFrontBesideTheServices) {
    store_->AddNews("Cup on Friday", "2026-12-13");
    // A real HTTP server over the same store and folder.
    HttpServer server(*store_, dir_);
    // Port 0 lets the server choose a free port, which Start returns.
    const int port = server.Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    // Timeouts make a stalled server fail the test instead of hanging it.
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(5, 0);

    const auto page = client.Get("/web/news", {{"Accept-Language", "it-IT,it;q=0.9"}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(page->get_header_value("Content-Language"), "it");
    // The front's pages carry a restrictive content policy and nosniff.
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);
    EXPECT_EQ(page->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_NE(page->body.find("<h1>Notizie</h1>"), std::string::npos);
    EXPECT_NE(page->body.find("Cup on Friday"), std::string::npos);

    // An explicit lang with no browser preference; the active sort label must be in Czech.
    const auto chosen = client.Get("/web/top/5?by=games&lang=cs");
    ASSERT_TRUE(chosen);
    EXPECT_NE(chosen->body.find("<html lang=\"cs\">"), std::string::npos);
    EXPECT_NE(chosen->body.find("aria-current=\"true\">Hry<"), std::string::npos);

    const auto root = client.Get("/");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->status, 302);
    EXPECT_EQ(root->get_header_value("Location"), "web/");

    const auto missing = client.Get("/web/nope");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_NE(missing->body.find("Page not found"), std::string::npos);

    const auto style = client.Get("/web/style.css");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->get_header_value("Content-Type"), "text/css; charset=utf-8");

    // HEAD answers 200 with an empty body.
    const auto head = client.Head("/web/stats");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_TRUE(head->body.empty());

    // The game's own news page and services are untouched.
    const auto news = client.Get("/news/");
    ASSERT_TRUE(news);
    // The game's own news endpoint still answers in its format.
    EXPECT_NE(news->body.find("ZuZNews00001"), std::string::npos);
    // The front is read-only: a POST to it must not succeed.
    const auto post = client.Post("/web/", "x=1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(post);
    EXPECT_NE(post->status, 200);
}

}  // namespace
}  // namespace kavra::server::web_front
