// Pictures of the account window: the state stars, the photo frame and the empty photos, the
// profile row icons and the points tower.
#include <array>
#include <cmath>

#include "art.h"

namespace kavra::art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Builds a closed star by alternating outer and inner radius over points * 2 vertices, starting
// straight up at angle -π/2 and stepping π/points per vertex; with 5 points the tips are 72
// degrees apart. The three-argument calls in this file resolve to this version, because the shared
// StarPath has no default for points.
QPainterPath StarPath(QPointF centre, double outer, double inner, int points = 5) {
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        // Even vertices are tips on the outer radius and odd ones are notches on the inner radius,
        // so vertex 0 is the top tip.
        const double r = i % 2 ? inner : outer;
        const double a = -kPi / 2 + i * kPi / points;
        const QPointF at(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        if (i == 0) path.moveTo(at);
        else path.lineTo(at);
    }
    path.closeSubpath();
    return path;
}

// A glossy five-pointed star in the lamp colours of the account state.
QImage Star(QColor colour) {
    // Painted in three layers: a fading halo, the outlined star body, then a small translucent
    // white star as a gloss.
    QImage image = NewImage(64, 64);
    QPainter p(&image);
    Antialias(p);
    const QPointF c(32, 33);
    p.setPen(Qt::NoPen);
    // The halo runs from alpha 110 at the centre to 0 at radius 31, so it fades out just inside
    // the 64 px image.
    QRadialGradient glow(c, 31);
    glow.setColorAt(0.0, QColor(colour.red(), colour.green(), colour.blue(), 110));
    glow.setColorAt(1.0, QColor(colour.red(), colour.green(), colour.blue(), 0));
    p.setBrush(glow);
    p.drawEllipse(c, 31, 31);
    const QPainterPath star = StarPath(c, 27, 11.5);
    // The gradient centre is shifted 6 px left and 8 px up, so the lightest part of the star sits
    // towards its top left.
    QRadialGradient fill(c - QPointF(6, 8), 30);
    fill.setColorAt(0.0, Lighter(colour, 0.8));
    fill.setColorAt(0.45, colour);
    fill.setColorAt(1.0, Darker(colour, 0.5));
    p.setPen(QPen(Darker(colour, 0.6), 1.4));
    p.setBrush(fill);
    p.drawPath(star);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    // The gloss star (radii 11 and 4.5) is offset up and left like the fill's highlight, and is
    // drawn after the body so it lies on top.
    p.drawPath(StarPath(c - QPointF(3, 4), 11, 4.5));
    return image;
}

