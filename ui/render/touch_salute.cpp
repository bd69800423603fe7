#include "ui/render/touch_salute.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "ui/render/window_design.h"
#include "ui/render/window_pictures.h"

namespace kavra {

// A frameless window over everything that takes no input and no focus: the burst belongs to the
// screen, not to the window whose button was pressed, and may reach past its edges.
class TouchSalute::BurstWindow : public QWidget {
public:
    BurstWindow()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Where the screen cannot be read back the sparks are drawn over a see-through ground.
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(kTouchSize, kTouchSize);
    }
    QImage picture;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(rect(), picture);
    }
};

TouchSalute::TouchSalute(QString appFolder, QObject* parent) : QObject(parent), appFolder_(std::move(appFolder)) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kTouchFrameIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &TouchSalute::NextFrame);
}

TouchSalute::~TouchSalute() = default;

QWidget* TouchSalute::Overlay() const { return overlay_.get(); }

void TouchSalute::PlayAtPointer(std::function<void()> then) { Play(QCursor::pos(), std::move(then)); }

void TouchSalute::Play(QPoint globalPos, std::function<void()> then) {
    if (Playing()) Finish();
    QImage strip;
    {
        const GraphicsLibraryPass library(appFolder_);
        strip = library.Picture(QString::fromLatin1(kTouchStrip.data(), static_cast<int>(kTouchStrip.size())));
    }
    // A missing library, or a strip too small for its frames, leaves the screen alone.
    if (strip.width() < kTouchFrames * kTouchSize || strip.height() < kTouchSize) {
        if (then) then();
        return;
    }
    strip_ = strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    then_ = std::move(then);
    const QRect area(globalPos - QPoint(kTouchSize / 2, kTouchSize / 2), QSize(kTouchSize, kTouchSize));
    saved_ = QPixmap();
    QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen) screen = QGuiApplication::primaryScreen();
    savedAt_ = QPoint(0, 0);
    if (screen) {
        // Near the screen's edge only the part on the screen can be read back.
        const QRect visible = area & screen->geometry();
        const QPoint origin = screen->geometry().topLeft();
        if (!visible.isEmpty()) {
            saved_ = screen->grabWindow(0, visible.x() - origin.x(), visible.y() - origin.y(), visible.width(),
                                        visible.height());
            savedAt_ = visible.topLeft() - area.topLeft();
        }
    }
    if (!overlay_) overlay_ = std::make_unique<BurstWindow>();
    overlay_->move(area.topLeft());
    frame_ = 1;
    overlay_->picture = CurrentImage();
    overlay_->show();
    overlay_->update();
    timer_.start();
}

QImage TouchSalute::CurrentImage() const {
    QImage image(kTouchSize, kTouchSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The saved screen piece may be smaller where the pointer is near the screen's edge.
    if (!saved_.isNull()) painter.drawPixmap(QRect(savedAt_, saved_.deviceIndependentSize().toSize()), saved_);
    if (frame_ > 0) {
        painter.drawImage(QPoint(0, 0), strip_, QRect((frame_ - 1) * kTouchSize, 0, kTouchSize, kTouchSize));
    }
    return image;
}

void TouchSalute::NextFrame() {
    if (!Playing()) return;
    if (frame_ >= kTouchFrames) {
        Finish();
        return;
    }
    ++frame_;
    overlay_->picture = CurrentImage();
    overlay_->update();
}

void TouchSalute::Finish() {
    if (!Playing()) return;
    timer_.stop();
    frame_ = 0;
    if (overlay_) overlay_->hide();
    strip_ = QImage();
    saved_ = QPixmap();
    // The work may end the owner of this burst, so nothing of it is touched afterwards.
    std::function<void()> then = std::move(then_);
    then_ = nullptr;
    emit Finished();
    if (then) then();
}

}  // namespace kavra
