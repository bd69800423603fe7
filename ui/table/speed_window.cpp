#include "ui/table/speed_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <vector>

#include "engine/driver.h"
#include "records/settings.h"
#include "ui/graphics/cards_button.h"
#include "ui/layout/table_motion.h"
#include "ui/render/fonts.h"
#include "ui/table/table_pictures.h"

namespace kavra {

namespace {

// The window's layout in design 1; designs 2 and 3 move the controls down by the client's growth.
constexpr int kClientWidth = 310;
constexpr int kClientHeights[] = {0, 260, 275, 295};
constexpr int kPanelHeight = 205;
constexpr int kPictureLeft = 10;
constexpr int kPictureTop = 70;
constexpr int kPictureSize = 125;
constexpr int kCaptionLeft = 140;
constexpr int kCaptionTop = 80;
constexpr int kCaptionWidth = 165;
constexpr int kCaptionHeight = 38;
constexpr int kTrackBarTop = 120;
constexpr int kTrackBarWidth = 145;
constexpr int kNumbersLeft = 145;
constexpr int kNumbersStep = 25;
constexpr int kNumbersTop = 160;
constexpr int kButtonTop = 205;
constexpr int kButtonHeight = 30;
// Pixel steps the card makes per tick of the preview timer: with the timer's interval by speed
// this crosses the strip in about 2.7 s at speed 1 and 0.6 s at speed 6.
constexpr int kPreviewStepsPerTick = 12;
// Ticks the card rests at each end before it flies back.
constexpr int kPreviewRestTicks = 4;
constexpr int kPreviewMargin = 8;
// A card drawn without a face picture (no faces loaded): the back of a plain card.
constexpr int kPreviewCardWidth = 40;
constexpr int kPreviewCardHeight = 54;

}  // namespace

// A strip of felt with a card that flies from one end to the other along a flight path, rests a
// moment and flies back, again and again, one tick of the preview timer at a time.
class SpeedPreview : public QWidget {
public:
    SpeedPreview(const QImage& card, QWidget* parent) : QWidget(parent), card_(card) {
        if (card_.isNull()) {
            card_ = QImage(kPreviewCardWidth, kPreviewCardHeight, QImage::Format_ARGB32_Premultiplied);
            card_.fill(Qt::transparent);
            QPainter painter(&card_);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor(40, 40, 40), 1));
            painter.setBrush(QColor(170, 20, 30));
            painter.drawRoundedRect(QRectF(0.5, 0.5, card_.width() - 1, card_.height() - 1), 4, 4);
        }
    }

    QPoint CardPosition() const { return position_; }

    void Tick() {
        if (path_.empty() || next_ >= path_.size()) {
            if (rest_ > 0) {
                --rest_;
                return;
            }
            StartFlight();
            if (path_.empty()) return;
        }
        const QPoint old = position_;
        for (int i = 0; i < kPreviewStepsPerTick && next_ < path_.size(); ++i, ++next_) {
            position_ = QPoint(path_[next_].x, path_[next_].y);
        }
        if (next_ >= path_.size()) rest_ = kPreviewRestTicks;
        update(QRect(old, card_.size()).united(QRect(position_, card_.size())).adjusted(-1, -1, 1, 1));
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        path_.clear();
        next_ = 0;
        toRight_ = true;
        position_ = Start();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0, 110, 40));
        painter.setPen(QPen(QColor(90, 60, 20), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        painter.drawImage(position_, card_);
    }

private:
    // The ends of the flight: low on the left, high on the right, so the path is a real slope.
    QPoint Start() const { return {kPreviewMargin, std::max(0, height() - card_.height() - kPreviewMargin)}; }
    QPoint End() const {
        return {std::max(kPreviewMargin, width() - card_.width() - kPreviewMargin),
                std::min(kPreviewMargin, std::max(0, height() - card_.height()))};
    }

    void StartFlight() {
        const QPoint from = toRight_ ? Start() : End();
        const QPoint to = toRight_ ? End() : Start();
        path_ = FlightSteps(from.x(), from.y(), to.x(), to.y());
        next_ = 0;
        toRight_ = !toRight_;
    }

    QImage card_;
    QPoint position_;
    std::vector<PixelPoint> path_;
    std::size_t next_ = 0;
    int rest_ = 0;
    bool toRight_ = true;
};

