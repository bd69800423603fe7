// The stream adapter over Qt Multimedia against a real kavra-server on loopback: a track plays to
// its end and reports its length, a dead address plays nothing, and neither holds up the event loop.
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

#include <unistd.h>

#include "server/http_server.h"
#include "server/sqlite_store.h"
#include "test_app.h"
#include "ui/media/qt_audio_streams.h"

namespace kavra {
namespace {

// Lets the event loop run until `done` or the limit; returns whether `done` came true.
bool RunUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) QTest::qWait(20);
    return done();
}

// Watches for `window` ms that `happened` never comes true: what must not happen can only be seen
// not to happen over a while. True when it stayed false.
bool StaysFalse(const std::function<bool()>& happened, int windowMs) { return !RunUntil(happened, windowMs); }

// The media player behind the streams' one stream, for its state.
QMediaPlayer* PlayerOf(const QObject& streams) { return streams.findChild<QMediaPlayer*>(); }

class AudioStreamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        dir_ = std::filesystem::temp_directory_path() / ("kavra-streams-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "musik");
        std::filesystem::copy_file(KAVRA_TEST_TONE, dir_ / "musik" / "Test_Band~Short_Tone.mp3");
        store_ = std::make_unique<server::SqliteStore>(dir_ / "kavra-services.db");
        server_ = std::make_unique<server::HttpServer>(*store_, dir_);
        server_->SetMusicFolder(dir_ / "musik");
        port_ = server_->Start("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
    }
    void TearDown() override {
        streams_.reset();
        server_->Stop();
        server_->Wait();
        std::filesystem::remove_all(dir_);
    }
    QString TrackUrl() const { return QStringLiteral("http://127.0.0.1:%1/musik/Test_Band~Short_Tone.mp3").arg(port_); }

    std::filesystem::path dir_;
    std::unique_ptr<server::SqliteStore> store_;
    std::unique_ptr<server::HttpServer> server_;
    int port_ = 0;
    std::unique_ptr<QtAudioStreams> streams_ = (TestApp(), std::make_unique<QtAudioStreams>());
};

TEST_F(AudioStreamsTest, ATrackFromTheServerPlaysToItsEnd) {
    const StreamHandle stream = streams_->CreateUrl(TrackUrl());
    ASSERT_NE(stream, 0);
    streams_->SetVolume(stream, 0.5);
    EXPECT_EQ(streams_->Position(stream), 0) << "created, not started";
    streams_->Play(stream);
    ASSERT_TRUE(RunUntil([&] { return streams_->Position(stream) > 200 || streams_->Failed(stream); }, 20000))
        << "length " << streams_->Length(stream);
    ASSERT_FALSE(streams_->Failed(stream));
    streams_->Stop(stream);
    ASSERT_NE(PlayerOf(*streams_), nullptr);
    ASSERT_TRUE(RunUntil([&] { return PlayerOf(*streams_)->playbackState() != QMediaPlayer::PlayingState; }, 5000));
    // The position the pipeline reports may still catch up once with where the pause took effect.
    qint64 stopped = -1;
    RunUntil(
        [&] {
            const qint64 now = streams_->Position(stream);
            const bool settled = now == stopped;
            stopped = now;
            return settled;
        },
        2000);
    EXPECT_TRUE(StaysFalse([&] { return streams_->Position(stream) != stopped; }, 400))
        << "a stopped stream stays where it is";
    EXPECT_LT(stopped, 1500);

    streams_->Play(stream);
    ASSERT_TRUE(RunUntil([&] { return streams_->Finished(stream); }, 20000));
    EXPECT_EQ(streams_->Position(stream), streams_->Length(stream));
    // 1.5 s of tone, as far as the player's position reports reached it.
    EXPECT_GE(streams_->Length(stream), 1000);
    EXPECT_LE(streams_->Length(stream), 1700);

    streams_->Free(stream);
    EXPECT_EQ(streams_->Position(stream), 0);
    EXPECT_EQ(streams_->Length(stream), 0);
    streams_->Play(stream);  // a freed handle is ignored
}

