/*
 * Draws the two 16-pixel player faces and the 32-pixel red mouse pointers with QPainter at
 * kSupersample times their size, then smooth-scales them down. Coordinates throughout are written
 * in final pixels and scaled up by At and Box. Still pointers are drawn once, while animated ones
 * are built by Strip, which calls a per-frame drawing lambda and lays the scaled frames side by
 * side. Each pointer comes back as a CursorPicture carrying its name, hot spot, frame count and
 * interval, and CursorHotSpotTable turns that list into text lines.
 */
#include "icon_pictures.h"

#include <cmath>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "picture_tools.h"

namespace kavra::media {
namespace {

constexpr int k = kSupersample;

// At and Box turn final-pixel coordinates into the large drawing's coordinates: with k = 4, At(10,
// 1) is (40, 4).
QPointF At(double x, double y) { return QPointF(x * k, y * k); }
QRectF Box(double x, double y, double w, double h) { return QRectF(x * k, y * k, w * k, h * k); }

}  // namespace

// Paints the large face from back to front and scales it down. woman selects long hair behind the
// shoulders, pink clothes, a different hair outline and a redder smile. The man instead gets an
// open white collar.
QImage MakeFace(bool woman) {
    QImage large = TransparentImage(kFaceSize * k, kFaceSize * k);
    QPainter p(&large);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(50, 30, 20), 0.9 * k);
    const QColor hair = woman ? QColor(150, 62, 30) : QColor(82, 52, 30);
    const QColor hairLight = woman ? QColor(214, 120, 60) : QColor(140, 96, 58);

    // The long hair is painted first so that the shoulders and head painted later cover its
    // middle.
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
    // The gradient's light centre sits above and left of the head ellipse's middle at (8.0, 6.6),
    // so the face looks lit from the top left.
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
    // Each hair outline already ends at its starting point, so closing it adds no visible edge.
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
    // Qt arc angles are in sixteenths of a degree, counted anticlockwise from three o'clock.
    // Starting at 200 and spanning 140 degrees draws the lower part of the box's ellipse, from 200
    // to 340 degrees, which makes the smile.
    p.drawArc(Box(6.6, 7.4, 2.8, 1.8), 200 * 16, 140 * 16);
    p.end();
    // The 64 x 64 drawing becomes the 16 x 16 face.
    return ScaleDownSmooth(large, kFaceSize, kFaceSize);
}

namespace {

// Red glassy fill with a dark rim, as all our pointers share.
void PaintPointerShape(QPainter& p, const QPainterPath& shape) {
    // The shadow is the same outline shifted 1.2 and 1.4 final pixels right and down in
    // translucent black. It is drawn first, so the pointer covers all of it except the offset
    // edge.
    QPainterPath shadow = shape.translated(1.2 * k, 1.4 * k);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 80));
    p.drawPath(shadow);
    const QRectF bounds = shape.boundingRect();
    // The gradient runs diagonally across the shape's own bounding box, so each pointer gets the
    // full light-to-dark range whatever its size.
    QLinearGradient red(bounds.topLeft(), bounds.bottomRight());
    red.setColorAt(0.0, QColor(255, 120, 110));
    red.setColorAt(0.45, QColor(226, 20, 24));
    red.setColorAt(1.0, QColor(132, 0, 6));
    p.setPen(QPen(QColor(40, 0, 0), 0.9 * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(red);
    p.drawPath(shape);
}

// Joins the points in order with straight lines and closes back to the first. The points are in
// final pixels and are scaled by At here, so callers must pass them unscaled.
QPainterPath PolygonPath(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first) path.moveTo(At(point.x(), point.y()));
        else path.lineTo(At(point.x(), point.y()));
        first = false;
    }
    path.closeSubpath();
    return path;
}

// Brings a k times larger pointer frame down to kCursorSize square.
QImage Finish(const QImage& large) { return ScaleDownSmooth(large, kCursorSize, kCursorSize); }

// A soft white band crossing `shape` at right angles to `direction`, centred on `centre`: the
// glint that runs over the animated pointers.
void Glint(QPainter& p, const QPainterPath& shape, QPointF centre, QPointF direction, double halfWidth) {
    // The direction is normalised, so only its angle matters. The gradient runs along it from
    // halfWidth before the centre to halfWidth after, opaque only in the middle, so the bright
    // band lies across the direction. Painting with the shape as the path keeps the glint inside
    // the pointer's outline.
    const double length = std::hypot(direction.x(), direction.y());
    const QPointF unit(direction.x() / length, direction.y() / length);
    QLinearGradient band(centre - unit * halfWidth * k, centre + unit * halfWidth * k);
    band.setColorAt(0.0, QColor(255, 255, 255, 0));
    band.setColorAt(0.5, QColor(255, 245, 235, 170));
    band.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawPath(shape);
}

