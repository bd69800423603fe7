// The hand recorder: what it keeps of a stream of table pictures, and the file it writes, read back
// with giflib.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRadialGradient>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <csignal>

#include "gif_reader.h"
#include "ui/recording/gif_recorder.h"

namespace kavra {
namespace {

using testing::ReadAnimatedGif;

// The recorded file must report this screen size back, as the first test checks.
constexpr int kWidth = 240;
constexpr int kHeight = 160;

// A small table: a soft green cloth (the gradient that bands first under a poor palette), a card
// that walks across it and a red pip, so each step is a different picture.
QImage TablePicture(int step) {
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient cloth(kWidth / 2.0, kHeight / 2.0, kWidth / 1.5);
    cloth.setColorAt(0, QColor(38, 140, 72));
    cloth.setColorAt(1, QColor(8, 60, 28));
    painter.fillRect(picture.rect(), cloth);
    // The card moves 7 pixels right per step, wrapping within 190, and one row down every 30
    // steps: step 17 puts it at (129, 40), step 39 at (93, 41).
    const QRectF card(10 + (step * 7) % (kWidth - 50), 40 + (step / 30) % 60, 36, 52);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(QColor(250, 250, 245));
    painter.drawRoundedRect(card, 4, 4);
    painter.setBrush(QColor(200, 20, 30));
    painter.drawEllipse(card.center(), 6, 6);
    return picture;
}

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// Largest difference of one colour channel between two pictures of one size.
int LargestChannelError(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // Only a's size is walked, so b must be at least as large; the worst of red, green and
            // blue over all pixels is kept.
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

void EnsureGuiApplication() {
    // QGuiApplication keeps using argc and argv after construction, so they are static; the
    // application is made once per process and left alive for later tests.
    static int argc = 1;
    static char name[] = "kavra_recording_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

class Recorder : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        ASSERT_TRUE(temporary.isValid());
        // The hooks read the fixture's fields when called, so a test can change enabled, delayMs
        // or picture between recorder calls.
        recorder.enabled = [this] { return enabled; };
        recorder.frameDelayMs = [this] { return delayMs; };
        recorder.capture = [this] { return picture; };
        // A fixed clock makes the file name predictable; see ExpectedPath.
        recorder.clock = [] { return QDateTime(QDate(2024, 5, 6), QTime(9, 3, 7)); };
        // Each call is logged, so tests can check that the notice goes on once and off once.
        recorder.showNotice = [this](bool on) { notices.push_back(on); };
        // Left uncreated here; the recorder makes it when writing, and the test with recording off
        // checks it never appears.
        recorder.folder = QDir(temporary.path()).filePath(QStringLiteral("GIFGame"));
    }

    // Records the pictures of steps 0..count-1, one per capture, and writes the file.
    void RecordSteps(int count) {
        // Step 0 is the picture taken at start, so count pictures are offered in all.
        picture = TablePicture(0);
        recorder.StartRecording();
        for (int step = 1; step < count; ++step) {
            picture = TablePicture(step);
            recorder.CaptureFrame();
        }
        recorder.FinishRecording();
        // Blocks until the write is over, so the file can be read right after.
        recorder.WaitForWrites();
    }

    QString ExpectedPath() const { return QDir(recorder.folder).filePath(QStringLiteral("2024.05.06-09.03.07.gif")); }

    QTemporaryDir temporary;
    GifRecorder recorder;
    bool enabled = true;
    int delayMs = 1000;
    QImage picture;
    std::vector<bool> notices;
};

TEST_F(Recorder, AHandReadsBackFrameByFrameWithItsDelaysAndWithoutBanding) {
    RecordSteps(40);
    EXPECT_FALSE(recorder.Recording());
    const auto gif = ReadAnimatedGif(ExpectedPath());
    ASSERT_TRUE(gif.error.isEmpty()) << gif.error.toStdString();
    EXPECT_EQ(gif.width, kWidth);
    EXPECT_EQ(gif.height, kHeight);
    ASSERT_EQ(gif.frames.size(), 40u);
    int playbackMs = 0;
    for (std::size_t i = 0; i < gif.delaysMs.size(); ++i) {
        // Every delay is the configured 1000 ms except the last, which holds 5000 ms, giving 39 ×
        // 1000 + 5000.
        EXPECT_EQ(gif.delaysMs[i], i + 1 == gif.delaysMs.size() ? 5000 : 1000) << "frame " << i;
        playbackMs += gif.delaysMs[i];
    }
    EXPECT_EQ(playbackMs, 39'000 + 5'000);
    for (std::size_t i = 1; i < gif.frames.size(); ++i)
        EXPECT_NE(gif.frames[i], gif.frames[i - 1]) << "frame " << i << " repeats the one before";
    // Every frame, whole or only its changed part, shows its picture: a shared palette that bands
    // the cloth or the card would be off by far more than this.
    for (int step : {0, 17, 39})
        EXPECT_LE(LargestChannelError(gif.frames[std::size_t(step)], Rgb(TablePicture(step))), 6) << "step " << step;
    // Right after the write the notice is still on: hiding it goes through the event loop, which
    // only the spy's wait below runs.
    EXPECT_EQ(notices, (std::vector<bool>{true})) << "shown until the UI thread hears that the file is done";
    // The spy starts after the write finished yet still sees Written, so the signal is queued and
    // delivered during the wait.
    QSignalSpy written(&recorder, &GifRecorder::Written);
    ASSERT_TRUE(written.wait(2000));
    EXPECT_EQ(written.at(0).at(0).toString(), ExpectedPath());
    // The second argument is the success flag; on failure a third one carries the error text.
    EXPECT_TRUE(written.at(0).at(1).toBool());
    EXPECT_EQ(notices, (std::vector<bool>{true, false})) << "the notice shows while the file is written";
}

TEST_F(Recorder, AnUnchangingTableGivesOneFrameOfFiveSeconds) {
    picture = TablePicture(3);
    recorder.StartRecording();
    // Thirty identical captures add nothing, so the lone frame is also the last and takes the 5000
    // ms.
    for (int tick = 0; tick < 30; ++tick) recorder.CaptureFrame();
    EXPECT_EQ(recorder.FrameCount(), 1);
    recorder.FinishRecording();
    recorder.WaitForWrites();
    const auto gif = ReadAnimatedGif(ExpectedPath());
    ASSERT_EQ(gif.frames.size(), 1u) << gif.error.toStdString();
    EXPECT_EQ(gif.delaysMs, (std::vector<int>{5000}));
}

TEST_F(Recorder, ThePictureAfterTheTwoHundredFiftiethIsNotKept) {
    // Pictures past kMostFrames are dropped: index 248 keeps the plain delay, and the kept step
    // 249 ends the file with 5000 ms.
    RecordSteps(260);
    const auto gif = ReadAnimatedGif(ExpectedPath());
    ASSERT_EQ(gif.frames.size(), std::size_t(GifRecorder::kMostFrames)) << gif.error.toStdString();
    EXPECT_EQ(gif.delaysMs.back(), 5000);
    EXPECT_EQ(gif.delaysMs[248], 1000);
    EXPECT_LE(LargestChannelError(gif.frames.back(), Rgb(TablePicture(249))), 6) << "ends on the last kept picture";
}

TEST_F(Recorder, OnlyTheChangedRectangleOfALaterPictureIsKept) {
    picture = QImage(50, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    recorder.StartRecording();
    // The two changed pixels, at (7, 30) and (20, 5), span the inclusive box from (7, 5) to (20,
    // 30): 14 by 26 pixels, which is all the second frame stores.
    picture.setPixel(7, 30, qRgb(255, 255, 255));
    picture.setPixel(20, 5, qRgb(255, 0, 0));
    recorder.CaptureFrame();
    ASSERT_EQ(recorder.FrameCount(), 2);
    EXPECT_EQ(recorder.Frames()[0].area, QRect(0, 0, 50, 40));
    EXPECT_EQ(recorder.Frames()[1].area, QRect(QPoint(7, 5), QPoint(20, 30)));
    EXPECT_EQ(recorder.Frames()[1].pixels.size(), QSize(14, 26));
}

TEST(GifFileName, IsTheDateAndTimeWithTwoDigitFields) {
    const struct {
        QDateTime time;
        const char* name;
    } cases[] = {
        {QDateTime(QDate(2024, 5, 6), QTime(9, 3, 7)), "2024.05.06-09.03.07.gif"},
        {QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)), "2025.12.31-23.59.59.gif"},
        {QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0)), "2026.01.01-00.00.00.gif"},
    };
    // Each field is zero-padded to two digits and joined with dots, with a dash between date and
    // time.
    for (const auto& c : cases) EXPECT_EQ(GifRecorder::FileNameFor(c.time).toStdString(), c.name);
}