SpeedWindow::SpeedWindow(Settings& settings, const TablePictures& pictures, const WordLookup& word, QWidget* parent)
    : AuxWindow(AuxLookOf(settings, pictures.appFolder, pictures.showMissingLibrary),
                {QStringLiteral("Speed"), QString::fromStdString(word ? word("Speed") : std::string("Speed"))},
                kClientWidth, kPanelHeight, parent),
      settings_(settings) {
    auto text = [&](const char* english) {
        return QString::fromStdString(word ? word(english) : std::string(english));
    };
    setWindowTitle(text("Choice of speed"));
    SetClientHeights(kClientHeights[1], kClientHeights[2], kClientHeights[3]);
    const QString prompt = text("Select a flight speed of cards:");
    prompt_ = MakeLabel(prompt, QRect(kCaptionLeft, 0, kCaptionWidth, kCaptionHeight), QColor(0, 0, 128), 15, true);
    prompt_->setWordWrap(true);
    prompt_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Long translations are drawn smaller instead of being cut at the window's edge.
    while (prompt_->font().pixelSize() > 8 &&
           QFontMetrics(prompt_->font())
                   .boundingRect(QRect(0, 0, kCaptionWidth, 1000), Qt::TextWordWrap, prompt)
                   .height() > kCaptionHeight) {
        QFont smaller = prompt_->font();
        smaller.setPixelSize(smaller.pixelSize() - 1);
        prompt_->setFont(smaller);
    }
    trackBar_ = new QSlider(Qt::Horizontal, Panel());
    trackBar_->setRange(kSlowestGameSpeed, kFastestGameSpeed);
    trackBar_->setTickPosition(QSlider::TicksBelow);
    trackBar_->setTickInterval(1);
    trackBar_->setPageStep(1);
    for (int i = 0; i < kFastestGameSpeed; ++i) {
        numbers_[i] = MakeLabel(QString::number(i + 1), QRect(), QColor(0, 0, 128), 14, true);
    }
    QImage card = pictures.FacePicture(CardTextOfNumber(kDeckSize));
    if (!card.isNull()) {
        card = card.scaled(kPreviewCardWidth, kPreviewCardHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    preview_ = new SpeedPreview(card, Panel());
    ok_ = MakeButton(text("Ok"), QRect(kHeadingLeft, 0, kClientWidth - 2 * kHeadingLeft, kButtonHeight));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(trackBar_, &QSlider::valueChanged, this, [this](int value) {
        settings_.GameSpeed = value;
        previewTimer_.setInterval(SpeedPreviewIntervalMs(value));
        if (IconTimer().isActive()) IconTimer().setInterval(SpeedIconIntervalMs(value));
    });
    connect(&previewTimer_, &QTimer::timeout, preview_, [this] { preview_->Tick(); });
    DesignApplied();
}

void SpeedWindow::DesignApplied() {
    // Designs 2 and 3 move every control down by the growth of the client.
    const int shift = ClientHeightOf(Design()) - ClientHeightOf(1);
    const auto place = [&](QWidget* widget, int left, int windowTop, int width, int height) {
        widget->setGeometry(left, windowTop + shift - PanelTop(), width, height);
    };
    place(preview_, kPictureLeft, kPictureTop, kPictureSize, kPictureSize);
    place(prompt_, kCaptionLeft, kCaptionTop, kCaptionWidth, kCaptionHeight);
    place(trackBar_, kCaptionLeft, kTrackBarTop, kTrackBarWidth, 30);
    for (int i = 0; i < kFastestGameSpeed; ++i)
        place(numbers_[i], kNumbersLeft + kNumbersStep * i, kNumbersTop, 20, 20);
    place(ok_, kHeadingLeft, kButtonTop, kClientWidth - 2 * kHeadingLeft, kButtonHeight);
    // The dark design plays its icon strip where the preview flies in the others.
    preview_->setVisible(Design() != 4);
}

QWidget* SpeedWindow::PreviewStrip() const { return preview_; }

QPoint SpeedWindow::PreviewCardPosition() const { return preview_->CardPosition(); }

void SpeedWindow::showEvent(QShowEvent* event) {
    const int speed = std::clamp(settings_.GameSpeed, kSlowestGameSpeed, kFastestGameSpeed);
    trackBar_->setValue(speed);
    previewTimer_.setInterval(SpeedPreviewIntervalMs(speed));
    previewTimer_.start();
    AuxWindow::showEvent(event);
}

void SpeedWindow::closeEvent(QCloseEvent* event) {
    previewTimer_.stop();
    AuxWindow::closeEvent(event);
}

void SpeedWindow::done(int result) {
    previewTimer_.stop();
    AuxWindow::done(result);
}

}  // namespace kavra
