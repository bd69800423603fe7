#include "icon_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "picture_tools.h"

namespace kavra::media {
namespace {

constexpr int k = kSupersample;

QPointF At(double x, double y) { return QPointF(x * k, y * k); }
QRectF Box(double x, double y, double w, double h) { return QRectF(x * k, y * k, w * k, h * k); }

}  // namespace

QImage MakeFace(bool woman) {
  QImage large = TransparentImage(kFaceSize * k, kFaceSize * k);
  QPainter p(&large);
  p.setRenderHint(QPainter::Antialiasing);
  const QPen outline(QColor(50, 30, 20), 0.9 * k);
  const QColor hair = woman ? QColor(150, 62, 30) : QColor(82, 52, 30);
  const QColor hairLight = woman ? QColor(214, 120, 60) : QColor(140, 96, 58);

  if (woman) {
    // Long hair falls behind the shoulders.
    QPainterPath back;
    back.moveTo(At(3.0, 8.0));
    back.cubicTo(At(2.2, 2.0), At(13.8, 2.0), At(13.0, 8.0));
    back.lineTo(At(13.6, 13.0));
    back.lineTo(At(2.4, 13.0));
    back.closeSubpath();
    QLinearGradient g(At(0, 2), At(0, 13));
    g.setColorAt(0, hairLight);
    g.setColorAt(1, hair);
    p.setPen(outline);
    p.setBrush(g);
    p.drawPath(back);
  }

  // Shoulders.
  QPainterPath body;
  body.moveTo(At(1.2, 15.6));
  body.cubicTo(At(1.4, 11.6), At(4.5, 10.6), At(8, 10.6));
  body.cubicTo(At(11.5, 10.6), At(14.6, 11.6), At(14.8, 15.6));
  body.closeSubpath();
  QLinearGradient cloth(At(0, 10.5), At(0, 15.6));
  cloth.setColorAt(0, woman ? QColor(255, 110, 150) : QColor(90, 150, 235));
  cloth.setColorAt(1, woman ? QColor(190, 30, 80) : QColor(30, 70, 170));
  p.setPen(outline);
  p.setBrush(cloth);
  p.drawPath(body);
  if (!woman) {
    // Open collar.
    QPainterPath collar;
    collar.moveTo(At(6.3, 10.9));
    collar.lineTo(At(8, 13.2));
    collar.lineTo(At(9.7, 10.9));
    p.setPen(QPen(Qt::white, 0.9 * k));
    p.setBrush(Qt::NoBrush);
    p.drawPath(collar);
  }

  // Head.
  QRadialGradient skin(At(7.0, 5.2), 4.6 * k);
  skin.setColorAt(0, QColor(255, 228, 196));
  skin.setColorAt(1, QColor(232, 178, 130));
  p.setPen(outline);
  p.setBrush(skin);
  p.drawEllipse(Box(4.3, 2.6, 7.4, 8.0));

  // Hair on top.
  QPainterPath top;
  if (woman) {
    top.moveTo(At(4.1, 6.8));
    top.cubicTo(At(3.6, 1.2), At(12.4, 1.2), At(11.9, 6.8));
    top.cubicTo(At(10.4, 4.2), At(7.0, 5.2), At(5.6, 3.9));
    top.cubicTo(At(5.2, 5.2), At(4.6, 6.0), At(4.1, 6.8));
  } else {
    top.moveTo(At(4.2, 6.0));
    top.cubicTo(At(3.8, 1.6), At(12.2, 1.4), At(11.8, 6.0));
    top.cubicTo(At(10.8, 4.6), At(9.0, 4.2), At(7.2, 4.4));
    top.cubicTo(At(5.8, 4.6), At(4.8, 5.0), At(4.2, 6.0));
  }
  top.closeSubpath();
  QLinearGradient hairShade(At(0, 1.5), At(0, 6.5));
  hairShade.setColorAt(0, hairLight);
  hairShade.setColorAt(1, hair);
  p.setBrush(hairShade);
  p.drawPath(top);

  // Eyes and a smile.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 30, 30));
  p.drawEllipse(At(6.5, 7.0), 0.55 * k, 0.65 * k);
  p.drawEllipse(At(9.5, 7.0), 0.55 * k, 0.65 * k);
  p.setPen(QPen(woman ? QColor(200, 40, 70) : QColor(120, 50, 40), 0.6 * k, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(Box(6.6, 7.4, 2.8, 1.8), 200 * 16, 140 * 16);
  p.end();
  return ScaleDownSmooth(large, kFaceSize, kFaceSize);
}

namespace {

// Red glassy fill with a dark rim, as all our pointers share.
void PaintPointerShape(QPainter& p, const QPainterPath& shape) {
  QPainterPath shadow = shape.translated(1.2 * k, 1.4 * k);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 80));
  p.drawPath(shadow);
  const QRectF bounds = shape.boundingRect();
  QLinearGradient red(bounds.topLeft(), bounds.bottomRight());
  red.setColorAt(0.0, QColor(255, 120, 110));
  red.setColorAt(0.45, QColor(226, 20, 24));
  red.setColorAt(1.0, QColor(132, 0, 6));
  p.setPen(QPen(QColor(40, 0, 0), 0.9 * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(red);
  p.drawPath(shape);
}

QPainterPath PolygonPath(std::initializer_list<QPointF> points) {
  QPainterPath path;
  bool first = true;
  for (const QPointF& point : points) {
    if (first) path.moveTo(At(point.x(), point.y())); else path.lineTo(At(point.x(), point.y()));
    first = false;
  }
  path.closeSubpath();
  return path;
}

QImage Finish(const QImage& large) { return ScaleDownSmooth(large, kCursorSize, kCursorSize); }

CursorPicture Arrow() {
  QImage large = TransparentImage(kCursorSize * k, kCursorSize * k);
  QPainter p(&large);
  p.setRenderHint(QPainter::Antialiasing);
  PaintPointerShape(p, PolygonPath({{1, 1}, {1, 20}, {5.6, 15.6}, {9.0, 23.2}, {12.4, 21.7},
                                    {9.1, 14.4}, {15.0, 14.4}}));
  p.end();
  return {"CURARROW", Finish(large), QPoint(1, 1)};
}

CursorPicture Hand() {
  QImage large = TransparentImage(kCursorSize * k, kCursorSize * k);
  QPainter p(&large);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath hand;
  // The pointing finger is raised; the fingertip at (10, 1) is the hot spot.
  hand.moveTo(At(8.2, 3.0));
  hand.cubicTo(At(8.2, 0.4), At(11.8, 0.4), At(11.8, 3.0));
  hand.lineTo(At(11.8, 10.4));
  hand.cubicTo(At(12.0, 8.6), At(15.2, 8.6), At(15.3, 10.6));
  hand.cubicTo(At(15.6, 9.0), At(18.7, 9.2), At(18.7, 11.2));
  hand.cubicTo(At(19.0, 9.8), At(22.0, 10.0), At(22.0, 12.0));
  hand.lineTo(At(22.0, 18.5));
  hand.cubicTo(At(22.0, 22.0), At(20.5, 24.0), At(19.6, 25.6));
  hand.lineTo(At(19.6, 28.0));
  hand.lineTo(At(10.4, 28.0));
  hand.lineTo(At(10.4, 25.8));
  hand.cubicTo(At(8.2, 23.8), At(6.8, 21.6), At(4.8, 18.6));
  hand.cubicTo(At(3.6, 16.8), At(5.6, 14.6), At(7.4, 16.0));
  hand.lineTo(At(8.2, 16.8));
  hand.closeSubpath();
  PaintPointerShape(p, hand);
  // Knuckle lines between the folded fingers.
  p.setPen(QPen(QColor(60, 0, 0), 0.8 * k, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(At(11.8, 10.4), At(11.8, 14.0));
  p.drawLine(At(15.3, 10.6), At(15.3, 14.2));
  p.drawLine(At(18.7, 11.2), At(18.7, 14.4));
  p.drawLine(At(10.6, 25.8), At(19.4, 25.8));
  p.end();
  return {"CURHAND", Finish(large), QPoint(10, 1)};
}

CursorPicture Hourglass() {
  QImage large = TransparentImage(kCursorSize * k, kCursorSize * k);
  QPainter p(&large);
  p.setRenderHint(QPainter::Antialiasing);
  // Glass.
  QPainterPath glass;
  glass.moveTo(At(9.0, 5.0));
  glass.lineTo(At(23.0, 5.0));
  glass.cubicTo(At(23.0, 11.0), At(18.0, 13.5), At(17.2, 16.0));
  glass.cubicTo(At(18.0, 18.5), At(23.0, 21.0), At(23.0, 27.0));
  glass.lineTo(At(9.0, 27.0));
  glass.cubicTo(At(9.0, 21.0), At(14.0, 18.5), At(14.8, 16.0));
  glass.cubicTo(At(14.0, 13.5), At(9.0, 11.0), At(9.0, 5.0));
  glass.closeSubpath();
  p.setPen(QPen(QColor(40, 0, 0), 0.9 * k));
  p.setBrush(QColor(255, 235, 235, 170));
  p.drawPath(glass);
  // Red sand: a little left on top, a heap below, a thin falling stream.
  p.setPen(Qt::NoPen);
  QLinearGradient sand(At(0, 8), At(0, 27));
  sand.setColorAt(0, QColor(255, 80, 70));
  sand.setColorAt(1, QColor(150, 0, 8));
  p.setBrush(sand);
  p.drawPath(PolygonPath({{12.0, 10.6}, {20.0, 10.6}, {16.0, 15.2}}));
  p.drawPath(PolygonPath({{10.2, 26.2}, {21.8, 26.2}, {20.6, 22.8}, {16.0, 19.4}, {11.4, 22.8}}));
  p.fillRect(Box(15.6, 15.0, 0.8, 5.0), QColor(200, 20, 20));
  // Red frame top and bottom.
  PaintPointerShape(p, PolygonPath({{6.5, 2.0}, {25.5, 2.0}, {25.5, 5.2}, {6.5, 5.2}}));
  PaintPointerShape(p, PolygonPath({{6.5, 26.8}, {25.5, 26.8}, {25.5, 30.0}, {6.5, 30.0}}));
  p.end();
  return {"CURWAIT", Finish(large), QPoint(16, 16)};
}

CursorPicture TextBeam() {
  QImage large = TransparentImage(kCursorSize * k, kCursorSize * k);
  QPainter p(&large);
  p.setRenderHint(QPainter::Antialiasing);
  // An I-beam with serifs, centred on the hot spot.
  QPainterPath beam = PolygonPath({{11.0, 4.0}, {14.2, 4.0}, {16.0, 5.6}, {17.8, 4.0}, {21.0, 4.0},
                                   {21.0, 6.2}, {18.4, 6.2}, {17.2, 7.4}, {17.2, 24.6},
                                   {18.4, 25.8}, {21.0, 25.8}, {21.0, 28.0}, {17.8, 28.0},
                                   {16.0, 26.4}, {14.2, 28.0}, {11.0, 28.0}, {11.0, 25.8},
                                   {13.6, 25.8}, {14.8, 24.6}, {14.8, 7.4}, {13.6, 6.2},
                                   {11.0, 6.2}});
  PaintPointerShape(p, beam);
  p.end();
  return {"CUREDIT", Finish(large), QPoint(16, 16)};
}

}  // namespace

std::vector<CursorPicture> MakeCursors() { return {Arrow(), Hand(), Hourglass(), TextBeam()}; }

QString CursorHotSpotTable(const std::vector<CursorPicture>& cursors) {
  QString table;
  for (const CursorPicture& cursor : cursors) {
    table += QString("%1 %2 %3\n").arg(cursor.name).arg(cursor.hotSpot.x()).arg(cursor.hotSpot.y());
  }
  return table;
}

}  // namespace kavra::media