TEST_F(Recorder, WhenOffNothingIsCapturedOrWritten) {
    // With the hook reporting off, StartRecording starts nothing: no frames, no recording and no
    // folder.
    enabled = false;
    RecordSteps(5);
    EXPECT_EQ(recorder.FrameCount(), 0);
    EXPECT_FALSE(recorder.Recording());
    EXPECT_FALSE(QDir(recorder.folder).exists());
}

TEST_F(Recorder, AFailedWriteLeavesNoFileAndTheRecorderGoesOn) {
    // The folder's place is taken by a file, so neither the folder nor any file in it can be made.
    QFile blocker(recorder.folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSignalSpy written(&recorder, &GifRecorder::Written);
    RecordSteps(5);
    ASSERT_TRUE(written.wait(2000));
    // A failed write reports false with a non-empty error text.
    EXPECT_FALSE(written.at(0).at(1).toBool());
    EXPECT_FALSE(written.at(0).at(2).toString().isEmpty());
    // Only the blocking file is left in the temporary folder: no partial GIF sits next to it.
    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("GIFGame")});
    // The notice is hidden after a failure just as after a success.
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));

    // The next hand records as usual once the folder can be made.
    ASSERT_TRUE(QFile::remove(recorder.folder));
    RecordSteps(3);
    EXPECT_EQ(ReadAnimatedGif(ExpectedPath()).frames.size(), 3u);
}

