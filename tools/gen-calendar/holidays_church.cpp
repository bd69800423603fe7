// Pictures of the church feasts, Orthodox and Catholic: drawn like small icons and cards, with
// gold, candles, domes and the customs of each feast (pussy willow, birch, painted eggs, ...).
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "calendar_art.h"

namespace kavra::calendar_art {
namespace {

const QColor kInk(40, 30, 25);
const QColor kGold(235, 185, 60);
// The light and dark ends of the gold ground that Icon paints.
const QColor kIconGold(240, 205, 110), kIconGoldDark(200, 150, 60);
// Mantle and robe colours shared by the figures in two of the icon pictures.
const QColor kMaphorion(150, 40, 50), kBlueRobe(40, 70, 150);

// The outline is the fill darkened by half, so every shape gets a matching darker edge. Pen and
// brush stay set for the drawing calls that follow.
void Pen(QPainter& p, QColor fill, double width = 2.0) {
    p.setPen(QPen(art::Darker(fill, 0.5), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
}

// Picture names here are plain C strings, converted as Latin-1 before being stored with the tile.
void Add(PictureSet& set, const char* name, QColor top, QColor bottom, const Motif& motif) {
    set.Add(QString::fromLatin1(name), Tile(top, bottom, motif));
}

// Draws count thin triangles out from c, each 0.18 radians wide (da on both sides of its angle)
// and spaced 360 / count degrees apart; with count 16 they come every 22.5 degrees. Callers pass
// radii such as 90 that run past the 100 box, so the beams reach the tile edges. save and restore
// give the caller back its pen and brush.
void Rays(QPainter& p, QPointF c, double r, QColor colour, int count = 16) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < count; ++i) {
        const double a = (360.0 * i / count) * std::numbers::pi / 180.0, da = 0.09;
        p.drawPolygon(QPolygonF{c, c + QPointF(r * std::cos(a - da), r * std::sin(a - da)),
                                c + QPointF(r * std::cos(a + da), r * std::sin(a + da))});
    }
    p.restore();
}

// The cake is centred on cx with its bottom at base, and every size is multiplied by s. The crust
// is 28 s wide and 30 s tall, with a slightly curved bottom; for s = 1.3 and base 86, the body
// rises to y 47.
void Kulich(QPainter& p, double cx, double base, double s) {
    QLinearGradient crust(cx - 14 * s, 0, cx + 14 * s, 0);
    crust.setColorAt(0, QColor(170, 95, 40));
    crust.setColorAt(0.35, QColor(235, 165, 85));
    crust.setColorAt(1, QColor(150, 80, 35));
    p.setBrush(crust);
    p.setPen(QPen(QColor(110, 60, 25), 1.2));
    QPainterPath body;
    body.moveTo(cx - 14 * s, base - 30 * s);
    body.lineTo(cx - 14 * s, base - 3 * s);
    body.quadTo(cx, base + 3 * s, cx + 14 * s, base - 3 * s);
    body.lineTo(cx + 14 * s, base - 30 * s);
    body.closeSubpath();
    p.drawPath(body);
    // The icing cap starts just wider than the crust and domes above it. It returns along four
    // quadratic drips, so it hangs over the crust's top edge.
    Pen(p, QColor(252, 250, 245), 1.2);
    QPainterPath icing;
    icing.moveTo(cx - 15 * s, base - 28 * s);
    icing.cubicTo(cx - 16 * s, base - 46 * s, cx + 16 * s, base - 46 * s, cx + 15 * s, base - 28 * s);
    icing.quadTo(cx + 12 * s, base - 22 * s, cx + 9 * s, base - 28 * s);
    icing.quadTo(cx + 4 * s, base - 20 * s, cx, base - 27 * s);
    icing.quadTo(cx - 5 * s, base - 20 * s, cx - 9 * s, base - 27 * s);
    icing.quadTo(cx - 12 * s, base - 22 * s, cx - 15 * s, base - 28 * s);
    p.drawPath(icing);
    const QColor sprinkles[] = {QColor(230, 40, 60), QColor(60, 150, 230), QColor(250, 200, 40), QColor(80, 190, 90)};
    // Ten sprinkles cycle through the four colours. Noise scatters them by 10 s across and 4 s
    // down around the middle of the icing at base − 36 s.
    art::Noise noise(3);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 10; ++i) {
        p.setBrush(sprinkles[i % 4]);
        p.drawEllipse(QPointF(cx + noise.Signed() * 10 * s, base - 36 * s + noise.Signed() * 4 * s), 1.1 * s, 1.1 * s);
    }
}

// Strokes a branch from one end to the other, with pairs of buds at fractions of its length
// stepping by 0.16 from 0.2. In each pair, one bud sits 3 to the right and the other 3 to the left
// and 4 lower.
void Willow(QPainter& p, QPointF from, QPointF to) {
    p.setPen(QPen(QColor(110, 50, 40), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    for (double t = 0.2; t < 1.0; t += 0.16) {
        const QPointF at = from + (to - from) * t;
        p.setPen(QPen(QColor(160, 160, 160), 0.8));
        p.setBrush(QColor(235, 235, 230));
        p.drawEllipse(at + QPointF(3, 0), 3, 4.2);
        p.drawEllipse(at + QPointF(-3, 4), 3, 4.2);
    }
}

// The trunk runs from top down to the bottom of the 100 box. Dark bark marks come every 9 units,
// starting 6 below the top. Each mark's width is a noise-chosen share of the trunk width, and its
// start is offset by noise times width − w, the room left beside it. Seeding from x × 10 gives the
// trees at 28 and 72 different seeds.
void Birch(QPainter& p, double x, double top, double width) {
    Pen(p, QColor(250, 250, 245), 1.0);
    p.drawRect(QRectF(x - width / 2, top, width, 100 - top));
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap));
    art::Noise noise(static_cast<uint32_t>(x * 10));
    for (double y = top + 6; y < 100; y += 9) {
        const double w = width * (0.3 + noise.Unit() * 0.4);
        const double start = x - width / 2 + noise.Unit() * (width - w);
        p.drawLine(QPointF(start, y), QPointF(start + w, y));
    }
}

// Scatters 26 leaves around c, spread 0.7 times as far vertically as horizontally. Each leaf runs
// 6 downward from its start with a varying sideways lean, and the red share of its green varies.
void BirchLeaves(QPainter& p, QPointF c, double r, unsigned seed) {
    art::Noise noise(seed);
    for (int i = 0; i < 26; ++i) {
        const QPointF at = c + QPointF(noise.Signed() * r, noise.Signed() * r * 0.7);
        Leaf(p, at, at + QPointF(3 + noise.Signed() * 2, 6), 2.6, QColor(110 + int(noise.Unit() * 40), 190, 70));
    }
}

// Fills the whole box, so a picture that calls this first covers its tile backdrop with gold and
// draws its figures over it.
void Icon(QPainter& p) {
    // The gold ground and border of a painted icon.
    QLinearGradient g(0, 0, 100, 100);
    g.setColorAt(0, kIconGold);
    g.setColorAt(1, kIconGoldDark);
    p.fillRect(QRectF(0, 0, 100, 100), g);
    p.setPen(QPen(QColor(150, 40, 40), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(9, 9, 82, 82));
}

// Draws a stem 60 s long with one leaf and two flower heads, the lower head 18 s down and 5 s to
// the right. Each head has three petals turned to −38, 0 and 38 degrees about its base, each in
// its own saved frame. A gold dot 9 s up forms the stamen.
void Lily(QPainter& p, QPointF top, double s) {
    p.setPen(QPen(QColor(70, 130, 50), 1.8));
    p.drawLine(top, top + QPointF(0, 60 * s));
    Leaf(p, top + QPointF(0, 40 * s), top + QPointF(-14 * s, 24 * s), 3 * s, QColor(80, 150, 60));
    for (double dy : {0.0, 18.0}) {
        const QPointF at = top + QPointF(dy > 0 ? 5 * s : 0, dy * s);
        for (int side : {-1, 0, 1}) {
            p.save();
            p.translate(at);
            p.rotate(side * 38);
            Pen(p, QColor(252, 252, 248), 0.9);
            QPainterPath petal;
            petal.moveTo(0, 0);
            petal.cubicTo(-5 * s, -6 * s, -3 * s, -14 * s, 0, -16 * s);
            petal.cubicTo(3 * s, -14 * s, 5 * s, -6 * s, 0, 0);
            p.drawPath(petal);
            p.restore();
        }
        p.setPen(QPen(QColor(230, 170, 40), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPoint(at + QPointF(0, -9 * s));
    }
}

}  // namespace

void DrawChurchHolidays(PictureSet& set) {
    // ---- Orthodox feasts ----
    Add(set, "R_ROZHDES", QColor(20, 25, 70), QColor(60, 50, 110), [](QPainter& p) {
        // Layers run from back to front: snow, a faint glow of rays from the star, the
        // eight-pointed star, then the hill and cave over them.
        Snow(p, 17, 24);
        Rays(p, QPointF(50, 22), 90, QColor(255, 240, 170, 40), 12);
        Star(p, QPointF(50, 22), 14, QColor(255, 225, 110), 8);
        // The cave with the manger.
        Pen(p, QColor(110, 80, 60), 1.4);
        // The hill path is left open. Filling joins its end at (100, 100) back to (0, 100), so the
        // brown fills the whole mound.
        QPainterPath hill;
        hill.moveTo(0, 100);
        hill.cubicTo(10, 50, 90, 50, 100, 100);
        p.drawPath(hill);
        p.setBrush(QColor(40, 25, 20));
        // The dark cave mouth comes first, then the manger, the swaddled child on it, and a small
        // halo at its head.
        p.drawEllipse(QPointF(50, 82), 20, 14);
        Pen(p, QColor(200, 150, 60), 1.0);
        p.drawRect(QRectF(38, 82, 24, 8));
        Pen(p, QColor(250, 245, 235), 1.0);
        p.drawEllipse(QPointF(50, 80), 8, 4);
        Halo(p, QPointF(45, 78), 3.6);
    });
    Add(set, "R_KRESCHE", QColor(170, 210, 245), QColor(220, 240, 255), [](QPainter& p) {
        // The waves are drawn first, so the pale cross and the ice hole at its foot stand over the
        // water.
        Waves(p, 64, QColor(60, 130, 200));
        // A cross cut from the river's ice, the dove of the Spirit above.
        OrthodoxCross(p, QPointF(50, 58), 56, QColor(200, 235, 255));
        Pen(p, QColor(235, 245, 255), 1.0);
        p.drawEllipse(QPointF(50, 90), 34, 6);
        Rays(p, QPointF(50, 16), 30, QColor(255, 240, 160, 90), 14);
        Dove(p, QPointF(50, 18), 30);
    });
    Add(set, "R_SRETENI", QColor(250, 235, 190), QColor(210, 160, 80), [](QPainter& p) {
        // Candles in a temple arch: the candles blessed on this feast.
        Pen(p, QColor(240, 230, 210), 1.4);
        // The outer arch is pale, and the inner arch, inset 8 on every side, is dark, which leaves
        // an 8-wide wall. Both paths are open at the bottom and close along y 100 when filled.
        QPainterPath arch;
        arch.moveTo(14, 100);
        arch.lineTo(14, 40);
        arch.cubicTo(14, 6, 86, 6, 86, 40);
        arch.lineTo(86, 100);
        p.drawPath(arch);
        p.setBrush(QColor(110, 60, 40));
        QPainterPath inner;
        inner.moveTo(22, 100);
        inner.lineTo(22, 42);
        inner.cubicTo(22, 16, 78, 16, 78, 42);
        inner.lineTo(78, 100);
        p.drawPath(inner);
        Candle(p, 34, 96, 40, 8, QColor(250, 235, 170));
        // The middle candle is taller and wider than the two beside it.
        Candle(p, 50, 96, 52, 9, QColor(250, 235, 170));
        Candle(p, 66, 96, 40, 8, QColor(250, 235, 170));
    });
    // Rays spread from near the top right corner, so the light falls across the lily and both
    // doves.
    Add(set, "R_BLAGOVE", QColor(180, 215, 250), QColor(235, 245, 255), [](QPainter& p) {
        // The lily of the good news and the birds set free on this day.
        Rays(p, QPointF(90, 6), 120, QColor(255, 250, 200, 90), 10);
        Lily(p, QPointF(36, 30), 1.1);
        Dove(p, QPointF(70, 34), 34);
        Dove(p, QPointF(74, 64), 24);
    });
    Add(set, "R_IVANKUP", QColor(20, 40, 70), QColor(40, 90, 110), [](QPainter& p) {
        Snow(p, 23, 16, QColor(255, 255, 220, 200));
        Waves(p, 62, QColor(30, 70, 110), 2);
        // A wreath of field flowers floating with a candle, a bonfire on the shore.
        Flame(p, QPointF(18, 50), 28);
        // The wreath is a green ring, 26 by 10, around (58, 76). The ten flowers sit on that same
        // ellipse at 36-degree steps, so they ride on the ring; k = 1 places one near (79.0,
        // 81.9). The petal colours cycle every four flowers.
        p.setPen(QPen(QColor(60, 140, 50), 6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(58, 76), 26, 10);
        const QColor petals[] = {QColor(250, 250, 250), QColor(250, 210, 40), QColor(230, 60, 60),
                                 QColor(90, 120, 230)};
        for (int k = 0; k < 10; ++k) {
            const double a = k * 36 * std::numbers::pi / 180;
            Flower(p, QPointF(58 + 26 * std::cos(a), 76 + 10 * std::sin(a)), 7, 5, petals[k % 4], QColor(250, 200, 40));
        }
        // The candle is drawn last, so it stands in the middle of the wreath over both the ring
        // and the water.
        Candle(p, 58, 78, 18, 5, QColor(250, 240, 200));
    });
    Add(set, "R_PETRPAV", QColor(240, 215, 150), QColor(200, 150, 70), [](QPainter& p) {
        Icon(p);
        // Peter's two keys crossed over Paul's sword.
        p.setPen(QPen(QColor(200, 205, 215), 4, Qt::SolidLine, Qt::RoundCap));
        // The sword comes first: a silver blade straight up the centre, then a brown crossguard at
        // y 74 with the grip below it.
        p.drawLine(QPointF(50, 86), QPointF(50, 20));
        p.setPen(QPen(QColor(110, 70, 30), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(38, 74), QPointF(62, 74));
        p.drawLine(QPointF(50, 74), QPointF(50, 88));
        // Each key is drawn in a frame rotated ±40 degrees about (50, 52), gold to one side and
        // silver to the other. A 5.5-wide dark stroke under a 3.6-wide light one gives the shaft
        // an outline. The ring at y 30 is the bow, and the two rectangles at the top, jutting
        // right in the rotated frame, form the bit.
        for (int side : {-1, 1}) {
            const QColor metal = side < 0 ? QColor(230, 180, 50) : QColor(210, 215, 225);
            p.save();
            p.translate(50, 52);
            p.rotate(side * 40);
            p.setPen(QPen(art::Darker(metal, 0.5), 5.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(0, -32), QPointF(0, 26));
            p.setPen(QPen(metal, 3.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(0, -32), QPointF(0, 26));
            Pen(p, metal, 1.2);
            p.drawEllipse(QPointF(0, 30), 6, 6);
            p.drawRect(QRectF(0, -32, 9, 4));
            p.drawRect(QRectF(0, -25, 7, 4));
            p.restore();
        }
    });
    Add(set, "R_PREOBRA", QColor(255, 250, 220), QColor(200, 225, 250), [](QPainter& p) {
        // Light on the mountain and the apples blessed on this day.
        Rays(p, QPointF(50, 26), 90, QColor(255, 230, 120, 110), 18);
        Halo(p, QPointF(50, 26), 12);
        Pen(p, QColor(130, 150, 120), 1.2);
        // The mountain polygon closes along its base from (100, 80) back to (0, 80).
        p.drawPolygon(QPolygonF{QPointF(0, 80), QPointF(36, 44), QPointF(50, 52), QPointF(66, 40), QPointF(100, 80)});
        // Three apples sit at x 30, 50 and 70; the middle one is red and 4 higher. Each has a stem
        // stroked up from its top and a leaf off the stem.
        for (int k = 0; k < 3; ++k) {
            const QPointF c(30 + k * 20, 82 - (k == 1 ? 4 : 0));
            Pen(p, k == 1 ? QColor(220, 40, 40) : QColor(150, 200, 60), 1.4);
            p.drawEllipse(c, 11, 10);
            p.setPen(QPen(QColor(100, 60, 30), 1.4));
            p.drawLine(c + QPointF(0, -9), c + QPointF(1, -14));
            Leaf(p, c + QPointF(1, -12), c + QPointF(9, -16), 2.6, QColor(70, 150, 60));
        }
    });
    Add(set, "R_USPENIE", QColor(150, 190, 240), QColor(220, 235, 250), [](QPainter& p) {
        // A cathedral with blue domes sown with gold stars.
        Grass(p, 90, QColor(110, 170, 80));
        Church(p, 50, 92, 1.5, QColor(250, 248, 240), QColor(40, 70, 170));
        art::Noise noise(9);
        // Six small gold stars near the top of the church, offset from (44, 20) by noise scaled by
        // 12 across and 10 down.
        for (int i = 0; i < 6; ++i) Star(p, QPointF(44 + noise.Unit() * 12, 20 + noise.Unit() * 10), 1.6, kGold);
    });
    Add(set, "R_RODBOGO", QColor(240, 215, 150), QColor(200, 150, 70), [](QPainter& p) {
        Icon(p);
        // The mother with the newborn girl in her arms, roses at her feet.
        HolyFigure(p, QPointF(50, 32), 54, kMaphorion, kBlueRobe);
        Pen(p, QColor(252, 248, 240), 1.0);
        // The swaddled infant lies over the figure's arms, with its own halo and a small face
        // circle.
        p.drawEllipse(QPointF(50, 58), 9, 6);
        Halo(p, QPointF(46, 55), 4);
        Pen(p, QColor(235, 195, 160), 0.8);
        p.drawEllipse(QPointF(46, 55), 2.6, 2.6);
        for (double x : {20.0, 80.0}) Flower(p, QPointF(x, 82), 9, 6, QColor(230, 80, 110), QColor(250, 210, 60));
    });
    Add(set, "R_VOZDVIZ", QColor(250, 230, 170), QColor(150, 190, 230), [](QPainter& p) {
        Rays(p, QPointF(50, 44), 90, QColor(255, 240, 150, 120), 20);
        Grass(p, 82, QColor(110, 150, 80));
        OrthodoxCross(p, QPointF(50, 46), 64, QColor(190, 120, 50));
        for (double x : {28.0, 72.0}) Flower(p, QPointF(x, 86), 8, 6, QColor(180, 120, 220), QColor(250, 220, 80));
    });
    Add(set, "R_POKROV0", QColor(180, 210, 250), QColor(230, 240, 255), [](QPainter& p) {
        // A church sheltered by the veil held out over it.
        Grass(p, 90, QColor(110, 170, 80));
        Church(p, 50, 92, 1.3, QColor(250, 248, 240), QColor(240, 190, 60));
        // The top of the veil is one large curve from (6, 40) to (94, 40), and its lower edge
        // comes back through four shallow scallops to close the shape. A gold hem is then stroked
        // just inside the top curve.
        Pen(p, QColor(200, 50, 60), 1.2);
        QPainterPath veil;
        veil.moveTo(6, 40);
        veil.cubicTo(20, 2, 80, 2, 94, 40);
        veil.quadTo(84, 30, 74, 36);
        veil.quadTo(62, 26, 50, 32);
        veil.quadTo(38, 26, 26, 36);
        veil.quadTo(16, 30, 6, 40);
        p.drawPath(veil);
        p.setPen(QPen(kGold, 1.6));
        p.setBrush(Qt::NoBrush);
        QPainterPath hem;
        hem.moveTo(10, 34);
        hem.cubicTo(24, 6, 76, 6, 90, 34);
        p.drawPath(hem);
    });
    Add(set, "R_VVEDENI", QColor(240, 215, 150), QColor(200, 150, 70), [](QPainter& p) {
        Icon(p);
        // A small haloed girl climbing the temple steps, the priest's door with its lamp.
        Pen(p, QColor(245, 235, 215), 1.0);
        // Step k starts at x = 30 + 8k, rises 8 per step and ends at x = 100 (30 + 8k + 70 − 8k).
        // The stair therefore climbs to the right, and k = 4 is the top step, at y 52.
        for (int k = 0; k < 5; ++k) p.drawRect(QRectF(30 + k * 8, 84 - k * 8, 70 - k * 8, 8));
        Pen(p, QColor(230, 220, 200), 1.0);
        // A small building with a pointed roof and a dark arched door stands on the top step.
        p.drawRect(QRectF(68, 18, 20, 34));
        p.drawPolygon(QPolygonF{QPointF(66, 18), QPointF(78, 10), QPointF(90, 18)});
        p.setBrush(QColor(110, 60, 40));
        p.drawRoundedRect(QRectF(73, 30, 10, 22), 5, 5);
        // This figure is about half the size of the one in the other icon, and it stands on the
        // lower steps.
        HolyFigure(p, QPointF(34, 58), 26, kMaphorion, kBlueRobe);
        Candle(p, 18, 88, 14, 4, QColor(250, 235, 170));
    });
    Add(set, "R_PROSCHE", QColor(250, 230, 170), QColor(230, 170, 90), [](QPainter& p) {
        // Pancakes of the carnival week with butter, the sun they stand for behind them.
        Sun(p, QPointF(50, 32), 18, QColor(250, 200, 40), 16);
        Pen(p, QColor(250, 250, 250), 1.2);
        p.drawEllipse(QPointF(50, 84), 40, 10);
        // Six pancakes stack upward on the plate, 4.2 apart from y 80, their fill drifting from
        // (230, 170, 80) to (220, 195, 110). The butter pat at y 52 to 58 rests on the top
        // pancake, whose centre is 80 − 5 × 4.2 = 59.
        for (int k = 0; k < 6; ++k) {
            Pen(p, QColor(230 - k * 2, 170 + k * 5, 80 + k * 6), 1.0);
            p.drawEllipse(QPointF(50, 80 - k * 4.2), 32, 8);
        }
        Pen(p, QColor(255, 230, 110), 0.8);
        p.drawRoundedRect(QRectF(44, 52, 12, 6), 1.5, 1.5);
    });
    Add(set, "R_VERBA00", QColor(220, 235, 250), QColor(190, 220, 180), [](QPainter& p) {
        // A bunch of pussy willow tied with a ribbon.
        Willow(p, QPointF(50, 94), QPointF(24, 10));
        Willow(p, QPointF(50, 94), QPointF(50, 6));
        Willow(p, QPointF(50, 94), QPointF(78, 12));
        Willow(p, QPointF(50, 94), QPointF(90, 40));
        // All four branches start at (50, 94), so the ribbon at (50, 76) ties them where they
        // gather.
        Ribbon(p, QPointF(50, 76), 20, {QColor(220, 40, 60)});
    });
    Add(set, "R_PASHA00", QColor(255, 245, 220), QColor(240, 210, 150), [](QPainter& p) {
        // The tall Easter cake with its icing and red eggs; the two letters of the greeting.
        Text(p, QRectF(4, 4, 92, 24), QString::fromUtf8("ХВ"), 22, QColor(200, 30, 30), true);
        // With base 86 and scale 1.3, the cake body rises to y 47 and its icing domes to about y
        // 32. The small cross at (50, 38) therefore stands on the icing.
        Kulich(p, 50, 86, 1.3);
        // The band colour here has alpha 0, so it is fully transparent; the same band goes to both
        // eggs of the next picture.
        Egg(p, QPointF(20, 82), 18, 24, QColor(210, 30, 30), QColor(0, 0, 0, 0), -12);
        Egg(p, QPointF(82, 82), 18, 24, QColor(200, 25, 40), QColor(250, 220, 80), 14);
        OrthodoxCross(p, QPointF(50, 38), 14, kGold);
    });
    Add(set, "R_RADONIT", QColor(210, 220, 235), QColor(160, 190, 140), [](QPainter& p) {
        // A remembrance candle, red eggs and spring flowers at a cross.
        Grass(p, 80, QColor(100, 160, 70));
        // The tall cross stands right of centre, with the candle, eggs and flowers on the ground
        // in front of it.
        OrthodoxCross(p, QPointF(68, 46), 62, QColor(170, 130, 90));
        Candle(p, 32, 88, 34, 8, QColor(230, 60, 50));
        Egg(p, QPointF(52, 88), 10, 13, QColor(210, 30, 30), QColor(0, 0, 0, 0));
        Egg(p, QPointF(84, 90), 10, 13, QColor(200, 30, 40), QColor(0, 0, 0, 0));
        for (double x : {12.0, 80.0}) Flower(p, QPointF(x, 76), 7, 5, QColor(250, 250, 250), QColor(250, 200, 40));
    });
    Add(set, "R_VOZNESE", QColor(120, 170, 240), QColor(240, 245, 255), [](QPainter& p) {
        // The haloed figure rising into the clouds over the mountain.
        Rays(p, QPointF(50, 22), 90, QColor(255, 240, 160, 100), 16);
        Pen(p, QColor(140, 160, 120), 1.0);
        // The mountain polygon spans the full width and closes along the bottom edge of the box.
        p.drawPolygon(QPolygonF{QPointF(0, 100), QPointF(0, 86), QPointF(30, 74), QPointF(50, 80), QPointF(74, 72),
                                QPointF(100, 86), QPointF(100, 100)});
        HolyFigure(p, QPointF(50, 24), 40, QColor(175, 60, 50), QColor(240, 200, 90));
        // The large cloud is drawn after the figure, so it covers the figure's lower part. The two
        // small clouds sit at the sides.
        Cloud(p, QPointF(50, 66), 56);
        Cloud(p, QPointF(14, 30), 26);
        Cloud(p, QPointF(88, 40), 24);
    });
    Add(set, "R_TROITSA", QColor(200, 235, 250), QColor(150, 210, 120), [](QPainter& p) {
        // Birches, with which houses and churches are dressed on this day.
        BirchLeaves(p, QPointF(30, 26), 26, 5);
        BirchLeaves(p, QPointF(74, 20), 24, 6);
        // The trunks go over the first two leaf clusters. The third cluster, drawn next, hangs in
        // front of them.
        Birch(p, 28, 16, 10);
        Birch(p, 72, 10, 9);
        BirchLeaves(p, QPointF(50, 44), 30, 7);
        Grass(p, 88, QColor(100, 180, 70));
        OnionDome(p, 50, 92, 12, 14, kGold);
    });

    // ---- Catholic feasts ----
    Add(set, "R_PATRICK", QColor(200, 240, 200), QColor(90, 170, 90), [](QPainter& p) {
        // A shamrock.
        p.setPen(QPen(QColor(30, 100, 40), 3.4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The stem is stroked before the leaflets, so they cover its top end.
        QPainterPath stem;
        stem.moveTo(50, 52);
        stem.cubicTo(52, 70, 60, 84, 70, 92);
        p.drawPath(stem);
        // Three leaflets sit at 0, 120 and 240 degrees about (50, 50). Each heart fills the box
        // from y −42 to −4 above the pivot, so the three meet close to the centre. The gradient is
        // set in the rotated frame, so every leaflet gets the same shading.
        for (int k = 0; k < 3; ++k) {
            p.save();
            p.translate(50, 50);
            p.rotate(k * 120);
            const QRectF box(-19, -42, 38, 38);
            QRadialGradient g(QPointF(-5, -30), 30);
            g.setColorAt(0, QColor(110, 210, 100));
            g.setColorAt(1, QColor(30, 130, 50));
            p.setBrush(g);
            p.setPen(QPen(QColor(20, 80, 30), 1.6));
            p.drawPath(art::SuitPath(art::Suit::Hearts, box));
            p.restore();
        }
    });
    Add(set, "R_PASHAK0", QColor(230, 245, 255), QColor(200, 235, 180), [](QPainter& p) {
        // A basket of painted eggs with a bunny peeping over it.
        for (int side : {-1, 1}) {
            // Bunny ears tilted ±10 degrees at x = 50 ± 10, drawn before the head so the head
            // covers their bases.
            p.save();
            p.translate(50 + side * 10, 30);
            p.rotate(side * 10);
            Pen(p, QColor(250, 250, 250), 1.2);
            p.drawEllipse(QPointF(0, -12), 6, 16);
            Pen(p, QColor(250, 180, 190), 0.8);
            p.drawEllipse(QPointF(0, -11), 3, 11);
            p.restore();
        }
        Pen(p, QColor(250, 250, 250), 1.2);
        p.drawEllipse(QPointF(50, 42), 16, 13);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(44, 40), 1.8, 2.2);
        p.drawEllipse(QPointF(56, 40), 1.8, 2.2);
        p.setBrush(QColor(240, 120, 140));
        p.drawEllipse(QPointF(50, 46), 2.2, 1.6);
        // The middle egg is drawn last among the eggs, so it overlaps the two side eggs. The
        // basket drawn after all three hides their lower parts.
        Egg(p, QPointF(28, 58), 18, 24, QColor(250, 200, 40), QColor(230, 60, 120), -18);
        Egg(p, QPointF(72, 58), 18, 24, QColor(90, 170, 240), QColor(250, 250, 250), 16);
        Egg(p, QPointF(50, 60), 18, 24, QColor(230, 90, 160), QColor(250, 230, 90), 0);
        Pen(p, QColor(190, 130, 60), 1.4);
        QPainterPath basket;
        basket.moveTo(12, 64);
        basket.lineTo(88, 64);
        basket.lineTo(78, 94);
        basket.lineTo(22, 94);
        basket.closeSubpath();
        p.drawPath(basket);
        p.setPen(QPen(QColor(150, 95, 40), 1.2));
        // The weave lines at y 70, 76, 82 and 88 are inset by (y − 64) / 3 at each end, because
        // the basket's sides move in 10 over 30 units of height. At y 70, a line runs from 14 to
        // 86.
        for (double y = 70; y < 94; y += 6) p.drawLine(QPointF(12 + (y - 64) / 3, y), QPointF(88 - (y - 64) / 3, y));
    });
    Add(set, "R_ASSUMPT", QColor(100, 150, 230), QColor(230, 240, 255), [](QPainter& p) {
        Rays(p, QPointF(50, 40), 90, QColor(255, 240, 170, 100), 20);
        HolyFigure(p, QPointF(50, 30), 46, QColor(60, 110, 210), QColor(250, 250, 250));
        // Seven stars lie on an arc of radius 18 around the head, starting at 200 degrees and
        // stepping 23.3 to end near 340. Those angles are above the centre, so the stars crown the
        // head.
        for (int k = 0; k < 7; ++k) {
            const double a = (200 + k * 23.3) * std::numbers::pi / 180;
            Star(p, QPointF(50 + 18 * std::cos(a), 30 + 18 * std::sin(a)), 3, kGold);
        }
        Cloud(p, QPointF(50, 84), 70);
    });
    Add(set, "R_ALLSAIN", QColor(40, 30, 60), QColor(80, 60, 90), [](QPainter& p) {
        // A round window of stained glass.
        const QColor glass[] = {QColor(220, 40, 50), QColor(40, 90, 200), QColor(250, 200, 40), QColor(50, 160, 80)};
        // Each slice covers 75 to 105 degrees, a 30-degree wedge about the top. Rotating by k × 30
        // lays the twelve wedges round the full circle, with the glass colours cycling every four.
        for (int k = 0; k < 12; ++k) {
            p.save();
            p.translate(50, 50);
            p.rotate(k * 30);
            Pen(p, glass[k % 4], 1.8);
            p.drawPie(QRectF(-40, -40, 80, 80), 75 * 16, 30 * 16);
            p.restore();
        }
        // Over the coloured panes come a dark lead ring, a pale centre disc with a halo, and eight
        // small halos every 45 degrees on a circle of radius 33.
        p.setPen(QPen(QColor(40, 40, 45), 2.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(50, 50), 26, 26);
        Pen(p, QColor(250, 240, 200), 1.8);
        p.drawEllipse(QPointF(50, 50), 14, 14);
        Halo(p, QPointF(50, 50), 9);
        for (int k = 0; k < 8; ++k) {
            const double a = k * 45 * std::numbers::pi / 180;
            Halo(p, QPointF(50 + 33 * std::cos(a), 50 + 33 * std::sin(a)), 3.2);
        }
    });
    Add(set, "R_ALLSOUL", QColor(60, 60, 100), QColor(120, 90, 90), [](QPainter& p) {
        // Grave lanterns glowing at dusk.
        Grass(p, 76, QColor(70, 90, 60));
        LatinCross(p, QPointF(50, 44), 46, QColor(190, 190, 195));
        const QColor glass[] = {QColor(220, 40, 40, 200), QColor(250, 190, 40, 200), QColor(220, 40, 40, 200)};
        const double xs[] = {22, 50, 78};
        // For each lantern, a low flame is drawn first and the tinted glass (alpha 200) over it,
        // so the flame glows faintly through. The cap goes on top, and a taller flame is drawn
        // last, in front.
        for (int k = 0; k < 3; ++k) {
            const double x = xs[k];
            Flame(p, QPointF(x, 84), 10);
            p.setPen(QPen(QColor(80, 30, 30), 1.0));
            p.setBrush(glass[k]);
            p.drawRect(QRectF(x - 7, 76, 14, 18));
            Pen(p, QColor(120, 120, 125), 0.8);
            p.drawRect(QRectF(x - 8, 73, 16, 3));
            Flame(p, QPointF(x, 90), 12);
        }
    });
    Add(set, "R_IMMACUL", QColor(60, 100, 190), QColor(150, 190, 240), [](QPainter& p) {
        // The twelve stars, the crescent and a white lily.
        for (int k = 0; k < 12; ++k) {
            // Twelve stars every 30 degrees on a circle of radius 36 around (50, 46), starting at
            // −90 degrees, the top.
            const double a = (k * 30 - 90) * std::numbers::pi / 180;
            Star(p, QPointF(50 + 36 * std::cos(a), 46 + 36 * std::sin(a)), 4.5, QColor(255, 225, 90));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 240, 190));
        QPainterPath crescent;
        crescent.addEllipse(QPointF(50, 84), 22, 10);
        QPainterPath bite;
        bite.addEllipse(QPointF(50, 78), 22, 9);
        // Subtracting an ellipse 6 units higher from the first one leaves a thin crescent along
        // its lower edge.
        p.drawPath(crescent.subtracted(bite));
        Lily(p, QPointF(48, 28), 0.9);
    });
    Add(set, "R_VIGILIA", QColor(20, 30, 60), QColor(60, 40, 60), [](QPainter& p) {
        // An Advent wreath with its four candles lit, the star in the window.
        Star(p, QPointF(80, 16), 8, QColor(255, 230, 120), 8);
        const double xs[] = {22, 40, 60, 78};
        const double hs[] = {30, 36, 36, 30};
        // The two middle candles stand 4 lower and are 6 taller than the outer two. The third is
        // pink and the others are purple.
        for (int k = 0; k < 4; ++k) {
            Candle(p, xs[k], 70 + (k == 1 || k == 2 ? 4 : 0), hs[k], 8,
                   k == 2 ? QColor(240, 160, 200) : QColor(150, 60, 170));
        }
        art::Noise noise(12);
        // Forty leaves, every 9 degrees, go once round an ellipse 40 by 12 centred at (50, 78).
        // They are drawn after the candles, so they cover the candles' feet.
        for (int i = 0; i < 40; ++i) {
            const double a = i * 9 * std::numbers::pi / 180;
            const QPointF at(50 + 40 * std::cos(a), 78 + 12 * std::sin(a));
            Leaf(p, at, at + QPointF(noise.Signed() * 8, noise.Signed() * 5), 2.6,
                 QColor(40, 120 + int(noise.Unit() * 40), 50));
        }
        // Six red berries on the same ellipse, at 60-degree steps offset by 20 degrees, drawn over
        // the leaves.
        for (int k = 0; k < 6; ++k) {
            const double a = (k * 60 + 20) * std::numbers::pi / 180;
            Pen(p, QColor(220, 30, 30), 0.6);
            p.drawEllipse(QPointF(50 + 40 * std::cos(a), 78 + 12 * std::sin(a)), 2.8, 2.8);
        }
    });
    Add(set, "R_CHRISTM", QColor(200, 30, 40), QColor(120, 15, 25), [](QPainter& p) {
        Snow(p, 31, 26);
        // Two golden bells with holly and a bow.
        for (int side : {-1, 1}) {
            // Each bell sits in its own saved frame, moved to x = 50 ± 19, tipped ±18 degrees and
            // shrunk to 0.9. The gradient is set in that frame, so the shine follows the tilt. The
            // path is a dome narrowing at the top with a flared mouth at y 10, and the circle
            // below it is the clapper.
            p.save();
            p.translate(50 + side * 19, 54);
            p.rotate(side * 18);
            p.scale(0.9, 0.9);
            QLinearGradient metal(-14, 0, 14, 0);
            metal.setColorAt(0, QColor(190, 130, 30));
            metal.setColorAt(0.35, QColor(255, 230, 130));
            metal.setColorAt(1, QColor(170, 110, 20));
            p.setBrush(metal);
            p.setPen(QPen(QColor(120, 80, 10), 1.6));
            QPainterPath bell;
            bell.moveTo(-8, -18);
            bell.cubicTo(-8, -28, 8, -28, 8, -18);
            bell.lineTo(14, 10);
            bell.lineTo(-14, 10);
            bell.closeSubpath();
            p.drawPath(bell);
            p.drawEllipse(QPointF(0, 13), 4, 4);
            p.restore();
        }
        Ribbon(p, QPointF(50, 36), 16, {QColor(250, 210, 60)});
        Leaf(p, QPointF(50, 28), QPointF(28, 16), 6, QColor(30, 130, 50));
        Leaf(p, QPointF(50, 28), QPointF(72, 16), 6, QColor(30, 130, 50));
        // Three holly berries over the leaves, the middle one 3 units higher.
        for (double dx : {-4.0, 0.0, 4.0}) {
            Pen(p, QColor(230, 30, 30), 0.8);
            p.drawEllipse(QPointF(50 + dx, 26 + (dx == 0 ? -3 : 0)), 3.2, 3.2);
        }
    });
}

}  // namespace kavra::calendar_art
