// The burst of sparks at the mouse pointer when a button is pressed: the frames of the graphics
// library's strip "GTouch" drawn one after another over the screen under the pointer, then the
// screen put back. It plays on a timer, so the window keeps painting; the click's own work is
// handed in and runs when the burst has ended, which keeps the order a player sees.
#pragma once

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QTimer>
#include <functional>
#include <memory>

class QWidget;

namespace kavra {

inline constexpr int kTouchFrameIntervalMs = 12;

class TouchSalute : public QObject {
    Q_OBJECT

public:
    // The graphics library is looked for in `appFolder`, then in its parent, at every burst.
    explicit TouchSalute(QString appFolder, QObject* parent = nullptr);
    ~TouchSalute() override;
    void SetAppFolder(QString appFolder) { appFolder_ = std::move(appFolder); }

    // Plays the burst centred on `globalPos` (screen coordinates), then runs `then`. Without the
    // library or its strip nothing is drawn and `then` runs at once. A burst still playing is ended
    // first, its work included, so that clicks keep their order.
    void Play(QPoint globalPos, std::function<void()> then = {});
    void PlayAtPointer(std::function<void()> then = {});

    bool Playing() const { return frame_ > 0; }
    // The frame on the screen, 1..kTouchFrames, or 0 when no burst plays.
    int Frame() const { return frame_; }
    // The next frame, or the end after the last one (what the timer does every 12 ms).
    void NextFrame();
    // Ends the burst at once: the screen put back and the work done.
    void Finish();

    QTimer& Timer() { return timer_; }
    // The little window the burst is drawn in, and what it shows now (saved screen and frame).
    QWidget* Overlay() const;
    QImage CurrentImage() const;

signals:
    void Finished();

private:
    class BurstWindow;

    QString appFolder_;
    QTimer timer_;
    QImage strip_;
    QPixmap saved_;
    QPoint savedAt_;  // where the saved piece sits in the burst's square
    int frame_ = 0;
    std::function<void()> then_;
    std::unique_ptr<BurstWindow> overlay_;
};

}  // namespace kavra