TEST(GifWriter, BadFramesAndAFullDiskLeaveNoFile) {
    EnsureGuiApplication();
    QTemporaryDir temporary;
    const QString target = QDir(temporary.path()).filePath(QStringLiteral("hand.gif"));
    // One frame covering the whole 64 by 64 picture.
    std::vector<GifRecorder::Frame> frames{{QRect(0, 0, 64, 64), QImage(64, 64, QImage::Format_RGB32), 100}};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) frames[0].pixels.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) % 256));
    const auto files = [&] { return QDir(temporary.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); };
    QString error;
    // The frame's area overruns the 32 by 32 picture, so nothing is written and an error is given.
    EXPECT_FALSE(WriteRecording(target, QSize(32, 32), frames, &error)) << "a frame larger than the picture";
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WriteRecording(target, QSize(64, 64), {}, &error)) << "no frames";
    EXPECT_EQ(files(), QStringList{});

    // The disk fills after 100 bytes: the file size limit fails the writes as a full disk would.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Past RLIMIT_FSIZE the kernel sends SIGXFSZ, which ends the process by default; with it
    // ignored, the write fails with EFBIG instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = before;
    tiny.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    error.clear();
    const bool written = WriteRecording(target, QSize(64, 64), frames, &error);
    // The limit and the handler are put back before any check, so later writes in this process are
    // not cut short.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(files(), QStringList{}) << "no partial or temporary file stays";

    // With the limit lifted the same frames are written, so the earlier failure came from the
    // limit.
    EXPECT_TRUE(WriteRecording(target, QSize(64, 64), frames, &error)) << error.toStdString();
    EXPECT_EQ(files(), QStringList{QStringLiteral("hand.gif")});
}

}  // namespace
}  // namespace kavra

