// The menu's mp3 player over fake streams: the playlist rule, the buttons and their zones, the end
// of a track; and the playlist fetched from a real kavra-server on loopback.
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "net/web/curl_transport.h"
#include "net/web/requests.h"
#include "server/http_server.h"
#include "server/sqlite_store.h"
#include "test_app.h"
#include "tests/media/fake_audio_streams.h"
#include "ui/extras/mp3_player.h"

namespace kavra {
namespace {

// The large menu layout; ButtonsShowOnlyOnALargeMenu checks that its scale is at least 1.5.
LayoutValues LargeMenu() { return LayoutForWindowSize(5, 0, 0); }

// Builds n lines "Kavra_Band~Track_i.mp3" numbered from 1, so Page(5) with folder F gives F +
// "Kavra_Band~Track_1.mp3" as its first URL.
QByteArray Page(int lines) {
    QByteArray page;
    for (int i = 1; i <= lines; ++i) page += "Kavra_Band~Track_" + QByteArray::number(i) + ".mp3\n";
    return page;
}

class Mp3PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes sure the single QApplication exists before any widget is created.
        TestApp();
        menuWidget_ = std::make_unique<QWidget>();
        menuWidget_->resize(1200, 800);
        // Draws go round the list, so a test knows which track comes next.
        player_ =
            std::make_unique<Mp3Player>(menuWidget_.get(), streams_, [this](int count) { return draws_++ % count; });
    }
    void TearDown() override {
        // The player is destroyed before the menu widget it was given as parent.
        player_.reset();
        menuWidget_.reset();
    }

    std::unique_ptr<QWidget> menuWidget_;
    // Declared before player_, so it outlives the player whichever way the fixture is torn down.
    FakeAudioStreams streams_;
    int draws_ = 0;
    std::unique_ptr<Mp3Player> player_;
};

// The rules shown here: line ends and surrounding spaces are trimmed, and blank lines are dropped.
// ".mp3" is removed whatever its letter case, underscores become spaces, and the name splits at
// the first '~'. With no '~', firstPart is empty. The URL is the folder plus the raw name. Five
// lines with one blank give four entries.
TEST(Playlist, LinesSplitIntoFirstPartTitleAndAddress) {
    const QByteArray page =
        "Kavra_Band~Green_Table_Swing.mp3\r\n"
        "The_Felt_Trio~Midnight~Flop.MP3\n"
        "\n"
        "  No_Tilde.mp3  \n"
        "\xD0\x9A\xD0\xB0\xD0\xB2\xD1\x80\xD0\xB0~\xD0\x92\xD0\xB0\xD0\xBB\xD1\x8C\xD1\x81.mp3";
    const auto entries = ParsePlaylist(page, "http://127.0.0.1:8095/musik/");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].firstPart, "Kavra Band");
    EXPECT_EQ(entries[0].title, "Green Table Swing");
    EXPECT_EQ(entries[0].url, "http://127.0.0.1:8095/musik/Kavra_Band~Green_Table_Swing.mp3");
    // Split at the first "~" only.
    EXPECT_EQ(entries[1].firstPart, "The Felt Trio");
    EXPECT_EQ(entries[1].title, "Midnight~Flop");
    EXPECT_EQ(entries[2].firstPart, "");
    EXPECT_EQ(entries[2].title, "No Tilde");
    EXPECT_EQ(entries[3].firstPart, QString::fromUtf8("Кавра"));
    EXPECT_EQ(entries[3].title, QString::fromUtf8("Вальс"));
    // The hint joins the two parts with two spaces, a colon and two spaces.
    EXPECT_EQ(TrackHint(entries[0]), "Kavra Band  :  Green Table Swing");
}

// Each click moves the volume 5 steps within 0 to 100. An x below 26 lowers it, 26 to 34 leaves it
// alone, and 35 or more raises it. So 50 at x 25 gives 45 and at x 35 gives 55, while 95 at x 60
// is capped at 100.
TEST(Playlist, VolumeZones) {
    struct Case {
        int volume, x, expected;
    };
    const Case cases[] = {
        {0, 0, 0},    {0, 25, 0},   {5, 10, 0},    {50, 25, 45},   {50, 26, 50},   {50, 30, 50},
        {50, 34, 50}, {50, 35, 55}, {95, 60, 100}, {100, 35, 100}, {100, 60, 100}, {100, 0, 95},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VolumeAfterClick(c.volume, c.x), c.expected) << "volume " << c.volume << " at x " << c.x;
    }
}

TEST_F(Mp3PlayerTest, MoreThanFourLinesMakeAPlayer) {
    player_->ShowOnMenu(LargeMenu());
    player_->SetPlaylistPage(Page(4), "http://127.0.0.1:1/musik/");
    // A four-line page leaves the player invalid, opens no stream and keeps the buttons hidden.
    EXPECT_FALSE(player_->Valid());
    EXPECT_TRUE(streams_.Created().empty());
    EXPECT_FALSE(player_->PlayButton()->isVisibleTo(menuWidget_.get()));

    player_->SetPlaylistPage(Page(5), "http://127.0.0.1:1/musik/");
    ASSERT_TRUE(player_->Valid());
    // A five-line page opens exactly one stream: the first line at half volume, paused.
    ASSERT_EQ(streams_.Created().size(), 1u);
    // A track is ready at half volume but does not start by itself.
    EXPECT_EQ(streams_.Last().url, "http://127.0.0.1:1/musik/Kavra_Band~Track_1.mp3");
    EXPECT_DOUBLE_EQ(streams_.Last().volume, 0.5);
    EXPECT_FALSE(streams_.Last().playing);
    EXPECT_FALSE(player_->Playing());
    EXPECT_TRUE(player_->PlayButton()->isVisibleTo(menuWidget_.get()));
}

