// The calendar pictures' sky, nature and people: halo and holy figure, dove, cloud, sun, moon,
// snow, grass, waves, a person and a hand.
#include <QPainterPath>
#include <cmath>

#include "calendar_art.h"

namespace kavra::calendar_art {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Snow, Grass and Waves place their shapes in 0..kUnit on both axes, so they fill the picture only
// when the caller's painter maps that square onto it.
constexpr double kUnit = 100.0;  // the motif box

// Returns the point at distance r from c along an angle in degrees; because Qt's y axis points
// down, growing angles turn clockwise on screen, so 90 lies straight below c.
QPointF Polar(QPointF c, double r, double degrees) {
    const double a = degrees * kPi / 180.0;
    return {c.x() + r * std::cos(a), c.y() + r * std::sin(a)};
}

}  // namespace

// Gold disc of radius r, pale at the centre and deepening to the rim, outlined with a pen 8% of r
// wide; save and restore leave the caller's pen and brush as they were.
void Halo(QPainter& p, QPointF c, double r) {
    p.save();
    QRadialGradient g(c, r);
    g.setColorAt(0, QColor(255, 240, 160));
    g.setColorAt(0.8, QColor(240, 190, 60));
    g.setColorAt(1, QColor(200, 140, 30));
    p.setBrush(g);
    p.setPen(QPen(QColor(160, 110, 20), r * 0.08));
    p.drawEllipse(c, r, r);
    p.restore();
}

void HolyFigure(QPainter& p, QPointF head, double size, QColor mantle, QColor robe) {
    p.save();
    // The halo goes first so the mantle and face painted after it cover its lower part; its radius
    // is 0.28 of size, e.g. 28 for size 100.
    Halo(p, head, size * 0.28);
    const double s = size;
    // Mantle outline, mirrored about the head's x: from above the head down to shoulders at ±0.3s,
    // then out to a hem ±0.42s wide at 1.1s below the head point.
    QPainterPath body;
    body.moveTo(head + QPointF(0, -s * 0.17));
    body.cubicTo(head + QPointF(-s * 0.2, -s * 0.17), head + QPointF(-s * 0.22, s * 0.1),
                 head + QPointF(-s * 0.3, s * 0.3));
    body.lineTo(head + QPointF(-s * 0.42, s * 1.1));
    body.lineTo(head + QPointF(s * 0.42, s * 1.1));
    body.lineTo(head + QPointF(s * 0.3, s * 0.3));
    body.cubicTo(head + QPointF(s * 0.22, s * 0.1), head + QPointF(s * 0.2, -s * 0.17), head + QPointF(0, -s * 0.17));
    // The robe is painted before the mantle and is wider (±0.18s) than the gap cut below (±0.14s),
    // so its sides vanish under the mantle and only its front shows through the opening.
    p.setPen(QPen(art::Darker(robe, 0.5), s * 0.02));
    p.setBrush(robe);
    p.drawRect(QRectF(head.x() - s * 0.18, head.y() + s * 0.6, s * 0.36, s * 0.5));
    // Horizontal shading across ±0.4s with the lightest stop just left of the middle.
    QLinearGradient g(head + QPointF(-s * 0.4, 0), head + QPointF(s * 0.4, 0));
    g.setColorAt(0, art::Darker(mantle, 0.2));
    g.setColorAt(0.45, art::Lighter(mantle, 0.2));
    g.setColorAt(1, art::Darker(mantle, 0.35));
    p.setBrush(g);
    p.setPen(QPen(art::Darker(mantle, 0.5), s * 0.02));
    QPainterPath open;
    open.addRect(QRectF(head.x() - s * 0.14, head.y() + s * 0.55, s * 0.28, s * 0.6));
    p.drawPath(body.subtracted(open));
    // Gold hem and the face.
    p.setPen(QPen(QColor(230, 190, 80), s * 0.03));
    p.drawLine(head + QPointF(-s * 0.14, s * 0.55), head + QPointF(-s * 0.14, s * 1.08));
    p.drawLine(head + QPointF(s * 0.14, s * 0.55), head + QPointF(s * 0.14, s * 1.08));
    p.setPen(QPen(QColor(150, 100, 70), s * 0.015));
    p.setBrush(QColor(232, 190, 150));
    // The face sits 0.02s below the head point and is taller than wide (radii 0.1s by 0.13s).
    p.drawEllipse(head + QPointF(0, s * 0.02), s * 0.1, s * 0.13);
    p.restore();
}