TEST_F(AudioStreamsTest, ADeadAddressPlaysNothingAndTheLoopGoesOn) {
    // The server's port once it is stopped: nothing listens there any more.
    server_->Stop();
    server_->Wait();
    int ticks = 0;
    QTimer game;
    QObject::connect(&game, &QTimer::timeout, [&] { ++ticks; });
    game.start(10);
    const StreamHandle stream = streams_->CreateUrl(TrackUrl());
    ASSERT_NE(stream, 0) << "the handle stays valid";
    streams_->SetVolume(stream, 0.5);
    streams_->Play(stream);
    EXPECT_TRUE(RunUntil([&] { return streams_->Failed(stream); }, 20000));
    EXPECT_TRUE(RunUntil([&] { return ticks > 5; }, 5000)) << "the game's timers ran meanwhile";
    EXPECT_EQ(streams_->Position(stream), 0);
    EXPECT_EQ(streams_->Length(stream), 0);
    streams_->Stop(stream);
    streams_->Free(stream);
}

TEST(AudioStreamsOpening, AStreamOpensItsAddressOnlyWhenItPlays) {
    // A media pipeline made ready long before it plays has the audio server queue silence, heard
    // first when the track starts; so nothing may be fetched before the first Play.
    TestApp();
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    int connections = 0;
    QObject::connect(&listener, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = listener.nextPendingConnection()) {
            ++connections;
            socket->close();
            socket->deleteLater();
        }
    });
    QtAudioStreams streams;
    const StreamHandle stream =
        streams.CreateUrl(QStringLiteral("http://127.0.0.1:%1/musik/Band~Track.mp3").arg(listener.serverPort()));
    ASSERT_NE(stream, 0);
    streams.SetVolume(stream, 0.5);
    EXPECT_TRUE(StaysFalse([&] { return connections > 0; }, 1500)) << "a created stream waits for Play";
    streams.Play(stream);
    EXPECT_TRUE(RunUntil([&] { return connections > 0; }, 10000)) << "Play opens the address";
    streams.Free(stream);
}

TEST_F(AudioStreamsTest, AddressesThatAreNoStreamGetNoHandle) {
    for (const char* url : {"", "not an address", "ftp://127.0.0.1/x.mp3", "javascript:alert(1)", "http://"}) {
        EXPECT_EQ(streams_->CreateUrl(QString::fromLatin1(url)), 0) << url;
    }
    // Every call on handle 0 or an unknown handle does nothing.
    for (StreamHandle handle : {0, 42}) {
        streams_->Play(handle);
        streams_->SetVolume(handle, 2.0);
        streams_->Stop(handle);
        EXPECT_EQ(streams_->Position(handle), 0);
        EXPECT_EQ(streams_->Length(handle), 0);
        streams_->Free(handle);
    }
}

TEST(AudioStreamsLoopbackOnly, OnlyThisMachinesAddressesGetAHandle) {
    const struct {
        const char* url;
        bool open;  // while loopback-only is on
    } cases[] = {
        {"http://127.0.0.1:8095/musik/a.mp3", true},
        {"http://127.9.9.9/a.mp3", true},
        {"https://localhost/a.mp3", true},
        {"http://[::1]:80/a.mp3", true},
        {"file:///tmp/a.mp3", true},
        {"https://radio.example.org/stream", false},
        {"http://10.0.0.1/a.mp3", false},
        {"http://127.0.0.1.example.org/a.mp3", false},  // a name that only begins like an address
    };
    QtAudioStreams::SetLoopbackOnly(true);
    for (const auto& c : cases) {
        EXPECT_EQ(QtAudioStreams::MayOpen(QString::fromLatin1(c.url)), c.open) << c.url;
    }
    QtAudioStreams::SetLoopbackOnly(false);
    for (const auto& c : cases) EXPECT_TRUE(QtAudioStreams::MayOpen(QString::fromLatin1(c.url))) << c.url;
}

}  // namespace
}  // namespace kavra