TEST_F(Mp3PlayerTest, ButtonsShowOnlyOnALargeMenu) {
    player_->SetPlaylistPage(Page(6), "http://h/musik/");
    EXPECT_FALSE(player_->NextButton()->isVisibleTo(menuWidget_.get())) << "not on the start-up screen";

    player_->ShowOnMenu(LayoutForWindowSize(kSmallWindowSize, 0, 0));
    EXPECT_FALSE(player_->NextButton()->isVisibleTo(menuWidget_.get())) << "the small window is too small";

    const LayoutValues large = LargeMenu();
    ASSERT_GE(large.ScaleK, 1.5);
    player_->ShowOnMenu(large);
    Mp3Button* buttons[] = {player_->PlayButton(), player_->NextButton(), player_->VolumeButton()};
    // The three buttons are 61 pixels wide and 65 apart, all with their top at TableH - 70.
    const int lefts[] = {10, 75, 140};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(buttons[i]->isVisibleTo(menuWidget_.get()));
        EXPECT_EQ(buttons[i]->geometry(), QRect(lefts[i], large.TableH - 70, 61, 61));
    }

    player_->HideFromMenu();
    for (Mp3Button* button : buttons) EXPECT_FALSE(button->isVisibleTo(menuWidget_.get())) << "hidden during a game";
}

