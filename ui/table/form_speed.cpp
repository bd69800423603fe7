#include "ui/table/form_speed.h"

#include "ui/layout/table_motion.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QSlider>

#include "engine/driver.h"
#include "records/settings.h"
#include "ui/layout/table_motion.h"
#include "ui/graphics/cards_button.h"
#include "ui/table/table_pictures.h"

namespace kavra {
namespace {

constexpr int kClientWidth = 380;
constexpr int kPanelHeight = 210;
constexpr int kPreviewStep = 6;

// A strip of felt with a card flying to and fro, one step per tick of the preview timer.
class SpeedPreview : public QWidget {
 public:
  SpeedPreview(const QImage& card, QWidget* parent) : QWidget(parent), card_(card) {}
  void Step() {
    x_ += direction_ * kPreviewStep;
    if (x_ <= 0 || x_ >= width() - card_.width()) direction_ = -direction_;
    x_ = std::clamp(x_, 0, std::max(0, width() - card_.width()));
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 110, 40));
    painter.setPen(QPen(QColor(90, 60, 20), 2));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    painter.drawImage(x_, (height() - card_.height()) / 2, card_);
  }

 private:
  QImage card_;
  int x_ = 0;
  int direction_ = 1;
};

}  // namespace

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
  MakeLabel(text("Select a flight speed of cards:"), QRect(20, 5, 340, 26), QColor(0, 0, 128), 16, true);
  trackBar_ = new QSlider(Qt::Horizontal, Panel());
  trackBar_->setRange(kSlowestGameSpeed, kFastestGameSpeed);
  trackBar_->setTickPosition(QSlider::TicksBelow);
  trackBar_->setTickInterval(1);
  trackBar_->setPageStep(1);
  trackBar_->setGeometry(20, 35, 340, 36);
  const QImage card = pictures.FacePicture(CardTextOfNumber(kDeckSize))
                          .scaled(40, 54, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  auto* preview = new SpeedPreview(card, Panel());
  preview->setGeometry(20, 80, 340, 70);
  auto* ok = MakeButton(text("Ok"), QRect(110, 165, 160, 30));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(trackBar_, &QSlider::valueChanged, this, [this](int value) {
    settings_.GameSpeed = value;
    preview_.setInterval(SpeedPreviewIntervalMs(value));
  });
  connect(&preview_, &QTimer::timeout, preview, &SpeedPreview::Step);
}

void TFormSpeed::showEvent(QShowEvent* event) {
  const int speed = std::clamp(settings_.GameSpeed, kSlowestGameSpeed, kFastestGameSpeed);
  trackBar_->setValue(speed);
  preview_.setInterval(SpeedPreviewIntervalMs(speed));
  preview_.start();
  TAuxWindow::showEvent(event);
}

void TFormSpeed::closeEvent(QCloseEvent* event) {
  preview_.stop();
  TAuxWindow::closeEvent(event);
}

void TFormSpeed::done(int result) {
  preview_.stop();
  TAuxWindow::done(result);
}

}  // namespace kavra
