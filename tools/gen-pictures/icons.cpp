// Side icons, page icons of the status board, the points coin and the account lamps.
#include <QPainterPath>
#include <cmath>

#include "art.h"

namespace kavra::art {

namespace {

// A rounded glossy tile that most 48 x 48 icons stand on.
void Tile(QPainter& p, QColor colour) {
    // Fills a 44 x 44 square inset 2 px in the 48 x 48 icon, shaded from lighter at the top to
    // darker at the bottom. A translucent gloss then covers the upper band from y 4 to 22. Callers
    // paint their symbol on top afterwards.
    const QRectF r(2, 2, 44, 44);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0.0, Lighter(colour, 0.35));
    fill.setColorAt(1.0, Darker(colour, 0.35));
    p.setPen(QPen(Darker(colour, 0.6), 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(r, 9, 9);
    QPainterPath gloss;
    gloss.addRoundedRect(QRectF(5, 4, 38, 18), 7, 7);
    QLinearGradient shine(0, 4, 0, 22);
    shine.setColorAt(0, QColor(255, 255, 255, 120));
    shine.setColorAt(1, QColor(255, 255, 255, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawPath(gloss);
}

// Blank 48 x 48 canvas that each 48-pixel icon starts from.
QImage Icon48() {
    QImage image = NewImage(48, 48);
    return image;
}

// A 16 x 16 page icon: an outlined window, a 3.5 px bar along its top and a heart on the pane.
QImage WindowsPage() {
    QImage image = NewImage(16, 16);
    QPainter p(&image);
    Antialias(p);
    // A small desktop window: title bar and a card on its pane.
    p.setPen(QPen(QColor(20, 40, 90), 1.0));
    p.setBrush(QColor(230, 240, 255));
    p.drawRoundedRect(QRectF(0.5, 1.5, 15, 13), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 100, 220));
    p.drawRect(QRectF(1, 2, 14, 3.5));
    p.setBrush(QColor(200, 0, 0));
    p.drawPath(SuitPath(Suit::Hearts, QRectF(5, 7, 6, 6)));
    return image;
}

QImage Phone() {
    QImage image = Icon48();
    QPainter p(&image);
    Antialias(p);
    // The phone body is 18 x 34, centred on x 24. A lighter screen is inset 2 px, with a spade on
    // the screen and a button dot below it.
    Tile(p, QColor(120, 190, 40));
    p.setPen(QPen(QColor(30, 40, 30), 1.2));
    p.setBrush(QColor(40, 44, 48));
    p.drawRoundedRect(QRectF(15, 7, 18, 34), 3.5, 3.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 230, 110));
    p.drawRect(QRectF(17, 11, 14, 24));
    p.setBrush(QColor(20, 20, 20));
    p.drawPath(SuitPath(Suit::Spades, QRectF(19.5, 16, 9, 10)));
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QPointF(24, 38), 1.5, 1.5);
    return image;
}

QImage Account() {
    QImage image = Icon48();
    QPainter p(&image);
    Antialias(p);
    Tile(p, QColor(40, 90, 180));
    // The head gradient's centre, (22, 14), lies up and left of the head centre, (24, 17), so the
    // light falls from the upper left.
    QRadialGradient head(QPointF(22, 14), 12);
    head.setColorAt(0, QColor(255, 255, 255));
    head.setColorAt(1, QColor(190, 205, 230));
    p.setPen(QPen(QColor(20, 30, 70), 1.0));
    p.setBrush(head);
    p.drawEllipse(QPointF(24, 17), 8, 8.5);
    // Shoulders are two cubic curves meeting at (24, 27) under the head, closed along y 42. They
    // use the same pen and gradient as the head.
    QPainterPath body;
    body.moveTo(9, 42);
    body.cubicTo(9, 28, 18, 27, 24, 27);
    body.cubicTo(30, 27, 39, 28, 39, 42);
    body.closeSubpath();
    p.drawPath(body);
    return image;
}

QImage Gift(QColor wrap, QColor bow) {
    QImage image = Icon48();
    QPainter p(&image);
    Antialias(p);
    // The lid is 2 px wider than the box on each side and overlaps the box's top by 2 px; it is
    // drawn second so it covers it.
    const QRectF box(7, 20, 34, 24), lid(5, 14, 38, 8);
    // Shades each part from left to right, lighter to darker, along its own rectangle.
    auto shaded = [](QColor c, const QRectF& r) {
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, Lighter(c, 0.25));
        g.setColorAt(1, Darker(c, 0.3));
        return QBrush(g);
    };
    p.setPen(QPen(Darker(wrap, 0.6), 1.0));
    p.setBrush(shaded(wrap, box));
    p.drawRect(box);
    p.setBrush(shaded(Lighter(wrap, 0.1), lid));
    p.drawRect(lid);
    p.setPen(Qt::NoPen);
    p.setBrush(bow);
    // A vertical ribbon 6 px wide, from x 21 to 27 and centred on x 24, runs from the lid top to
    // the box bottom. Then come two bow loops on either side of x 24 and a knot over their join.
    p.drawRect(QRectF(21, 14, 6, 30));
    p.setPen(QPen(Darker(bow, 0.4), 1.0));
    p.setBrush(bow);
    p.drawEllipse(QRectF(12, 5, 12, 10));
    p.drawEllipse(QRectF(24, 5, 12, 10));
    p.drawEllipse(QPointF(24, 13), 3, 3);
    return image;
}

QImage PlayStore() {
    QImage image = Icon48();
    QPainter p(&image);
    Antialias(p);
    Tile(p, QColor(245, 245, 250));
    // A right-pointing triangle filled from top to bottom with four colour stops; round joins
    // soften its corners.
    QPolygonF triangle({QPointF(15, 9), QPointF(39, 24), QPointF(15, 39)});
    QLinearGradient colours(15, 9, 15, 39);
    colours.setColorAt(0.0, QColor(0, 200, 120));
    colours.setColorAt(0.35, QColor(0, 170, 240));
    colours.setColorAt(0.65, QColor(250, 190, 0));
    colours.setColorAt(1.0, QColor(240, 60, 60));
    p.setPen(QPen(QColor(40, 40, 60), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colours);
    p.drawPolygon(triangle);
    return image;
}

QImage Earth() {
    QImage image = Icon48();
    QPainter p(&image);
    Antialias(p);
    const QPointF c(24, 24);
    QRadialGradient sea(c - QPointF(7, 8), 26);
    sea.setColorAt(0, QColor(120, 200, 255));
    sea.setColorAt(1, QColor(10, 60, 160));
    p.setPen(QPen(QColor(10, 40, 100), 1.0));
    p.setBrush(sea);
    p.drawEllipse(c, 21, 21);
    p.save();
    QPainterPath globe;
    globe.addEllipse(c, 21, 21);
    // Land and grid lines are clipped to the globe disc. The later restore removes that clip and
    // the pen changes.
    p.setClipPath(globe);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 170, 60));
    QPainterPath land;
    land.moveTo(8, 14);
    land.cubicTo(14, 6, 24, 8, 24, 14);
    land.cubicTo(24, 20, 16, 20, 18, 27);
    land.cubicTo(20, 34, 14, 40, 11, 36);
    land.cubicTo(6, 30, 4, 20, 8, 14);
    land.moveTo(28, 22);
    land.cubicTo(34, 16, 44, 20, 42, 28);
    land.cubicTo(40, 36, 32, 40, 30, 34);
    land.cubicTo(28, 30, 25, 27, 28, 22);
    p.drawPath(land);
    p.setPen(QPen(QColor(255, 255, 255, 70), 0.8));
    p.setBrush(Qt::NoBrush);
    // Meridians are ellipses of full height 21 with horizontal radii 21, 12 and 4. The parallels
    // at y 13, 24 and 35 run past the disc and are cut by the clip.
    for (double ry : {21.0, 12.0, 4.0}) p.drawEllipse(c, ry, 21.0);
    for (double y : {13.0, 24.0, 35.0}) p.drawLine(QPointF(3, y), QPointF(45, y));
    p.restore();
    return image;
}

