#include "ui/table/form_speed.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include "engine/driver.h"
#include "records/settings.h"
#include "ui/graphics/cards_button.h"
#include "ui/table/table_pictures.h"

namespace kavra {
namespace {

constexpr int kPreviewLeft = 20;
constexpr int kPreviewRight = 300;
constexpr int kPreviewTop = 110;
constexpr int kPreviewStep = 6;

}  // namespace

TFormSpeed::TFormSpeed(Settings& settings, const TablePictures& pictures, const WordLookup& word, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  auto text = [&](const char* english) {
    return QString::fromStdString(word ? word(english) : std::string(english));
  };
  setWindowTitle(text("Choice of speed"));
  setFixedSize(380, 260);
  card_ = pictures.FacePicture(CardTextOfNumber(kDeckSize))
              .scaled(36, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  auto* label = new QLabel(text("Select a flight speed of cards:"), this);
  label->setGeometry(20, 15, 340, 24);
  QFont font(QStringLiteral("Comic Sans MS"));
  font.setPixelSize(16);
  font.setBold(true);
  label->setFont(font);
  trackBar_ = new QSlider(Qt::Horizontal, this);
  trackBar_->setRange(kSlowestGameSpeed, kFastestGameSpeed);
  trackBar_->setTickPosition(QSlider::TicksBelow);
  trackBar_->setTickInterval(1);
  trackBar_->setPageStep(1);
  trackBar_->setGeometry(20, 50, 340, 40);
  ok_ = new TZuZCardsButton(this);
  ok_->setText(QStringLiteral("Ok"));
  ok_->setGeometry(130, 205, 120, 30);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(trackBar_, &QSlider::valueChanged, this, [this](int value) {
    settings_.GameSpeed = value;
    preview_.setInterval(SpeedPreviewIntervalMs(value));
  });
  connect(&preview_, &QTimer::timeout, this, &TFormSpeed::PreviewStep);
  cardX_ = kPreviewLeft;
}

void TFormSpeed::showEvent(QShowEvent* event) {
  const int speed = std::clamp(settings_.GameSpeed, kSlowestGameSpeed, kFastestGameSpeed);
  trackBar_->setValue(speed);
  preview_.setInterval(SpeedPreviewIntervalMs(speed));
  preview_.start();
  QDialog::showEvent(event);
}

void TFormSpeed::closeEvent(QCloseEvent* event) {
  preview_.stop();
  QDialog::closeEvent(event);
}

void TFormSpeed::done(int result) {
  preview_.stop();
  QDialog::done(result);
}

void TFormSpeed::PreviewStep() {
  cardX_ += direction_ * kPreviewStep;
  if (cardX_ >= kPreviewRight || cardX_ <= kPreviewLeft) direction_ = -direction_;
  update(QRect(0, kPreviewTop - 5, width(), 60));
}

void TFormSpeed::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  painter.fillRect(QRect(10, kPreviewTop - 5, width() - 20, 60), QColor(0, 110, 40));
  if (!card_.isNull()) painter.drawImage(cardX_, kPreviewTop, card_);
}

}  // namespace kavra
