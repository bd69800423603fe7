// Pictures of the passport and the world top ten filled by our services server, which this
// program starts in-process on loopback with a few results:
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" kavra-world-shot <folder for the pictures>
#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/main_window.h"
#include "app/world_windows.h"
#include "app_fixture.h"
#include "net/web/curl_transport.h"
#include "net/web/requests.h"
#include "screen_shot.h"
#include "server/http_server.h"
#include "server/sqlite_store.h"

using kavra::testing::Settle;
using kavra::testing::Shot;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavra-world-shot <folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    kavra::testing::EnsureApplication();
    kavra::testing::AppFolder folder;
    folder.WriteGoodInstallation();

    const std::filesystem::path data = std::filesystem::path(folder.Path().toStdString()) / "server-data";
    std::filesystem::create_directories(data / "pictures");
    kavra::server::SqliteStore store(data / "kavra-services.db");
    kavra::server::HttpServer host(store, data);
    const int port = host.Start("127.0.0.1", 0);
    if (port <= 0) return 1;
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    ::setenv(kavra::kDirectoryVariable, (base + "/directory").c_str(), 1);

    struct Result {
        const char *nick, *city, *country, *sex;
        int score;
    };
    const Result results[] = {
        {"Boris", "Kazan", "1-001", "M", 1480},  {"Vera", "Oslo", "1-035", "W", 1312},
        {"Hiro", "Osaka", "2-020", "M", 1175},   {"Lucia", "Sevilla", "1-043", "W", 990},
        {"Amara", "Lagos", "6-038", "W", 874},   {"Jack", "Denver", "3-034", "M", 802},
        {"Pablo", "Cordoba", "4-001", "M", 655}, {"Mia", "Perth", "5-002", "W", 540},
        {"Jonas", "Bergen", "1-035", "M", 410},  {"Chen", "Shanghai", "2-010", "M", 296},
        {"Vera", "Oslo", "1-035", "W", 250},
    };
    kavra::web::CurlTransport net;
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
    bool ok = true;
    {
        kavra::MainWindow window(folder.Path(), &messages);
        window.show();
        kavra::testing::WaitUntil([&] { return !window.FirstPaintPending(); });
        QTest::keyRelease(&window, Qt::Key_Space);
        kavra::Settings& settings = window.Records().settings;
        settings.WorldNick = "Vera";
        settings.WorldCity = "Oslo";
        settings.WorldCountry = "1-035";
        settings.WorldSex = "W";
        kavra::WorldWindows world(window.Records(), messages,
                                  [&window] { return kavra::AuxLookOf(window.Records().settings); }, {});

        kavra::PassportWindow* passport = world.OpenPassport(&window);
        ok = Shot(*passport, out + QStringLiteral("world_1_passport.png")) && ok;
        passport->CountryList()->showPopup();
        Settle();
        ok = Shot(window, out + QStringLiteral("world_2_passport_countries.png")) && ok;
        passport->CountryList()->hidePopup();
        passport->accept();

        kavra::WorldTopTenWindow* read = world.OpenWorldTopTen(&window, 3);
        kavra::testing::WaitUntil([&] { return !read->Loading(); });
        ok = Shot(*read, out + QStringLiteral("world_3_top_ten.png")) && ok;
        read->ChooseTable(6);
        ok = Shot(*read, out + QStringLiteral("world_4_club_table.png")) && ok;
        read->close();

        kavra::WorldResultWindow* result = world.OpenWorldResult(&window, 1200);
        result->SendButton()->click();
        kavra::testing::WaitUntil([&] { return !result->Sending(); });
        ok = Shot(*result, out + QStringLiteral("world_5_result_sent.png")) && ok;
        result->close();
    }
    host.Stop();
    return ok ? 0 : 1;
}
