// Looking at a live online table: our services and table server in this process on loopback, the
// window's player at seat 1 of table 1 and three kavra-tool online-play copies at the others, two
// of whose accounts carry a picture sent the way the account window sends it. Once the first hand
// runs, the pointer rests on an opponent's seat and the picture balloon with the nick is shot, and
// once more after it has left the seat.
//
// The tables deal fair: the table is shot once more mid-hand, the opponents' cards backs, and after
// the reveal code has been typed, which shows nothing this copy was not dealt.
//
// The lobby is shot first, in the dark design and the language given (0..9, English by default).
//
//   xvfb-run -a -s "-screen 0 1920x1200x24" kavra-online-shot <folder for the pictures> [language]
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRadialGradient>
#include <QTest>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/game_table.h"
#include "app/main_window.h"
#include "app/side_icons.h"
#include "app/web_services.h"
#include "app_fixture.h"
#include "loopback_services.h"
#include "net/web/curl_transport.h"
#include "net/web/picture_post.h"
#include "net/web/requests.h"
#include "records/club.h"
#include "records/settings.h"
#include "screen_shot.h"
#include "ui/table/table_session.h"
#include "ui/windows/tour_lobby.h"

namespace {

using kavra::testing::Settle;
using kavra::testing::WaitUntil;

struct Opponent {
    const char* nick;
    const char* password;
    QColor shirt;  // empty: no picture
    QColor hair;
};

// An account picture as the account window takes it: a JPEG of 200 x 250, here a painted portrait.
QByteArray Portrait(const Opponent& o) {
    QImage image(200, 250, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wall(0, 0, 0, 250);
    wall.setColorAt(0, QColor(250, 236, 200));
    wall.setColorAt(1, QColor(196, 164, 120));
    p.fillRect(image.rect(), wall);
    p.setPen(Qt::NoPen);
    p.setBrush(o.shirt);
    p.drawRoundedRect(QRectF(22, 178, 156, 110), 60, 50);
    p.setBrush(QColor(236, 196, 160));
    p.drawRect(QRectF(86, 150, 28, 36));
    QRadialGradient skin(QPointF(88, 96), 70);
    skin.setColorAt(0, QColor(252, 222, 190));
    skin.setColorAt(1, QColor(222, 170, 130));
    p.setBrush(skin);
    p.drawEllipse(QRectF(52, 52, 96, 116));
    p.setBrush(o.hair);
    QPainterPath hair;
    hair.moveTo(50, 110);
    hair.cubicTo(40, 30, 160, 30, 150, 110);
    hair.cubicTo(146, 72, 112, 62, 100, 64);
    hair.cubicTo(86, 62, 56, 72, 50, 110);
    p.drawPath(hair);
    p.setBrush(QColor(50, 40, 40));
    p.drawEllipse(QPointF(82, 108), 5, 6);
    p.drawEllipse(QPointF(118, 108), 5, 6);
    p.setPen(QPen(QColor(150, 60, 50), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(82, 124, 36, 22), 200 * 16, 140 * 16);
    p.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return jpeg;
}

// The table view's balloon at `point`, as the window shows it when the pointer rests there.
void RestPointer(QWidget& view, QPoint point) {
    QTest::mouseMove(&view, point);
    QHelpEvent help(QEvent::ToolTip, point, view.mapToGlobal(point));
    QApplication::sendEvent(&view, &help);
    Settle();
}

// The window and the balloon over it, from the screen.
bool ShotWithBalloon(const QWidget& window, const QString& path) {
    Settle();
    QRect area = window.frameGeometry();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->inherits("QTipLabel")) area |= top->frameGeometry();
    }
    return QProcess::execute(QStringLiteral("import"),
                             {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                              QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y()),
                              path}) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc != 2 && argc != 3) || !QFile::exists(QStringLiteral(KAVRA_TOOL))) {
        std::fprintf(stderr, "usage: kavra-online-shot <folder> [language]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const int language = argc == 3 ? std::atoi(argv[2]) : 0;
    const QString suffix = QStringLiteral("_%1.png").arg(QString::fromLatin1(kavra::VoiceLanguageCode(language).data()));
    kavra::testing::EnsureApplication();
    kavra::WebServices::SetTransportFactory(
        [](std::stop_token stop) { return std::make_unique<kavra::web::CurlTransport>(stop); });
    kavra::testing::AppFolder folder;
    folder.WriteGoodInstallation();
    // The language is the first column of the club file's last line.
    auto club = kavra::testing::ClubLines();
    club[16] = std::to_string(language) + "#####k57#";
    kavra::SealClubLines(club);
    folder.WriteClub(kavra::kClubFileName, club);
    QFile::copy(QStringLiteral(KAVRA_GRAPHICS_LIBRARY_FILE), QDir(folder.Path()).filePath(QStringLiteral("ZuZCGraph1.dll")));
    const auto data = std::filesystem::path(folder.Parent().toStdString()) / "server-data";
    kavra::testing::InProcessServices services(data, std::string(), true);
    if (services.Base().empty() || services.TableBasePort() <= 0) return 1;
    ::setenv(kavra::kDirectoryVariable, services.Directory().c_str(), 1);

    const std::array<Opponent, 3> opponents{{{"Ann", "pw-ann", QColor(40, 90, 170), QColor(120, 60, 20)},
                                             {"Bob", "pw-bob", QColor(150, 30, 40), QColor(40, 30, 20)},
                                             {"Cid", "pw-cid", QColor(), QColor()}}};
    for (const Opponent& o : opponents) {
        kavra::web::CurlTransport net;
        kavra::web::TZuZUser user;
        user.Nick = o.nick, user.Pw = o.password, user.City = "Riga", user.Sex = 'M', user.EMail = "bot@example.org";
        if (kavra::web::RegisterAccount(net, services.Base() + "/account", user) != kavra::web::TokenReply::Done)
            return 1;
        if (!o.shirt.isValid()) continue;
        const QByteArray jpeg = Portrait(o);
        std::string error;
        if (!kavra::web::PostAccountPicture(services.Base() + "/picture", o.nick, o.password,
                                            std::string_view(jpeg.constData(), static_cast<std::size_t>(jpeg.size())),
                                            &error)) {
            std::fprintf(stderr, "picture of %s: %s\n", o.nick, error.c_str());
            return 1;
        }
    }
    if (!kavra::testing::AccountInUserFile(services.Base(), folder.Path().toStdString(), "Vera", "pw12")) return 1;

    kavra::testing::RecordingMessages messages;
    auto window = std::make_unique<kavra::MainWindow>(folder.Path(), &messages);
    auto session = kavra::AttachCardTable(*window);
    kavra::TableSession& table = session->Table().Session();
    window->Records().settings.MusicOn = false;
    window->Records().settings.SoundOn = false;
    window->show();
    WaitUntil([&] { return !window->FirstPaintPending(); }, 20000);
    // After the first paint, which reads the settings file (the club file's digit names Russian only).
    window->Records().settings.AuxWindowsDesign4 = true;
    window->Records().settings.Language = language;
    window->WordTable().SetLanguage(language);
    window->ApplyLanguage();
    QTest::keyRelease(window.get(), Qt::Key_Space);

    window->Icons().OpenTournament();
    kavra::TourLobbyWindow* lobby = nullptr;
    if (!WaitUntil([&] {
            lobby = window->findChild<kavra::TourLobbyWindow*>();
            return lobby && !lobby->Busy();
        }))
        return 1;
    bool ok = ShotWithBalloon(*lobby, out + QStringLiteral("online_lobby") + suffix);
    lobby->SeatButton(1, 1)->click();
    WaitUntil([&] { return !lobby->Busy(); });
    if (lobby->mySeat() != 1) return 1;

    std::array<std::unique_ptr<QProcess>, 3> copies;
    for (std::size_t n = 0; n < copies.size(); ++n) {
        const Opponent& o = opponents[n];
        copies[n] = std::make_unique<QProcess>();
        copies[n]->start(QStringLiteral(KAVRA_TOOL),
                         {QStringLiteral("online-play"), QStringLiteral("--services"),
                          QString::fromStdString(services.Base()), QStringLiteral("--nick"), QString::fromLatin1(o.nick),
                          QStringLiteral("--pw"), QString::fromLatin1(o.password), QStringLiteral("--table"),
                          QStringLiteral("1"), QStringLiteral("--seed"), QString::number(n + 1)});
        QByteArray said;
        WaitUntil(
            [&] {
                said += copies[n]->readAllStandardError();
                return said.contains("seat ") || copies[n]->state() == QProcess::NotRunning;
            },
            20000);
    }
    const auto stopCopies = [&copies] {
        for (auto& copy : copies) {
            if (copy->state() == QProcess::NotRunning) continue;
            copy->kill();
            copy->waitForFinished(5000);
        }
    };
    if (!WaitUntil([&] { return window->SessionRunning(); }, 20000)) {
        stopCopies();
        return 1;
    }

    // The pictures are read when the game starts; the balloon's point is found on Ann's seat.
    kavra::TableView& view = table.view();
    QPoint annSeat;
    WaitUntil(
        [&] {
            for (int y = 5; y < view.height() && annSeat.isNull(); y += 10) {
                for (int x = 5; x < view.width(); x += 10) {
                    if (view.SeatPictureHintAt(QPoint(x, y)).contains(QStringLiteral("Ann"))) {
                        annSeat = QPoint(x + 30, y + 30);
                        break;
                    }
                }
            }
            return !annSeat.isNull();
        },
        20000);
    // The first hand on: the window's player starts and calls until the flop lies on the table.
    WaitUntil(
        [&] {
            const kavra::TableState& t = table.game().table;
            auto* start = view.StartFoldButton();
            auto* call = view.CallButton();
            if (t.Phase == kavra::HandPhase::kDealt && start->isEnabled() && start->isVisible()) start->click();
            if (t.Phase == kavra::HandPhase::kBetting && t.Turn == kavra::kOwnSeat && call->isEnabled() &&
                call->isVisible())
                call->click();
            table.loop().Tick();
            return t.Street >= 2 && !view.Playing();
        },
        60000);
    if (!annSeat.isNull()) {
        RestPointer(view, annSeat);
        ok = ShotWithBalloon(*window, out + QStringLiteral("online_balloon") + suffix) && ok;
        QTest::mouseMove(&view, QPoint(view.width() / 2, 5));
        QHelpEvent away(QEvent::ToolTip, QPoint(view.width() / 2, 5), view.mapToGlobal(QPoint(view.width() / 2, 5)));
        QApplication::sendEvent(&view, &away);
        Settle();
        ok = ShotWithBalloon(*window, out + QStringLiteral("online_no_balloon") + suffix) && ok;
    } else {
        ok = false;
        std::fprintf(stderr, "no picture balloon on any seat\n");
    }
    // The table deals fair: the window's game holds no card of another seat, whose cards are backs.
    for (int seat = 1; seat < kavra::kOwnSeat; ++seat) {
        for (int place = 1; place <= kavra::kHoleCards; ++place) {
            const kavra::TableState& t = table.game().table;
            if (t.Turn != kavra::kTurnHandOver && kavra::IsRealCard(t.HoleText[seat][place])) {
                std::fprintf(stderr, "the window knows a card of seat %d mid-hand\n", seat);
                ok = false;
            }
        }
    }
    ok = ShotWithBalloon(*window, out + QStringLiteral("online_fair_table") + suffix) && ok;
    for (const char key : std::string(kavra::kRevealCode)) table.loop().SendButtonKey(key);
    Settle();
    ok = ShotWithBalloon(*window, out + QStringLiteral("online_fair_reveal") + suffix) && ok;
    stopCopies();
    session.reset();
    window.reset();
    return ok ? 0 : 1;
}
