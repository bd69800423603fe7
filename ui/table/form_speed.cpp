#include "ui/table/form_speed.h"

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

constexpr int kClientWidth = 380;
constexpr int kPanelHeight = 210;
// Pixel steps the card makes per tick of the preview timer: with the timer's interval by speed
// this crosses the strip in about 2.7 s at speed 1 and 0.6 s at speed 6.
constexpr int kPreviewStepsPerTick = 12;
// Ticks the card rests at each end before it flies back.
constexpr int kPreviewRestTicks = 4;
constexpr int kPreviewMargin = 6;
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
  QPoint Start() const {
    return {kPreviewMargin, std::max(0, height() - card_.height() - kPreviewMargin)};
  }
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

TFormSpeed::TFormSpeed(Settings& settings, const TablePictures& pictures, const WordLookup& word, QWidget* parent)
    : TAuxWindow(AuxLookOf(settings),
                 {QStringLiteral("GCap300"), QPoint(40, 0),
                  QString::fromStdString(word ? word("Choice of speed") : std::string("Choice of speed")), 10},
                 kClientWidth, kPanelHeight, parent),
      settings_(settings) {
  auto text = [&](const char* english) {
    return QString::fromStdString(word ? word(english) : std::string(english));
  };
  setWindowTitle(text("Choice of speed"));
  const QString prompt = text("Select a flight speed of cards:");
  QLabel* promptLabel = MakeLabel(prompt, QRect(20, 5, 340, 26), QColor(0, 0, 128), 16, true);
  // Long translations are drawn smaller instead of being cut at the window's edge.
  promptLabel->setFont(FontFittingWidth(promptLabel->font(), prompt, promptLabel->width()));
  trackBar_ = new QSlider(Qt::Horizontal, Panel());
  trackBar_->setRange(kSlowestGameSpeed, kFastestGameSpeed);
  trackBar_->setTickPosition(QSlider::TicksBelow);
  trackBar_->setTickInterval(1);
  trackBar_->setPageStep(1);
  trackBar_->setGeometry(20, 35, 340, 36);
  QImage card = pictures.FacePicture(CardTextOfNumber(kDeckSize));
  if (!card.isNull()) {
    card = card.scaled(kPreviewCardWidth, kPreviewCardHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  preview_ = new SpeedPreview(card, Panel());
  preview_->setGeometry(20, 80, 340, 70);
  auto* ok = MakeButton(text("Ok"), QRect(110, 165, 160, 30));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(trackBar_, &QSlider::valueChanged, this, [this](int value) {
    settings_.GameSpeed = value;
    previewTimer_.setInterval(SpeedPreviewIntervalMs(value));
  });
  connect(&previewTimer_, &QTimer::timeout, preview_, [this] { preview_->Tick(); });
}

QWidget* TFormSpeed::PreviewStrip() const { return preview_; }

QPoint TFormSpeed::PreviewCardPosition() const { return preview_->CardPosition(); }

void TFormSpeed::showEvent(QShowEvent* event) {
  const int speed = std::clamp(settings_.GameSpeed, kSlowestGameSpeed, kFastestGameSpeed);
  trackBar_->setValue(speed);
  previewTimer_.setInterval(SpeedPreviewIntervalMs(speed));
  previewTimer_.start();
  TAuxWindow::showEvent(event);
}

void TFormSpeed::closeEvent(QCloseEvent* event) {
  previewTimer_.stop();
  TAuxWindow::closeEvent(event);
}

void TFormSpeed::done(int result) {
  previewTimer_.stop();
  TAuxWindow::done(result);
}

}  // namespace kavra
