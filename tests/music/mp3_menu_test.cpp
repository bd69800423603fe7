// The mp3 player in the real game window: the playlist comes from the services server the
// directory names, the buttons show on the menu of a large window only and go during a game.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/main_window.h"
#include "app/shared_table.h"
#include "app_fixture.h"
#include "server/http_server.h"
#include "server/sqlite_store.h"
#include "ui/extras/mp3_player.h"

namespace kavra {
namespace {

using testing::AppFolder;
using testing::RecordingMessages;
using testing::WaitUntil;

// A real services server hands out a five-line playlist, and the KAVRA_DIRECTORY environment
// variable points the window at it. The test then follows the play button through the start-up
// screen, the small menu, the large menu and a game.
TEST(Mp3Menu, ThePlaylistFromTheServerGivesButtonsOnALargeMenuOnly) {
    AppFolder folder;
    folder.WriteGoodInstallation();
    // The server's data folder sits beside the app folder, under the same parent.
    const std::filesystem::path data = std::filesystem::path(folder.Parent().toStdString()) / "server-data";
    std::filesystem::create_directories(data / "musik");
    {
        std::ofstream page(data / "musik" / "_playlist.html", std::ios::binary);
        // Five lines are written because a page of four or fewer gives no player.
        for (int i = 1; i <= 5; ++i) page << "Kavra_Band~Tune_" << i << ".mp3\n";
    }
    server::SqliteStore store(data / "kavra-services.db");
    server::HttpServer host(store, data);
    host.SetMusicFolder(data / "musik");
    // Port 0 lets Start pick a free port and return it. A result of 0 or less means the server did
    // not start.
    const int port = host.Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    ::setenv("KAVRA_DIRECTORY", (base + "/directory").c_str(), 1);

    RecordingMessages messages;
    auto window = std::make_unique<MainWindow>(folder.Path(), &messages);
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return !window->FirstPaintPending(); }, 20000));
    Mp3Player* player = window->Extras().MusicPlayer();
    // The playlist is fetched only after the window has painted, so the test waits until the
    // player turns valid.
    ASSERT_TRUE(WaitUntil([&] { return player->Valid(); }, 20000));
    EXPECT_TRUE(player->Entries().front().url.startsWith(QString::fromStdString(base) + "/musik/Kavra_Band~Tune_"));
    EXPECT_FALSE(player->PlayButton()->isVisible()) << "not on the start-up screen";

    // Releasing Space leaves the start-up screen for the menu.
    QTest::keyRelease(window.get(), Qt::Key_Space);
    ASSERT_TRUE(window->MenuMode());
    EXPECT_FALSE(player->PlayButton()->isVisible()) << "the small window is too small";

    // Window size 5 is the large layout, the one the player tests show has room for the buttons.
    // RefreshMenu lays the menu out again with the new size.
    window->Records().settings.WindowSize = 5;
    window->RefreshMenu(0);
    EXPECT_TRUE(player->PlayButton()->isVisible());
    // The volume button is the third of three 61-pixel buttons, at left 140, with its top 70
    // pixels above the table's bottom edge.
    EXPECT_EQ(player->VolumeButton()->geometry(), QRect(140, window->Layout().TableH - 70, 61, 61));

    window->StartSession();
    EXPECT_FALSE(player->PlayButton()->isVisible()) << "hidden during a game";
    window->SessionFinished();
    EXPECT_TRUE(player->PlayButton()->isVisible());

    // The window, and the player with it, goes first, while the server is still running. Only then
    // is the server stopped and waited on.
    window.reset();
    host.Stop();
    host.Wait();
    ::unsetenv("KAVRA_DIRECTORY");
}

// A table that notes what the window asks of the menu song.
class SongTable : public SharedTable {
public:
    void PlayEffect(const QString&) override {}
    void SetMusicPlaying(bool) override {}
    // Each call is appended in order, so a test can check the whole sequence of holds and
    // releases. The other overrides do nothing.
    void HoldMusic(bool held) override { holds.push_back(held); }
    void DeleteMusicFile() override {}
    bool OpenWindow(const QString&) override { return false; }
    std::vector<bool> holds;
};

// Play holds the menu song, pause releases it, Next holds it again and closing the window releases
// it: true, false, true, false.
TEST(Mp3Menu, TheMenuSongMakesWayWhileATrackPlays) {
    AppFolder folder;
    folder.WriteGoodInstallation();
    RecordingMessages messages;
    SongTable session;
    auto window = std::make_unique<MainWindow>(folder.Path(), &messages);
    window->Attach(&session);
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return !window->FirstPaintPending(); }, 20000));
    QTest::keyRelease(window.get(), Qt::Key_Space);
    window->Records().settings.WindowSize = 5;
    window->RefreshMenu(0);
    Mp3Player* player = window->Extras().MusicPlayer();
    QByteArray page;
    for (int i = 1; i <= 5; ++i) page += "Kavra_Band~Tune_" + QByteArray::number(i) + ".mp3\n";
    // The page is handed to the player directly, so no server is needed. The folder address only
    // goes in front of each track name to build its URL.
    player->SetPlaylistPage(page, QStringLiteral("http://127.0.0.1:9/musik/"));
    ASSERT_TRUE(player->PlayButton()->isVisible());

    QTest::mouseClick(player->PlayButton(), Qt::LeftButton);  // play
    QTest::mouseClick(player->PlayButton(), Qt::LeftButton);  // pause
    QTest::mouseClick(player->NextButton(), Qt::LeftButton);  // the next track plays
    window->close();                                          // the player closes
    EXPECT_EQ(session.holds, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
}  // namespace kavra
