// The world top ten over a service that answers after five seconds: the window goes on painting and
// answering while the answer is on its way, a second press of the same table starts nothing, the
// rows fill when the answer comes, and a window closed meanwhile ends its transfer at once. The
// service holds the number of games of the table, the request with the full ten-second limit (the
// top ten itself must come within three).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <chrono>

#include "app/main_window.h"
#include "app_fixture.h"
#include "loopback_services.h"
#include "net/web/curl_transport.h"
#include "net/web/requests.h"
#include "slow_service.h"
#include "ui/windows/passport_window.h"
#include "ui/windows/world_top_ten_window.h"

namespace kavra {
namespace {

using testing::SlowService;
using testing::WaitUntil;
using Clock = std::chrono::steady_clock;

constexpr auto kAnswerDelay = std::chrono::milliseconds(5000);

qint64 MsSince(Clock::time_point start, Clock::time_point then) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(then - start).count();
}

class WorldWait : public ::testing::Test {
protected:
    WorldWait() {
        folder.WriteGoodInstallation();
        WebServices::SetTransportFactory(
            [](std::stop_token stop) { return std::make_unique<web::CurlTransport>(stop); });
        services = std::make_unique<testing::InProcessServices>(std::filesystem::path(folder.Parent().toStdString()) /
                                                                "server-data");
        web::CurlTransport net;
        for (const auto& [nick, score] : {std::pair{"Boris", 880}, std::pair{"Vera", 512}}) {
            web::TZuZRecord row;
            row.GID = web::kWorldCategory;
            row.Nick = nick;
            row.City = "Oslo";
            row.Country = "1-035";
            row.R07 = "M";
            row.Score = score;
            row.R10.assign(1, '#');
            int place = 0;
            EXPECT_TRUE(web::WorldResult(net, services->Base() + "/world", row, place));
        }
        ::setenv(kDirectoryVariable, services->Directory().c_str(), 1);
        window = std::make_unique<MainWindow>(folder.Path(), &messages);
        window->show();
        EXPECT_TRUE(WaitUntil([&] { return !window->FirstPaintPending(); }, 20000));
        QTest::keyRelease(window.get(), Qt::Key_Space);
        slow = std::make_unique<SlowService>(services->Base(), kAnswerDelay,
                                             [](const std::string& body) { return body.rfind("rgid=", 0) == 0; });
        window->Records().settings.WorldTopTenUrl = slow->Url("/world");
    }
    ~WorldWait() override {
        window.reset();
        slow.reset();
        services.reset();
        ::unsetenv(kDirectoryVariable);
    }
    // The exchanges with the slow service that have come so far.
    std::size_t Asked() const { return slow->Exchanges().size(); }
    // The exchange whose answer the service holds.
    static const SlowService::Exchange* Held(const std::vector<SlowService::Exchange>& exchanges) {
        for (const auto& exchange : exchanges)
            if (exchange.held) return &exchange;
        return nullptr;
    }

    testing::AppFolder folder;
    testing::RecordingMessages messages;
    std::unique_ptr<testing::InProcessServices> services;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<SlowService> slow;
};

TEST_F(WorldWait, TheWindowPaintsAndAnswersWhileTheTopTenComesAndThenFills) {
    const Clock::time_point started = Clock::now();
    WorldTopTenWindow* read = window->World().OpenWorldTopTen(window.get(), 3);
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->Loading());
    testing::PaintCounter paints(read);
    // Whatever asks the window to repaint gets it, as in the table's pause.
    QTimer expose;
    QObject::connect(&expose, &QTimer::timeout, read, [read] { read->update(); });
    expose.start(100);

    // Half a second in: the same table pressed again starts nothing, the passport button opens the
    // passport, and the player sees the wait pointer.
    qint64 clickAnswered = -1;
    bool waitPointer = false;
    bool ownWaitPointer = false;
    ASSERT_TRUE(window->Records().settings.OwnCursors);
    ASSERT_TRUE(window->Cursors().Loaded());
    QTimer::singleShot(500, read, [&] {
        read->TableIcon(3)->click();
        read->PassportButton()->click();
        if (window->findChild<PassportWindow*>()) clickAnswered = MsSince(started, Clock::now());
        waitPointer = QApplication::overrideCursor() != nullptr;
        // The game's own animated hourglass, not the system's.
        ownWaitPointer = waitPointer && window->Cursors().Overriding() &&
                         QApplication::overrideCursor()->shape() == Qt::BitmapCursor;
    });
    ASSERT_TRUE(WaitUntil([&] { return !read->Loading(); }, 15000));
    const qint64 filled = MsSince(started, Clock::now());
    const int paintsDuringWait = paints.Paints();
    expose.stop();

    const std::vector<SlowService::Exchange> exchanges = slow->Exchanges();
    ASSERT_FALSE(exchanges.empty());
    const SlowService::Exchange* held = Held(exchanges);
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->answered);
    const qint64 asked = MsSince(started, exchanges.front().arrived);
    const qint64 replied = MsSince(started, held->ended);
    RecordProperty("requestStartedMs", static_cast<int>(asked));
    RecordProperty("clickAnsweredMs", static_cast<int>(clickAnswered));
    RecordProperty("paintsDuringWait", paintsDuringWait);
    RecordProperty("replyArrivedMs", static_cast<int>(replied));
    RecordProperty("tableFilledMs", static_cast<int>(filled));

    EXPECT_GE(clickAnswered, 0) << "the passport opened while the answer was on its way";
    EXPECT_LT(clickAnswered, replied);
    EXPECT_TRUE(waitPointer);
    EXPECT_TRUE(ownWaitPointer);
    EXPECT_GE(replied, 4900);
    EXPECT_GE(filled, replied);
    EXPECT_GE(paintsDuringWait, 20) << "in " << filled << " ms";
    // One read of table 3: the top ten, its size and the own results; the second press added none.
    EXPECT_EQ(exchanges.size(), 3u);
    EXPECT_EQ(read->RowTexts(), QStringList({"1. Boris Oslo 880", "2. Vera Oslo 512"}));
    EXPECT_TRUE(WaitUntil([] { return QApplication::overrideCursor() == nullptr; }, 2000));
    if (auto* passport = window->findChild<PassportWindow*>()) passport->reject();
    read->close();
}

TEST_F(WorldWait, AWindowClosedWhileItsAnswerIsOnTheWayDropsItAndEndsTheTransfer) {
    QPointer<WorldTopTenWindow> read = window->World().OpenWorldTopTen(window.get(), 3);
    ASSERT_TRUE(WaitUntil([&] { return Held(slow->Exchanges()) != nullptr; }, 5000));
    const Clock::time_point closed = Clock::now();
    read->close();
    ASSERT_TRUE(WaitUntil([&] { return Held(slow->Exchanges())->over; }, 12000));
    const std::vector<SlowService::Exchange> exchanges = slow->Exchanges();
    const SlowService::Exchange& held = *Held(exchanges);
    EXPECT_FALSE(held.answered) << "the game hung up before the answer";
    EXPECT_LT(MsSince(closed, held.ended), 2000) << "long before the request's ten-second limit";
    EXPECT_TRUE(read.isNull());
    // Nothing of the dropped read follows: the own results are never asked.
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(Asked(), 2u);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace kavra