TEST_F(Mp3PlayerTest, PlayPauseNextAndVolumeByMouse) {
    player_->SetPlaylistPage(Page(5), "http://h/musik/");
    player_->ShowOnMenu(LargeMenu());
    menuWidget_->show();
    const StreamHandle first = player_->Stream();

    QTest::mouseClick(player_->PlayButton(), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_TRUE(player_->Playing());
    EXPECT_TRUE(streams_.At(first).playing);
    QTest::mouseClick(player_->PlayButton(), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_FALSE(player_->Playing());
    EXPECT_FALSE(streams_.At(first).playing);

    // A click at x 50 raises 50 to 55, and the stream gets 0.55. Two clicks at x 5 lower it 55 to
    // 50 to 45.
    QTest::mouseClick(player_->VolumeButton(), Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(player_->Volume(), 55);
    EXPECT_DOUBLE_EQ(streams_.At(first).volume, 0.55);
    EXPECT_EQ(player_->VolumeButton()->Label(), "55");
    QTest::mouseClick(player_->VolumeButton(), Qt::LeftButton, {}, QPoint(5, 30));
    QTest::mouseClick(player_->VolumeButton(), Qt::LeftButton, {}, QPoint(5, 30));
    EXPECT_EQ(player_->Volume(), 45);

    // Next frees the current stream and opens the next track. That track starts at once, at the
    // volume already chosen.
    QTest::mouseClick(player_->NextButton(), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_TRUE(streams_.At(first).freed);
    EXPECT_NE(player_->Stream(), first);
    EXPECT_TRUE(streams_.Last().playing);
    EXPECT_DOUBLE_EQ(streams_.Last().volume, 0.45) << "the next track keeps the chosen volume";
    EXPECT_TRUE(player_->Playing());
}

TEST_F(Mp3PlayerTest, TrackEndStartsTheNextTrackWithItsHint) {
    player_->SetPlaylistPage("A_1~Song_One.mp3\nB_2~Song_Two.mp3\nC~3.mp3\nD~4.mp3\nE~5.mp3\n", "http://h/musik/");
    player_->PlayPauseClicked();
    const StreamHandle first = player_->Stream();
    EXPECT_EQ(player_->Hint(), "A 1  :  Song One");

    // Playing, not at the end yet.
    streams_.At(first).length = 1000;
    streams_.At(first).position = 999;
    player_->CheckTrackEnd();
    EXPECT_EQ(player_->Stream(), first);

    // Once the stream is finished and the player is playing, the next draw (the second line, B_2)
    // opens and plays. The tooltip then shows only the new track's hint.
    streams_.Finish(first);
    player_->CheckTrackEnd();
    EXPECT_NE(player_->Stream(), first);
    EXPECT_TRUE(streams_.At(first).freed);
    EXPECT_TRUE(streams_.Last().playing);
    EXPECT_EQ(streams_.Last().url, "http://h/musik/B_2~Song_Two.mp3");
    EXPECT_EQ(player_->Hint(), "B 2  :  Song Two");
    const QString balloon = player_->PlayButton()->toolTip();
    EXPECT_TRUE(balloon.contains("B 2") && balloon.contains("Song Two") && !balloon.contains("A 1"))
        << balloon.toStdString();

    // Close frees the stream, stops play and hides the buttons.
    player_->Close();
    EXPECT_TRUE(streams_.Last().freed);
    EXPECT_FALSE(player_->Playing());
    EXPECT_FALSE(player_->PlayButton()->isVisibleTo(menuWidget_.get()));
}

TEST_F(Mp3PlayerTest, EndCheckLeavesPausedAndDeadStreamsAlone) {
    player_->SetPlaylistPage(Page(5), "http://h/musik/");
    const StreamHandle first = player_->Stream();
    // The player is still paused after loading, so a finished stream does not move it on.
    streams_.Finish(first);
    player_->CheckTrackEnd();
    EXPECT_EQ(player_->Stream(), first) << "paused: no next track";

    // A stream that never opened reports 0 and 0; it must not skip through the list.
    streams_.At(first).length = streams_.At(first).position = 0;
    player_->PlayPauseClicked();
    // Length 0 with position 0 never counts as the end, so five checks open no new stream.
    for (int i = 0; i < 5; ++i) player_->CheckTrackEnd();
    EXPECT_EQ(player_->Stream(), first);
    EXPECT_EQ(streams_.Created().size(), 1u);
}

TEST_F(Mp3PlayerTest, ARefusedStreamPlaysNothingAndTheButtonsStillWork) {
    // The fake refuses this URL, so the first track gets handle 0.
    streams_.refused.push_back("http://h/musik/Kavra_Band~Track_1.mp3");
    player_->SetPlaylistPage(Page(5), "http://h/musik/");
    EXPECT_EQ(player_->Stream(), 0);
    player_->PlayPauseClicked();
    // The volume still follows the zone rule without a stream: 50 at x 60 becomes 55.
    player_->VolumeClicked(60);
    player_->CheckTrackEnd();
    EXPECT_EQ(player_->Volume(), 55);
    player_->NextClicked();
    // Next opens the second line, which is not refused.
    EXPECT_NE(player_->Stream(), 0);
}

// The playlist from a real services server on loopback, and from a port where nothing listens.
class PlaylistServer : public Mp3PlayerTest {
protected:
    void SetUp() override {
        Mp3PlayerTest::SetUp();
        // The folder is named by process id. Anything a run with the same id left behind is
        // removed first.
        dir_ = std::filesystem::temp_directory_path() / ("kavra-playlist-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "musik");
        store_ = std::make_unique<server::SqliteStore>(dir_ / "kavra-services.db");
        server_ = std::make_unique<server::HttpServer>(*store_, dir_);
        server_->SetMusicFolder(dir_ / "musik");
        port_ = server_->Start("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
    }
    void TearDown() override {
        // The player goes before the server stops, and the folder is removed last.
        Mp3PlayerTest::TearDown();
        server_->Stop();
        server_->Wait();
        std::filesystem::remove_all(dir_);
    }
    void WritePlaylist(int lines) {
        std::ofstream(dir_ / "musik" / "_playlist.html", std::ios::binary) << Page(lines).toStdString();
    }
    QString Site() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    // As the main window loads it: the place, the page through the game's web requests, the player.
    bool Load(const QString& site) {
        QSignalSpy loaded(player_.get(), &Mp3Player::PlaylistLoaded);
        const auto place = PlaylistAt(site);
        if (!place) {
            player_->PlaylistArrived(std::nullopt, {});
        } else {
            web::CurlTransport net;
            const auto page = web::ReadPage(net, place->page.toStdString(), kPlaylistMaxBytes);
            player_->PlaylistArrived(page ? std::optional(QByteArray::fromStdString(*page)) : std::nullopt,
                                     place->folder);
        }
        EXPECT_EQ(loaded.count(), 1);
        return !loaded.isEmpty() && loaded.first().first().toBool();
    }

    std::filesystem::path dir_;
    std::unique_ptr<server::SqliteStore> store_;
    std::unique_ptr<server::HttpServer> server_;
    int port_ = 0;
};

TEST_F(PlaylistServer, LoadsInTheBackground) {
    WritePlaylist(5);
    // A trailing slash on the site still gives a single slash before "musik".
    EXPECT_TRUE(Load(Site() + "/"));
    EXPECT_TRUE(player_->Valid());
    EXPECT_EQ(streams_.Last().url, Site() + "/musik/Kavra_Band~Track_1.mp3");
}

// None of these loads gives a player or opens a stream: four lines, a missing page, a stopped
// server, or text that is not an address.
TEST_F(PlaylistServer, FailuresLeaveThePlayerOff) {
    WritePlaylist(4);
    EXPECT_FALSE(Load(Site()));
    EXPECT_FALSE(player_->Valid());

    std::filesystem::remove(dir_ / "musik" / "_playlist.html");
    EXPECT_FALSE(Load(Site()));

    server_->Stop();
    server_->Wait();
    EXPECT_FALSE(Load(Site()));
    EXPECT_FALSE(Load(QStringLiteral("not an address")));
    EXPECT_FALSE(player_->Valid());
    EXPECT_TRUE(streams_.Created().empty());
}

}  // namespace
}  // namespace kavra
