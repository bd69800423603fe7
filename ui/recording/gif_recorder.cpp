/*
 * Turns timed captures into a list of frames and hands them to a background write. StartRecording
 * clears the frames and starts the timer. Each CaptureFrame keeps the first picture whole and each
 * later one as the rectangle that ChangedArea finds against previous_. FinishRecording moves the
 * frames into shared storage, names the file by clock and runs WriteRecording on a QtConcurrent
 * worker. The result returns to the recorder's thread as a queued call that lowers
 * writesUnderWay_, removes the notice at zero and emits Written; the destructor waits on the
 * pending futures.
 */
#include "ui/recording/gif_recorder.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <cstring>

#include "ui/recording/gif_encoder.h"

namespace kavra {

QRect ChangedArea(const QImage& before, const QImage& after) {
    // A size or format mismatch marks the whole new picture as changed. Lines are compared as
    // width*4 bytes, which fits the Format_RGB32 pictures that CaptureFrame converts to.
    if (before.size() != after.size() || before.format() != after.format()) return after.rect();
    const int width = after.width();
    const std::size_t lineBytes = std::size_t(width) * 4;
    int top = -1;
    int bottom = -1;
    // The first pass finds the first and last rows that differ by comparing whole lines; if rows
    // 10 to 40 differ, top=10 and bottom=40.
    for (int y = 0; y < after.height(); ++y) {
        if (std::memcmp(before.constScanLine(y), after.constScanLine(y), lineBytes) != 0) {
            if (top < 0) top = y;
            bottom = y;
        }
    }
    // No row differs, so the rectangle is empty; CaptureFrame drops such a picture as a repeat.
    if (top < 0) return {};
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        // Each row scans only left of the best left edge so far, and the next loop only right of
        // the best right edge, so left only shrinks and right only grows. Across the rows they end
        // at the outermost differing columns.
        for (int x = 0; x < left; ++x)
            if (a[x] != b[x]) {
                left = x;
                break;
            }
        for (int x = width - 1; x > right; --x)
            if (a[x] != b[x]) {
                right = x;
                break;
            }
    }
    // A QRect built from two corner points includes both, so left=3 and right=7 give a width of 5.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool WriteRecording(const QString& path, const QSize& size, const std::vector<GifRecorder::Frame>& frames,
                    QString* error) {
    std::vector<GifPatch> patches;
    patches.reserve(frames.size());
    for (const GifRecorder::Frame& frame : frames) {
        GifPatch patch;
        patch.left = frame.area.left();
        patch.top = frame.area.top();
        patch.width = frame.pixels.width();
        patch.height = frame.pixels.height();
        // bytesPerLine can include padding, so the stride is counted in 4-byte pixels and not
        // taken from the width.
        patch.stride = int(frame.pixels.bytesPerLine() / 4);
        // These pointers go into the QImage data held in `frames`, which must outlive the
        // WriteAnimatedGif call below.
        patch.pixels = reinterpret_cast<const std::uint32_t*>(frame.pixels.constBits());
        patch.delayMs = frame.delayMs;
        patches.push_back(patch);
    }
    std::string reason;
    const bool ok =
        WriteAnimatedGif(QFile::encodeName(path).toStdString(), size.width(), size.height(), patches, &reason);
    if (!ok && error) *error = QString::fromStdString(reason);
    return ok;
}

GifRecorder::GifRecorder(QObject* parent) : QObject(parent) {
    timer_.setInterval(kCaptureIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &GifRecorder::CaptureFrame);
}

GifRecorder::~GifRecorder() { WaitForWrites(); }

QString GifRecorder::FileNameFor(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy.MM.dd-hh.mm.ss")) + QStringLiteral(".gif");
}

void GifRecorder::StartRecording() {
    frames_.clear();
    previous_ = QImage();
    timer_.start();
    CaptureFrame();
}

void GifRecorder::CaptureFrame() {
    // All three callbacks are checked on every tick, so a recorder that is turned off or lacks a
    // callback records nothing.
    if (!enabled || !enabled() || !capture) return;
    // Once kMostFrames (250) frames are kept, later captures are ignored until the next
    // StartRecording, though the timer keeps running.
    if (int(frames_.size()) >= kMostFrames) return;
    QImage picture = capture();
    if (picture.isNull()) return;
    picture = picture.convertToFormat(QImage::Format_RGB32);
    // The recording keeps the size of its first picture (the client size when it began).
    if (!previous_.isNull() && picture.size() != previous_.size())
        picture = picture.scaled(previous_.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Without a frameDelayMs callback each frame lasts 1000 ms.
    const int delay = frameDelayMs ? frameDelayMs() : 1000;
    if (previous_.isNull()) {
        frames_.push_back({picture.rect(), picture, delay});
    } else {
        const QRect area = ChangedArea(previous_, picture);
        // An unchanged picture adds no frame and leaves previous_ as it was.
        if (area.isEmpty()) return;
        frames_.push_back({area, picture.copy(area), delay});
    }
    // previous_ keeps the full picture and not the patch, so the next comparison is against the
    // whole last state.
    previous_ = picture;
}

void GifRecorder::FinishRecording() {
    if (!enabled || !enabled()) {
        // Turned off during the hand: nothing is written, but the capture stops.
        timer_.stop();
        frames_.clear();
        previous_ = QImage();
        return;
    }
    timer_.stop();
    if (frames_.empty()) {
        previous_ = QImage();
        return;
    }
    if (showNotice) showNotice(true);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(FileNameFor(clock()));
    frames_.back().delayMs = kLastFrameDelayMs;
    // The size is read from previous_ before it is reset. Later pictures are scaled to the first
    // one's size, so this is the size of the first picture.
    const QSize size = previous_.size();
    // Moving the frames into a shared_ptr lets the worker lambda own them without copying the
    // images, and it frees frames_ for the next hand.
    auto frames = std::make_shared<std::vector<Frame>>(std::move(frames_));
    frames_.clear();
    previous_ = QImage();

    ++writesUnderWay_;
    // The QPointer lets the worker and the queued call check whether the recorder has been
    // destroyed.
    QPointer<GifRecorder> self(this);
    writes_.push_back(QtConcurrent::run([self, path, size, frames] {
        QString error;
        const bool ok = WriteRecording(path, size, *frames, &error);
        if (self) {
            // A queued invokeMethod runs this lambda on the recorder's thread, so writesUnderWay_,
            // showNotice and the signal are used only there.
            QMetaObject::invokeMethod(
                self.data(),
                [self, path, ok, error] {
                    if (!self) return;
                    --self->writesUnderWay_;
                    if (self->writesUnderWay_ == 0 && self->showNotice) self->showNotice(false);
                    emit self->Written(path, ok, error);
                },
                Qt::QueuedConnection);
        }
    }));
    // Forget the writes that are done so the list stays short over a long session.
    std::erase_if(writes_, [](const QFuture<void>& write) { return write.isFinished(); });
}

void GifRecorder::WaitForWrites() {
    for (QFuture<void>& write : writes_) write.waitForFinished();
    writes_.clear();
}

}  // namespace kavra