// Frames side by side, each drawn large for its phase 0 <= t < 1 and scaled down.
template <typename DrawFrame>
QImage Strip(int frames, DrawFrame drawFrame) {
    QImage strip = TransparentImage(kCursorSize * frames, kCursorSize);
    QPainter out(&strip);
    // Source mode copies each scaled frame's pixels, alpha included, into its slot instead of
    // blending them over what is already there.
    out.setCompositionMode(QPainter::CompositionMode_Source);
    for (int frame = 0; frame < frames; ++frame) {
        // Every frame gets a fresh transparent canvas and painter, so transforms or pens set by
        // drawFrame do not carry into the next frame.
        QImage large = TransparentImage(kCursorSize * k, kCursorSize * k);
        QPainter p(&large);
        p.setRenderHint(QPainter::Antialiasing);
        drawFrame(p, frame);
        p.end();
        // Frame n lands at x = n * kCursorSize; for the eight-frame hand the strip is 256 x 32.
        out.drawImage(frame * kCursorSize, 0, Finish(large));
    }
    return strip;
}

CursorPicture Arrow() {
    QImage large = TransparentImage(kCursorSize * k, kCursorSize * k);
    QPainter p(&large);
    p.setRenderHint(QPainter::Antialiasing);
    PaintPointerShape(
        p, PolygonPath({{1, 1}, {1, 20}, {5.6, 15.6}, {9.0, 23.2}, {12.4, 21.7}, {9.1, 14.4}, {15.0, 14.4}}));
    p.end();
    // A still pointer, with one frame and interval 0. Its hot spot (1, 1) is the arrow's tip, the
    // polygon's first point.
    return {"CURARROW", Finish(large), QPoint(1, 1), 1, 0};
}

// The outline in final pixels runs up over the raised fingertip, across the dips between the
// folded fingers, down the right side to the cuff at y 28, and back up past the thumb.
QPainterPath HandShape() {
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
    return hand;
}

// The hand keeps still (so the hot spot never moves) while a glint sweeps from the fingertip
// down to the wrist and the hand rests a moment before the next one.
constexpr int kHandFrames = 8;
CursorPicture Hand() {
    const QPainterPath hand = HandShape();
    QImage strip = Strip(kHandFrames, [&hand](QPainter& p, int frame) {
        PaintPointerShape(p, hand);
        // t = frame / 6 keeps the glint on the hand for frames 0 to 6, sliding from (8.5, 1.5)
        // near the fingertip to (22, 26). Frame 7 gives t = 7/6, which is above 1, so it draws no
        // glint and is the rest before the loop.
        const double t = static_cast<double>(frame) / (kHandFrames - 2);
        if (t <= 1.0) Glint(p, hand, At(8.5 + 13.5 * t, 1.5 + 24.5 * t), At(1.0, 1.3), 2.6);
        // Knuckle lines between the folded fingers.
        p.setPen(QPen(QColor(60, 0, 0), 0.8 * k, Qt::SolidLine, Qt::RoundCap));
        // The knuckle and cuff lines are drawn after the glint so they stay dark on top of it. The
        // first three start at the outline's dips between the fingers.
        p.drawLine(At(11.8, 10.4), At(11.8, 14.0));
        p.drawLine(At(15.3, 10.6), At(15.3, 14.2));
        p.drawLine(At(18.7, 11.2), At(18.7, 14.4));
        p.drawLine(At(10.6, 25.8), At(19.4, 25.8));
    });
    // The hot spot (10, 1) is the fingertip. Eight frames of 90 ms make one sweep and rest last
    // 720 ms.
    return {"CURHAND", strip, QPoint(10, 1), kHandFrames, 90};
}

// The sand runs from the upper bulb into the lower one (`drained` 0 to 1).
void PaintHourglass(QPainter& p, double drained) {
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
    p.setPen(Qt::NoPen);
    QLinearGradient sand(At(0, 8), At(0, 27));
    sand.setColorAt(0, QColor(255, 80, 70));
    sand.setColorAt(1, QColor(150, 0, 8));
    p.setBrush(sand);
    // What is left on top: the same funnel, its surface sinking towards the neck.
    const double surface = 10.6 + 4.4 * drained;
    const double halfWidth = 4.0 * (15.2 - surface) / 4.6;
    if (halfWidth > 0.2)
        p.drawPath(PolygonPath({{16.0 - halfWidth, surface}, {16.0 + halfWidth, surface}, {16.0, 15.2}}));
    // The heap below grows.
    const double peak = 25.0 - 5.6 * drained;
    const double shoulder = 25.7 - 2.9 * drained;
    p.drawPath(PolygonPath({{10.2, 26.2}, {21.8, 26.2}, {20.6, shoulder}, {16.0, peak}, {11.4, shoulder}}));
    // The falling stream reaches from the neck down to the heap's peak and disappears once the top
    // is empty.
    if (drained < 1.0) p.fillRect(Box(15.6, 15.0, 0.8, peak - 15.0), QColor(200, 20, 20));
    // The two caps use the pointer paint and are drawn last, so they cover the glass's top and
    // bottom edges.
    PaintPointerShape(p, PolygonPath({{6.5, 2.0}, {25.5, 2.0}, {25.5, 5.2}, {6.5, 5.2}}));
    PaintPointerShape(p, PolygonPath({{6.5, 26.8}, {25.5, 26.8}, {25.5, 30.0}, {6.5, 30.0}}));
}