void Dove(QPainter& p, QPointF c, double size, bool facingRight) {
    p.save();
    // All coordinates below are relative to c and draw a right-facing bird; a left-facing one
    // mirrors the x axis rather than using other shapes.
    p.translate(c);
    if (!facingRight) p.scale(-1, 1);
    const double s = size;
    p.setPen(QPen(QColor(120, 130, 150), s * 0.03, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(250, 250, 255));
    QPainterPath body;
    body.moveTo(s * 0.45, -s * 0.12);
    body.cubicTo(s * 0.35, -s * 0.3, s * 0.15, -s * 0.2, s * 0.05, -s * 0.05);
    body.cubicTo(-s * 0.2, s * 0.05, -s * 0.35, s * 0.05, -s * 0.55, s * 0.2);
    body.lineTo(-s * 0.4, s * 0.02);
    body.cubicTo(-s * 0.2, s * 0.25, s * 0.25, s * 0.2, s * 0.35, -s * 0.02);
    body.closeSubpath();
    p.drawPath(body);
    QPainterPath wing;
    wing.moveTo(s * 0.1, -s * 0.05);
    wing.cubicTo(-s * 0.05, -s * 0.35, -s * 0.2, -s * 0.45, -s * 0.35, -s * 0.5);
    wing.cubicTo(-s * 0.25, -s * 0.35, -s * 0.3, -s * 0.2, -s * 0.15, s * 0.05);
    wing.closeSubpath();
    p.drawPath(wing);
    // Beak and eye come last, without outline, over the head end of the body.
    p.setBrush(QColor(240, 170, 40));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF{QPointF(s * 0.44, -s * 0.15), QPointF(s * 0.55, -s * 0.1), QPointF(s * 0.43, -s * 0.08)});
    p.setBrush(QColor(30, 30, 40));
    p.drawEllipse(QPointF(s * 0.34, -s * 0.16), s * 0.025, s * 0.025);
    p.restore();
}

void Cloud(QPainter& p, QPointF c, double w, QColor colour) {
    p.save();
    QPainterPath cloud;
    // Three overlapping puffs; WindingFill and simplified() merge them into one outline, so the
    // pen traces only the outer edge, never the arcs inside. The pen stays 1.0 wide whatever w is.
    cloud.addEllipse(c + QPointF(-w * 0.28, 0), w * 0.24, w * 0.16);
    cloud.addEllipse(c + QPointF(0, -w * 0.08), w * 0.26, w * 0.22);
    cloud.addEllipse(c + QPointF(w * 0.27, w * 0.01), w * 0.22, w * 0.15);
    cloud.setFillRule(Qt::WindingFill);
    p.setPen(QPen(art::Darker(colour, 0.25), 1.0));
    p.setBrush(colour);
    p.drawPath(cloud.simplified());
    p.restore();
}

void Sun(QPainter& p, QPointF c, double r, QColor colour, int rays) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(art::Lighter(colour, 0.2));
    // Each ray is a triangle with its base spanning ±9 degrees on a circle of 0.9r and its tip at
    // 1.55r; rays = 8 puts them 45 degrees apart, and zero or fewer draws none. Rays go first so
    // the disc hides their bases.
    for (int i = 0; i < rays; ++i) {
        const double a = 360.0 * i / rays;
        p.drawPolygon(QPolygonF{Polar(c, r * 0.9, a - 9), Polar(c, r * 1.55, a), Polar(c, r * 0.9, a + 9)});
    }
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.2);
    g.setColorAt(0, art::Lighter(colour, 0.6));
    g.setColorAt(1, colour);
    p.setBrush(g);
    p.setPen(QPen(art::Darker(colour, 0.3), r * 0.06));
    p.drawEllipse(c, r, r);
    p.restore();
}

void Moon(QPainter& p, QPointF c, double r, QColor colour, QColor sky) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, r, r);
    // The crescent comes from painting a sky-coloured disc over the moon, 0.45r right and 0.25r
    // up, so sky has to match what lies behind or the cut-out shows.
    p.setBrush(sky);
    p.drawEllipse(c + QPointF(r * 0.45, -r * 0.25), r * 0.9, r * 0.9);
    p.restore();
}

