/*
 * Shared drawing helpers for the calendar pictures, all working in the caller's current painter
 * coordinates. Tile builds one square picture: it draws at four times the final size, scales the
 * painter so the motif callback sees a 100-unit box, clips the callback to a rounded frame, adds a
 * gloss and border, then shrinks the result. The other helpers each draw one motif at a given
 * centre or base and size, and several build on one another: Candle ends with Flame, Church ends
 * with three OnionDome calls, and Tulip and Laurel draw their leaves with Leaf. Most wrap their
 * pen, brush and transform changes in save/restore, so a motif callback can call them in any
 * order.
 */
#include <QPainterPath>
#include <cmath>

#include "calendar_art.h"

namespace kavra::calendar_art {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Motif coordinates run from 0 to 100 on both axes; Tile scales the painter so this box covers the
// whole oversized image.
constexpr double kUnit = 100.0;  // the motif box

// Angles run clockwise on screen because y grows downward: 0 degrees points right and 90 points
// down. For example, Polar((50, 50), 10, 90) gives (50, 60).
QPointF Polar(QPointF c, double r, double degrees) {
    const double a = degrees * kPi / 180.0;
    return {c.x() + r * std::cos(a), c.y() + r * std::sin(a)};
}

}  // namespace

// The colours top and bottom fill the frame as a vertical gradient. The motif is called exactly
// once, with the painter already scaled to the 100-unit box and clipped to the frame. The result
// is kPictureSize pixels square.
QImage Tile(QColor top, QColor bottom, const Motif& motif) {
    // Drawn four times larger and reduced once: the small picture keeps crisp, even edges.
    constexpr int kOver = 4;
    const int side = kPictureSize * kOver;
    QImage big = art::NewImage(side, side);
    {
        QPainter p(&big);
        art::Antialias(p);
        // The scale factor maps the 100-unit box onto the big image; a side of 200 pixels, for
        // example, gives s = 2.
        const double s = side / kUnit;
        p.scale(s, s);
        QPainterPath frame;
        // The frame is 97 units square, inset 1.5 units on each side, with a corner radius of 9.
        frame.addRoundedRect(QRectF(1.5, 1.5, 97, 97), 9, 9);
        QLinearGradient sky(0, 0, 0, kUnit);
        sky.setColorAt(0, top);
        sky.setColorAt(1, bottom);
        p.fillPath(frame, sky);
        // The save comes before the clip, so the restore lifts both the clip and any pen, brush or
        // transform the motif left behind before the border is drawn. Without it, the border would
        // be clipped to its inner half and would inherit the motif's state.
        p.save();
        p.setClipPath(frame);
        motif(p);
        // Soft light from the upper left, as if the page were printed with a gloss.
        QRadialGradient gloss(QPointF(25, 15), 80);
        gloss.setColorAt(0, QColor(255, 255, 255, 45));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        // The gloss is painted after the motif so it lies over it, and it is still limited to the
        // frame by the clip.
        p.fillRect(QRectF(0, 0, kUnit, kUnit), gloss);
        p.restore();
        // The border is drawn outside the clip: first a dark outer rule on the frame path, then a
        // light rule 2.5 units further in.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(120, 84, 40), 3.2));
        p.drawPath(frame);
        p.setPen(QPen(QColor(236, 206, 130), 1.4));
        p.drawRoundedRect(QRectF(4, 4, 92, 92), 7, 7);
    }
    // Smooth scaling blends each 4 by 4 block of big pixels into one output pixel, which gives the
    // even edges.
    return big.scaled(kPictureSize, kPictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Sets the pen only, with no save, so it stays in force for the caller's following strokes.
void Outline(QPainter& p, QColor ink, double width) {
    p.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void Star(QPainter& p, QPointF c, double r, QColor fill, int points) {
    p.save();
    // The pen width follows the radius but never drops below 0.8 units: r = 5 gives 0.4, which is
    // raised to 0.8.
    p.setPen(QPen(art::Darker(fill, 0.35), std::max(0.8, r * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    // Five-point stars get an inner radius of 0.45 r, all others 0.4 r; r = 10 with five points
    // gives an inner radius of 4.5.
    p.drawPath(art::StarPath(c, r, r * (points == 5 ? 0.45 : 0.4), points));
    p.restore();
}

void Heart(QPainter& p, QPointF c, double size, QColor fill) {
    p.save();
    const QRectF box(c.x() - size / 2, c.y() - size / 2, size, size);
    // The highlight is centred 30% of size in from the box's top-left corner and has a radius of
    // 0.8 size, so the heart looks lit from the upper left.
    QRadialGradient shine(box.topLeft() + QPointF(size * 0.3, size * 0.3), size * 0.8);
    shine.setColorAt(0, art::Lighter(fill, 0.45));
    shine.setColorAt(1, fill);
    p.setBrush(shine);
    p.setPen(QPen(art::Darker(fill, 0.4), std::max(1.0, size * 0.05)));
    p.drawPath(art::SuitPath(art::Suit::Hearts, box));
    p.restore();
}

// base is the bottom point of the flame and the tip sits h above it. The two cubics mirror each
// other about the vertical through base. The glow ellipse is painted first, with no pen, so the
// flame lies on top of it.
void Flame(QPainter& p, QPointF base, double h) {
    p.save();
    QPainterPath flame;
    flame.moveTo(base);
    flame.cubicTo(base + QPointF(-h * 0.45, -h * 0.25), base + QPointF(-h * 0.1, -h * 0.7), base + QPointF(0, -h));
    flame.cubicTo(base + QPointF(h * 0.1, -h * 0.7), base + QPointF(h * 0.45, -h * 0.25), base);
    QRadialGradient glow(base + QPointF(0, -h * 0.35), h * 1.3);
    glow.setColorAt(0, QColor(255, 240, 150, 150));
    glow.setColorAt(1, QColor(255, 200, 80, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(base + QPointF(0, -h * 0.4), h * 1.2, h * 1.2);
    QLinearGradient fire(base, base + QPointF(0, -h));
    fire.setColorAt(0, QColor(255, 120, 20));
    fire.setColorAt(0.5, QColor(255, 200, 40));
    fire.setColorAt(1, QColor(255, 250, 200));
    p.setBrush(fire);
    p.setPen(QPen(QColor(200, 80, 10), 0.8));
    p.drawPath(flame);
    p.restore();
}

// x is the candle's centre line and bottom is the y of its foot. The wick rises 0.3 width above
// the top, and the flame's base sits halfway up the wick, with a height of 1.3 width. The flame
// comes after restore because Flame keeps its own state.
void Candle(QPainter& p, double x, double bottom, double height, double width, QColor wax) {
    p.save();
    const QRectF body(x - width / 2, bottom - height, width, height);
    // The gradient runs horizontally across the body and peaks 35% from the left, which makes the
    // candle look round.
    QLinearGradient shade(body.left(), 0, body.right(), 0);
    shade.setColorAt(0, art::Darker(wax, 0.15));
    shade.setColorAt(0.35, art::Lighter(wax, 0.35));
    shade.setColorAt(1, art::Darker(wax, 0.3));
    p.setBrush(shade);
    p.setPen(QPen(art::Darker(wax, 0.5), 1.2));
    p.drawRoundedRect(body, width * 0.15, width * 0.15);
    p.setPen(QPen(QColor(40, 30, 20), 1.5));
    p.drawLine(QPointF(x, body.top()), QPointF(x, body.top() - width * 0.3));
    p.restore();
    Flame(p, QPointF(x, body.top() - width * 0.15), width * 1.3);
}

// Each petal is an ellipse 0.28 r wide and 0.5 r tall, centred 0.55 r out along an axis rotated by
// 360 * i / petals (five petals sit 72 degrees apart). A petal therefore spans 0.05 r to 1.05 r
// from c, and the centre disc of radius 0.3 r, drawn last, covers the inner ends.
void Flower(QPainter& p, QPointF c, double r, int petals, QColor petal, QColor centre) {
    p.save();
    p.setPen(QPen(art::Darker(petal, 0.35), std::max(0.8, r * 0.06)));
    for (int i = 0; i < petals; ++i) {
        // The per-petal save and restore keep translate and rotate from adding up from one petal
        // to the next.
        p.save();
        p.translate(c);
        p.rotate(360.0 * i / petals);
        QRadialGradient g(QPointF(0, -r * 0.55), r * 0.6);
        g.setColorAt(0, art::Lighter(petal, 0.35));
        g.setColorAt(1, petal);
        p.setBrush(g);
        p.drawEllipse(QPointF(0, -r * 0.55), r * 0.28, r * 0.5);
        p.restore();
    }
    p.setBrush(centre);
    p.setPen(QPen(art::Darker(centre, 0.35), std::max(0.8, r * 0.06)));
    p.drawEllipse(c, r * 0.3, r * 0.3);
    p.restore();
}

// n is the unit normal to from-to, scaled by width. The two quadratic curves bulge that far to
// either side of the midpoint. For example, from (0, 0) to (10, 0) with width 2 gives control
// points (5, 2) and (5, -2). from and to must differ, because len is a divisor.
void Leaf(QPainter& p, QPointF from, QPointF to, double width, QColor colour) {
    p.save();
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    const QPointF n(-d.y() / len * width, d.x() / len * width);
    QPainterPath leaf;
    leaf.moveTo(from);
    leaf.quadTo(from + d * 0.5 + n, to);
    leaf.quadTo(from + d * 0.5 - n, from);
    p.setBrush(colour);
    p.setPen(QPen(art::Darker(colour, 0.4), 1.0));
    p.drawPath(leaf);
    p.setPen(QPen(art::Darker(colour, 0.3), 0.8));
    p.drawLine(from, to);
    p.restore();
}

// head is the centre of the cup. The stem runs from 0.3 size below head down to stemLength below
// it, and the leaf grows from 0.9 stemLength, up and to the right. The cup is drawn last so it
// covers the top of the stem.
void Tulip(QPainter& p, QPointF head, double size, QColor colour, double stemLength) {
    p.save();
    p.setPen(QPen(QColor(50, 120, 40), size * 0.12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(head + QPointF(0, size * 0.3), head + QPointF(0, stemLength));
    Leaf(p, head + QPointF(0, stemLength * 0.9), head + QPointF(size * 0.6, stemLength * 0.35), size * 0.2,
         QColor(70, 150, 50));
    // The rim is a zigzag: outer points at 0.35 size above head, notches at 0.1 size above, and a
    // middle point at 0.45 size above. Two cubics round the bottom, meeting 0.4 size below head.
    QPainterPath cup;
    cup.moveTo(head + QPointF(-size * 0.4, -size * 0.35));
    cup.lineTo(head + QPointF(-size * 0.15, -size * 0.1));
    cup.lineTo(head + QPointF(0, -size * 0.45));
    cup.lineTo(head + QPointF(size * 0.15, -size * 0.1));
    cup.lineTo(head + QPointF(size * 0.4, -size * 0.35));
    cup.cubicTo(head + QPointF(size * 0.45, size * 0.2), head + QPointF(size * 0.2, size * 0.4),
                head + QPointF(0, size * 0.4));
    cup.cubicTo(head + QPointF(-size * 0.2, size * 0.4), head + QPointF(-size * 0.45, size * 0.2),
                head + QPointF(-size * 0.4, -size * 0.35));
    QLinearGradient g(head + QPointF(-size * 0.4, 0), head + QPointF(size * 0.4, 0));
    g.setColorAt(0, art::Lighter(colour, 0.3));
    g.setColorAt(1, art::Darker(colour, 0.2));
    p.setBrush(g);
    p.setPen(QPen(art::Darker(colour, 0.45), size * 0.06));
    p.drawPath(cup);
    p.restore();
}

void Egg(QPainter& p, QPointF c, double w, double h, QColor shell, QColor band, double angle) {
    p.save();
    // The shape is built upright around the origin, then placed at c and turned by angle degrees,
    // clockwise on screen.
    p.translate(c);
    p.rotate(angle);
    QPainterPath egg;
    egg.moveTo(0, -h / 2);
    egg.cubicTo(w * 0.62, -h / 2, w * 0.55, h / 2, 0, h / 2);
    egg.cubicTo(-w * 0.55, h / 2, -w * 0.62, -h / 2, 0, -h / 2);
    QRadialGradient g(QPointF(-w * 0.15, -h * 0.2), h * 0.8);
    g.setColorAt(0, art::Lighter(shell, 0.45));
    g.setColorAt(1, shell);
    p.setBrush(g);
    p.setPen(QPen(art::Darker(shell, 0.45), std::max(0.8, w * 0.05)));
    p.drawPath(egg);
    // A fully transparent band colour gives a plain egg. Otherwise the clip keeps the band lines,
    // which run from -w to w, inside the shell, and the final restore removes that clip.
    if (band.alpha() > 0) {
        p.setClipPath(egg);
        p.setPen(QPen(band, h * 0.09));
        p.drawLine(QPointF(-w, -h * 0.05), QPointF(w, -h * 0.05));
        p.setPen(QPen(band, h * 0.05, Qt::DotLine, Qt::RoundCap));
        p.drawLine(QPointF(-w, h * 0.17), QPointF(w, h * 0.17));
        p.drawLine(QPointF(-w, -h * 0.25), QPointF(w, -h * 0.25));
    }
    p.restore();
}

// The bars are rectangles joined under the winding rule and then simplified, so the outline goes
// around the combined shape rather than around each overlapping rectangle. The bar thickness is t
// = 0.09 h; h = 40 gives t = 3.6 and a pen of max(0.8, 0.72) = 0.8.
void OrthodoxCross(QPainter& p, QPointF c, double h, QColor colour) {
    p.save();
    const double t = h * 0.09;
    QPainterPath cross;
    cross.addRect(QRectF(c.x() - t / 2, c.y() - h / 2, t, h));
    cross.addRect(QRectF(c.x() - h * 0.17, c.y() - h * 0.38, h * 0.34, t * 0.85));
    cross.addRect(QRectF(c.x() - h * 0.3, c.y() - h * 0.22, h * 0.6, t));
    QTransform slant;
    slant.translate(c.x(), c.y() + h * 0.22);
    // A rotation of -18 degrees turns the foot bar counter-clockwise on screen, so its right end
    // sits higher. It is centred 0.22 h below c.
    slant.rotate(-18);
    cross.addPath(slant.map([&] {
        QPainterPath bar;
        bar.addRect(QRectF(-h * 0.2, -t / 2, h * 0.4, t));
        return bar;
    }()));
    cross.setFillRule(Qt::WindingFill);
    p.setPen(QPen(art::Darker(colour, 0.45), std::max(0.8, t * 0.2)));
    p.setBrush(colour);
    p.drawPath(cross.simplified());
    p.restore();
}

void LatinCross(QPainter& p, QPointF c, double h, QColor colour) {
    p.save();
    // Same build as OrthodoxCross, without the short top bar and the slanted foot, and with
    // thicker bars at 0.13 h.
    const double t = h * 0.13;
    QPainterPath cross;
    cross.addRect(QRectF(c.x() - t / 2, c.y() - h / 2, t, h));
    cross.addRect(QRectF(c.x() - h * 0.3, c.y() - h * 0.22, h * 0.6, t));
    cross.setFillRule(Qt::WindingFill);
    p.setPen(QPen(art::Darker(colour, 0.45), std::max(0.8, t * 0.2)));
    p.setBrush(colour);
    p.drawPath(cross.simplified());
    p.restore();
}

// base is the y of the dome's foot, w its width there and h its height to the tip. Control points
// pushed out to 0.75 w make the bulge wider than the foot. The spire rises 0.35 h above the tip,
// with a crossbar 0.22 h up.
void OnionDome(QPainter& p, double cx, double base, double w, double h, QColor colour) {
    p.save();
    QPainterPath dome;
    dome.moveTo(cx - w / 2, base);
    dome.cubicTo(cx - w * 0.75, base - h * 0.55, cx - w * 0.05, base - h * 0.6, cx, base - h);
    dome.cubicTo(cx + w * 0.05, base - h * 0.6, cx + w * 0.75, base - h * 0.55, cx + w / 2, base);
    dome.closeSubpath();
    QLinearGradient g(cx - w / 2, 0, cx + w / 2, 0);
    g.setColorAt(0, art::Darker(colour, 0.2));
    g.setColorAt(0.35, art::Lighter(colour, 0.5));
    g.setColorAt(1, art::Darker(colour, 0.35));
    p.setBrush(g);
    p.setPen(QPen(art::Darker(colour, 0.55), 1.0));
    p.drawPath(dome);
    p.setPen(QPen(QColor(150, 110, 30), 1.2));
    p.drawLine(QPointF(cx, base - h), QPointF(cx, base - h - h * 0.35));
    p.drawLine(QPointF(cx - h * 0.12, base - h - h * 0.22), QPointF(cx + h * 0.12, base - h - h * 0.22));
    p.restore();
}

// Every size is in units of s. The main block is 44 by 26, the central drum is 16 wide and reaches
// 40 above ground, and the side drums are 8 by 8, spanning 26 to 34 above ground. Their centres,
// at plus and minus 16, are where the small domes go, after restore.
void Church(QPainter& p, double cx, double ground, double s, QColor wall, QColor dome) {
    p.save();
    p.setPen(QPen(art::Darker(wall, 0.5), 1.0));
    // Main block, drum and two side drums.
    p.setBrush(wall);
    p.drawRect(QRectF(cx - 22 * s, ground - 26 * s, 44 * s, 26 * s));
    p.drawRect(QRectF(cx - 8 * s, ground - 40 * s, 16 * s, 14 * s));
    p.drawRect(QRectF(cx - 20 * s, ground - 34 * s, 8 * s, 8 * s));
    p.drawRect(QRectF(cx + 12 * s, ground - 34 * s, 8 * s, 8 * s));
    // The door, the two windows and the drum window share the darkened wall colour.
    p.setBrush(art::Darker(wall, 0.55));
    p.drawRoundedRect(QRectF(cx - 5 * s, ground - 14 * s, 10 * s, 14 * s), 4 * s, 4 * s);
    for (double wx : {-15.0, 11.0}) p.drawRoundedRect(QRectF(cx + wx * s, ground - 20 * s, 4 * s, 8 * s), 2 * s, 2 * s);
    p.drawRoundedRect(QRectF(cx - 2 * s, ground - 37 * s, 4 * s, 8 * s), 2 * s, 2 * s);
    p.restore();
    OnionDome(p, cx, ground - 40 * s, 17 * s, 17 * s, dome);
    OnionDome(p, cx - 16 * s, ground - 34 * s, 9 * s, 10 * s, dome);
    OnionDome(p, cx + 16 * s, ground - 34 * s, 9 * s, 10 * s, dome);
}

void Book(QPainter& p, const QRectF& r, QColor cover, QColor pages) {
    p.save();
    p.setPen(QPen(art::Darker(pages, 0.4), 1.0));
    p.setBrush(pages);
    // The page block is shifted right and down, by up to 6% of the width and height, so it shows
    // past the cover's right and bottom edges. The cover drawn next hides the rest.
    p.drawRect(r.adjusted(r.width() * 0.06, r.height() * 0.04, r.width() * 0.04, r.height() * 0.06));
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, art::Lighter(cover, 0.2));
    g.setColorAt(1, art::Darker(cover, 0.2));
    p.setBrush(g);
    p.setPen(QPen(art::Darker(cover, 0.5), 1.2));
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setPen(QPen(art::Darker(cover, 0.35), 1.4));
    p.drawLine(QPointF(r.left() + r.width() * 0.12, r.top()), QPointF(r.left() + r.width() * 0.12, r.bottom()));
    p.restore();
}

// The back cover dips 4 units at the centre and the curved pages sit over it. Offsets are fixed in
// units, not scaled by r.
void OpenBook(QPainter& p, const QRectF& r, QColor cover) {
    p.save();
    const double cx = r.center().x();
    p.setPen(QPen(art::Darker(cover, 0.4), 1.2));
    p.setBrush(cover);
    QPainterPath back;
    back.moveTo(r.left(), r.top() + 6);
    back.lineTo(cx, r.top() + 10);
    back.lineTo(r.right(), r.top() + 6);
    back.lineTo(r.right(), r.bottom());
    back.lineTo(cx, r.bottom() + 4);
    back.lineTo(r.left(), r.bottom());
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(252, 248, 232));
    p.setPen(QPen(QColor(150, 130, 100), 1.0));
    for (int side : {-1, 1}) {
        QPainterPath page;
        const double edge = side < 0 ? r.left() + 3 : r.right() - 3;
        page.moveTo(cx, r.top() + 6);
        page.quadTo((cx + edge) / 2, r.top() - 2, edge, r.top() + 2);
        page.lineTo(edge, r.bottom() - 4);
        page.quadTo((cx + edge) / 2, r.bottom() - 8, cx, r.bottom());
        page.closeSubpath();
        p.drawPath(page);
        p.save();
        p.setPen(QPen(QColor(140, 140, 150), 1.0));
        for (int line = 1; line <= 4; ++line) {
            // Four lines per page are spaced (height - 12) / 5 apart. A height of 42 puts them at
            // top + 10, 16, 22 and 28, each rising 2 units towards the outer edge.
            const double y = r.top() + 4 + line * (r.height() - 12) / 5.0;
            p.drawLine(QPointF(cx + side * 4, y), QPointF(edge - side * 4, y - 2));
        }
        p.restore();
    }
    p.restore();
}

// The stripes split the cloth evenly, across or down. When pole is set, the pole is always 100
// units long, starting 3 units above the cloth.
void Flag(QPainter& p, const QRectF& cloth, std::initializer_list<QColor> stripes, bool vertical, bool pole) {
    p.save();
    if (pole) {
        p.setPen(QPen(QColor(90, 60, 30), 1.0));
        p.setBrush(QColor(150, 110, 60));
        p.drawRect(QRectF(cloth.left() - 3.5, cloth.top() - 3, 3.5, 100));
        p.setBrush(QColor(230, 190, 70));
        p.drawEllipse(QPointF(cloth.left() - 1.75, cloth.top() - 4), 3, 3);
    }
    // A gentle wave: each column of the cloth moves down by a sine.
    const double amp = cloth.height() * 0.06;
    // One full sine period spans the cloth width, with an amplitude of 6% of the height. A height
    // of 30 gives 1.8, so the point a quarter of the way across sits 1.8 units lower.
    auto wave = [&](double x) { return amp * std::sin((x - cloth.left()) / cloth.width() * 2 * kPi); };
    // Each band is a 17-point waved top edge, followed by its bottom edge traced backwards.
    auto band = [&](double x0, double x1, double y0, double y1) {
        QPainterPath path;
        const int steps = 16;
        for (int i = 0; i <= steps; ++i) {
            const double x = x0 + (x1 - x0) * i / steps;
            const QPointF pt(x, y0 + wave(x));
            if (i == 0) path.moveTo(pt);
            else path.lineTo(pt);
        }
        for (int i = steps; i >= 0; --i) {
            const double x = x0 + (x1 - x0) * i / steps;
            path.lineTo(x, y1 + wave(x));
        }
        path.closeSubpath();
        return path;
    };
    const int n = static_cast<int>(stripes.size());
    int i = 0;
    p.setPen(Qt::NoPen);
    for (const QColor& colour : stripes) {
        p.setBrush(colour);
        if (vertical) {
            const double x0 = cloth.left() + cloth.width() * i / n, x1 = cloth.left() + cloth.width() * (i + 1) / n;
            // Every band but the last is widened by 0.3 units, so antialiased seams between
            // neighbours do not let the background through.
            p.drawPath(band(x0, x1 + (i + 1 < n ? 0.3 : 0), cloth.top(), cloth.bottom()));
        } else {
            const double y0 = cloth.top() + cloth.height() * i / n, y1 = cloth.top() + cloth.height() * (i + 1) / n;
            p.drawPath(band(cloth.left(), cloth.right(), y0, y1 + (i + 1 < n ? 0.3 : 0)));
        }
        ++i;
    }
    // Folds: light and shade following the wave.
    for (int k = 0; k < 24; ++k) {
        const double x = cloth.left() + cloth.width() * k / 24.0;
        const double shade = std::cos((x - cloth.left()) / cloth.width() * 2 * kPi);
        p.setBrush(shade > 0 ? QColor(255, 255, 255, int(shade * 40)) : QColor(0, 0, 0, int(-shade * 45)));
        p.drawPath(band(x, x + cloth.width() / 24.0 + 0.2, cloth.top(), cloth.bottom()));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 110), 0.8));
    p.drawPath(band(cloth.left(), cloth.right(), cloth.top(), cloth.bottom()));
    p.restore();
}

// Strip width is w = 0.28 size. The strip lambda lays the stripes side by side along the normal of
// a-b, then outlines the whole strip.
void Ribbon(QPainter& p, QPointF knot, double size, std::initializer_list<QColor> stripes) {
    p.save();
    const double w = size * 0.28;
    auto strip = [&](QPointF a, QPointF b) {
        const QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        const QPointF n(-d.y() / len, d.x() / len);
        const int count = static_cast<int>(stripes.size());
        int i = 0;
        for (const QColor& colour : stripes) {
            const double o0 = -w / 2 + w * i / count, o1 = -w / 2 + w * (i + 1) / count;
            QPolygonF band{a + n * o0, b + n * o0, b + n * o1, a + n * o1};
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawPolygon(band);
            ++i;
        }
        p.setPen(QPen(QColor(0, 0, 0, 120), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF{a - n * (w / 2), b - n * (w / 2), b + n * (w / 2), a + n * (w / 2)});
    };
    // Two tails crossing below the knot, then the loop over them.
    strip(knot, knot + QPointF(-size * 0.35, size * 0.75));
    strip(knot, knot + QPointF(size * 0.35, size * 0.75));
    QPainterPath loop;
    loop.moveTo(knot);
    loop.cubicTo(knot + QPointF(-size * 0.5, -size * 0.2), knot + QPointF(-size * 0.3, -size * 0.65),
                 knot + QPointF(0, -size * 0.4));
    loop.cubicTo(knot + QPointF(size * 0.3, -size * 0.65), knot + QPointF(size * 0.5, -size * 0.2), knot);
    p.setBrush(Qt::NoBrush);
    // Nested strokes give the stripes of a symmetric ribbon across the loop.
    const std::vector<QColor> colours(stripes);
    const int count = static_cast<int>(colours.size());
    for (int k = 0; 2 * k < count; ++k) {
        p.setPen(QPen(colours[static_cast<std::size_t>(k)], w * (count - 2 * k) / count, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(loop);
    }
    p.restore();
}

void Firework(QPainter& p, QPointF c, double r, QColor colour, int rays) {
    p.save();
    for (int i = 0; i < rays; ++i) {
        const double a = 360.0 * i / rays;
        p.setPen(QPen(colour, r * 0.08, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(Polar(c, r * 0.3, a), Polar(c, r * 0.85, a));
        p.setPen(Qt::NoPen);
        p.setBrush(art::Lighter(colour, 0.6));
        p.drawEllipse(Polar(c, r, a), r * 0.08, r * 0.08);
    }
    p.restore();
}

void Laurel(QPainter& p, QPointF c, double r, QColor colour, double openDegrees) {
    p.save();
    p.setPen(QPen(art::Darker(colour, 0.3), r * 0.05, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Two branches from the bottom up both sides, leaving a gap at the top.
    const double span = 180 - openDegrees / 2;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.drawArc(box, -90 * 16, -int(span * 16));
    p.drawArc(box, -90 * 16, int(span * 16));
    for (int side : {-1, 1}) {
        // Leaf pairs start at 14 degrees and repeat every 16 degrees while below span: a span of
        // 150 gives t = 14, 30 and so on up to 142, which is nine pairs per side. Each pair is
        // splayed 40 degrees either side of the branch, with the second leaf slightly darker.
        for (double t = 14; t < span; t += 16) {
            const double a = 90 - side * t;  // screen angle, 90 at the bottom
            const QPointF base = Polar(c, r, a);
            const double forward = a - side * 90;  // along the branch towards its tip
            Leaf(p, base, Polar(base, r * 0.3, forward + side * 40), r * 0.08, colour);
            Leaf(p, base, Polar(base, r * 0.3, forward - side * 40), r * 0.08, art::Darker(colour, 0.12));
        }
    }
    p.restore();
}

// The outline width is 8% of size, and the translucent black shadow is offset 5% of size down and
// to the right. The outline colour is the text colour darkened by 0.6.
void Text(QPainter& p, const QRectF& r, const QString& text, double size, QColor colour, bool serif) {
    const QFont font = art::MakeFont(serif ? art::Fonts::Get().serif : art::Fonts::Get().sans, size, true);
    art::OutlinedText(p, r, text, font, colour, art::Darker(colour, 0.6), size * 0.08,
                      QPointF(size * 0.05, size * 0.05), QColor(0, 0, 0, 90));
}

}  // namespace kavra::calendar_art
