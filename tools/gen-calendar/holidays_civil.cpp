// Pictures of the civil holidays: world days, national days and professional days.
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "calendar_art.h"

namespace kavra::calendar_art {
namespace {

// Registers one picture per civil holiday into a PictureSet: DrawCivilHolidays calls Add once per
// key with a top colour, a bottom colour and a lambda motif, and Add wraps the three in a Tile.
// Each motif paints with a QPainter in coordinates that span 0 to 100 on both axes, as the
// full-width bands drawn from x 0 to 100 show. Motifs combine shared art helpers such as Flag,
// Star and Firework with the small drawing routines in the anonymous namespace. The painter's pen
// and brush carry over from one call to the next, so each shape uses whatever Pen, setPen or
// setBrush came last, and later shapes cover earlier ones. Any translate, rotate or clip is
// wrapped in save and restore so it does not leak into the rest of the motif.
const QColor kInk(40, 30, 25);
const QColor kNight(25, 30, 70);
const QColor kSky(120, 180, 235), kPaleSky(205, 230, 250);
// Every tricolour in this file passes these three to Flag in the order white, blue, red.
const QColor kRussianWhite(250, 250, 250), kRussianBlue(0, 57, 166), kRussianRed(213, 43, 30);
const QColor kGold(235, 185, 60);

// Sets both pen and brush, so any shape drawn next is filled with fill and stroked with an outline
// from art::Darker(fill, 0.5), with round caps and joins. A later drawLine made before another pen
// change also takes that darker outline colour.
void Pen(QPainter& p, QColor fill, double width = 2.0) {
    p.setPen(QPen(art::Darker(fill, 0.5), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
}

// Converts the key from Latin-1 into a QString and stores a Tile built from the two colours and
// the motif under that key, so each key must be plain single-byte text.
void Add(PictureSet& set, const char* name, QColor top, QColor bottom, const Motif& motif) {
    set.Add(QString::fromLatin1(name), Tile(top, bottom, motif));
}

// Draws the trunk first and then three triangles, so the tiers cover the trunk's top and each
// lower, wider tier covers the base of the one above. For height 72 and top 16 the apexes fall at
// 16, 34.7 and 53.4, the bases at 46.2, 65.0 and 83.7, and the half-widths are 14.4, 22.3 and
// 30.2.
void FirTree(QPainter& p, double cx, double top, double height) {
    Pen(p, QColor(110, 70, 40));
    // The trunk runs from 6 above the bottom of the height to 4 below it, so only its lower part
    // shows under the widest tier.
    p.drawRect(QRectF(cx - 4, top + height - 6, 8, 10));
    for (int tier = 0; tier < 3; ++tier) {
        const double y0 = top + tier * height * 0.26, y1 = top + height * (0.42 + tier * 0.26);
        const double half = height * (0.2 + tier * 0.11);
        Pen(p, QColor(40, 140, 60));
        p.drawPolygon(QPolygonF{QPointF(cx, y0), QPointF(cx + half, y1), QPointF(cx - half, y1)});
    }
}

// Three overlapping ellipses form the lobes; the centre lobe (dx 0) comes last in the list so it
// covers the inner edges of the two side lobes. The stem spans 0.95r to 0.70r above the centre
// while the body reaches 0.78r up, so the stem's lower end sits over the body. For r 26 the stem
// runs from 24.7 to 18.2 above c and the body top is at 20.3.
void Pumpkin(QPainter& p, QPointF c, double r) {
    Pen(p, QColor(240, 130, 20));
    for (double dx : {-0.45, 0.45, 0.0}) p.drawEllipse(c + QPointF(dx * r, 0), r * 0.6, r * 0.78);
    Pen(p, QColor(60, 120, 40));
    p.drawRect(QRectF(c.x() - r * 0.08, c.y() - r * 0.95, r * 0.16, r * 0.25));
}

// Seven alternating stripes come from Flag; the canton and its dots are then painted straight over
// the upper-left part, with no pen so no outline shows.
void USFlag(QPainter& p, const QRectF& r, bool pole = true) {
    const QColor red(178, 34, 52), white(250, 250, 250), blue(60, 59, 110);
    Flag(p, r, {red, white, red, white, red, white, red}, false, pole);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    // The canton covers 42% of the width and 54% of the height, nudged 0.5 down from the top edge.
    const QRectF canton(r.left(), r.top() + 0.5, r.width() * 0.42, r.height() * 0.54);
    p.drawRect(canton);
    p.setBrush(white);
    // Twelve dots, 3 rows by 4 columns, sit at the centres of equal cells of the canton. For r at
    // (22,56) sized 64 by 36, the canton is 26.9 by 19.4 and the first dot lands at (25.4, 59.7).
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            p.drawEllipse(QPointF(canton.left() + canton.width() * (col + 0.5) / 4,
                                  canton.top() + canton.height() * (row + 0.5) / 3),
                          1.1, 1.1);
        }
    }
}

// Builds both wings as mirrored closed subpaths in one path, with side -1 for the left and 1 for
// the right, then adds the heads, the body ellipse and a tail triangle, all in colour with its
// darker outline. A smaller red ellipse is drawn last over the body ellipse at the same centre so
// it shows on top. Every offset scales with s, so s 36 gives a figure about 43 wide and 36 tall
// around c.
void Eagle(QPainter& p, QPointF c, double s, QColor colour) {
    // A heraldic two-headed bird: spread wings, two heads, a shield on the breast.
    Pen(p, colour, 1.2);
    QPainterPath wings;
    wings.moveTo(c);
    // Each pass flips only the sign of the x offsets, so the two wings are exact mirror images
    // about the vertical line through c.
    for (int side : {-1, 1}) {
        wings.moveTo(c + QPointF(side * s * 0.1, -s * 0.2));
        wings.lineTo(c + QPointF(side * s * 0.55, -s * 0.5));
        wings.lineTo(c + QPointF(side * s * 0.5, -s * 0.25));
        wings.lineTo(c + QPointF(side * s * 0.6, -s * 0.2));
        wings.lineTo(c + QPointF(side * s * 0.45, 0));
        wings.lineTo(c + QPointF(side * s * 0.5, s * 0.05));
        wings.lineTo(c + QPointF(side * s * 0.1, s * 0.15));
        wings.closeSubpath();
    }
    p.drawPath(wings);
    p.drawEllipse(c + QPointF(-s * 0.15, -s * 0.45), s * 0.08, s * 0.08);
    p.drawEllipse(c + QPointF(s * 0.15, -s * 0.45), s * 0.08, s * 0.08);
    p.drawEllipse(c + QPointF(0, -s * 0.05), s * 0.16, s * 0.3);
    p.drawPolygon(QPolygonF{c + QPointF(-s * 0.15, s * 0.2), c + QPointF(0, s * 0.5), c + QPointF(s * 0.15, s * 0.2)});
    Pen(p, QColor(200, 30, 30), 0.8);
    p.drawEllipse(c + QPointF(0, -s * 0.05), s * 0.08, s * 0.12);
}

// Fixes the colours to red with a near-black centre, so callers choose only position and size.
void Poppy(QPainter& p, QPointF c, double r) { Flower(p, c, r, 4, QColor(220, 30, 30), QColor(30, 25, 30)); }

// Strokes the handle twice, a dark 8.5-wide line and then a 6-wide metal line along the same path,
// leaving a dark rim of 1.25 on each side. The ring at to has radius 8; a darker disc of radius 4
// is set 4 units further along the handle's direction so it opens the outer side of the ring.
void Wrench(QPainter& p, QPointF from, QPointF to, QColor metal) {
    p.setPen(QPen(art::Darker(metal, 0.5), 8.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    p.setPen(QPen(metal, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    Pen(p, metal, 1.4);
    p.drawEllipse(to, 8, 8);
    // Unit vector from from to to; it divides by the distance between them, so the two points must
    // differ. For (80,88) to (32,40) it is (-0.707,-0.707), which puts the inner disc at (29.2,
    // 37.2).
    const QPointF d = (to - from) / std::hypot((to - from).x(), (to - from).y());
    Pen(p, art::Darker(metal, 0.35), 0.8);
    p.drawEllipse(to + d * 4, 4, 4);
}

void Hammer(QPainter& p, QPointF from, QPointF head, QColor handle) {
    p.setPen(QPen(art::Darker(handle, 0.5), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, head);
    p.setPen(QPen(handle, 4.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, head);
    const QPointF d = (head - from) / std::hypot((head - from).x(), (head - from).y());
    // Rotating d by 90 degrees gives the normal n. For (22,88) to (70,40), d is (0.707,-0.707) and
    // n is (0.707,0.707), so the corner head + 12n + 5d lands at (82.0, 45.0).
    const QPointF n(-d.y(), d.x());
    Pen(p, QColor(120, 125, 135), 1.2);
    p.drawPolygon(
        QPolygonF{head + n * 12 + d * 5, head - n * 10 + d * 5, head - n * 10 - d * 5, head + n * 12 - d * 5});
}

// The dome is one cubic from -0.4w to 0.4w whose control points sit 0.55w above c; closing the
// path runs back along the baseline. A symmetric cubic peaks at three quarters of its control
// height, 0.4125w, so the ridge line ending 0.4w above c stays just inside the dome. For w 48 that
// is a peak 19.8 above c and a ridge top at 19.2.
void HardHat(QPainter& p, QPointF c, double w, QColor colour) {
    Pen(p, colour, 1.6);
    QPainterPath dome;
    dome.moveTo(c + QPointF(-w * 0.4, 0));
    dome.cubicTo(c + QPointF(-w * 0.4, -w * 0.55), c + QPointF(w * 0.4, -w * 0.55), c + QPointF(w * 0.4, 0));
    dome.closeSubpath();
    p.drawPath(dome);
    // The brim is w wide, twice the dome's 0.8w base, and 0.12w tall, starting 0.04w above c so it
    // covers the dome's flat bottom edge.
    p.drawRoundedRect(QRectF(c.x() - w / 2, c.y() - w * 0.04, w, w * 0.12), 2, 2);
    p.setPen(QPen(art::Darker(colour, 0.25), 2.4));
    p.drawLine(c + QPointF(0, -w * 0.4), c + QPointF(0, -w * 0.05));
}

// Copies the colour list into a vector so the stripes can be indexed and counted; an empty list
// draws no stripes, only the outline, star and disc. The ribbon starts 3r above c, is 1.5r wide
// and 2.2r tall, so it ends 0.8r above the centre and the star drawn after it covers its lower
// end.
void Medal(QPainter& p, QPointF c, double r, std::initializer_list<QColor> ribbon, QColor disc) {
    const std::vector<QColor> colours(ribbon);
    const double top = c.y() - r * 3.0, w = r * 1.5;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        // Each stripe is 0.2 wider than its share so neighbouring fills overlap and no background
        // seam shows. With r 18 and five colours the ribbon is 27 wide, each stripe 5.4 plus 0.2,
        // running from y c.y-54 to c.y-14.4.
        p.drawRect(QRectF(c.x() - w / 2 + w * i / colours.size(), top, w / colours.size() + 0.2, r * 2.2));
    }
    p.setPen(QPen(kInk, 0.8));
    // The outline is drawn with no brush, after the stripes, so it frames them without covering
    // them.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(c.x() - w / 2, top, w, r * 2.2));
    Star(p, c, r * 1.1, disc, 5);
    Pen(p, art::Lighter(disc, 0.3), 0.8);
    p.drawEllipse(c, r * 0.35, r * 0.35);
}

void Kremlin(QPainter& p, double cx, double ground, double s) {
    const QColor brick(185, 50, 40), dark(120, 30, 25);
    Pen(p, brick, 1.0);
    p.drawRect(QRectF(0, ground - 14 * s, 100, 14 * s));
    // Merlons start at x 2, 9, 16 and so on up to 93, fourteen in all; each is a zigzag of five
    // points with two peaks 4s above the wall top.
    for (double x = 2; x < 100; x += 7) {
        p.drawPolygon(QPolygonF{QPointF(x, ground - 14 * s), QPointF(x + 1.5, ground - 18 * s),
                                QPointF(x + 3, ground - 14 * s), QPointF(x + 4.5, ground - 18 * s),
                                QPointF(x + 6, ground - 14 * s)});
    }
    p.drawRect(QRectF(cx - 10 * s, ground - 46 * s, 20 * s, 46 * s));
    p.drawRect(QRectF(cx - 7 * s, ground - 60 * s, 14 * s, 14 * s));
    Pen(p, QColor(60, 120, 80), 1.0);
    p.drawPolygon(QPolygonF{QPointF(cx - 7 * s, ground - 60 * s), QPointF(cx, ground - 82 * s),
                            QPointF(cx + 7 * s, ground - 60 * s)});
    Pen(p, QColor(250, 245, 230), 0.8);
    // The clock centre is 40s above the ground, inside the 46s-tall tower, and its radius 5s fits
    // within the tower's 20s width.
    p.drawEllipse(QPointF(cx, ground - 40 * s), 5 * s, 5 * s);
    p.setPen(QPen(kInk, 0.8));
    p.drawLine(QPointF(cx, ground - 40 * s), QPointF(cx, ground - 43.5 * s));
    p.drawLine(QPointF(cx, ground - 40 * s), QPointF(cx + 2.5 * s, ground - 40 * s));
    Pen(p, dark, 0.8);
    p.drawRoundedRect(QRectF(cx - 4 * s, ground - 16 * s, 8 * s, 16 * s), 4 * s, 4 * s);
    Star(p, QPointF(cx, ground - 86 * s), 5 * s, QColor(230, 30, 30));
}

// The hull is a trapezoid whose deck runs 84s wide at 8s above the waterline and whose keel dips
// 2s below it, so the waves drawn first are covered at the hull. Funnels stand on the
// superstructure at 11s spacing from cx-14s; a count of zero or less draws none. With three
// funnels their left edges fall at cx-14s, cx-3s and cx+8s, the last ending at cx+14s, inside the
// superstructure's right end at cx+18s.
void Ship(QPainter& p, double cx, double water, double s, QColor hull, int funnels) {
    Pen(p, hull, 1.0);
    p.drawPolygon(QPolygonF{QPointF(cx - 40 * s, water - 8 * s), QPointF(cx + 44 * s, water - 8 * s),
                            QPointF(cx + 36 * s, water + 2 * s), QPointF(cx - 34 * s, water + 2 * s)});
    p.drawRect(QRectF(cx - 22 * s, water - 16 * s, 40 * s, 8 * s));
    for (int f = 0; f < funnels; ++f) {
        p.drawRect(QRectF(cx - 14 * s + f * 11 * s, water - 30 * s, 6 * s, 14 * s));
    }
    // Masts use a plain darker pen, and the brush set earlier has no effect on lines.
    p.setPen(QPen(art::Darker(hull, 0.5), 1.2));
    p.drawLine(QPointF(cx - 26 * s, water - 16 * s), QPointF(cx - 26 * s, water - 40 * s));
    p.drawLine(QPointF(cx + 26 * s, water - 16 * s), QPointF(cx + 26 * s, water - 36 * s));
}

// The glass outline is built once and used three times: as a translucent fill, as a clip for the
// liquid, and as a stroke drawn last so the liquid never covers the rim. The neck rises from -18s
// to -30s above base and the body widens to 30s at the bottom.
void Flask(QPainter& p, QPointF base, double s, QColor liquid) {
    QPainterPath glass;
    glass.moveTo(base + QPointF(-4 * s, -30 * s));
    glass.lineTo(base + QPointF(-4 * s, -18 * s));
    glass.lineTo(base + QPointF(-15 * s, 0));
    glass.lineTo(base + QPointF(15 * s, 0));
    glass.lineTo(base + QPointF(4 * s, -18 * s));
    glass.lineTo(base + QPointF(4 * s, -30 * s));
    glass.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 245, 255, 150));
    p.drawPath(glass);
    // The clip must be undone by restore, or every later shape in the motif would be cut to the
    // flask. restore also brings back the brush set before save, which is why NoBrush is set again
    // before the outline.
    p.save();
    p.setClipPath(glass);
    p.setBrush(liquid);
    // The liquid rectangle is 32s wide, wider than the 30s base, so the clip alone gives its
    // sloping sides; it fills the bottom 10s. At scale 1.4 on base y 90 it covers y 76 to 90.
    p.drawRect(QRectF(base.x() - 16 * s, base.y() - 10 * s, 32 * s, 10 * s));
    p.setBrush(art::Lighter(liquid, 0.5));
    p.drawEllipse(base + QPointF(-3 * s, -5 * s), 1.6 * s, 1.6 * s);
    p.drawEllipse(base + QPointF(4 * s, -7 * s), 1.1 * s, 1.1 * s);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 80, 100), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(art::Lighter(liquid, 0.3));
    // These two bubbles sit above the neck top at -30s, outside the clip, so they are drawn after
    // restore to float above the mouth.
    p.drawEllipse(base + QPointF(0, -34 * s), 2 * s, 2 * s);
    p.drawEllipse(base + QPointF(2 * s, -39 * s), 1.4 * s, 1.4 * s);
}

// The sea gradient has its centre offset up and left by 0.35r with radius 1.3r, so the lit side is
// upper left. Both land masses use control points that can reach past the disc, such as -1.0r and
// 1.0r, and the clip to the same circle trims them to the globe. save and restore keep that clip
// from reaching the leaves drawn afterwards.
void Globe(QPainter& p, QPointF c, double r) {
    QRadialGradient sea(c - QPointF(r * 0.35, r * 0.35), r * 1.3);
    sea.setColorAt(0, QColor(120, 190, 250));
    sea.setColorAt(1, QColor(20, 80, 170));
    p.setBrush(sea);
    p.setPen(QPen(QColor(15, 50, 110), 1.5));
    p.drawEllipse(c, r, r);
    QPainterPath clip;
    clip.addEllipse(c, r, r);
    p.save();
    p.setClipPath(clip);
    // Land is drawn after the sea's outline, so where a coast meets the rim it covers that part of
    // the outline with its own.
    Pen(p, QColor(70, 170, 70), 1.0);
    QPainterPath land;
    land.moveTo(c + QPointF(-r * 0.7, -r * 0.6));
    land.cubicTo(c + QPointF(-r * 0.1, -r * 0.9), c + QPointF(r * 0.05, -r * 0.3), c + QPointF(-r * 0.25, -r * 0.1));
    land.cubicTo(c + QPointF(-r * 0.1, r * 0.3), c + QPointF(-r * 0.3, r * 0.8), c + QPointF(-r * 0.45, r * 0.6));
    land.cubicTo(c + QPointF(-r * 0.6, r * 0.2), c + QPointF(-r * 1.0, -r * 0.1), c + QPointF(-r * 0.7, -r * 0.6));
    p.drawPath(land);
    QPainterPath east;
    east.moveTo(c + QPointF(r * 0.2, -r * 0.7));
    east.cubicTo(c + QPointF(r * 0.9, -r * 0.8), c + QPointF(r * 1.0, -r * 0.1), c + QPointF(r * 0.6, r * 0.1));
    east.cubicTo(c + QPointF(r * 0.6, r * 0.6), c + QPointF(r * 0.3, r * 0.7), c + QPointF(r * 0.25, r * 0.2));
    east.cubicTo(c + QPointF(r * 0.05, -r * 0.1), c + QPointF(r * 0.1, -r * 0.4), c + QPointF(r * 0.2, -r * 0.7));
    p.drawPath(east);
    p.restore();
}

// Three fixed bursts across the upper half of the tile, shared by the two pictures that call this,
// so both get the same arrangement.
void Fireworks(QPainter& p) {
    Firework(p, QPointF(28, 26), 16, QColor(255, 210, 60));
    Firework(p, QPointF(72, 22), 13, QColor(255, 90, 120), 10);
    Firework(p, QPointF(60, 48), 10, QColor(120, 220, 255), 9);
}

}  // namespace

// Each Add below is independent: it names a key, two colours and a motif lambda. Lambdas that use
// the local French or Spanish colours capture by value with [=]; the rest capture nothing and use
// only file constants and literals.
void DrawCivilHolidays(PictureSet& set) {
    // ---- World days ----
    Add(set, "R_NEWYEAR", kNight, QColor(40, 70, 130), [](QPainter& p) {
        // Snow goes first so everything after it covers the flakes.
        Snow(p, 11, 40);
        Grass(p, 86, QColor(235, 240, 250));
        FirTree(p, 50, 16, 72);
        const QColor balls[] = {QColor(230, 40, 40), QColor(250, 200, 40), QColor(60, 120, 230), QColor(230, 80, 200)};
        const QPointF at[] = {{44, 40}, {58, 50}, {40, 62}, {62, 70}, {50, 60}, {34, 76}, {70, 80}};
        // Seven baubles cycle through four colours by i % 4, so positions 0 to 6 take colours
        // 0,1,2,3,0,1,2.
        for (int i = 0; i < 7; ++i) {
            Pen(p, balls[i % 4], 0.8);
            p.drawEllipse(at[i], 3.2, 3.2);
        }
        // The star is drawn last, centred at y 15 just above the tree's apex at 16, so it sits on
        // the tip.
        Star(p, QPointF(50, 15), 8, QColor(255, 215, 40));
    });
    Add(set, "R_VALENTI", QColor(255, 220, 230), QColor(245, 150, 180), [](QPainter& p) {
        Heart(p, QPointF(40, 54), 46, QColor(220, 30, 50));
        Heart(p, QPointF(64, 46), 34, QColor(250, 90, 130));
        // The shaft is drawn after both hearts so it crosses over them; the head triangle starts
        // at the upper-right end (86,22) and the fletching at the lower-left end (14,80).
        p.setPen(QPen(QColor(120, 80, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 80), QPointF(86, 22));
        Pen(p, QColor(200, 200, 210), 1.0);
        p.drawPolygon(QPolygonF{QPointF(86, 22), QPointF(76, 24), QPointF(82, 30)});
        Pen(p, QColor(250, 240, 240), 0.8);
        p.drawPolygon(QPolygonF{QPointF(14, 80), QPointF(10, 76), QPointF(18, 72), QPointF(20, 76)});
    });
    Add(set, "R_WOMEN00", QColor(255, 240, 245), QColor(250, 200, 215), [](QPainter& p) {
        // The large digit is drawn first as a backdrop, so the tulips and mimosa cover parts of
        // it.
        Text(p, QRectF(8, 6, 60, 80), "8", 74, QColor(230, 60, 120), true);
        // Three tulips at x 58, 70 and 82, with y alternating 48, 56, 48 by k % 2 and the green
        // channel rising 40, 80, 120 while red stays 230.
        for (int k = 0; k < 3; ++k)
            Tulip(p, QPointF(58 + k * 12, 48 + (k % 2) * 8), 13, QColor(230, 40 + k * 40, 80), 44);
        // A sprig of mimosa.
        p.setPen(QPen(QColor(80, 130, 50), 1.4));
        p.drawLine(QPointF(20, 92), QPointF(44, 60));
        // A fixed seed of 8 is passed in; the blobs take their positions from this generator.
        art::Noise noise(8);
        p.setPen(QPen(QColor(200, 160, 20), 0.6));
        p.setBrush(QColor(255, 225, 40));
        for (int i = 0; i < 22; ++i) {
            // t moves a blob 24 across and 32 up per unit, the same run as the stem from (20,92)
            // to (44,60), and the two Signed calls add scatter scaled by 7 and 6.
            const double t = noise.Unit();
            p.drawEllipse(QPointF(20 + 24 * t + noise.Signed() * 7, 92 - 32 * t + noise.Signed() * 6), 2.6, 2.6);
        }
    });
    Add(set, "R_FOOLS00", QColor(250, 240, 160), QColor(240, 190, 80), [](QPainter& p) {
        // A jester's cap with bells over a grinning face.
        Pen(p, QColor(250, 220, 180), 2.0);
        // The face goes first so the cap pieces, drawn next, cover its top.
        p.drawEllipse(QPointF(50, 64), 20, 20);
        Pen(p, QColor(220, 40, 40), 2.0);
        // The two side flaps mirror each other about x 50: each starts at the band, curls out to a
        // tip at x 10 or 90, and returns to the cap's middle at (50,44).
        QPainterPath left, right;
        left.moveTo(30, 52);
        left.cubicTo(22, 30, 12, 28, 10, 44);
        left.cubicTo(20, 34, 34, 36, 50, 44);
        left.closeSubpath();
        right.moveTo(70, 52);
        right.cubicTo(78, 30, 88, 28, 90, 44);
        right.cubicTo(80, 34, 66, 36, 50, 44);
        right.closeSubpath();
        p.drawPath(left);
        Pen(p, QColor(40, 110, 210), 2.0);
        p.drawPath(right);
        Pen(p, QColor(60, 170, 70), 2.0);
        // The middle flap is drawn after both side flaps so it covers their inner ends.
        QPainterPath middle;
        middle.moveTo(34, 52);
        middle.cubicTo(34, 30, 42, 14, 50, 10);
        middle.cubicTo(58, 14, 66, 30, 66, 52);
        middle.closeSubpath();
        p.drawPath(middle);
        // The bells sit at the three flap tips: (10,46), (90,46) and the crown point near (50,9).
        for (QPointF bell : {QPointF(10, 46), QPointF(90, 46), QPointF(50, 9)}) {
            Pen(p, kGold, 1.0);
            p.drawEllipse(bell, 4.5, 4.5);
        }
        // The band at y 50 to 56 covers where all three flaps meet the face.
        Pen(p, QColor(250, 220, 40), 1.4);
        p.drawRect(QRectF(30, 50, 40, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(43, 63), 2.2, 3);
        p.drawEllipse(QPointF(57, 63), 2.2, 3);
        Pen(p, QColor(200, 40, 50), 1.4);
        QPainterPath grin;
        grin.moveTo(38, 70);
        grin.quadTo(50, 86, 62, 70);
        grin.closeSubpath();
        p.drawPath(grin);
        // A small pink ellipse between the eyes at y 63 and the mouth at y 70, drawn last over the
        // grin's upper edge.
        Pen(p, QColor(240, 90, 90), 1.0);
        p.drawEllipse(QPointF(50, 67), 3.5, 3);
    });
    Add(set, "R_HEALTH0", QColor(225, 250, 235), QColor(150, 215, 180), [](QPainter& p) {
        Heart(p, QPointF(50, 54), 62, QColor(230, 50, 60));
        // The trace is drawn twice along the same points: a 4-wide white line and then a 1.6-wide
        // green one on top, so the green line has a white halo that keeps it visible on the red
        // heart.
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{QPointF(8, 52), QPointF(30, 52), QPointF(38, 36), QPointF(48, 70), QPointF(56, 28),
                                 QPointF(64, 52), QPointF(92, 52)});
        p.setPen(QPen(QColor(30, 120, 70), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(8, 52), QPointF(30, 52), QPointF(38, 36), QPointF(48, 70), QPointF(56, 28),
                                 QPointF(64, 52), QPointF(92, 52)});
    });
    Add(set, "R_EARTH00", kPaleSky, kSky, [](QPainter& p) {
        Globe(p, QPointF(50, 50), 34);
        // Both leaves share their base point (62,84), so they fan out from one stalk under the
        // globe.
        Leaf(p, QPointF(62, 84), QPointF(90, 64), 9, QColor(80, 180, 60));
        Leaf(p, QPointF(62, 84), QPointF(80, 92), 6, QColor(60, 150, 50));
    });
    Add(set, "R_MAYDAY0", QColor(255, 235, 200), QColor(250, 180, 120), [](QPainter& p) {
        // Drawing order sets the layering: sun behind, then hammer, then wrench over the hammer
        // where they cross, with the tulip last in front of both.
        Sun(p, QPointF(50, 40), 18, QColor(250, 190, 40), 14);
        Hammer(p, QPointF(22, 88), QPointF(70, 40), QColor(170, 120, 60));
        Wrench(p, QPointF(80, 88), QPointF(32, 40), QColor(170, 180, 195));
        Tulip(p, QPointF(50, 70), 14, QColor(220, 30, 40), 28);
    });
    Add(set, "R_CHILD00", QColor(170, 220, 255), QColor(210, 240, 255), [](QPainter& p) {
        Grass(p, 84, QColor(110, 200, 80));
        const QColor colours[] = {QColor(240, 60, 60), QColor(250, 200, 40), QColor(60, 150, 240), QColor(80, 200, 90)};
        const QPointF at[] = {{24, 30}, {44, 20}, {66, 28}, {82, 40}};
        for (int i = 0; i < 4; ++i) {
            p.setPen(QPen(kInk, 0.8));
            // Each string starts at the balloon's lowest point, 12 below its centre, matching the
            // vertical radius of 12, and all four meet at (50,86).
            p.drawLine(at[i] + QPointF(0, 12), QPointF(50, 86));
            Pen(p, colours[i], 1.2);
            p.drawEllipse(at[i], 10, 12);
            p.setPen(Qt::NoPen);
            // A translucent white oval up and to the left of each centre gives the balloon a
            // highlight.
            p.setBrush(QColor(255, 255, 255, 140));
            p.drawEllipse(at[i] + QPointF(-3.5, -4.5), 2.5, 3.5);
        }
        Sun(p, QPointF(14, 14), 8, QColor(255, 220, 50), 10);
    });
    Add(set, "R_PEACE00", QColor(140, 200, 250), QColor(220, 240, 255), [](QPainter& p) {
        Cloud(p, QPointF(24, 80), 36);
        Cloud(p, QPointF(80, 86), 30);
        Dove(p, QPointF(48, 46), 70);
        p.setPen(QPen(QColor(80, 110, 40), 1.4));
        // The branch slopes 12 down over 14 across, and the three leaves step 4 across and 3.5
        // down, so they follow the stem.
        p.drawLine(QPointF(82, 42), QPointF(96, 54));
        for (int k = 0; k < 3; ++k) {
            Leaf(p, QPointF(86 + k * 4, 45 + k * 3.5), QPointF(82 + k * 4, 54 + k * 3.5), 2.6, QColor(110, 150, 60));
        }
    });
    Add(set, "R_HALLO00", QColor(40, 20, 70), QColor(110, 50, 40), [](QPainter& p) {
        Moon(p, QPointF(74, 22), 14, QColor(250, 240, 180), QColor(50, 25, 75));
        // A bat.
        Pen(p, QColor(20, 15, 25), 0.8);
        // One closed outline for the bat: the outer wing edge curves from the body at (24,22) out
        // to (6,20), three quadratic scallops form the lower edge, and the last cubic returns over
        // the other wing to the start.
        QPainterPath bat;
        bat.moveTo(24, 22);
        bat.cubicTo(18, 14, 10, 16, 6, 20);
        bat.quadTo(12, 22, 14, 26);
        bat.quadTo(20, 24, 24, 28);
        bat.quadTo(28, 24, 34, 26);
        bat.quadTo(36, 22, 42, 20);
        bat.cubicTo(38, 16, 30, 14, 24, 22);
        p.drawPath(bat);
        Pumpkin(p, QPointF(50, 66), 26);
        // The eyes and mouth are filled yellow with no pen, over the orange body, so they read as
        // cut-outs lit from inside.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 230, 80));
        p.drawPolygon(QPolygonF{QPointF(36, 60), QPointF(44, 52), QPointF(46, 62)});
        p.drawPolygon(QPolygonF{QPointF(64, 60), QPointF(56, 52), QPointF(54, 62)});
        QPainterPath mouth;
        mouth.moveTo(32, 70);
        mouth.lineTo(40, 74);
        mouth.lineTo(44, 70);
        mouth.lineTo(50, 76);
        mouth.lineTo(56, 70);
        mouth.lineTo(60, 74);
        mouth.lineTo(68, 70);
        // The quadratic from the last zigzag point back to (32,70) closes the mouth with a rounded
        // lower lip.
        mouth.quadTo(50, 90, 32, 70);
        p.drawPath(mouth);
    });

    // ---- Russian days ----
    Add(set, "R_PRESS00", QColor(240, 235, 220), QColor(200, 190, 170), [](QPainter& p) {
        // The newspaper is drawn around a local origin at (50,56), tilted 8 degrees; restore must
        // come before the quill so the quill stays upright.
        p.save();
        p.translate(50, 56);
        p.rotate(-8);
        Pen(p, QColor(250, 248, 240), 1.2);
        p.drawRect(QRectF(-34, -30, 68, 56));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawRect(QRectF(-30, -26, 60, 8));
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(-30, -14, 26, 18));
        p.setPen(QPen(QColor(110, 110, 110), 1.6));
        // Five text lines to the right of the photo block at y -13 to 5, then four full-width
        // lines below it at y 9 to 22.5, inside the page bottom at 26.
        for (int row = 0; row < 5; ++row) p.drawLine(QPointF(0, -13 + row * 4.5), QPointF(30, -13 + row * 4.5));
        for (int row = 0; row < 4; ++row) p.drawLine(QPointF(-30, 9 + row * 4.5), QPointF(30, 9 + row * 4.5));
        p.restore();
        // A quill.
        Pen(p, QColor(250, 250, 250), 1.0);
        QPainterPath quill;
        quill.moveTo(90, 8);
        quill.cubicTo(80, 10, 64, 30, 60, 50);
        // Both cubics run between (90,8) and (60,50) with different control points, so the path
        // closes into a feather-shaped shape; the ink line drawn after it forms the shaft.
        quill.cubicTo(72, 38, 86, 24, 90, 8);
        p.drawPath(quill);
        p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(88, 12), QPointF(58, 54));
    });
    Add(set, "R_TATIANA", QColor(230, 240, 255), QColor(170, 195, 235), [](QPainter& p) {
        Book(p, QRectF(20, 62, 60, 12), QColor(170, 40, 40), QColor(250, 245, 230));
        Book(p, QRectF(24, 74, 56, 12), QColor(40, 80, 160), QColor(250, 245, 230));
        // A mortarboard with a tassel.
        Pen(p, QColor(30, 30, 40), 1.2);
        // The cap band goes first so the diamond board drawn after it covers the band's top edge.
        p.drawRect(QRectF(34, 36, 32, 16));
        p.drawPolygon(QPolygonF{QPointF(50, 18), QPointF(88, 32), QPointF(50, 44), QPointF(12, 32)});
        // The tassel cord runs from the board's centre to its right corner and then straight down
        // to the gold tassel block.
        p.setPen(QPen(kGold, 1.6));
        p.drawLine(QPointF(50, 31), QPointF(80, 38));
        p.drawLine(QPointF(80, 38), QPointF(80, 54));
        Pen(p, kGold, 0.8);
        p.drawRect(QRectF(77.5, 52, 5, 8));
    });
    Add(set, "R_LENINGR", QColor(30, 40, 90), QColor(90, 110, 170), [](QPainter& p) {
        Snow(p, 27, 22);
        Firework(p, QPointF(22, 22), 14, QColor(255, 90, 90));
        Firework(p, QPointF(78, 20), 12, QColor(120, 255, 150));
        // The Admiralty's golden spire with its ship.
        Pen(p, QColor(230, 215, 170), 1.0);
        // Four columns on the front block, at x 41, 46, 51 and 56, since the loop stops before 60.
        p.drawRect(QRectF(10, 74, 80, 26));
        p.drawRect(QRectF(38, 56, 24, 18));
        for (double x = 41; x < 60; x += 5) p.drawLine(QPointF(x, 58), QPointF(x, 72));
        Pen(p, kGold, 1.0);
        p.drawRect(QRectF(44, 46, 12, 10));
        // The spire triangle tapers from the 12-wide drum at y 46 to a point at y 14; a short mast
        // above it carries the small triangular vane whose tip reaches y 4.
        p.drawPolygon(QPolygonF{QPointF(44, 46), QPointF(50, 14), QPointF(56, 46)});
        p.drawLine(QPointF(50, 14), QPointF(50, 8));
        p.drawPolygon(QPolygonF{QPointF(46, 8), QPointF(54, 8), QPointF(50, 4)});
        Text(p, QRectF(0, 78, 100, 18), "1944", 16, QColor(250, 220, 120));
    });
    Add(set, "R_STALING", QColor(240, 150, 80), QColor(150, 50, 40), [](QPainter& p) {
        Star(p, QPointF(78, 22), 12, QColor(230, 30, 30));
        Grass(p, 78, QColor(120, 100, 80));
        // A figure on the hill raising a sword.
        Pen(p, QColor(220, 215, 205), 1.2);
        // A single closed outline for the body and both raised arms, from the left foot through
        // the left arm, head and right arm to the right foot.
        QPainterPath figure;
        figure.moveTo(44, 80);
        figure.lineTo(40, 52);
        figure.lineTo(26, 46);
        figure.lineTo(28, 42);
        figure.lineTo(44, 44);
        figure.lineTo(50, 34);
        figure.lineTo(56, 44);
        figure.lineTo(62, 36);
        figure.lineTo(66, 38);
        figure.lineTo(60, 52);
        figure.lineTo(58, 80);
        figure.closeSubpath();
        p.drawPath(figure);
        p.drawEllipse(QPointF(50, 30), 5, 5.5);
        // The blade is drawn before the hilt so the dark hilt at the hand covers the blade's lower
        // end.
        p.setPen(QPen(QColor(240, 240, 245), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(64, 37), QPointF(82, 6));
        p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(60, 40), QPointF(68, 34));
        Text(p, QRectF(0, 80, 100, 18), "1943", 16, QColor(255, 240, 200));
    });
    Add(set, "R_SCIENCE", QColor(230, 240, 255), QColor(170, 200, 240), [](QPainter& p) {
        p.setBrush(Qt::NoBrush);
        // Three orbits rotated 0, 60 and 120 degrees about (50,50). save and restore reset the
        // transform each pass; without them the rotations would add up.
        for (int k = 0; k < 3; ++k) {
            p.save();
            p.translate(50, 50);
            p.rotate(k * 60);
            p.setPen(QPen(QColor(40, 80, 170), 2.4));
            p.drawEllipse(QPointF(0, 0), 38, 14);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(240, 60, 60));
            // Each electron sits at the end of its orbit's long axis, so the three land at three
            // different angles.
            p.drawEllipse(QPointF(38, 0), 4.2, 4.2);
            p.setBrush(Qt::NoBrush);
            p.restore();
        }
        Pen(p, QColor(250, 180, 40), 1.4);
        // The nucleus is drawn last so it covers the point where the orbits cross.
        p.drawEllipse(QPointF(50, 50), 8, 8);
    });
    Add(set, "R_DEFEND0", QColor(180, 190, 130), QColor(90, 110, 60), [](QPainter& p) {
        Laurel(p, QPointF(50, 52), 38, QColor(230, 190, 70));
        Star(p, QPointF(50, 50), 28, QColor(210, 30, 30));
        // Five ribbon stripes alternate orange and ink, starting and ending with orange.
        Ribbon(p, QPointF(50, 84), 22, {QColor(240, 140, 20), kInk, QColor(240, 140, 20), kInk, QColor(240, 140, 20)});
    });
    Add(set, "R_COSMOS0", QColor(10, 15, 50), QColor(40, 40, 100), [](QPainter& p) {
        Snow(p, 5, 30, QColor(255, 255, 230, 230));
        Pen(p, QColor(230, 120, 60), 1.2);
        // The planet is centred at (16,84) with radius 22, so part of it lies off the lower-left
        // edge.
        p.drawEllipse(QPointF(16, 84), 22, 22);
        p.save();
        p.translate(56, 48);
        // The rocket is built around a local origin at (56,48) and tilted 35 degrees clockwise on
        // screen, so its nose at (0,-34) leans up and to the right.
        p.rotate(35);
        // The flame comes first so the body drawn next covers its base.
        Flame(p, QPointF(0, 28), -22);
        Pen(p, QColor(235, 235, 240), 1.4);
        QPainterPath body;
        body.moveTo(0, -34);
        body.cubicTo(12, -20, 10, 10, 8, 24);
        body.lineTo(-8, 24);
        body.cubicTo(-10, 10, -12, -20, 0, -34);
        p.drawPath(body);
        Pen(p, QColor(220, 40, 40), 1.2);
        p.drawPolygon(QPolygonF{QPointF(-8, 10), QPointF(-18, 28), QPointF(-8, 24)});
        p.drawPolygon(QPolygonF{QPointF(8, 10), QPointF(18, 28), QPointF(8, 24)});
        Pen(p, QColor(90, 170, 240), 1.4);
        p.drawEllipse(QPointF(0, -10), 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 40, 40));
        p.drawRect(QRectF(-9, 2, 18, 3));
        p.restore();
    });
    Add(set, "R_RADIO00", kPaleSky, kSky, [](QPainter& p) {
        // A lattice mast sending rings of waves.
        p.setBrush(Qt::NoBrush);
        // Ring k has radius 12k about the mast top (50,18), with alpha 190, 150 and 110, so the
        // rings fade outward. drawArc takes angles in sixteenths of a degree counting
        // counter-clockwise from three o'clock, so the two arcs run 20 to 70 and 110 to 160
        // degrees, both above the mast.
        for (int k = 1; k <= 3; ++k) {
            p.setPen(QPen(QColor(220, 40, 40, 230 - k * 40), 2.6, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(QRectF(50 - k * 12, 18 - k * 12, k * 24, k * 24), 20 * 16, 50 * 16);
            p.drawArc(QRectF(50 - k * 12, 18 - k * 12, k * 24, k * 24), 110 * 16, 50 * 16);
        }
        p.setPen(QPen(QColor(60, 60, 80), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(50, 18), QPointF(30, 94));
        p.drawLine(QPointF(50, 18), QPointF(70, 94));
        p.setPen(QPen(QColor(60, 60, 80), 1.0));
        for (int k = 0; k < 6; ++k) {
            const double y0 = 26 + k * 12, y1 = y0 + 12;
            // The legs spread 20 on each side over the 76 units from the apex at y 18 to their
            // feet at y 94, so (y - 18) * 20 / 76 is the leg's offset at height y. For k 0 the
            // brace runs from y 26 (offset 2.1) to y 38 (offset 5.3).
            const double w0 = (y0 - 18) * 20 / 76, w1 = (y1 - 18) * 20 / 76;
            // Two crossing diagonals and a horizontal rung per panel give the lattice; six panels
            // step down 12 each from y 26.
            p.drawLine(QPointF(50 - w0, y0), QPointF(50 + w1, y1));
            p.drawLine(QPointF(50 + w0, y0), QPointF(50 - w1, y1));
            p.drawLine(QPointF(50 - w1, y1), QPointF(50 + w1, y1));
        }
        Pen(p, QColor(230, 40, 40), 1.0);
        // A red lamp at the apex, drawn after the legs so it covers where they meet.
        p.drawEllipse(QPointF(50, 17), 3.5, 3.5);
    });
    Add(set, "R_VICTORY", QColor(60, 40, 80), QColor(130, 50, 50), [](QPainter& p) {
        Fireworks(p);
        Star(p, QPointF(50, 58), 26, QColor(220, 30, 30));
        Ribbon(p, QPointF(50, 72), 30, {QColor(240, 140, 20), kInk, QColor(240, 140, 20), kInk, QColor(240, 140, 20)});
    });
    Add(set, "R_CHEMIST", QColor(235, 250, 245), QColor(170, 220, 210), [](QPainter& p) {
        // The left flask is scaled 1.4 and the right 1.0, so both stand on y 90 but the left one
        // reaches 48 units higher to y 48 against 60.
        Flask(p, QPointF(36, 90), 1.4, QColor(60, 180, 90));
        Flask(p, QPointF(72, 90), 1.0, QColor(200, 60, 180));
        Pen(p, QColor(230, 245, 255), 1.2);
        // A test tube whose lower part holds blue liquid, a narrower rounded rectangle set inside
        // its outline.
        p.drawRoundedRect(QRectF(82, 30, 8, 34), 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 140, 230));
        p.drawRoundedRect(QRectF(83, 48, 6, 15), 3, 3);
    });
    Add(set, "R_PUSHKIN", QColor(250, 240, 215), QColor(215, 190, 150), [](QPainter& p) {
        OpenBook(p, QRectF(10, 50, 80, 34), QColor(120, 40, 40));
        // The two Text calls fill the left and right pages of the open book.
        Text(p, QRectF(14, 54, 36, 24), QString::fromUtf8("Аа"), 14, QColor(160, 30, 30), true);
        Text(p, QRectF(52, 54, 36, 24), QString::fromUtf8("Бб"), 14, QColor(30, 60, 140), true);
        // An inkwell: a squat glass body with a neck, dark ink showing through.
        QLinearGradient glass(62, 0, 88, 0);
        glass.setColorAt(0, QColor(30, 40, 90));
        glass.setColorAt(0.35, QColor(90, 110, 190));
        glass.setColorAt(1, QColor(20, 25, 60));
        p.setBrush(glass);
        p.setPen(QPen(QColor(15, 15, 35), 1.2));
        QPainterPath well;
        well.moveTo(70, 28);
        well.lineTo(70, 32);
        well.cubicTo(62, 34, 62, 46, 66, 46);
        well.lineTo(86, 46);
        well.cubicTo(90, 46, 90, 34, 82, 32);
        well.lineTo(82, 28);
        well.closeSubpath();
        p.drawPath(well);
        p.setBrush(QColor(20, 20, 30));
        // A flat dark ellipse over the neck opening at y 28 shows the ink surface.
        p.drawEllipse(QPointF(76, 28), 6, 1.8);
        Pen(p, QColor(250, 250, 250), 1.0);
        QPainterPath quill;
        quill.moveTo(74, 30);
        quill.cubicTo(62, 20, 40, 8, 20, 6);
        // Both cubics join (74,30) and (20,6), closing a feather shape; the shaft line is drawn
        // after it, its lower end in the inkwell's mouth.
        quill.cubicTo(36, 16, 58, 26, 74, 30);
        p.drawPath(quill);
        p.setPen(QPen(kInk, 1.4));
        p.drawLine(QPointF(74, 31), QPointF(24, 8));
    });
    Add(set, "R_RUSSIA0", kPaleSky, kSky, [](QPainter& p) {
        // Kremlin draws its wall across the full width, so with cx 34 the tower stands left of
        // centre, leaving room for the flag at the right.
        Kremlin(p, 34, 98, 0.8);
        Flag(p, QRectF(58, 14, 36, 26), {kRussianWhite, kRussianBlue, kRussianRed}, false);
        Firework(p, QPointF(80, 60), 10, QColor(255, 200, 60));
    });
    Add(set, "R_MEDIC00", QColor(240, 250, 255), QColor(190, 220, 240), [](QPainter& p) {
        Pen(p, Qt::white, 1.4);
        p.drawEllipse(QPointF(50, 42), 26, 26);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 30, 40));
        // The two bars cross at (50,42), the centre of the white circle drawn before them.
        p.drawRect(QRectF(44, 24, 12, 36));
        p.drawRect(QRectF(32, 36, 36, 12));
        // A stethoscope looped below.
        p.setPen(QPen(QColor(50, 60, 80), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The tube runs from the earpiece fork at (22,62) down and around to (74,74), which ends
        // inside the chest piece drawn last at (76,70).
        QPainterPath tube;
        tube.moveTo(22, 62);
        tube.cubicTo(18, 96, 70, 96, 74, 74);
        p.drawPath(tube);
        p.drawLine(QPointF(22, 62), QPointF(16, 52));
        p.drawLine(QPointF(22, 62), QPointF(30, 54));
        Pen(p, QColor(190, 195, 205), 1.4);
        p.drawEllipse(QPointF(76, 70), 7, 7);
    });
    Add(set, "R_FAMILY0", QColor(200, 235, 255), QColor(160, 215, 130), [](QPainter& p) {
        // The stem goes first so the flower head, whose centre is at y 42, covers its top end at y
        // 60.
        p.setPen(QPen(QColor(60, 130, 50), 2.2));
        p.drawLine(QPointF(50, 60), QPointF(50, 98));
        Leaf(p, QPointF(50, 86), QPointF(30, 74), 5, QColor(80, 160, 60));
        Flower(p, QPointF(50, 42), 36, 16, QColor(252, 252, 250), QColor(250, 200, 40));
        Heart(p, QPointF(20, 18), 14, QColor(230, 50, 80));
        Heart(p, QPointF(80, 18), 12, QColor(240, 90, 120));
    });
    Add(set, "R_FISHER0", QColor(190, 225, 250), QColor(60, 130, 200), [](QPainter& p) {
        Waves(p, 58, QColor(50, 130, 200));
        p.setPen(QPen(QColor(120, 80, 40), 2.6, Qt::SolidLine, Qt::RoundCap));
        // The rod runs up to its tip at (70,6), and the line drops from that tip to y 36.
        p.drawLine(QPointF(6, 30), QPointF(70, 6));
        p.setPen(QPen(kInk, 0.8));
        p.drawLine(QPointF(70, 6), QPointF(70, 36));
        Pen(p, QColor(250, 170, 40), 1.4);
        QPainterPath fish;
        fish.moveTo(52, 44);
        fish.cubicTo(60, 30, 80, 30, 88, 44);
        fish.cubicTo(80, 58, 60, 58, 52, 44);
        fish.closeSubpath();
        p.drawPath(fish);
        // The tail triangle's inner point (54,44) is inside the body, so the body's outline runs
        // over it.
        p.drawPolygon(QPolygonF{QPointF(54, 44), QPointF(40, 34), QPointF(40, 54)});
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(80, 41), 2, 2);
        p.setPen(QPen(kInk, 1.0));
        p.setBrush(Qt::NoBrush);
        // Lower half of an ellipse centred at (70,35), just under the line's end at y 36, forming
        // a hook.
        p.drawArc(QRectF(64, 30, 12, 10), 180 * 16, 180 * 16);
    });
    Add(set, "R_NAVY000", kPaleSky, QColor(40, 90, 170), [](QPainter& p) {
        Waves(p, 78, QColor(30, 80, 160));
        // The naval ensign: white with a blue saltire.
        Flag(p, QRectF(14, 10, 48, 32), {QColor(250, 250, 250)}, false);
        p.setPen(QPen(QColor(30, 80, 180), 5));
        // The two lines join opposite corners, inset by 1 at top and bottom, so the saltire stays
        // inside the 32-tall flag.
        p.drawLine(QPointF(14, 11), QPointF(62, 41));
        p.drawLine(QPointF(14, 41), QPointF(62, 11));
        // An anchor.
        p.setPen(QPen(QColor(50, 50, 60), 4.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(74, 40), QPointF(74, 86));
        p.drawLine(QPointF(66, 48), QPointF(82, 48));
        // The anchor's crown is the lower half of a 28 by 22 ellipse, which has its lowest point
        // at y 90, just below the shank's end at 86.
        p.drawArc(QRectF(60, 68, 28, 22), 180 * 16, 180 * 16);
        p.drawEllipse(QPointF(74, 36), 4, 4);
    });
    Add(set, "R_BUILDER", kPaleSky, kSky, [](QPainter& p) {
        // A tower crane over a brick wall, a hard hat in front.
        p.setPen(QPen(QColor(230, 170, 30), 2.6));
        p.drawLine(QPointF(24, 96), QPointF(24, 12));
        p.drawLine(QPointF(10, 14), QPointF(92, 14));
        p.setPen(QPen(QColor(200, 140, 20), 1.0));
        // Lattice diagonals every 8 units from y 18 to 90, each crossing the 6-wide mast from left
        // to right.
        for (double y = 18; y < 94; y += 8) p.drawLine(QPointF(21, y), QPointF(27, y + 8));
        p.setPen(QPen(kInk, 0.8));
        p.drawLine(QPointF(78, 14), QPointF(78, 40));
        Pen(p, QColor(200, 90, 60), 0.8);
        p.drawRect(QRectF(72, 40, 12, 6));
        // Four rows of five bricks; odd rows shift 6, half a brick, for a staggered bond, so those
        // rows run to x 100.
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 5; ++col) {
                Pen(p, QColor(200, 90, 60), 0.8);
                p.drawRect(QRectF(34 + col * 12 + (row % 2) * 6, 64 + row * 8, 12, 8));
            }
        }
        // The hard hat is drawn after the wall so it sits in front of it.
        HardHat(p, QPointF(40, 62), 30, QColor(250, 200, 30));
    });
    Add(set, "R_DESANT0", QColor(90, 160, 230), QColor(200, 230, 250), [](QPainter& p) {
        Cloud(p, QPointF(20, 80), 30);
        Cloud(p, QPointF(84, 70), 24);
        Pen(p, QColor(240, 240, 245), 1.6);
        // The canopy dome is a single cubic over the top, then three shallow quadratic scallops
        // across the hem, leaving points at x 14, 38, 62 and 86 where the lines attach.
        QPainterPath canopy;
        canopy.moveTo(14, 38);
        canopy.cubicTo(14, 6, 86, 6, 86, 38);
        canopy.quadTo(74, 32, 62, 38);
        canopy.quadTo(50, 32, 38, 38);
        canopy.quadTo(26, 32, 14, 38);
        p.drawPath(canopy);
        p.setPen(QPen(QColor(40, 110, 200), 2.4));
        p.drawLine(QPointF(50, 12), QPointF(50, 36));
        p.setPen(QPen(kInk, 0.7));
        // Four lines run from the scallop points to (50,66), the point also passed to Person.
        for (double x : {14.0, 38.0, 62.0, 86.0}) p.drawLine(QPointF(x, 38), QPointF(50, 66));
        Person(p, QPointF(50, 66), 16, QColor(80, 110, 60));
        // The blue and white stripes of the airborne vest.
        p.setPen(QPen(QColor(30, 60, 160), 1.2));
        // Stripes at y 72, 75, 78 and 81 are drawn over the figure after Person.
        for (double y = 72; y < 82; y += 3) p.drawLine(QPointF(46, y), QPointF(54, y));
    });
    Add(set, "R_FLAG000", QColor(150, 200, 250), QColor(230, 245, 255), [](QPainter& p) {
        Flag(p, QRectF(22, 16, 70, 48), {kRussianWhite, kRussianBlue, kRussianRed}, false);
        Cloud(p, QPointF(70, 86), 30);
    });
    Add(set, "R_MINER00", QColor(80, 70, 60), QColor(30, 25, 25), [](QPainter& p) {
        // A miner's helmet with its lamp lighting the coal face, and a pick.
        QRadialGradient beam(QPointF(50, 38), 60);
        beam.setColorAt(0, QColor(255, 240, 160, 160));
        beam.setColorAt(1, QColor(255, 240, 160, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(beam);
        p.drawPolygon(QPolygonF{QPointF(50, 38), QPointF(0, 0), QPointF(100, 0)});
        // Fixed seed 4; the lumps take their positions from this generator.
        art::Noise noise(4);
        for (int i = 0; i < 9; ++i) {
            Pen(p, QColor(40, 40, 45), 0.8);
            // Lumps are placed along the bottom of the tile, x scaled by 80 from 10 and y by 14
            // from 80.
            const QPointF c(10 + noise.Unit() * 80, 80 + noise.Unit() * 14);
            p.drawPolygon(QPolygonF{c + QPointF(-6, 2), c + QPointF(-2, -5), c + QPointF(6, -3), c + QPointF(4, 4)});
        }
        p.setPen(QPen(QColor(150, 100, 50), 3.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(18, 92), QPointF(74, 66));
        p.setPen(QPen(QColor(170, 175, 185), 3.4, Qt::SolidLine, Qt::RoundCap));
        QPainterPath pick;
        pick.moveTo(58, 56);
        pick.quadTo(74, 62, 86, 82);
        p.setBrush(Qt::NoBrush);
        p.drawPath(pick);
        // The hat comes after the pick so it covers the pick head's top end; its dome reaches
        // about 19.8 above y 60, and the lamp at y 42 sits just under that peak.
        HardHat(p, QPointF(50, 60), 48, QColor(240, 190, 30));
        Pen(p, QColor(255, 250, 210), 1.2);
        p.drawEllipse(QPointF(50, 42), 6, 6);
    });
    Add(set, "R_KNOWLED", QColor(250, 235, 200), QColor(235, 180, 110), [](QPainter& p) {
        // A school bell with a red bow, maple leaves and a book.
        Book(p, QRectF(40, 72, 50, 14), QColor(40, 110, 180), QColor(250, 245, 230));
        Leaf(p, QPointF(10, 90), QPointF(26, 68), 8, QColor(230, 120, 30));
        Leaf(p, QPointF(86, 20), QPointF(94, 40), 6, QColor(220, 60, 30));
        Pen(p, kGold, 1.6);
        // The bell's cubic top arches from x 34 to 54, then its sides flare to a 28-wide mouth at
        // y 58; the clapper ellipse hangs just below.
        QPainterPath bell;
        bell.moveTo(34, 30);
        bell.cubicTo(34, 16, 54, 16, 54, 30);
        bell.lineTo(58, 58);
        bell.lineTo(30, 58);
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawEllipse(QPointF(44, 60), 4, 4);
        p.setPen(QPen(QColor(110, 70, 30), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(44, 20), QPointF(44, 8));
        // The bow is placed at (44,18), over the handle line that runs from y 20 to 8.
        Ribbon(p, QPointF(44, 18), 20, {QColor(220, 30, 40)});
    });
    Add(set, "R_PROGRAM", QColor(220, 230, 240), QColor(160, 175, 195), [](QPainter& p) {
        // A monitor with code, a keyboard below.
        Pen(p, QColor(70, 75, 90), 1.4);
        p.drawRoundedRect(QRectF(10, 10, 80, 56), 4, 4);
        p.setBrush(QColor(20, 30, 30));
        p.drawRect(QRectF(15, 15, 70, 46));
        p.setBrush(QColor(70, 75, 90));
        p.drawRect(QRectF(42, 66, 16, 8));
        p.drawRoundedRect(QRectF(14, 78, 72, 14), 3, 3);
        p.setPen(QPen(QColor(200, 205, 215), 1.4));
        // Two rows of nine points on the keyboard, 7.8 apart from x 19.
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 9; ++col) p.drawPoint(QPointF(19 + col * 7.8, 82 + row * 6));
        }
        const QColor code[] = {QColor(120, 230, 120), QColor(240, 200, 80), QColor(120, 190, 255),
                               QColor(240, 120, 160)};
        const double widths[] = {30, 44, 24, 50, 36};
        const double indents[] = {0, 6, 12, 6, 0};
        for (int line = 0; line < 5; ++line) {
            p.setPen(QPen(code[line % 4], 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(20 + indents[line], 21 + line * 8),
                       QPointF(20 + indents[line] + widths[line], 21 + line * 8));
        }
        Text(p, QRectF(52, 40, 34, 20), "</>", 15, QColor(120, 255, 140));
    });
    Add(set, "R_KULIKOV", QColor(230, 220, 190), QColor(170, 140, 100), [](QPainter& p) {
        // Two spears crossed behind a round red shield, a pointed helmet with mail above it.
        for (int side : {-1, 1}) {
            p.setPen(QPen(QColor(110, 75, 40), 3.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(50 - side * 40, 96), QPointF(50 + side * 34, 16));
            Pen(p, QColor(205, 210, 220), 1.0);
            const QPointF tip(50 + side * 38, 8);
            p.drawPolygon(QPolygonF{tip, QPointF(50 + side * 31, 18), QPointF(50 + side * 37, 21)});
        }
        Pen(p, QColor(190, 40, 40), 1.8);
        p.drawEllipse(QPointF(50, 70), 25, 25);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kGold, 2.2));
        p.drawEllipse(QPointF(50, 70), 20, 20);
        // Eight spokes every 45 degrees, each from radius 7 to 19, inside the gold ring at radius
        // 20.
        for (int k = 0; k < 8; ++k) {
            const double a = k * 45 * std::numbers::pi / 180;
            p.drawLine(QPointF(50 + 7 * std::cos(a), 70 + 7 * std::sin(a)),
                       QPointF(50 + 19 * std::cos(a), 70 + 19 * std::sin(a)));
        }
        Pen(p, kGold, 1.2);
        p.drawEllipse(QPointF(50, 70), 7, 7);
        // The mail falls from the helmet's rim to the shoulders.
        Pen(p, QColor(150, 155, 165), 1.0);
        // The mail block is drawn before the helmet so the helmet covers its top.
        p.drawRoundedRect(QRectF(36, 34, 28, 14), 4, 4);
        // The steel gradient runs across the helmet's width from x 36 to 64, brightest at 40%.
        QLinearGradient steel(36, 0, 64, 0);
        steel.setColorAt(0, QColor(140, 145, 160));
        steel.setColorAt(0.4, QColor(235, 238, 245));
        steel.setColorAt(1, QColor(120, 125, 140));
        p.setBrush(steel);
        p.setPen(QPen(QColor(70, 70, 80), 1.2));
        QPainterPath helmet;
        helmet.moveTo(35, 38);
        helmet.cubicTo(35, 24, 46, 16, 50, 6);
        helmet.cubicTo(54, 16, 65, 24, 65, 38);
        helmet.closeSubpath();
        p.drawPath(helmet);
        // The gold rim and the nasal bar are drawn last, over both helmet and mail.
        Pen(p, kGold, 0.8);
        p.drawRect(QRectF(34, 36, 32, 4));
        p.drawRect(QRectF(48.5, 38, 3, 10));
    });
    Add(set, "R_TEACHER", QColor(250, 240, 220), QColor(220, 200, 170), [](QPainter& p) {
        Pen(p, QColor(140, 90, 50), 1.6);
        p.drawRect(QRectF(8, 10, 84, 56));
        // The board is drawn inside the 4-unit frame border, and the two lines of chalk text share
        // its width.
        p.setBrush(QColor(40, 90, 60));
        p.drawRect(QRectF(12, 14, 76, 48));
        Text(p, QRectF(12, 14, 76, 26), "A B C", 16, QColor(250, 250, 245));
        Text(p, QRectF(12, 36, 76, 24), "2+2=4", 14, QColor(250, 250, 200));
        // An apple and a pointer on the desk.
        Pen(p, QColor(220, 40, 40), 1.4);
        p.drawEllipse(QPointF(76, 82), 11, 10);
        Leaf(p, QPointF(76, 72), QPointF(86, 66), 3, QColor(70, 160, 60));
        p.setPen(QPen(QColor(160, 110, 60), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 92), QPointF(58, 74));
    });
    Add(set, "R_UNITY00", kPaleSky, QColor(230, 240, 250), [](QPainter& p) {
        // The flag fills the upper 48 units as the sky; the last argument turns off whatever Flag
        // draws for that option.
        Flag(p, QRectF(0, 0, 100, 48), {kRussianWhite, kRussianBlue, kRussianRed}, false, false);
        Grass(p, 90, QColor(90, 170, 70));
        const QColor shirts[] = {QColor(230, 60, 50), QColor(60, 110, 200), QColor(250, 190, 40), QColor(80, 170, 90)};
        // One line at y 72 from x 16 to 84 links the figures; with a step of 22.7 the four stand
        // at x 16, 38.7, 61.4 and 84.1, the ends matching the line.
        p.setPen(QPen(QColor(200, 150, 120), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 72), QPointF(84, 72));
        for (int k = 0; k < 4; ++k) Person(p, QPointF(16 + k * 22.7, 56), 30, shirts[k]);
    });
    Add(set, "R_POLICE0", QColor(200, 215, 240), QColor(110, 140, 200), [](QPainter& p) {
        // A badge: a shield with a star, under a cap.
        Pen(p, QColor(30, 50, 110), 1.6);
        // The shield's top edge slopes from (50,30) to (78,38); the closing segment from (22,38)
        // back to (50,30) mirrors it.
        QPainterPath shield;
        shield.moveTo(50, 30);
        shield.lineTo(78, 38);
        shield.cubicTo(78, 66, 66, 84, 50, 94);
        shield.cubicTo(34, 84, 22, 66, 22, 38);
        shield.closeSubpath();
        p.drawPath(shield);
        Star(p, QPointF(50, 60), 18, kGold);
        Pen(p, QColor(30, 40, 80), 1.4);
        // The cap's crown is a cubic from (20,24) to (80,24) closed along its base; the band and
        // red stripe are drawn over that base.
        QPainterPath cap;
        cap.moveTo(20, 24);
        cap.cubicTo(24, 2, 76, 2, 80, 24);
        cap.closeSubpath();
        p.drawPath(cap);
        Pen(p, QColor(20, 20, 30), 1.0);
        p.drawRoundedRect(QRectF(22, 22, 56, 6), 2, 2);
        p.setPen(QPen(QColor(220, 40, 40), 2));
        p.drawLine(QPointF(24, 20), QPointF(76, 20));
        Star(p, QPointF(50, 13), 4, kGold);
    });
    Add(set, "R_MOTHER0", QColor(255, 230, 240), QColor(240, 180, 205), [](QPainter& p) {
        // The heart fills most of the tile as a backdrop; every figure part is drawn over it.
        Heart(p, QPointF(50, 50), 80, QColor(245, 120, 150));
        // A mother holding a child.
        Pen(p, QColor(240, 200, 170), 1.4);
        p.drawEllipse(QPointF(44, 32), 10, 10);
        Pen(p, QColor(140, 70, 40), 1.0);
        // Two cubics that are not closed; drawPath still fills the region between them, giving the
        // hair's shape.
        QPainterPath hair;
        hair.moveTo(34, 34);
        hair.cubicTo(30, 14, 58, 14, 54, 34);
        hair.cubicTo(54, 22, 40, 20, 34, 34);
        p.drawPath(hair);
        Pen(p, QColor(170, 60, 130), 1.4);
        QPainterPath body;
        body.moveTo(32, 92);
        body.cubicTo(30, 60, 34, 44, 44, 44);
        body.cubicTo(56, 44, 62, 60, 64, 92);
        body.closeSubpath();
        p.drawPath(body);
        Pen(p, QColor(250, 240, 200), 1.2);
        // The child's blanket and face are drawn after the mother's body so they sit on top of it.
        p.drawEllipse(QPointF(58, 60), 11, 9);
        Pen(p, QColor(245, 205, 175), 1.2);
        p.drawEllipse(QPointF(62, 56), 6, 6);
    });
    Add(set, "R_CONSTRU", QColor(235, 240, 250), QColor(180, 190, 220), [](QPainter& p) {
        // A closed red book with a gold emblem, on the flag's colours.
        Flag(p, QRectF(0, 70, 100, 30), {kRussianWhite, kRussianBlue, kRussianRed}, false, false);
        Book(p, QRectF(24, 10, 52, 68), QColor(170, 30, 30), QColor(250, 245, 230));
        Eagle(p, QPointF(52, 42), 36, kGold);
    });
    Add(set, "R_OCTOBER", QColor(250, 190, 150), QColor(200, 90, 70), [](QPainter& p) {
        Waves(p, 80, QColor(70, 100, 140));
        // With water at 80 and scale 1, the hull deck sits at y 72 and the funnel tops at y 50.
        Ship(p, 50, 80, 1.0, QColor(90, 95, 105), 3);
        // The red flag spans x 26 to 52, to the right of the staff line at x 24, which runs from y
        // 44 up to 16.
        Flag(p, QRectF(26, 18, 26, 16), {QColor(210, 25, 25)}, false, false);
        p.setPen(QPen(kInk, 1.2));
        p.drawLine(QPointF(24, 44), QPointF(24, 16));
        Star(p, QPointF(82, 20), 9, QColor(220, 30, 30));
    });

    // ---- United States ----
    Add(set, "R_MLKING0", QColor(250, 240, 220), QColor(220, 200, 170), [](QPainter& p) {
        // Two hands, dark and light, clasped under a dove.
        Hand(p, QPointF(66, 66), 180, 34, QColor(245, 205, 170), QColor(200, 200, 210));
        Hand(p, QPointF(34, 66), 0, 34, QColor(120, 75, 45), QColor(60, 70, 110));
        Dove(p, QPointF(50, 30), 46);
    });
    Add(set, "R_PRESIDE", QColor(190, 220, 250), QColor(230, 245, 255), [](QPainter& p) {
        Grass(p, 86, QColor(90, 170, 70));
        USFlag(p, QRectF(52, 10, 24, 15));
        // A white mansion with a portico.
        Pen(p, QColor(250, 250, 250), 1.0);
        p.drawRect(QRectF(8, 50, 84, 36));
        p.drawPolygon(QPolygonF{QPointF(30, 50), QPointF(50, 36), QPointF(70, 50)});
        p.setPen(QPen(QColor(200, 200, 210), 2.2));
        // Columns are spaced 6.8 apart from x 33 across the pediment's span from 30 to 70.
        for (double x = 33; x <= 67; x += 6.8) p.drawLine(QPointF(x, 52), QPointF(x, 84));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 140, 170));
        // Windows at two x positions on each side of the portico, with a row at y 56 and one at y
        // 70.
        for (double x : {12.0, 20.0, 74.0, 82.0}) {
            p.drawRect(QRectF(x, 56, 5, 8));
            p.drawRect(QRectF(x, 70, 5, 8));
        }
    });
    Add(set, "R_MEMORIA", QColor(200, 220, 240), QColor(140, 170, 110), [](QPainter& p) {
        Grass(p, 70, QColor(80, 150, 60));
        // Two headstones, one at each side, with fully rounded tops because the corner radius
        // nearly equals half the width.
        for (double x : {18.0, 82.0}) {
            Pen(p, QColor(235, 235, 235), 1.0);
            p.drawRoundedRect(QRectF(x - 8, 46, 16, 30), 7, 7);
        }
        USFlag(p, QRectF(42, 14, 32, 20));
        // Four poppies at x 28, 43, 58 and 73, with y alternating 80 and 86.
        for (int k = 0; k < 4; ++k) Poppy(p, QPointF(28 + k * 15, 80 + (k % 2) * 6), 11);
    });
    Add(set, "R_USAINDE", QColor(20, 30, 80), QColor(60, 60, 120), [](QPainter& p) {
        Fireworks(p);
        USFlag(p, QRectF(22, 56, 64, 36));
    });
    Add(set, "R_LABORUS", kPaleSky, kSky, [](QPainter& p) {
        // The flag spans the top 40 units with no pole, as a backdrop.
        USFlag(p, QRectF(0, 0, 100, 40), false);
        Wrench(p, QPointF(84, 92), QPointF(40, 56), QColor(175, 185, 200));
        HardHat(p, QPointF(40, 84), 48, QColor(250, 190, 30));
    });
    Add(set, "R_COLUMBU", QColor(160, 210, 250), QColor(220, 240, 255), [](QPainter& p) {
        Waves(p, 76, QColor(40, 110, 180), 4);
        // A three-masted caravel with red crosses on her sails.
        Pen(p, QColor(140, 90, 45), 1.2);
        // The hull and a small raised stern block at the right are drawn before the masts so the
        // masts stand on the deck.
        p.drawPolygon(QPolygonF{QPointF(14, 64), QPointF(86, 64), QPointF(76, 80), QPointF(24, 80)});
        p.drawPolygon(QPolygonF{QPointF(72, 64), QPointF(88, 56), QPointF(86, 64)});
        p.setPen(QPen(QColor(100, 60, 30), 1.8));
        for (double x : {30.0, 50.0, 70.0}) p.drawLine(QPointF(x, 64), QPointF(x, 14));
        for (double x : {30.0, 50.0, 70.0}) {
            // The middle sail is taller, 40 against 30. Each sail runs from 60-h down to y 54; the
            // cross's upright goes from 4 below the sail top to y 50, and its bar sits at
            // 60-h/2-3. For the middle sail that is a sail from 20 to 54, an upright from 24 to 50
            // and a bar at 37.
            const double h = x == 50 ? 40 : 30;
            Pen(p, QColor(250, 245, 230), 1.0);
            p.drawRoundedRect(QRectF(x - 11, 60 - h, 22, h - 6), 3, 3);
            p.setPen(QPen(QColor(210, 30, 30), 2.2));
            p.drawLine(QPointF(x, 60 - h + 4), QPointF(x, 50));
            p.drawLine(QPointF(x - 7, 60 - h / 2 - 3), QPointF(x + 7, 60 - h / 2 - 3));
        }
    });
    Add(set, "R_VETERAN", QColor(235, 235, 245), QColor(180, 185, 210), [](QPainter& p) {
        // Five ribbon stripes, red, white, blue, white, red; with r 18 the ribbon is 27 wide and
        // spans y 14 to 53.6.
        Medal(p, QPointF(50, 68), 18,
              {QColor(178, 34, 52), QColor(250, 250, 250), QColor(60, 59, 110), QColor(250, 250, 250),
               QColor(178, 34, 52)},
              kGold);
    });
    Add(set, "R_THANKSG", QColor(250, 225, 170), QColor(220, 150, 80), [](QPainter& p) {
        // A turkey with its tail spread like a fan.
        const QColor tail[] = {QColor(200, 60, 30), QColor(230, 140, 30), QColor(250, 200, 60), QColor(140, 80, 40)};
        // Nine feathers rotated from -80 to +80 degrees in 20-degree steps about (50,64), each
        // centred 28 above that pivot; colours cycle by k % 4. save and restore reset the
        // transform for each feather.
        for (int k = 0; k < 9; ++k) {
            p.save();
            p.translate(50, 64);
            p.rotate(-80 + k * 20);
            Pen(p, tail[k % 4], 1.0);
            p.drawEllipse(QPointF(0, -28), 8, 20);
            p.restore();
        }
        // Body and head are drawn after the tail so they cover the feathers' bases.
        Pen(p, QColor(130, 80, 45), 1.4);
        p.drawEllipse(QPointF(50, 66), 18, 20);
        p.drawEllipse(QPointF(50, 40), 9, 10);
        Pen(p, QColor(250, 190, 40), 1.0);
        p.drawPolygon(QPolygonF{QPointF(47, 42), QPointF(53, 42), QPointF(50, 48)});
        Pen(p, QColor(220, 30, 30), 0.8);
        p.drawEllipse(QPointF(53, 49), 2.4, 4.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(46, 37), 1.6, 1.6);
        p.drawEllipse(QPointF(54, 37), 1.6, 1.6);
        p.setPen(QPen(QColor(230, 160, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(44, 84), QPointF(42, 94));
        p.drawLine(QPointF(56, 84), QPointF(58, 94));
    });

    // ---- France, Spain, Britain, Germany ----
    const QColor frBlue(0, 85, 164), frRed(239, 65, 53);
    // [=] copies frBlue and frRed into the lambda, since the motif runs when the tile is drawn.
    Add(set, "R_VICTFRA", QColor(235, 240, 250), QColor(190, 200, 225), [=](QPainter& p) {
        Laurel(p, QPointF(50, 48), 34, QColor(120, 160, 60), 60);
        Text(p, QRectF(20, 18, 60, 60), "V", 50, frBlue, true);
        Ribbon(p, QPointF(50, 80), 22, {frBlue, QColor(250, 250, 250), frRed});
    });
    Add(set, "R_BASTILL", QColor(30, 40, 100), QColor(80, 70, 140), [=](QPainter& p) {
        Firework(p, QPointF(20, 24), 14, frRed);
        Firework(p, QPointF(80, 26), 14, QColor(120, 170, 255));
        Firework(p, QPointF(22, 62), 10, QColor(250, 250, 250));
        // The iron tower.
        Pen(p, QColor(150, 110, 70), 1.2);
        QPainterPath tower;
        tower.moveTo(50, 6);
        tower.lineTo(54, 30);
        // Each leg is a quadratic out to its foot at x 76 or 24; the inner quadratics meet at
        // (50,80), forming the arch between the legs.
        tower.quadTo(58, 60, 76, 96);
        tower.lineTo(64, 96);
        tower.quadTo(58, 82, 50, 80);
        tower.quadTo(42, 82, 36, 96);
        tower.lineTo(24, 96);
        tower.quadTo(42, 60, 46, 30);
        tower.closeSubpath();
        p.drawPath(tower);
        p.setPen(QPen(QColor(110, 75, 45), 1.6));
        // Two platform lines, the lower one wider, set to match the tower's width at y 56 and 32.
        p.drawLine(QPointF(42, 56), QPointF(58, 56));
        p.drawLine(QPointF(45.5, 32), QPointF(54.5, 32));
        Flag(p, QRectF(58, 66, 30, 20), {frBlue, QColor(250, 250, 250), frRed}, true);
    });
    Add(set, "R_ARMISTI", QColor(235, 235, 230), QColor(190, 195, 200), [](QPainter& p) {
        // Cornflowers and poppies of remembrance.
        Grass(p, 80, QColor(110, 150, 80));
        for (int k = 0; k < 3; ++k) {
            p.setPen(QPen(QColor(70, 130, 60), 1.6));
            // Stems run from each flower's centre down to y 96, and the flower is drawn after so
            // it covers the stem's top.
            p.drawLine(QPointF(22 + k * 28, 50 + (k % 2) * 10), QPointF(24 + k * 26, 96));
            Flower(p, QPointF(22 + k * 28, 44 + (k % 2) * 10), 20, 10, QColor(70, 110, 230), QColor(40, 40, 120));
        }
        // Poppies are drawn after the cornflowers so they sit in front.
        Poppy(p, QPointF(36, 80), 14);
        Poppy(p, QPointF(66, 84), 12);
    });
    const QColor esRed(198, 11, 30), esYellow(255, 196, 0);
    Add(set, "R_REYES00", QColor(30, 30, 80), QColor(90, 60, 130), [](QPainter& p) {
        Star(p, QPointF(50, 20), 12, QColor(255, 230, 120), 8);
        const QColor gems[] = {QColor(220, 30, 40), QColor(40, 120, 220), QColor(40, 170, 80)};
        for (int k = 0; k < 3; ++k) {
            // The middle crown is raised 10, so the bases fall at 82, 72 and 82 for x 22, 50 and
            // 78.
            const double cx = 22 + k * 28, base = 82 - (k == 1 ? 10 : 0);
            Pen(p, QColor(240, 190, 50), 1.4);
            // Each crown is seven points: a flat base 24 wide and three peaks, the centre one 24
            // high and the outer ones 20.
            p.drawPolygon(QPolygonF{QPointF(cx - 12, base), QPointF(cx - 13, base - 20), QPointF(cx - 6, base - 12),
                                    QPointF(cx, base - 24), QPointF(cx + 6, base - 12), QPointF(cx + 13, base - 20),
                                    QPointF(cx + 12, base)});
            Pen(p, gems[k], 0.8);
            p.drawEllipse(QPointF(cx, base - 5), 3, 3);
        }
    });
    Add(set, "R_HISPANI", QColor(250, 230, 200), QColor(240, 200, 150), [=](QPainter& p) {
        // The stripe list repeats yellow between the two reds.
        Flag(p, QRectF(16, 16, 76, 56), {esRed, esYellow, esYellow, esRed}, false);
        Pen(p, QColor(200, 40, 40), 1.0);
        // A small shield with a gold crown over it, set in the flag's left part.
        p.drawRoundedRect(QRectF(28, 36, 12, 14), 3, 3);
        Pen(p, kGold, 0.8);
        p.drawRect(QRectF(29, 32, 10, 4));
    });
    Add(set, "R_CONSTES", QColor(250, 240, 220), QColor(230, 205, 160), [=](QPainter& p) {
        // The flag band fills the bottom 26 units and the book stands over it, from y 8 to 78.
        Flag(p, QRectF(0, 74, 100, 26), {esRed, esYellow, esRed}, false, false);
        Book(p, QRectF(24, 8, 52, 70), QColor(150, 20, 30), QColor(250, 245, 230));
        Pen(p, kGold, 1.0);
        p.drawRect(QRectF(36, 20, 34, 4));
        p.drawRect(QRectF(36, 60, 34, 4));
        Pen(p, QColor(200, 40, 40), 1.2);
        p.drawRoundedRect(QRectF(46, 32, 14, 18), 4, 4);
        Pen(p, kGold, 1.0);
        p.drawRect(QRectF(47, 27, 12, 5));
    });
    Add(set, "R_GUYFAWK", QColor(20, 20, 60), QColor(70, 40, 60), [](QPainter& p) {
        Firework(p, QPointF(24, 22), 14, QColor(255, 220, 80));
        Firework(p, QPointF(76, 26), 12, QColor(255, 100, 200), 10);
        // A bonfire of logs.
        p.setPen(QPen(QColor(100, 60, 30), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 94), QPointF(70, 80));
        p.drawLine(QPointF(30, 80), QPointF(76, 94));
        Flame(p, QPointF(50, 88), 46);
        Flame(p, QPointF(36, 88), 28);
        Flame(p, QPointF(64, 88), 30);
    });
    Add(set, "R_BOXING0", QColor(200, 30, 40), QColor(120, 20, 30), [](QPainter& p) {
        Snow(p, 41, 20);
        // Captures the painter by reference and draws one parcel: the box, a vertical band 14% of
        // its width and a horizontal band 16% of its height through its centre, and a bow at the
        // top centre half the box's width. For the first box, 44 wide at x 10, the vertical band
        // is 6.16 wide from x 28.92.
        auto box = [&](const QRectF& r, QColor paper, QColor ribbon) {
            Pen(p, paper, 1.2);
            p.drawRect(r);
            p.setPen(Qt::NoPen);
            p.setBrush(ribbon);
            p.drawRect(QRectF(r.center().x() - r.width() * 0.07, r.top(), r.width() * 0.14, r.height()));
            p.drawRect(QRectF(r.left(), r.center().y() - r.height() * 0.08, r.width(), r.height() * 0.16));
            Ribbon(p, QPointF(r.center().x(), r.top()), r.width() * 0.5, {ribbon});
        };
        box(QRectF(10, 54, 44, 40), QColor(40, 140, 70), QColor(250, 210, 60));
        box(QRectF(52, 62, 38, 32), QColor(60, 110, 210), QColor(250, 250, 250));
        // The small box is drawn last so it sits on top of the two larger ones, whose tops are at
        // y 54 and 62.
        box(QRectF(34, 26, 30, 26), QColor(250, 200, 40), QColor(220, 30, 40));
    });
    Add(set, "R_DEUEINH", kPaleSky, kSky, [](QPainter& p) {
        // The city gate with its quadriga, under the black, red and gold.
        Flag(p, QRectF(0, 0, 100, 36), {QColor(0, 0, 0), QColor(221, 0, 0), QColor(255, 206, 0)}, false, false);
        const QColor stone(235, 220, 180);
        Pen(p, stone, 1.0);
        p.drawRect(QRectF(10, 50, 80, 8));
        p.drawRect(QRectF(14, 58, 72, 4));
        // Six columns at x 14 to 81.5 in steps of 13.5; the last ends at 86.5, flush with the
        // right end of the plinth strip at x 86.
        for (int k = 0; k < 6; ++k) p.drawRect(QRectF(14 + k * 13.5, 62, 5, 34));
        p.drawRect(QRectF(38, 44, 24, 6));
        // A green block and an ellipse stand on the attic at y 44 as the quadriga.
        Pen(p, QColor(60, 110, 90), 0.8);
        p.drawRect(QRectF(42, 38, 16, 6));
        p.drawEllipse(QPointF(50, 34), 3, 5);
    });
}

}  // namespace kavra::calendar_art