QImage Statistics() {
    QImage image = Icon48();
    QPainter p(&image);
    Antialias(p);
    Tile(p, QColor(235, 235, 225));
    const QColor bars[4] = {QColor(220, 40, 40), QColor(250, 180, 0), QColor(40, 160, 60), QColor(40, 90, 210)};
    const double heights[4] = {12, 20, 16, 28};
    for (int i = 0; i < 4; ++i) {
        // Bars sit at x 9, 17, 25 and 33, each 6 wide with 2 px gaps, all ending at y 40. Heights
        // 12, 20, 16 and 28 put the tallest bar's top at y 12.
        const QRectF bar(9 + i * 8, 40 - heights[i], 6, heights[i]);
        QLinearGradient g(bar.topLeft(), bar.topRight());
        g.setColorAt(0, Lighter(bars[i], 0.3));
        g.setColorAt(1, Darker(bars[i], 0.25));
        p.setPen(QPen(Darker(bars[i], 0.5), 0.8));
        p.setBrush(g);
        p.drawRect(bar);
    }
    p.setPen(QPen(QColor(60, 60, 60), 1.4));
    // The baseline sits half a pixel below the bars' common bottom at y 40.
    p.drawLine(QPointF(7, 40.5), QPointF(42, 40.5));
    return image;
}

