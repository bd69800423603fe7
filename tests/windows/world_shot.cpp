// Pictures of the passport, the world top ten (all seven tables in the four designs), the
// tournament top ten and the about window, filled by our services server, which this program
// starts in-process on loopback with a few results of every kind:
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" kavra-world-shot <folder for the pictures>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/about.h"
#include "app/main_window.h"
#include "app/window_look.h"
#include "app/world_windows.h"
#include "app_fixture.h"
#include "net/web/curl_transport.h"
#include "net/web/requests.h"
#include "records/countries.h"
#include "screen_shot.h"
#include "server/http_server.h"
#include "server/sqlite_store.h"
#include "ui/windows/tour_top_ten_window.h"

using kavra::testing::Settle;
using kavra::testing::Shot;

namespace {

// The tournament top ten's requests against the services on loopback.
kavra::TourTopTenService TourService(const std::string& url) {
    // The URL is copied into each job maker and each job, so the service can outlive this
    // function.
    kavra::TourTopTenService service;
    // The letter is cast straight to the criterion; each job makes its own transport, so jobs
    // share nothing, and the stop token is not used.
    service.readTop = [url](char letter) -> kavra::Job<std::optional<std::vector<kavra::TourTopRow>>> {
        return [url, letter](std::stop_token) -> std::optional<std::vector<kavra::TourTopRow>> {
            kavra::web::CurlTransport net;
            kavra::web::Rows<kavra::web::OnlineTopRow> rows;
            if (!kavra::web::OnlineTopTen(net, url, kavra::web::kGameNumber,
                                          static_cast<kavra::web::OnlineCriterion>(letter), rows))
                return std::nullopt;
            std::vector<kavra::TourTopRow> out;
            for (const auto& r : rows)
                out.push_back({r.Place, kavra::web::IsEmptyRow(r) ? std::string("#") : r.Nick, r.Country, r.City,
                               std::string(1, r.Sex), r.Value});
            return out;
        };
    };
    // Asks the place that value would take under the criterion; a failed request becomes nullopt,
    // which is how the window learns of the failure.
    service.readPlace = [url](char letter, int value) -> kavra::Job<std::optional<int>> {
        return [url, letter, value](std::stop_token) -> std::optional<int> {
            kavra::web::CurlTransport net;
            int place = 0;
            if (!kavra::web::OnlinePlace(net, url, kavra::web::kGameNumber,
                                         static_cast<kavra::web::OnlineCriterion>(letter), value, place))
                return std::nullopt;
            return place;
        };
    };
    return service;
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument is expected, the output folder; otherwise the program exits with code
    // 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavra-world-shot <folder>\n");
        return 2;
    }
    // A slash is appended, so each picture name can be joined straight to it.
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    kavra::testing::EnsureApplication();
    kavra::testing::AppFolder folder;
    folder.WriteGoodInstallation();
    // Design 4 draws its backgrounds from the graphics library.
    QFile::copy(QStringLiteral(KAVRA_GRAPHICS_LIBRARY_FILE),
                QDir(folder.Path()).filePath(QStringLiteral("ZuZCGraph1.dll")));

    const std::filesystem::path data = std::filesystem::path(folder.Path().toStdString()) / "server-data";
    std::filesystem::create_directories(data / "pictures");
    kavra::server::SqliteStore store(data / "kavra-services.db");
    kavra::server::HttpServer host(store, data);
    // As in the tests, port 0 takes any free port; exit code 1 if none was bound.
    const int port = host.Start("127.0.0.1", 0);
    if (port <= 0) return 1;
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    ::setenv(kavra::kDirectoryVariable, (base + "/directory").c_str(), 1);

    struct Result {
        const char *nick, *city, *country, *sex;
        int score;
    };
    // Eleven plain results; Vera appears twice, with 1312 and 250.
    const Result results[] = {
        {"Boris", "Kazan", "1-001", "M", 1480},  {"Vera", "Oslo", "1-035", "W", 1312},
        {"Hiro", "Osaka", "2-020", "M", 1175},   {"Lucia", "Sevilla", "1-043", "W", 990},
        {"Amara", "Lagos", "6-038", "W", 874},   {"Jack", "Denver", "3-034", "M", 802},
        {"Pablo", "Cordoba", "4-001", "M", 655}, {"Mia", "Perth", "5-002", "W", 540},
        {"Jonas", "Bergen", "1-035", "M", 410},  {"Chen", "Shanghai", "2-010", "M", 296},
        {"Vera", "Oslo", "1-035", "W", 250},
    };
    // Accounts with their ratings, cycle results and tournament figures, straight into the store.
    const struct Player {
        const char *nick, *city, *country, *sex;
        double rating;
        int cycle, android, chips, deals;
    } players[] = {
        {"Olga", "Praha", "Czech_Republic", "W", 41.5, 2210, 1900, 940, 120},
        {"Marek", "Brno", "Czech_Republic", "M", 37.25, 1985, 1730, 610, 90},
        {"Ines", "Lisboa", "Portugal", "W", 30.8, 1760, 1502, 455, 200},
        {"Kenji", "Sapporo", "Japan", "M", 28.4, 1544, 1388, 300, 60},
        {"Aiyana", "Toronto", "Canada", "W", 21.9, 1320, 1211, 215, 150},
        {"Diego", "Rosario", "Argentina", "M", 15.6, 1102, 990, 120, 40},
        {"Zola", "Durban", "South_Africa", "W", 9.3, 870, 815, -40, 80},
    };
    // Each player goes straight into the store: an account, a game record with its rating, one
    // account-category and one Android-category world row, and a tournament result.
    for (const Player& p : players) {
        const auto country = kavra::account::CountryOfName(p.country);
        kavra::server::Account account;
        account.nick = p.nick;
        account.passwordHash = "not-a-login";
        account.city = p.city;
        account.country1 = p.country;
        // A country name the lookup does not find falls back to the default code.
        account.country2 = country ? country->code : std::string(kavra::account::kDefaultCountryCode);
        account.sex = p.sex;
        store.CreateAccount(account);
        kavra::server::GameRecord record;
        record.kon = 50;
        record.rating = p.rating;
        store.SaveGameRecord(p.nick, record);
        kavra::server::WorldRow row;
        row.nick = p.nick;
        row.city = p.city;
        row.country = p.country;
        row.r07 = p.sex;
        // The same row is stored twice: first with the cycle score in the account category, then
        // with the Android score.
        row.score = p.cycle;
        store.AddWorldResult(kavra::web::kWorldCategoryAccount, row);
        row.score = p.android;
        store.AddWorldResult(kavra::web::kWorldCategoryAndroid, row);
        // Chips may be negative, as Zola's -40.
        store.AddTourResult(p.nick, p.chips, p.deals);
    }

