// The twelve animals of the Eastern years: cartoon heads on a red and gold medallion, as on a
// paper New Year card.
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "calendar/calendar_dates.h"
#include "calendar_art.h"

namespace kavra::calendar_art {
namespace {

// Outline colour shared by every head, so all twelve animals read as drawn with one ink.
const QColor kInk(45, 30, 25);

// Sets both the outline pen and the fill for the shapes that follow. The state stays on the
// painter until the next call changes it, so each part of a head starts with its own Shape call.
// Round caps and joins keep path corners soft at small sizes.
void Shape(QPainter& p, QColor fill, double pen = 2.2) {
    p.setPen(QPen(kInk, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
}

// Draws a pair of eyes mirrored about x = cx. Each eye is a white eyeball slightly taller than
// wide, a dark pupil nudged 0.6 down and right, and a tiny white glint up and to the left. It
// returns with no pen and a white brush, so callers set their own pen and brush before drawing
// anything else.
void Eyes(QPainter& p, double y, double spread, double size = 4.2, double cx = 50) {
    for (int side : {-1, 1}) {
        Shape(p, Qt::white, 1.4);
        p.drawEllipse(QPointF(cx + side * spread, y), size, size * 1.1);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(cx + side * spread + 0.6, y + 0.6), size * 0.6, size * 0.7);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(cx + side * spread - 0.6, y - 1.0), size * 0.22, size * 0.22);
    }
}

// Three whiskers per side fan outward: the inner ends are 2.5 apart and the outer ends 4.5 apart.
// For Whiskers(p, 72, 8, 16), the top right whisker runs from (58, 69.5) to (74, 67.5).
void Whiskers(QPainter& p, double y, double from, double length) {
    p.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::RoundCap));
    for (int side : {-1, 1}) {
        for (int k = -1; k <= 1; ++k) {
            p.drawLine(QPointF(50 + side * from, y + k * 2.5), QPointF(50 + side * (from + length), y + k * 4.5));
        }
    }
}

// Qt arc angles are in sixteenths of a degree, counted counter-clockwise from three o'clock. The
// 140-degree span from 200 to 340 degrees passes through 270, the bottom of the ellipse, so it
// curves up at both ends like a smile. The box is w wide and two thirds of w high, centred on c.
void Smile(QPainter& p, QPointF c, double w) {
    p.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - w / 2, c.y() - w / 3, w, w / 1.5), 200 * 16, 140 * 16);
}

// Translucent pink (alpha 110), so the blush tints the face beneath instead of covering it.
void Cheeks(QPainter& p, double y, double spread) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 120, 130, 110));
    p.drawEllipse(QPointF(50 - spread, y), 5, 3.2);
    p.drawEllipse(QPointF(50 + spread, y), 5, 3.2);
}

// The gold disc sits at (50, 52), below the box centre, and the gradient's focus is moved up and
// left to (44, 44). The far rim lies 10 + 41 = 51 from that focus, past the radius of 48, so that
// edge takes the last colour. A dashed red ring 4 units inside the rim frames the head.
void Medallion(QPainter& p) {
    QRadialGradient gold(QPointF(44, 44), 48);
    gold.setColorAt(0, QColor(255, 236, 170));
    gold.setColorAt(0.85, QColor(236, 186, 80));
    gold.setColorAt(1, QColor(190, 130, 40));
    p.setPen(QPen(QColor(150, 90, 20), 1.5));
    p.setBrush(gold);
    p.drawEllipse(QPointF(50, 52), 41, 41);
    p.setPen(QPen(QColor(200, 40, 30, 140), 1.2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 52), 37, 37);
}

// Every animal gets the same red backdrop and gold medallion. The medallion is painted first so
// the head lands on top of it.
QImage Animal(const Motif& head) {
    return Tile(QColor(205, 40, 35), QColor(130, 15, 20), [&](QPainter& p) {
        Medallion(p);
        head(p);
    });
}