QImage Help() {
    QImage image = Icon48();
    QPainter p(&image);
    Antialias(p);
    const QPointF c(24, 24);
    QRadialGradient fill(c - QPointF(6, 8), 26);
    fill.setColorAt(0, QColor(130, 190, 255));
    fill.setColorAt(1, QColor(20, 70, 170));
    p.setPen(QPen(QColor(10, 30, 90), 1.2));
    p.setBrush(fill);
    p.drawEllipse(c, 21, 21);
    OutlinedText(p, QRectF(3, 3, 42, 44), "?", MakeFont(Fonts::Get().serif, 32, true), QBrush(QColor(255, 255, 255)),
                 QColor(10, 30, 90), 1.0, {1, 1}, QColor(0, 0, 0, 80));
    return image;
}

QImage Trophy() {
    QImage image = Icon48();
    QPainter p(&image);
    Antialias(p);
    const QRectF cupBox(12, 5, 24, 24);
    QPainterPath cup;
    cup.moveTo(12, 6);
    cup.lineTo(36, 6);
    cup.cubicTo(36, 20, 31, 27, 24, 28);
    cup.cubicTo(17, 27, 12, 20, 12, 6);
    p.setPen(QPen(QColor(110, 70, 5), 1.0));
    p.setBrush(Qt::NoBrush);
    // The handles are drawn before the cup so that the cup covers their inner ends. Arc angles are
    // in sixteenths of a degree: the left arc starts at 90 degrees and sweeps 180 through the left
    // side, and the right one starts at -90 and sweeps through the right side.
    p.setPen(QPen(QColor(170, 120, 20), 2.5));
    p.drawArc(QRectF(4, 8, 12, 12), 90 * 16, 180 * 16);
    p.drawArc(QRectF(32, 8, 12, 12), -90 * 16, 180 * 16);
    p.setPen(QPen(QColor(110, 70, 5), 1.0));
    p.setBrush(QBrush(GoldGradient(cupBox)));
    p.drawPath(cup);
    // The stem, foot and dark plinth stack downward from y 28 to y 46, each starting where the
    // previous one ends.
    p.drawRect(QRectF(21.5, 28, 5, 7));
    p.drawRoundedRect(QRectF(14, 35, 20, 5), 1.5, 1.5);
    p.setBrush(QColor(90, 40, 20));
    p.drawRoundedRect(QRectF(12, 40, 24, 6), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 20, 20));
    // The star inside the cup is drawn last and without a pen.
    p.drawPath(StarPath(QPointF(24, 15), 6, 2.5, 5));
    return image;
}

QImage PointsCoin() {
    QImage image = NewImage(128, 128);
    QPainter p(&image);
    Antialias(p);
    // Two coins behind, one in front.
    for (int i = 0; i < 3; ++i) {
        const QPointF c = i == 0 ? QPointF(40, 52) : i == 1 ? QPointF(88, 52) : QPointF(64, 72);
        const double r = i == 2 ? 50 : 34;
        p.setPen(QPen(QColor(110, 70, 5), 1.5));
        p.setBrush(QColor(160, 105, 15));
        p.drawEllipse(c + QPointF(0, 4), r, r);
        QRadialGradient gold(c - QPointF(r * 0.3, r * 0.35), r * 1.4);
        gold.setColorAt(0.0, QColor(255, 248, 200));
        gold.setColorAt(0.5, QColor(240, 190, 60));
        gold.setColorAt(1.0, QColor(170, 110, 15));
        p.setBrush(gold);
        p.drawEllipse(c, r, r);
        p.setPen(QPen(QColor(150, 100, 20), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r * 0.82, r * 0.82);
        OutlinedText(p, QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), "Z", MakeFont(Fonts::Get().serif, r * 1.05, true),
                     QBrush(QColor(180, 120, 20)), QColor(255, 240, 190), 1.0, {-1, -1}, QColor(120, 70, 0, 160));
    }
    return image;
}

