// Records a hand as an animated GIF: the table is captured ten times a second on the UI thread,
// unchanged pictures are dropped, and at the hand's end the frames are handed to a worker thread
// that writes "GIFGame/yyyy.mm.dd-hh.nn.ss.gif". The window never waits for the writing.
#pragma once

#include <QDateTime>
#include <QFuture>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace kavra {

class GifRecorder : public QObject {
    Q_OBJECT

public:
    static constexpr int kCaptureIntervalMs = 100;
    static constexpr int kMostFrames = 250;
    static constexpr int kLastFrameDelayMs = 5000;

    // One kept picture: the first is the whole table, each later one the rectangle that changed.
    struct Frame {
        QRect area;
        QImage pixels;
        int delayMs = 0;
    };

    explicit GifRecorder(QObject* parent = nullptr);
    // Waits for a file still being written, so that it is complete.
    ~GifRecorder() override;

    // SaveGamesAsGif, read at every call so that the options dialog takes effect at once.
    std::function<bool()> enabled;
    // GifFrameDelay.
    std::function<int()> frameDelayMs;
    // The picture to record (the client area or the screen under the window).
    std::function<QImage()> capture;
    // The time that names the file.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    // Shows or removes the "Creating a GIF..." notice.
    std::function<void(bool)> showNotice;
    // The folder that receives the files (application folder + "GIFGame").
    QString folder;

    void StartRecording();
    void CaptureFrame();
    // Ends the recording and starts writing it; returns at once.
    void FinishRecording();
    // Blocks until every file under way is written (shutdown).
    void WaitForWrites();

    bool Recording() const { return timer_.isActive(); }
    int FrameCount() const { return int(frames_.size()); }
    const std::vector<Frame>& Frames() const { return frames_; }
    int WritesUnderWay() const { return writesUnderWay_; }
    // "2024.05.06-09.03.07.gif".
    static QString FileNameFor(const QDateTime& time);

signals:
    // A file has been written, or could not be (with the reason).
    void Written(const QString& path, bool ok, const QString& error);

private:
    std::vector<Frame> frames_;
    QImage previous_;
    QTimer timer_;
    std::vector<QFuture<void>> writes_;
    int writesUnderWay_ = 0;
};

// The smallest rectangle holding every pixel in which two pictures of one size differ; empty when
// they are equal.
QRect ChangedArea(const QImage& before, const QImage& after);

// Writes the frames as an animated GIF (any thread); false with the reason on failure.
bool WriteRecording(const QString& path, const QSize& size, const std::vector<GifRecorder::Frame>& frames,
                    QString* error);

}  // namespace kavra