void Snow(QPainter& p, unsigned seed, int count, QColor colour) {
    art::Noise noise(seed);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < count; ++i) {
        // Each flake takes three values from noise in a fixed order: radius (0.8 plus 1.4 times
        // Unit()), then x, then y, both scaled by kUnit.
        const double r = 0.8 + noise.Unit() * 1.4;
        p.drawEllipse(QPointF(noise.Unit() * kUnit, noise.Unit() * kUnit), r, r);
    }
    p.restore();
}

void Grass(QPainter& p, double y, QColor colour) {
    p.save();
    // The top edge starts at y+4 on the left, rolls through a curve and ends at y-1 on the right;
    // the shape closes along the bottom of the box.
    QPainterPath hill;
    hill.moveTo(0, kUnit);
    hill.lineTo(0, y + 4);
    hill.cubicTo(30, y - 3, 65, y + 5, kUnit, y - 1);
    hill.lineTo(kUnit, kUnit);
    hill.closeSubpath();
    QLinearGradient g(0, y, 0, kUnit);
    g.setColorAt(0, art::Lighter(colour, 0.15));
    g.setColorAt(1, art::Darker(colour, 0.25));
    p.setBrush(g);
    p.setPen(QPen(art::Darker(colour, 0.3), 1.0));
    p.drawPath(hill);
    p.restore();
}

void Waves(QPainter& p, double y, QColor colour, double amplitude) {
    p.save();
    QPainterPath sea;
    sea.moveTo(0, kUnit);
    sea.lineTo(0, y);
    // Each 12.5-wide step adds one crest and one trough, and eight steps end exactly at 100. A
    // quadratic curve reaches only half its control point's offset, so amplitude 4 gives crests 2
    // above y.
    for (double x = 0; x < kUnit; x += 12.5) {
        sea.quadTo(x + 3.1, y - amplitude, x + 6.25, y);
        sea.quadTo(x + 9.4, y + amplitude, x + 12.5, y);
    }
    sea.lineTo(kUnit, kUnit);
    sea.closeSubpath();
    QLinearGradient g(0, y, 0, kUnit);
    g.setColorAt(0, art::Lighter(colour, 0.2));
    g.setColorAt(1, art::Darker(colour, 0.3));
    p.setBrush(g);
    p.setPen(QPen(art::Lighter(colour, 0.6), 1.2));
    p.drawPath(sea);
    p.restore();
}

void Person(QPainter& p, QPointF head, double s, QColor body, QColor skin) {
    p.save();
    p.setPen(QPen(art::Darker(body, 0.5), s * 0.04));
    p.setBrush(body);
    QPainterPath torso;
    // Shoulders at ±0.3s sit 0.28s below the head centre; the neckline's control point at 0.18s
    // bows it upward, and the torso widens to ±0.38s at 1.0s.
    torso.moveTo(head + QPointF(-s * 0.3, s * 0.28));
    torso.quadTo(head + QPointF(0, s * 0.18), head + QPointF(s * 0.3, s * 0.28));
    torso.lineTo(head + QPointF(s * 0.38, s * 1.0));
    torso.lineTo(head + QPointF(-s * 0.38, s * 1.0));
    torso.closeSubpath();
    p.drawPath(torso);
    p.setBrush(skin);
    p.setPen(QPen(art::Darker(skin, 0.45), s * 0.04));
    // Head radius 0.2s, drawn after the torso so it covers the neckline.
    p.drawEllipse(head, s * 0.2, s * 0.2);
    p.restore();
}

void Hand(QPainter& p, QPointF wrist, double angle, double s, QColor skin, QColor sleeve) {
    p.save();
    // After translating and rotating (degrees, clockwise on screen) the arm runs along +x: the
    // sleeve spans -0.9s up to the wrist at 0, the palm 0 to 0.5s ahead of it, and the thumb sits
    // above the palm at -0.34s.
    p.translate(wrist);
    p.rotate(angle);
    p.setPen(QPen(art::Darker(sleeve, 0.5), s * 0.04));
    p.setBrush(sleeve);
    p.drawRect(QRectF(-s * 0.9, -s * 0.2, s * 0.9, s * 0.4));
    p.setBrush(skin);
    p.setPen(QPen(art::Darker(skin, 0.45), s * 0.04));
    p.drawRoundedRect(QRectF(0, -s * 0.22, s * 0.5, s * 0.44), s * 0.15, s * 0.15);
    p.drawRoundedRect(QRectF(s * 0.05, -s * 0.34, s * 0.22, s * 0.16), s * 0.08, s * 0.08);
    p.restore();
}

}  // namespace kavra::calendar_art