// A glass lamp in a silver rim of radius `rim` around `c` (the account lamps have rim 11).
void DrawLamp(QPainter& p, QPointF c, double rim, QColor colour) {
    // k scales every fixed size designed for rim 11. With rim 7, k is about 0.64 and the glass
    // radius 8.5 * k is about 5.4.
    const double k = rim / 11.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(SilverGradient(QRectF(c.x() - rim, c.y() - rim, 2 * rim, 2 * rim))));
    p.drawEllipse(c, rim, rim);
    QRadialGradient glass(c - QPointF(2.5 * k, 3 * k), rim);
    glass.setColorAt(0.0, Lighter(colour, 0.75));
    glass.setColorAt(0.45, colour);
    glass.setColorAt(1.0, Darker(colour, 0.55));
    p.setPen(QPen(Darker(colour, 0.6), 0.8 * k));
    p.setBrush(glass);
    // A glass radius of 8.5 out of 11 leaves the silver ring showing around it. The white
    // highlight ellipse sits up and left of the centre.
    p.drawEllipse(c, 8.5 * k, 8.5 * k);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 180));
    p.drawEllipse(QRectF(c.x() - 5 * k, c.y() - 6.5 * k, 6 * k, 4 * k));
}

QImage Lamp(QColor colour) {
    QImage image = NewImage(24, 24);
    QPainter p(&image);
    Antialias(p);
    DrawLamp(p, QPointF(12, 12), 11, colour);
    return image;
}

// The tick of a checked box in the purple windows: a gold check mark with a dark edge, drawn
// large so the style sheet shrinks it smoothly into the box.
QImage CheckMark() {
    // The same path is stroked twice: first dark at 7 px, then gold at 4 px on top, which leaves a
    // 1.5 px dark edge on each side.
    QImage image = NewImage(26, 26);
    QPainter p(&image);
    Antialias(p);
    QPainterPath tick;
    tick.moveTo(4.5, 13.5);
    tick.lineTo(10.5, 20);
    tick.lineTo(21.5, 5.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 4, 60), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(QColor(255, 226, 110), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    return image;
}

// The tournament server's state: a small rack of two units with a glowing lamp, green while the
// server runs and red while it is off.
QImage TournamentServer(bool on) {
    QImage image = NewImage(56, 36);
    QPainter p(&image);
    Antialias(p);
    // The state lamp, drawn last at (48, 18) with rim 7, spans x 41 to 55 inside the 56-pixel
    // width.
    const QColor lampColour = on ? QColor(30, 210, 50) : QColor(220, 30, 30);
    // Two units 13 px tall sit at y 3 and y 18 with a 2 px gap between them. Each has vents at x 8
    // to 24 in steps of 4 and an activity light 5 px in from its right edge, bright green when on
    // and dark red when off.
    for (int unit = 0; unit < 2; ++unit) {
        const QRectF r(3, 3 + unit * 15, 38, 13);
        QLinearGradient metal(r.topLeft(), r.bottomLeft());
        metal.setColorAt(0.0, QColor(120, 128, 140));
        metal.setColorAt(0.5, QColor(70, 76, 88));
        metal.setColorAt(1.0, QColor(40, 44, 52));
        p.setPen(QPen(QColor(20, 22, 28), 1.0));
        p.setBrush(metal);
        p.drawRoundedRect(r, 2.5, 2.5);
        // Vents and a small activity light on each unit.
        p.setPen(QPen(QColor(25, 28, 34), 1.2));
        for (int v = 0; v < 5; ++v) p.drawLine(QPointF(8 + v * 4, r.top() + 3.5), QPointF(8 + v * 4, r.bottom() - 3.5));
        p.setPen(Qt::NoPen);
        p.setBrush(on ? QColor(120, 255, 140) : QColor(90, 40, 40));
        p.drawEllipse(QPointF(r.right() - 5, r.center().y()), 1.8, 1.8);
    }
    // The state lamp beside the rack.
    DrawLamp(p, QPointF(48, 18), 7, lampColour);
    return image;
}

}  // namespace

// Adds each icon under its resource name. Gift is used twice with swapped colour roles: a red wrap
// with a gold bow, and a green wrap with a red bow.
void DrawIcons(PictureSet& set) {
    set.Add("Windows", WindowsPage());
    set.Add("Android", Phone());
    set.Add("Account48", Account());
    set.Add("AdvGiftR", Gift(QColor(210, 30, 30), QColor(250, 210, 60)));
    set.Add("AdvGiftG", Gift(QColor(30, 150, 60), QColor(250, 80, 80)));
    set.Add("GooglePlay", PlayStore());
    set.Add("Earth48", Earth());
    set.Add("Stats", Statistics());
    set.Add("GHelp48", Help());
    set.Add("GTour48", Trophy());
    set.Add("GTourOn", TournamentServer(true));
    set.Add("GTourOff", TournamentServer(false));
    set.Add("GZuZs128", PointsCoin());
    set.Add("LampR24", Lamp(QColor(230, 20, 20)));
    set.Add("LampY24", Lamp(QColor(250, 210, 0)));
    set.Add("LampG24", Lamp(QColor(30, 200, 40)));
    set.Add("GCheckMark", CheckMark());
}

}  // namespace kavra::art
