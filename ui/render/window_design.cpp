#include "ui/render/window_design.h"

#include <QApplication>
#include <QPalette>
#include <cmath>

#include "ui/render/pictures.h"

namespace kavra {

QColor ShadowColour(const QColor& colour) {
  const auto half = [](int v) { return static_cast<int>(std::nearbyint(v / 2.0)); };
  return QColor(half(colour.red()), half(colour.green()), half(colour.blue()));
}

void ShadowText(const QString& text, int x1, int x2, char alignment, const QColor& colour,
                QPainter& painter, int y) {
  const int width = painter.fontMetrics().horizontalAdvance(text);
  int x = x1;
  if (alignment == 'c') x = x1 + (x2 - x1 - width) / 2;
  if (alignment == 'r') x = x2 - width;
  const int baseline = y + painter.fontMetrics().ascent();
  painter.setPen(ShadowColour(colour));
  painter.drawText(x + 1, baseline + 1, text);
  painter.setPen(colour);
  painter.drawText(x, baseline, text);
}

void PaintDesign2Heading(QPainter& painter, int width, const QString& ribbon, QPoint ribbonOffset,
                         const QString& title, int titleY, const QFont& titleFont) {
  painter.fillRect(QRect(0, 0, width, kDesign2HeadingHeight),
                   QApplication::palette().color(QPalette::Button));
  const QImage picture = Picture(ribbon);
  if (!picture.isNull()) painter.drawImage(ribbonOffset, picture);
  painter.setFont(titleFont);
  ShadowText(title.toUpper(), 0, width, 'c', QColor(255, 255, 0), painter, titleY);
}

}  // namespace kavra