// The gilt frame around the account photos.
QImage PhotoFrame() {
    // With QPainterPath's default odd-even fill, the inner rectangle at 9..207 x 9..257 becomes a
    // hole in the rounded outer rectangle, leaving a gold band about 8 px wide.
    QImage image = NewImage(216, 266);
    QPainter p(&image);
    Antialias(p);
    const QRectF outer(1, 1, 214, 264);
    QLinearGradient gold(outer.topLeft(), outer.bottomRight());
    gold.setColorAt(0.0, QColor(255, 236, 160));
    gold.setColorAt(0.3, QColor(212, 160, 50));
    gold.setColorAt(0.6, QColor(250, 220, 120));
    gold.setColorAt(1.0, QColor(150, 100, 20));
    QPainterPath ring;
    ring.addRoundedRect(outer, 10, 10);
    ring.addRect(QRectF(9, 9, 198, 248));
    p.setPen(QPen(QColor(110, 70, 10), 1.2));
    p.setBrush(gold);
    p.drawPath(ring);
    // The light line follows the outer edge 3 px inside it. The dark line at 8.5 sits on the
    // hole's edge, where a 1 px pen at a half-pixel coordinate covers exactly one pixel row or
    // column.
    p.setPen(QPen(QColor(255, 245, 200, 180), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(outer.adjusted(3, 3, -3, -3), 8, 8);
    p.setPen(QPen(QColor(90, 55, 5), 1.0));
    p.drawRect(QRectF(8.5, 8.5, 199, 249));
    // Small suit ornaments at the corners.
    const std::array<Suit, 4> suits = {Suit::Hearts, Suit::Spades, Suit::Diamonds, Suit::Clubs};
    // Corners 207 and 257 are the image size minus the 9 px band, so each 7 x 7 ornament, shifted
    // by 1, lies within the band.
    const std::array<QPointF, 4> corners = {QPointF(0, 0), QPointF(207, 0), QPointF(0, 257), QPointF(207, 257)};
    for (std::size_t i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        // Odd indices (spades, clubs) are dark and even ones (hearts, diamonds) red; this depends
        // on the order of the suits array above.
        p.setBrush(i % 2 ? QColor(40, 30, 20) : QColor(170, 20, 20));
        p.drawPath(SuitPath(suits[i], QRectF(corners[i] + QPointF(1, 1), QSizeF(7, 7))));
    }
    return image;
}

// The photo of an account without one: a silhouette on a soft background.
QImage EmptyPhoto(bool man) {
    // The vertical background gradient is bluish when man is true and pinkish otherwise.
    QImage image = NewImage(200, 250);
    QPainter p(&image);
    Antialias(p);
    QLinearGradient back(0, 0, 0, 250);
    back.setColorAt(0, man ? QColor(200, 215, 235) : QColor(240, 210, 225));
    back.setColorAt(1, man ? QColor(120, 140, 175) : QColor(190, 140, 170));
    p.fillRect(image.rect(), back);
    const QColor shape = man ? QColor(60, 75, 105) : QColor(110, 60, 90);
    p.setPen(Qt::NoPen);
    p.setBrush(shape);
    // Hair is drawn only for the woman, and before the head, so the head ellipse covers its
    // middle.
    if (!man) {
        QPainterPath hair;
        hair.addRoundedRect(QRectF(55, 38, 90, 130), 42, 42);
        p.drawPath(hair);
    }
    // This lighter brush stays set for the body path too, so head and body share one colour.
    p.setBrush(Lighter(shape, 0.15));
    p.drawEllipse(QPointF(100, 95), man ? 40 : 36, man ? 46 : 44);
    QPainterPath body;
    body.moveTo(22, 250);
    // Two cubics rise from the bottom corners to meet at the neck point (100, 155), giving rounded
    // shoulders.
    body.cubicTo(22, 175, 60, 155, 100, 155);
    body.cubicTo(140, 155, 178, 175, 178, 250);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(QPointF(86, 78), 14, 10);
    return image;
}

// A round badge with a short label: the profile rows' icons. Lettering only, in our own colours.
QImage Badge(QColor colour, const QString& label, double size = 0.52) {
    // The font shrinks for longer labels: pixel size is 24 * size / max(1, length * 0.55). For
    // "OK" at 0.52 that is 12.48 / 1.1 ≈ 11.3, rounded to 11 px; for "i" at 0.7 the divisor stays
    // 1, giving 16.8, rounded to 17 px. An empty label draws only the disc.
    QImage image = NewImage(24, 24);
    QPainter p(&image);
    Antialias(p);
    QRadialGradient fill(QPointF(9, 8), 15);
    fill.setColorAt(0, Lighter(colour, 0.45));
    fill.setColorAt(1, Darker(colour, 0.25));
    p.setPen(QPen(Darker(colour, 0.5), 0.8));
    p.setBrush(fill);
    p.drawEllipse(QRectF(1, 1, 22, 22));
    p.setPen(Qt::white);
    p.setFont(MakeFont(Fonts::Get().sans, 24 * size / std::max(1.0, label.size() * 0.55), true));
    p.drawText(QRectF(1, 1, 22, 22), Qt::AlignCenter, label);
    return image;
}

// Each pictorial badge asks Badge for an empty label, so only the disc is drawn. It then paints a
// white glyph over the disc in the same 24 x 24 coordinates.
QImage PhoneBadge() {
    QImage image = Badge(QColor(40, 150, 70), QString());
    QPainter p(&image);
    Antialias(p);
    QPainterPath handset;
    handset.moveTo(7, 7);
    handset.cubicTo(6, 12, 11, 18, 17, 17);
    handset.lineTo(17, 14.5);
    handset.lineTo(14, 13.5);
    handset.lineTo(12.5, 15);
    handset.cubicTo(10.5, 14, 9.5, 12.5, 9, 11);
    handset.lineTo(10.5, 9.5);
    handset.lineTo(9.5, 6.5);
    handset.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(handset);
    return image;
}

QImage GlobeBadge() {
    QImage image = Badge(QColor(30, 110, 190), QString());
    QPainter p(&image);
    Antialias(p);
    p.setPen(QPen(Qt::white, 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5.5, 5.5, 13, 13));
    // A narrower ellipse inside the circle forms a meridian, and the horizontal line at y = 12
    // forms the equator.
    p.drawEllipse(QRectF(9, 5.5, 6, 13));
    p.drawLine(QPointF(5.5, 12), QPointF(18.5, 12));
    return image;
}

QImage PlaneBadge() {
    QImage image = Badge(QColor(40, 160, 220), QString());
    QPainter p(&image);
    Antialias(p);
    QPainterPath plane;
    plane.moveTo(5, 11.5);
    plane.lineTo(18.5, 6);
    plane.lineTo(16, 18);
    plane.lineTo(11.5, 14.5);
    plane.lineTo(10, 17.5);
    plane.lineTo(9.5, 13.5);
    plane.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(plane);
    return image;
}

QImage PlayBadge() {
    QImage image = Badge(QColor(200, 30, 30), QString());
    QPainter p(&image);
    Antialias(p);
    QPainterPath play;
    play.moveTo(9.5, 7);
    play.lineTo(17.5, 12);
    play.lineTo(9.5, 17);
    play.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(play);
    return image;
}

QImage CameraBadge() {
    QImage image = Badge(QColor(170, 50, 150), QString());
    QPainter p(&image);
    Antialias(p);
    p.setPen(QPen(Qt::white, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 6, 12, 12), 3.5, 3.5);
    p.drawEllipse(QPointF(12, 12), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(15.5, 8.5), 0.9, 0.9);
    return image;
}

QImage BirdBadge() {
    QImage image = Badge(QColor(30, 160, 230), QString());
    QPainter p(&image);
    Antialias(p);
    QPainterPath bird;
    bird.moveTo(5.5, 15.5);
    bird.cubicTo(9, 17, 15, 16, 17, 10);
    bird.lineTo(18.5, 8.5);
    bird.lineTo(16.5, 8.8);
    bird.cubicTo(15, 7, 12, 7.5, 12, 10.5);
    bird.cubicTo(9.5, 10.5, 7.5, 9.5, 6.5, 8);
    bird.cubicTo(6, 10, 7, 12, 8.5, 12.5);
    bird.cubicTo(7.5, 13.5, 6.5, 14.5, 5.5, 15.5);
    bird.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(bird);
    return image;
}

// A stack of points coins: the tower of page "ZuZs".
QImage CoinTower() {
    // Nine coins are drawn from the bottom up, each 10.5 px higher, from y = 112 to 28. The x
    // offset cycles -1.5, 0, +1.5 so the stack looks loose. Each coin is a dark rounded edge with
    // a gradient face ellipse drawn 4 px higher, and later coins cover the ones below.
    QImage image = NewImage(128, 128);
    QPainter p(&image);
    Antialias(p);
    for (int i = 0; i < 9; ++i) {
        const double y = 112 - i * 10.5;
        const double x = 64 + (i % 3 - 1) * 1.5;
        const QRectF edge(x - 38, y - 6, 76, 16);
        p.setPen(QPen(QColor(110, 70, 5), 1.0));
        p.setBrush(QColor(180, 120, 20));
        p.drawRoundedRect(edge, 8, 8);
        QLinearGradient top(x - 38, 0, x + 38, 0);
        top.setColorAt(0, QColor(190, 130, 30));
        top.setColorAt(0.4, QColor(255, 236, 150));
        top.setColorAt(1, QColor(200, 140, 30));
        p.setBrush(top);
        p.drawEllipse(QRectF(x - 38, y - 10, 76, 14));
    }
    // The letter is drawn last, in a box at the top that overlaps the highest coin's face.
    OutlinedText(p, QRectF(24, 2, 80, 40), "Z", MakeFont(Fonts::Get().serif, 30, true), QBrush(QColor(240, 190, 60)),
                 QColor(110, 70, 5), 1.2);
    return image;
}

}  // namespace

// Each picture is stored under a fixed name. Add converts it to ARGB32 and replaces any earlier
// picture of the same name.
void DrawAccountPictures(PictureSet& set) {
    set.Add("StarR0", Star(QColor(220, 30, 30)));
    set.Add("StarY0", Star(QColor(245, 200, 20)));
    set.Add("StarG0", Star(QColor(40, 190, 60)));
    set.Add("GAcFrame", PhotoFrame());
    set.Add("GAcNoM", EmptyPhoto(true));
    set.Add("GAcNoF", EmptyPhoto(false));
    set.Add("GAcName1", Badge(QColor(120, 90, 40), "N1"));
    set.Add("GAcName2", Badge(QColor(150, 110, 50), "N2"));
    set.Add("GAcAbout", Badge(QColor(60, 90, 160), "i", 0.7));
    set.Add("GAcTelephone", PhoneBadge());
    set.Add("GAcEMail", Badge(QColor(200, 120, 20), "@", 0.7));
    set.Add("GAcWebSite", GlobeBadge());
    set.Add("GAcSkype", Badge(QColor(0, 150, 220), "S", 0.7));
    set.Add("GAcOK", Badge(QColor(240, 130, 0), "OK"));
    set.Add("GAcVK", Badge(QColor(70, 110, 170), "VK"));
    set.Add("GAcTelegram", PlaneBadge());
    set.Add("GAcFaceBook", Badge(QColor(60, 90, 160), "f", 0.8));
    set.Add("GAcTwitter", BirdBadge());
    set.Add("GAcInstagramm", CameraBadge());
    set.Add("GAcYouTube", PlayBadge());
    set.Add("GZuZsT128", CoinTower());
}

}  // namespace kavra::art