// The ears come first, so the face path drawn over them hides their inner halves.
void Rat(QPainter& p) {
    const QColor fur(150, 150, 160);
    for (int side : {-1, 1}) {
        Shape(p, fur);
        p.drawEllipse(QPointF(50 + side * 22, 32), 14, 14);
        Shape(p, QColor(245, 170, 180), 1.2);
        p.drawEllipse(QPointF(50 + side * 22, 32), 8.5, 8.5);
    }
    Shape(p, fur);
    // Three cubic segments form a rounded brow that tapers to a point at the chin (50, 82), where
    // the pink nose is placed.
    QPainterPath face;
    face.moveTo(28, 48);
    face.cubicTo(28, 30, 72, 30, 72, 48);
    face.cubicTo(72, 62, 58, 78, 50, 82);
    face.cubicTo(42, 78, 28, 62, 28, 48);
    p.drawPath(face);
    Eyes(p, 52, 9, 3.6);
    Shape(p, QColor(240, 130, 150), 1.2);
    p.drawEllipse(QPointF(50, 79), 4, 3);
    Whiskers(p, 72, 8, 16);
}

// Each pass of side draws one horn and one ear, mirrored about x = 50. The head rectangle drawn
// after them covers the horn roots and the inner part of each ear.
void Ox(QPainter& p) {
    for (int side : {-1, 1}) {
        Shape(p, QColor(245, 235, 210));
        QPainterPath horn;
        horn.moveTo(50 + side * 18, 34);
        horn.cubicTo(50 + side * 34, 34, 50 + side * 38, 24, 50 + side * 36, 14);
        horn.cubicTo(50 + side * 32, 22, 50 + side * 28, 27, 50 + side * 17, 27);
        horn.closeSubpath();
        p.drawPath(horn);
        Shape(p, QColor(120, 70, 40));
        p.drawEllipse(QPointF(50 + side * 27, 43), 9, 5);
    }
    Shape(p, QColor(140, 85, 50));
    // The head spans x 30 to 70 and y 26 to 78. The muzzle and the gold ring under it overhang its
    // lower edge.
    p.drawRoundedRect(QRectF(30, 26, 40, 52), 18, 18);
    Shape(p, QColor(240, 180, 160));
    p.drawEllipse(QPointF(50, 71), 17, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 45, 35));
    p.drawEllipse(QPointF(44, 71), 2.8, 3.6);
    p.drawEllipse(QPointF(56, 71), 2.8, 3.6);
    p.setPen(QPen(QColor(230, 190, 60), 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 81), 5, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 245, 235));
    p.drawEllipse(QPointF(50, 36), 5, 6);
    Eyes(p, 49, 10, 3.6);
}

void Tiger(QPainter& p) {
    const QColor orange(240, 140, 30);
    for (int side : {-1, 1}) {
        Shape(p, orange);
        p.drawEllipse(QPointF(50 + side * 23, 30), 9, 9);
        Shape(p, QColor(250, 235, 215), 1.2);
        p.drawEllipse(QPointF(50 + side * 23, 30), 4.5, 4.5);
    }
    Shape(p, orange);
    p.drawEllipse(QPointF(50, 54), 28, 25);
    // Stripes on the brow and the cheeks.
    p.setPen(QPen(kInk, 2.4, Qt::SolidLine, Qt::RoundCap));
    // Three brow stripes at x 44, 50 and 56. The pen set just before also serves the cheek
    // stripes.
    for (double x : {44.0, 50.0, 56.0}) p.drawLine(QPointF(x, 31), QPointF(x, 38));
    for (int side : {-1, 1}) {
        for (int k = 0; k < 3; ++k) {
            // Each cheek stripe starts 27 from the centre line and ends 19 from it, dropping 2 as
            // it goes inward. The rows are 6 apart, at y 48, 54 and 60 at the outer end.
            p.drawLine(QPointF(50 + side * 27, 48 + k * 6), QPointF(50 + side * 19, 50 + k * 6));
        }
    }
    // Two overlapping white puffs make the muzzle, drawn over the head and under the nose and
    // whiskers.
    Shape(p, QColor(252, 245, 230), 1.4);
    p.drawEllipse(QPointF(44, 66), 9, 7);
    p.drawEllipse(QPointF(56, 66), 9, 7);
    Eyes(p, 50, 10, 4.0);
    Shape(p, QColor(230, 90, 100), 1.2);
    p.drawPolygon(QPolygonF{QPointF(45, 60), QPointF(55, 60), QPointF(50, 65)});
    Whiskers(p, 67, 12, 13);
}

