// The menu song's synthesiser: its audio thread runs only while the song is heard, and the mp3
// player holds the song off while it plays. The synthesiser writes to libfluidsynth's file driver
// (real-time pacing, into the null device), so no sound card is needed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "test_app.h"
#include "ui/media/background_song.h"

namespace kavra {
namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The game writes the song file from its built-in resource; the tests lay the built file there.
QString LaySongFile(const QTemporaryDir& temp) {
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    QFile::copy(QStringLiteral(KAVRA_TEST_SONG), BackgroundSong::SongFilePath());
    return BackgroundSong::SongFilePath();
}

int ThreadCount() {
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

class SongOutput : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        if (!QFileInfo::exists(kSoundFont)) GTEST_SKIP() << "no General MIDI sound font";
        // The song file lies in a temporary folder of this test, not the machine's shared one.
        ASSERT_TRUE(temp_.isValid());
        savedTemp_ = qgetenv("TMPDIR");
        ASSERT_TRUE(QFileInfo::exists(LaySongFile(temp_)));
        song_ = std::make_unique<BackgroundSong>(QStringList{QStringLiteral("file")});
        song_->PrepareSong([] { ADD_FAILURE() << "the song file was not written"; });
        ASSERT_TRUE(song_->Prepared());
    }
    void TearDown() override {
        song_.reset();
        qputenv("TMPDIR", savedTemp_);
    }

    QTemporaryDir temp_;
    QByteArray savedTemp_;
    std::unique_ptr<BackgroundSong> song_;
};

TEST_F(SongOutput, TheAudioThreadRunsOnlyWhileTheSongIsHeard) {
    EXPECT_FALSE(song_->OutputOpen());
    // The first start loads the synthesiser and its sound font once, which keeps a helper thread.
    song_->Song(true);
    song_->Song(false);
    const int idle = ThreadCount();
    for (int round = 0; round < 2; ++round) {
        song_->Song(true);
        ASSERT_TRUE(song_->OutputOpen()) << "round " << round;
        EXPECT_GT(ThreadCount(), idle) << "the synthesiser renders on a thread of its own";
        song_->Song(false);
        EXPECT_FALSE(song_->OutputOpen()) << "round " << round;
        EXPECT_EQ(ThreadCount(), idle) << "a stopped song leaves no thread rendering silence";
    }
}

TEST_F(SongOutput, TheMp3PlayerHoldsTheSongOff) {
    // Each step: wanted (Song) or held (Hold), then whether the song is heard.
    enum Step { Play, Stop, HoldOn, HoldOff };
    const struct {
        const char* name;
        std::vector<Step> steps;
        bool heard;
        bool wanted;
    } cases[] = {
        {"a playing song stops for the mp3 player", {Play, HoldOn}, false, true},
        {"and comes back when it falls silent", {Play, HoldOn, HoldOff}, true, true},
        {"the menu asks for the song while the mp3 plays", {HoldOn, Play}, false, true},
        {"it starts once the mp3 player pauses", {HoldOn, Play, HoldOff}, true, true},
        {"a game stopped it meanwhile", {Play, HoldOn, Stop, HoldOff}, false, false},
        {"no song asked for", {HoldOn, HoldOff}, false, false},
    };
    for (const auto& c : cases) {
        BackgroundSong song(QStringList{QStringLiteral("file")});
        song.PrepareSong({});
        for (Step step : c.steps) {
            if (step == Play) song.Song(true);
            if (step == Stop) song.Song(false);
            if (step == HoldOn) song.Hold(true);
            if (step == HoldOff) song.Hold(false);
        }
        EXPECT_EQ(song.OutputOpen(), c.heard) << c.name;
        EXPECT_EQ(song.Playing(), c.wanted) << c.name;
    }
}

TEST(SongOutputMissing, NoAudioOutputLeavesTheSongSilentAndTheGameGoingOn) {
    TestApp();
    QTemporaryDir temp;
    const QByteArray savedTemp = qgetenv("TMPDIR");
    LaySongFile(temp);
    {
        BackgroundSong song(QStringList{QStringLiteral("no-such-driver")});
        song.PrepareSong({});
        const int idle = ThreadCount();
        song.Song(true);
        EXPECT_FALSE(song.OutputOpen());
        EXPECT_EQ(ThreadCount(), idle);
        song.Song(false);
        song.Song(true);
        EXPECT_FALSE(song.OutputOpen());
    }
    qputenv("TMPDIR", savedTemp);
}

}  // namespace
}  // namespace kavra
