#include "ui/render/intro_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace kavra {

IntroView::IntroView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  buffer_ = QImage(760, 500, QImage::Format_ARGB32_Premultiplied);
  buffer_.fill(QColor(0xC0, 0xC0, 0xC0));
  setFixedSize(buffer_.size());
}

void IntroView::SetContent(const IntroContent& content) { content_ = content; }

void IntroView::Draw(int tick) {
  PaintIntro(buffer_, content_, tick);
  update();
}

void IntroView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), buffer_, event->rect());
}

void IntroView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit Clicked();
  QWidget::mouseReleaseEvent(event);
}

}  // namespace kavra