    kavra::web::CurlTransport net;
    // The plain results go through the request layer like a game's; any failed post ends the
    // program with code 1.
    for (const Result& r : results) {
        kavra::web::TZuZRecord row;
        row.GID = kavra::web::kWorldCategory;
        row.Nick = r.nick;
        row.City = r.city;
        row.Country = r.country;
        row.R07 = r.sex;
        row.Score = r.score;
        row.R10.assign(1, '#');  // as the game sends it
        int place = 0;
        if (!kavra::web::WorldResult(net, base + "/world", row, place)) return 1;
    }

    kavra::testing::RecordingMessages messages;
    // Written as Shot(...) && ok, so each picture is still taken after an earlier one failed.
    bool ok = true;
    {
        // The block ends before host.Stop, so every window is destroyed while the server is still
        // running.
        kavra::MainWindow window(folder.Path(), &messages);
        window.show();
        kavra::testing::WaitUntil([&] { return !window.FirstPaintPending(); });
        QTest::keyRelease(&window, Qt::Key_Space);
        kavra::Settings& settings = window.Records().settings;
        settings.WorldNick = "Vera";
        settings.WorldCity = "Oslo";
        settings.WorldCountry = "1-035";
        settings.WorldSex = "W";
        kavra::WorldWindows world(window.Records(), messages, [&window] { return kavra::AuxLookFor(window.Records()); },
                                  {});

        kavra::PassportWindow* passport = world.OpenPassport(&window);
        ok = Shot(*passport, out + QStringLiteral("world_1_passport.png")) && ok;
        // The country popup is a separate window, so this picture is taken of the main window and
        // not of the passport.
        passport->CountryList()->showPopup();
        Settle();
        ok = Shot(window, out + QStringLiteral("world_2_passport_countries.png")) && ok;
        passport->CountryList()->hidePopup();
        passport->accept();

        // Every table in design 4 (its row of buttons), then in the three other designs.
        const auto shootTables = [&](bool design4, int design, std::initializer_list<int> tables) {
            settings.AuxWindowsDesign4 = design4;
            settings.AuxWindowsDesign = design;
            for (const int table : tables) {
                kavra::WorldTopTenWindow* read = world.OpenWorldTopTen(&window, table);
                kavra::testing::WaitUntil([&] { return !read->Loading(); });
                const QString name = QStringLiteral("world_table%1_design%2.png").arg(table).arg(design4 ? 4 : design);
                ok = Shot(*read, out + name) && ok;
                read->close();
                Settle();
            }
        };
        // Design 4 gets all seven tables; the other designs get only a few.
        shootTables(true, 3, {1, 2, 3, 4, 5, 6, 7});
        shootTables(false, 1, {3});
        shootTables(false, 2, {2, 3, 4, 5});
        shootTables(false, 3, {4});

        // The tournament top ten, its player in fourth place by score (the dark design shows the
        // world tables instead).
        {
            settings.AuxWindowsDesign4 = false;
            settings.AuxWindowsDesign = 2;
            int criterion = 0;
            kavra::TourTopTenService tour = TourService(base + "/tour");
            tour.own = {300, 0, 60};
            // Built directly with the loopback tournament service rather than through the world
            // windows, and destroyed when this block ends.
            kavra::TourTopTenWindow top(window.Records().words, criterion, tour, kavra::AuxLookFor(window.Records()),
                                        &window);
            top.show();
            kavra::testing::WaitUntil([&] { return !top.Reading(); });
            ok = Shot(top, out + QStringLiteral("tour_top_ten.png")) && ok;
        }

        // The about window from the menu, in the plain and the dark design.
        for (const bool design4 : {false, true}) {
            settings.AuxWindowsDesign4 = design4;
            kavra::AboutWindow* about = kavra::OpenAboutWindow(window, window.Web());
            ok =
                Shot(*about, out + (design4 ? QStringLiteral("about_design4.png") : QStringLiteral("about.png"))) && ok;
            about->close();
            Settle();
        }
        // The result window is shot in design 2 without design 4, as the tournament window was.
        settings.AuxWindowsDesign4 = false;
        settings.AuxWindowsDesign = 2;

        // A 1200 score under a different player name; the picture shows the window after its send
        // has finished.
        kavra::WorldResultWindow* result = world.OpenWorldResult(&window, 1200, QStringLiteral("Anna"));
        result->SendButton()->click();
        kavra::testing::WaitUntil([&] { return !result->Sending(); });
        ok = Shot(*result, out + QStringLiteral("world_5_result_sent.png")) && ok;
        result->close();
    }
    host.Stop();
    // Exit code 0 only if every picture was written.
    return ok ? 0 : 1;
}