void Rabbit(QPainter& p) {
    // Each ear is drawn in its own saved frame, moved to its root at x = 50 ± 11 and rotated by
    // side × 12 degrees. Qt turns positive angles clockwise on screen, so the right ear leans
    // right and the left ear leans left. The restore keeps the rotation off the face.
    for (int side : {-1, 1}) {
        p.save();
        p.translate(50 + side * 11, 36);
        p.rotate(side * 12);
        Shape(p, QColor(250, 250, 250));
        p.drawEllipse(QPointF(0, -16), 7, 20);
        Shape(p, QColor(250, 175, 185), 1.0);
        p.drawEllipse(QPointF(0, -15), 3.5, 15);
        p.restore();
    }
    Shape(p, QColor(250, 250, 250));
    p.drawEllipse(QPointF(50, 60), 24, 21);
    Eyes(p, 56, 10, 3.8);
    Cheeks(p, 66, 15);
    Shape(p, QColor(240, 120, 140), 1.0);
    p.drawEllipse(QPointF(50, 65), 3, 2.2);
    Smile(p, QPointF(50, 70), 8);
    Shape(p, Qt::white, 1.0);
    p.drawRect(QRectF(47.5, 72, 5, 4));
}

void Dragon(QPainter& p) {
    const QColor green(60, 160, 80);
    // Red mane behind the head, antlers and flowing whiskers.
    Shape(p, QColor(220, 50, 40));
    // The mane is a zigzag ring. It has 11 outer tips at 200 to 340 degrees, 14 degrees apart, on
    // a 36 by 34 ellipse around (50, 54). Each tip is followed by a notch 7 degrees further on, on
    // a 25 by 24 ellipse. Because y grows downward, these angles lie above the centre; the k = 0
    // tip is at about (16.2, 42.4). The path then drops to (50, 60) and closes, so the head covers
    // the filled middle.
    QPainterPath mane;
    for (int k = 0; k < 11; ++k) {
        const double a = (200 + k * 14) * std::numbers::pi / 180;
        const QPointF tip(50 + 36 * std::cos(a), 54 + 34 * std::sin(a));
        if (k == 0) mane.moveTo(tip);
        else mane.lineTo(tip);
        const double b = (207 + k * 14) * std::numbers::pi / 180;
        mane.lineTo(50 + 25 * std::cos(b), 54 + 24 * std::sin(b));
    }
    mane.lineTo(50, 60);
    mane.closeSubpath();
    p.drawPath(mane);
    // The antlers are a long tine from the head up to (50 ± 20, 14) and a short branch off it,
    // both stroked in brown.
    for (int side : {-1, 1}) {
        p.setPen(QPen(QColor(120, 80, 30), 3.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(50 + side * 10, 36), QPointF(50 + side * 20, 14));
        p.drawLine(QPointF(50 + side * 16, 24), QPointF(50 + side * 25, 22));
    }
    Shape(p, green);
    p.drawRoundedRect(QRectF(30, 34, 40, 34), 14, 14);
    Shape(p, QColor(120, 200, 120));
    p.drawRoundedRect(QRectF(34, 56, 32, 22), 10, 10);
    // Nostrils on the lighter snout.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(44, 63), 2.4, 2);
    p.drawEllipse(QPointF(56, 63), 2.4, 2);
    // Brows like flames over the eyes.
    Shape(p, QColor(250, 200, 50), 1.2);
    for (int side : {-1, 1}) {
        p.drawPolygon(QPolygonF{QPointF(50 + side * 3, 42), QPointF(50 + side * 20, 36), QPointF(50 + side * 16, 43)});
    }
    Eyes(p, 48, 9, 3.8);
    p.setPen(QPen(QColor(250, 200, 50), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Gold whiskers trail down and outward from the snout corners. They are stroked only, since
    // the brush was cleared.
    for (int side : {-1, 1}) {
        QPainterPath whisker;
        whisker.moveTo(50 + side * 14, 68);
        whisker.cubicTo(50 + side * 28, 72, 50 + side * 26, 86, 50 + side * 38, 84);
        p.drawPath(whisker);
    }
    // Two white fangs hang below the snout.
    Shape(p, Qt::white, 1.0);
    p.drawPolygon(QPolygonF{QPointF(40, 76), QPointF(43, 76), QPointF(41.5, 80)});
    p.drawPolygon(QPolygonF{QPointF(57, 76), QPointF(60, 76), QPointF(58.5, 80)});
}

void Snake(QPainter& p) {
    const QColor green(90, 180, 70);
    // A coiled body, then the raised head with its forked tongue.
    Shape(p, green, 2.0);
    p.drawEllipse(QPointF(50, 74), 28, 11);
    Shape(p, art::Lighter(green, 0.2), 2.0);
    p.drawEllipse(QPointF(50, 68), 20, 8);
    // The neck is stroked three times along one path. An 11.5-wide ink stroke goes first, then an
    // 8-wide green stroke that leaves 1.75 of ink on each side as an outline, then a dotted yellow
    // line down the middle.
    p.setPen(QPen(kInk, 11.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath neck;
    neck.moveTo(62, 66);
    neck.cubicTo(72, 56, 40, 52, 48, 38);
    p.drawPath(neck);
    p.setPen(QPen(green, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(neck);
    p.setPen(QPen(QColor(250, 220, 90), 2.2, Qt::DotLine, Qt::RoundCap));
    p.drawPath(neck);
    Shape(p, green);
    p.drawEllipse(QPointF(50, 32), 14, 11);
    Eyes(p, 29, 6, 3.0);
    p.setPen(QPen(QColor(220, 40, 50), 1.6, Qt::SolidLine, Qt::RoundCap));
    // The forked tongue is a stem from the chin to (50, 49) with two prongs splitting from there.
    p.drawLine(QPointF(50, 42), QPointF(50, 49));
    p.drawLine(QPointF(50, 49), QPointF(47, 52));
    p.drawLine(QPointF(50, 49), QPointF(53, 52));
    p.setPen(QPen(art::Darker(green, 0.4), 1.2, Qt::SolidLine, Qt::RoundCap));
    // Four small lower arcs mark scales along the front of the coil. They use the same 200-to-340
    // degree span as the smile.
    for (double x : {32.0, 42.0, 52.0, 62.0}) p.drawArc(QRectF(x, 72, 8, 8), 200 * 16, 140 * 16);
}

void Horse(QPainter& p) {
    const QColor coat(170, 100, 50);
    // The horse is shown in profile facing left. The head path runs from the poll at (58, 22) down
    // to the muzzle near the lower left and back up the face.
    Shape(p, coat);
    QPainterPath head;
    head.moveTo(58, 22);
    head.cubicTo(70, 26, 72, 42, 70, 52);
    head.lineTo(38, 80);
    head.cubicTo(30, 86, 20, 80, 24, 70);
    head.lineTo(40, 40);
    head.cubicTo(44, 30, 50, 22, 58, 22);
    p.drawPath(head);
    // The ears, the dark mane down the neck, the muzzle and the eye.
    Shape(p, coat);
    p.drawPolygon(QPolygonF{QPointF(54, 24), QPointF(56, 10), QPointF(62, 23)});
    // The mane path follows the back of the neck down to the bottom of the box and back. The same
    // brush then fills the forelock triangle between the ears.
    Shape(p, QColor(60, 35, 25));
    QPainterPath mane;
    mane.moveTo(60, 22);
    mane.cubicTo(76, 30, 80, 60, 82, 80);
    mane.lineTo(70, 80);
    mane.cubicTo(70, 64, 70, 46, 64, 36);
    mane.closeSubpath();
    p.drawPath(mane);
    p.drawPolygon(QPolygonF{QPointF(52, 22), QPointF(46, 28), QPointF(58, 28)});
    Shape(p, QColor(120, 70, 40));
    p.drawEllipse(QPointF(30, 75), 9, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(27, 73), 1.8, 1.4);
    Shape(p, Qt::white, 1.2);
    p.drawEllipse(QPointF(52, 40), 4, 4.4);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(51.5, 40.5), 2.6, 3);
    // A white blaze stroked down the face from (48, 30) to (40, 50).
    p.setPen(QPen(QColor(250, 245, 235), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(48, 30), QPointF(40, 50));
}

void Goat(QPainter& p) {
    // The horns sweep up and out from near the centre line and curl back down beside the face. The
    // ears are flat ellipses at x = 50 ± 24.
    for (int side : {-1, 1}) {
        Shape(p, QColor(190, 160, 110));
        QPainterPath horn;
        horn.moveTo(50 + side * 6, 30);
        horn.cubicTo(50 + side * 10, 10, 50 + side * 34, 12, 50 + side * 30, 32);
        horn.cubicTo(50 + side * 28, 22, 50 + side * 16, 20, 50 + side * 14, 32);
        horn.closeSubpath();
        p.drawPath(horn);
        Shape(p, QColor(245, 240, 230));
        p.drawEllipse(QPointF(50 + side * 24, 42), 10, 4.5);
    }
    Shape(p, QColor(250, 248, 240));
    QPainterPath face;
    face.moveTo(34, 38);
    face.cubicTo(34, 26, 66, 26, 66, 38);
    face.cubicTo(66, 56, 58, 70, 50, 72);
    face.cubicTo(42, 70, 34, 56, 34, 38);
    p.drawPath(face);
    Shape(p, QColor(235, 230, 215));
    // The beard is a triangle hanging from the chin down to (50, 88).
    p.drawPolygon(QPolygonF{QPointF(44, 68), QPointF(56, 68), QPointF(50, 88)});
    Eyes(p, 44, 8, 3.4);
    Shape(p, QColor(240, 170, 170), 1.0);
    p.drawEllipse(QPointF(50, 62), 5, 3);
}

void Monkey(QPainter& p) {
    const QColor fur(140, 85, 45), face(245, 205, 160);
    // The ears at x = 50 ± 28 stick out from the sides of the head, which is drawn next and hides
    // their inner edges.
    for (int side : {-1, 1}) {
        Shape(p, fur);
        p.drawEllipse(QPointF(50 + side * 28, 52), 9, 10);
        Shape(p, face, 1.2);
        p.drawEllipse(QPointF(50 + side * 28, 52), 5, 6);
    }
    Shape(p, fur);
    p.drawEllipse(QPointF(50, 52), 25, 26);
    Shape(p, face, 1.4);
    // The face mask dips at (50, 42) between two rounded brow lobes and widens to a round chin at
    // y 76.
    QPainterPath mask;
    mask.moveTo(50, 42);
    mask.cubicTo(42, 30, 28, 38, 32, 52);
    mask.cubicTo(28, 70, 40, 76, 50, 76);
    mask.cubicTo(60, 76, 72, 70, 68, 52);
    mask.cubicTo(72, 38, 58, 30, 50, 42);
    p.drawPath(mask);
    Eyes(p, 48, 8, 3.6);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(47, 59), 1.3, 1.6);
    p.drawEllipse(QPointF(53, 59), 1.3, 1.6);
    Smile(p, QPointF(50, 64), 14);
}

void Rooster(QPainter& p) {
    // Tail feathers, body, head with comb and wattle, in profile.
    const QColor tail[] = {QColor(30, 110, 70), QColor(30, 60, 140), QColor(200, 60, 30)};
    // All three feathers share their root at (62, 62) and their return curve. The value of k moves
    // the first control points and the tip, which fans the tail: the tip is at (88, 44) for k = 0
    // and at (84, 60) for k = 2.
    for (int k = 0; k < 3; ++k) {
        Shape(p, tail[k], 1.4);
        QPainterPath feather;
        feather.moveTo(62, 62);
        feather.cubicTo(70 + k * 4, 30 + k * 8, 86, 26 + k * 10, 88 - k * 2, 44 + k * 8);
        feather.cubicTo(84, 56, 76, 64, 66, 70);
        feather.closeSubpath();
        p.drawPath(feather);
    }
    // The body comes first, then a darker wing ellipse over it, then the head with a rectangle for
    // the neck joining it to the body.
    Shape(p, QColor(235, 140, 40));
    p.drawEllipse(QPointF(54, 66), 20, 15);
    Shape(p, QColor(200, 90, 30), 1.4);
    p.drawEllipse(QPointF(56, 66), 11, 7);
    Shape(p, QColor(240, 170, 60));
    p.drawEllipse(QPointF(40, 40), 11, 12);
    p.drawRect(QRectF(34, 44, 12, 16));
    Shape(p, QColor(220, 30, 30), 1.6);
    // Four quadratic bumps form the comb along the top of the head. The same red brush then fills
    // the wattle under the beak.
    QPainterPath comb;
    comb.moveTo(32, 32);
    comb.quadTo(30, 20, 36, 26);
    comb.quadTo(38, 16, 42, 26);
    comb.quadTo(46, 16, 48, 28);
    comb.quadTo(50, 32, 46, 32);
    comb.closeSubpath();
    p.drawPath(comb);
    p.drawEllipse(QPointF(31, 50), 3.2, 5);
    Shape(p, QColor(250, 200, 40), 1.2);
    // The beak points left to (20, 42), so the head faces left like the horse.
    p.drawPolygon(QPolygonF{QPointF(30, 38), QPointF(20, 42), QPointF(30, 45)});
    Shape(p, Qt::white, 1.0);
    p.drawEllipse(QPointF(38, 38), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(37.5, 38.5), 1.7, 1.7);
    p.setPen(QPen(QColor(230, 170, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(50, 80), QPointF(48, 90));
    p.drawLine(QPointF(58, 80), QPointF(60, 90));
}

void Dog(QPainter& p) {
    const QColor coat(225, 175, 100), dark(130, 80, 40);
    Shape(p, coat);
    p.drawEllipse(QPointF(50, 52), 24, 23);
    // The ears are drawn after the face and hang over its sides from y 32 down to 62, so they lie
    // on top.
    for (int side : {-1, 1}) {
        Shape(p, dark);
        QPainterPath ear;
        ear.moveTo(50 + side * 14, 32);
        ear.cubicTo(50 + side * 34, 26, 50 + side * 36, 50, 50 + side * 30, 62);
        ear.cubicTo(50 + side * 24, 58, 50 + side * 22, 44, 50 + side * 20, 38);
        ear.closeSubpath();
        p.drawPath(ear);
    }
    Shape(p, QColor(252, 240, 220), 1.4);
    p.drawEllipse(QPointF(50, 64), 13, 10);
    Eyes(p, 48, 9, 3.8);
    Shape(p, kInk, 1.0);
    p.drawEllipse(QPointF(50, 58), 5, 3.6);
    Shape(p, QColor(240, 100, 110), 1.2);
    // The tongue is drawn before the smile, so the mouth line crosses over it.
    p.drawRoundedRect(QRectF(46, 67, 8, 10), 4, 4);
    Smile(p, QPointF(50, 64), 12);
    // The blue collar is the lower arc, from 220 to 320 degrees, of a 36 by 20 box under the chin.
    p.setPen(QPen(QColor(30, 100, 200), 3));
    p.drawArc(QRectF(32, 62, 36, 20), 220 * 16, 100 * 16);
}

void Pig(QPainter& p) {
    const QColor pink(248, 170, 180);
    // Triangular ears point out to x = 50 ± 26; the face drawn next covers their bases.
    for (int side : {-1, 1}) {
        Shape(p, pink);
        p.drawPolygon(QPolygonF{QPointF(50 + side * 10, 32), QPointF(50 + side * 26, 20), QPointF(50 + side * 26, 40)});
    }
    Shape(p, pink);
    p.drawEllipse(QPointF(50, 54), 27, 24);
    Eyes(p, 46, 10, 3.4);
    Cheeks(p, 58, 18);
    Shape(p, QColor(240, 130, 150));
    p.drawEllipse(QPointF(50, 62), 11, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 60, 80));
    p.drawEllipse(QPointF(46, 62), 2.2, 3.2);
    p.drawEllipse(QPointF(54, 62), 2.2, 3.2);
    Smile(p, QPointF(50, 72), 10);
}

}  // namespace

void DrawAnimals(PictureSet& set) {
    // Rat first, as the calendar numbers the animals.
    const Motif heads[12] = {Rat, Ox, Tiger, Rabbit, Dragon, Snake, Horse, Goat, Monkey, Rooster, Dog, Pig};
    // The index into heads is the animal number passed to calendar::EasternYearPicture, so this
    // order must match that numbering for each picture to be stored under its own name.
    for (int animal = 0; animal < 12; ++animal) {
        const std::string_view name = calendar::EasternYearPicture(animal);
        // The name is converted using its explicit length, because a string_view need not end in a
        // null character.
        set.Add(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())), Animal(heads[animal]));
    }
}

}  // namespace kavra::calendar_art