// Ten frames of running sand, then the empty glass turns over about its centre (the hot spot),
// which brings the full bulb back on top for the first frame.
constexpr int kWaitFrames = 12;
constexpr int kWaitRunningFrames = 10;
CursorPicture Hourglass() {
    QImage strip = Strip(kWaitFrames, [](QPainter& p, int frame) {
        if (frame < kWaitRunningFrames) {
            // Running frames 0 to 9 give drained = frame / 9, from exactly 0 to exactly 1.
            PaintHourglass(p, static_cast<double>(frame) / (kWaitRunningFrames - 1));
            return;
        }
        // Frames 10 and 11 turn the empty glass 60 and 120 degrees. Translating to (16, 16) before
        // rotating and scaling, then translating back, keeps that centre point fixed.
        p.translate(At(16.0, 16.0));
        p.rotate(60.0 * (frame - kWaitRunningFrames + 1));
        // Turned on its side the glass is wider than the pointer: it shrinks a little while it turns.
        p.scale(0.8, 0.8);
        p.translate(-At(16.0, 16.0));
        PaintHourglass(p, 1.0);
    });
    // The hot spot at the centre (16, 16) is the point the turn keeps still. Twelve frames of 100
    // ms make a 1.2 second cycle.
    return {"CURWAIT", strip, QPoint(16, 16), kWaitFrames, 100};
}

// An I-beam with serifs, centred on the hot spot; a glint runs down its stem.
constexpr int kEditFrames = 8;
CursorPicture TextBeam() {
    // The I-beam outline in final pixels is symmetric about x = 16: a 2.4 wide stem from y 7.4 to
    // 24.6, with serifs notched at their middle, top and bottom.
    const QPainterPath beam = PolygonPath(
        {{11.0, 4.0},  {14.2, 4.0},  {16.0, 5.6},  {17.8, 4.0},  {21.0, 4.0},  {21.0, 6.2},  {18.4, 6.2},  {17.2, 7.4},
         {17.2, 24.6}, {18.4, 25.8}, {21.0, 25.8}, {21.0, 28.0}, {17.8, 28.0}, {16.0, 26.4}, {14.2, 28.0}, {11.0, 28.0},
         {11.0, 25.8}, {13.6, 25.8}, {14.8, 24.6}, {14.8, 7.4},  {13.6, 6.2},  {11.0, 6.2}});
    QImage strip = Strip(kEditFrames, [&beam](QPainter& p, int frame) {
        PaintPointerShape(p, beam);
        // t = frame / 7 moves the glint from y 4 at frame 0 to y 28 at frame 7, about 3.43 pixels
        // per frame.
        const double t = static_cast<double>(frame) / (kEditFrames - 1);
        Glint(p, beam, At(16.0, 4.0 + 24.0 * t), At(0.0, 1.0), 3.0);
    });
    // The hot spot (16, 16) is the middle of the beam; there are 8 frames of 110 ms.
    return {"CUREDIT", strip, QPoint(16, 16), kEditFrames, 110};
}

}  // namespace

// This order is the order of the lines in the hot spot table.
std::vector<CursorPicture> MakeCursors() { return {Arrow(), Hand(), Hourglass(), TextBeam()}; }

// Writes one space-separated line per pointer, in list order: name, hot spot x and y, frame count
// and interval in ms. The arrow gives "CURARROW 1 1 1 0".
QString CursorHotSpotTable(const std::vector<CursorPicture>& cursors) {
    QString table;
    for (const CursorPicture& cursor : cursors) {
        table += QString("%1 %2 %3 %4 %5\n")
                     .arg(cursor.name)
                     .arg(cursor.hotSpot.x())
                     .arg(cursor.hotSpot.y())
                     .arg(cursor.frames)
                     .arg(cursor.intervalMs);
    }
    return table;
}

}  // namespace kavra::media
