// Suit signs drawn in a unit square (0..1 both ways), scaled evenly into the box they are given.
#include "drawn_suits.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "../gen-pictures/art.h"

namespace kavra::libraries::drawn {
namespace {

// Painting happens after UseUnitBox has scaled the painter, so this width is in unit-square units.
// In a 40-pixel box it draws a line about 1.4 pixels wide. The helpers pass fractions or multiples
// of it for finer or heavier strokes.
constexpr double kLine = 0.035;  // outline width in units of the sign's box

// A fixed gold for hilts, rims, knobs, bands and petal centres, whatever a look's inks are, so
// that gold trim matches across suit systems.
QColor Gold() { return QColor(232, 184, 48); }

// Tall signs (swords, batons) fill a box's height even when it is narrow: they are about a third
// as wide as high.
void UseUnitBox(QPainter& painter, const QRectF& box, bool tall) {
    // A square sign takes the smaller side of the box. A tall one may take up to 2.4 times the
    // width. For example, a box 30 wide and 60 high gives a side of min(60, 72) = 60 when tall,
    // with the square overhanging 15 pixels on each side, and 30 otherwise.
    const double side = tall ? std::min(box.height(), box.width() * 2.4) : std::min(box.width(), box.height());
    // Translating before scaling keeps the centring offset in pixels. Afterwards every coordinate
    // in 0..1 lands in the side-by-side square centred on the box. In the other order, the offset
    // would be scaled too.
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side, side);
}

// Sets both brush and pen, so it replaces whatever the caller set last. The pen it leaves behind
// is what later bare drawEllipse calls stroke with, such as the sword's pommel. Round caps and
// joins keep sharp corners from ending in mitred spikes.
void Outlined(QPainter& painter, const QPainterPath& path, const QBrush& fill, QColor outline, double width = kLine) {
    painter.setBrush(fill);
    painter.setPen(QPen(outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

// The focal point sits up and to the left of the centre by 0.35 of the radius, so the bright spot
// is off-centre. For radius 0.46 about (0.5, 0.5), the focus is near (0.34, 0.34). The colour is
// light at the focus, base at 60% of the radius and darker at the rim.
QRadialGradient Shine(QColor base, QPointF centre, double radius) {
    QRadialGradient gradient(centre, radius, centre - QPointF(radius * 0.35, radius * 0.35));
    gradient.setColorAt(0.0, art::Lighter(base, 0.55));
    gradient.setColorAt(0.6, base);
    gradient.setColorAt(1.0, art::Darker(base, 0.25));
    return gradient;
}

void PaintFrench(QPainter& painter, const SuitLook& look, int suit, bool simple) {
    static constexpr art::Suit kSuits[] = {art::Suit::Hearts, art::Suit::Diamonds, art::Suit::Clubs, art::Suit::Spades};
    const QPainterPath path = art::SuitPath(kSuits[suit], QRectF(0.06, 0.04, 0.88, 0.92));
    const QColor ink = look.ink[static_cast<std::size_t>(suit)];
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPath(path);
    if (simple) return;
    // A faint sheen on the upper left, as on lacquered cards.
    QRadialGradient sheen(QPointF(0.34, 0.3), 0.42);
    // Drawing the same path a second time with white that fades from alpha 70 to 0 over radius
    // 0.42 brightens only what lies within 0.42 of (0.34, 0.3). Beyond that the brush is fully
    // transparent, and the pen is still NoPen, so the rest keeps the plain ink.
    sheen.setColorAt(0.0, QColor(255, 255, 255, 70));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setBrush(sheen);
    painter.drawPath(path);
}

// Takes its gold from look.ink[1], the second suit's ink. Both styles start from a disc of radius
// 0.46, which leaves a 0.04 margin for the outline.
void PaintCoin(QPainter& painter, const SuitLook& look, bool italian, bool simple) {
    const QColor gold = look.ink[1];
    const QPointF centre(0.5, 0.5);
    QPainterPath disc;
    disc.addEllipse(centre, 0.46, 0.46);
    if (italian) {
        // Italian coins: a red rim around a golden flower.
        Outlined(painter, disc, QColor(196, 40, 36), look.outline);
        QPainterPath inner;
        inner.addEllipse(centre, 0.34, 0.34);
        Outlined(painter, inner, Shine(gold, centre, 0.34), look.outline);
        if (simple) return;
        painter.setBrush(QColor(196, 40, 36));
        painter.setPen(QPen(look.outline, kLine * 0.6));
        // Six petals, each an ellipse 0.06 by 0.13 centred 0.15 above the coin's centre, turned in
        // 60-degree steps about that centre. save and restore undo each translate and rotate, so
        // the next petal starts again from the unit box.
        for (int petal = 0; petal < 6; ++petal) {
            painter.save();
            painter.translate(centre);
            painter.rotate(petal * 60.0);
            painter.drawEllipse(QPointF(0, -0.15), 0.06, 0.13);
            painter.restore();
        }
        // The centre bud is stroked with the thin outline pen still set from the petals.
        painter.setBrush(Gold());
        painter.drawEllipse(centre, 0.07, 0.07);
        return;
    }
    Outlined(painter, disc, Shine(gold, centre, 0.46), look.outline);
    if (simple) return;
    // An unfilled, darker ring at radius 0.34 marks an inner edge inside the 0.46 rim.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(art::Darker(gold, 0.35), kLine * 0.8));
    painter.drawEllipse(centre, 0.34, 0.34);
    // A sun in the middle, as the Spanish "oros" show.
    painter.setPen(QPen(look.outline, kLine * 0.6));
    painter.setBrush(QColor(200, 60, 40));
    painter.drawPath(art::StarPath(centre, 0.26, 0.13, 8, -90));
    // A shiny disc of radius 0.11 covers the middle of the star.
    painter.setBrush(Shine(gold, centre, 0.12));
    painter.drawEllipse(centre, 0.11, 0.11);
    painter.setPen(Qt::NoPen);
    painter.setBrush(art::Darker(gold, 0.4));
    // Sixteen dots, one every pi/8 radians (22.5 degrees), on a circle of radius 0.4, between the
    // 0.34 ring and the rim. The first dot, at angle 0, sits at (0.9, 0.5).
    for (int dot = 0; dot < 16; ++dot) {
        const double angle = dot * M_PI / 8;
        painter.drawEllipse(QPointF(0.5 + 0.4 * std::cos(angle), 0.5 + 0.4 * std::sin(angle)), 0.018, 0.018);
    }
}

// Uses look.ink[0] for the bowl. The drawing order matters: the stem comes first, then the bowl
// over the stem's top end, then the gold knot, then either the lid or the dark mouth. The jewelled
// band comes last and only in full detail.
void PaintCup(QPainter& painter, const SuitLook& look, bool italian, bool simple) {
    const QColor body = look.ink[0];
    QPainterPath bowl;
    // Each bowl runs from the left end of the rim down to a short flat base, x 0.44..0.56 for the
    // Italian bowl and 0.46..0.54 for the other, and back up. closeSubpath then draws the straight
    // rim.
    if (italian) {
        // A wide vase with a lid, as on Italian cups.
        bowl.moveTo(0.2, 0.2);
        bowl.cubicTo(0.12, 0.42, 0.3, 0.58, 0.44, 0.6);
        bowl.lineTo(0.56, 0.6);
        bowl.cubicTo(0.7, 0.58, 0.88, 0.42, 0.8, 0.2);
        bowl.closeSubpath();
    } else {
        bowl.moveTo(0.16, 0.14);
        bowl.cubicTo(0.16, 0.42, 0.34, 0.56, 0.46, 0.58);
        bowl.lineTo(0.54, 0.58);
        bowl.cubicTo(0.66, 0.56, 0.84, 0.42, 0.84, 0.14);
        bowl.closeSubpath();
    }
    QPainterPath stem;
    // The stem begins at y 0.58, at or above the bowl's base, so the bowl drawn afterwards hides
    // the joint. It widens into a foot from x 0.22 to 0.78 at y 0.95.
    stem.moveTo(0.45, 0.58);
    stem.lineTo(0.43, 0.8);
    stem.quadTo(0.26, 0.84, 0.22, 0.95);
    stem.lineTo(0.78, 0.95);
    stem.quadTo(0.74, 0.84, 0.57, 0.8);
    stem.lineTo(0.55, 0.58);
    stem.closeSubpath();
    // The gradient runs across the cup in unit coordinates, from x 0.1 to 0.9. Its light stop at
    // 0.35 falls near x 0.38, so the metal looks lit from the left.
    QLinearGradient metal(0.1, 0, 0.9, 0);
    metal.setColorAt(0.0, art::Darker(Gold(), 0.2));
    metal.setColorAt(0.35, art::Lighter(Gold(), 0.45));
    metal.setColorAt(1.0, art::Darker(Gold(), 0.35));
    Outlined(painter, stem, metal, look.outline);
    QLinearGradient bowlFill(0.1, 0, 0.9, 0);
    bowlFill.setColorAt(0.0, art::Darker(body, 0.25));
    bowlFill.setColorAt(0.35, art::Lighter(body, 0.3));
    bowlFill.setColorAt(1.0, art::Darker(body, 0.35));
    Outlined(painter, bowl, bowlFill, look.outline);
    // The gold knot on the stem is stroked with the outline pen left by the bowl's Outlined call.
    painter.setBrush(Gold());
    painter.drawEllipse(QPointF(0.5, 0.69), 0.09, 0.05);
    // The lid is a closed arc from (0.22, 0.2) to (0.78, 0.2) that sits on the Italian rim. Its
    // knob at 143 is filled with the metal gradient that Outlined has just set, not with plain
    // gold.
    if (italian) {
        QPainterPath lid;
        lid.moveTo(0.22, 0.2);
        lid.quadTo(0.5, 0.02, 0.78, 0.2);
        lid.closeSubpath();
        Outlined(painter, lid, metal, look.outline);
        painter.drawEllipse(QPointF(0.5, 0.07), 0.05, 0.05);
    } else {
        // Without a lid, a dark flat ellipse at the rim's height, y 0.14, shows the open mouth of
        // the cup.
        painter.setBrush(art::Darker(body, 0.45));
        painter.drawEllipse(QPointF(0.5, 0.14), 0.34, 0.05);
    }
    if (simple) return;
    // A band of gold with three jewels across the bowl.
    painter.setPen(QPen(Gold(), 0.05));
    painter.drawLine(QPointF(0.22, 0.32), QPointF(0.78, 0.32));
    painter.setPen(QPen(look.outline, kLine * 0.5));
    painter.setBrush(QColor(40, 90, 200));
    for (const double x : {0.34, 0.5, 0.66}) painter.drawEllipse(QPointF(x, 0.32), 0.035, 0.035);
}

// Uses look.ink[3] for the steel. The blade ends at y 0.7, where the guard begins, and the guard
// is drawn after the blade so that it covers the join.
void PaintSword(QPainter& painter, const SuitLook& look, bool italian, bool simple) {
    const QColor steel = look.ink[3];
    QPainterPath blade;
    // Two curves run from the hilt to a tip at (0.66, 0.02) and back, giving a blade 0.08 wide at
    // the hilt that bows to the right.
    if (italian) {
        // A scimitar bowing to the right.
        blade.moveTo(0.47, 0.7);
        blade.cubicTo(0.42, 0.45, 0.5, 0.2, 0.66, 0.02);
        blade.cubicTo(0.64, 0.25, 0.6, 0.48, 0.55, 0.7);
        blade.closeSubpath();
    } else {
        // A straight blade with its point at (0.5, 0.02), shoulders at y 0.12 and a slight taper
        // to 0.11 wide at the hilt.
        blade.moveTo(0.5, 0.02);
        blade.lineTo(0.56, 0.12);
        blade.lineTo(0.555, 0.7);
        blade.lineTo(0.445, 0.7);
        blade.lineTo(0.44, 0.12);
        blade.closeSubpath();
    }
    // The gradient spans the blade's width, x 0.42 to 0.6, light on its left edge.
    QLinearGradient shine(0.42, 0, 0.6, 0);
    shine.setColorAt(0.0, art::Lighter(steel, 0.6));
    shine.setColorAt(0.5, steel);
    shine.setColorAt(1.0, art::Darker(steel, 0.3));
    Outlined(painter, blade, shine, look.outline);
    // The fuller line down the middle suits only the straight blade, so the scimitar never gets
    // it, and simple mode leaves it out too.
    if (!simple && !italian) {
        painter.setPen(QPen(art::Darker(steel, 0.35), kLine * 0.5));
        painter.drawLine(QPointF(0.5, 0.12), QPointF(0.5, 0.66));
    }
    QPainterPath guard;
    // The guard is a curved bar spanning about x 0.2..0.8. Its four quadratic curves end where
    // they started, so it closes without closeSubpath.
    guard.moveTo(0.24, 0.7);
    guard.quadTo(0.5, 0.66, 0.76, 0.7);
    guard.quadTo(0.8, 0.76, 0.74, 0.77);
    guard.quadTo(0.5, 0.73, 0.26, 0.77);
    guard.quadTo(0.2, 0.76, 0.24, 0.7);
    Outlined(painter, guard, Gold(), look.outline);
    QPainterPath grip;
    // The grip starts at y 0.76, inside the guard's lower edge, so there is no gap between them.
    grip.addRoundedRect(QRectF(0.455, 0.76, 0.09, 0.14), 0.02, 0.02);
    Outlined(painter, grip, QColor(150, 40, 30), look.outline);
    // The pommel, just below the grip, is stroked with the outline pen left by the grip's Outlined
    // call.
    painter.setBrush(Gold());
    painter.drawEllipse(QPointF(0.5, 0.935), 0.05, 0.045);
}

// Uses look.ink[2] for the wood. In the Italian style, simple changes nothing: the bands and end
// caps are drawn, and the function returns before the simple check.
void PaintBaton(QPainter& painter, const SuitLook& look, bool italian, bool simple) {
    const QColor wood = look.ink[2];
    QPainterPath club;
    if (italian) {
        // A straight staff with turned ends.
        club.addRoundedRect(QRectF(0.445, 0.08, 0.11, 0.84), 0.05, 0.05);
    } else {
        // A knotty cudgel, thick and rounded at the top, narrowing to the grip.
        club.moveTo(0.45, 0.97);
        club.cubicTo(0.42, 0.75, 0.33, 0.4, 0.31, 0.2);
        club.cubicTo(0.3, 0.04, 0.7, 0.04, 0.69, 0.2);
        club.cubicTo(0.67, 0.4, 0.58, 0.75, 0.55, 0.97);
        club.closeSubpath();
    }
    QLinearGradient grain(0.35, 0, 0.65, 0);
    grain.setColorAt(0.0, art::Darker(wood, 0.3));
    grain.setColorAt(0.4, art::Lighter(wood, 0.3));
    grain.setColorAt(1.0, art::Darker(wood, 0.4));
    Outlined(painter, club, grain, look.outline);
    if (italian) {
        painter.setPen(QPen(look.outline, kLine * 0.6));
        painter.setBrush(QColor(196, 40, 36));
        // Two red bands, 0.05 high, at y 0.2 and 0.75, slightly wider than the 0.11 staff.
        painter.drawRect(QRectF(0.43, 0.2, 0.14, 0.05));
        painter.drawRect(QRectF(0.43, 0.75, 0.14, 0.05));
        painter.setBrush(Gold());
        // The gold ends are centred on the staff's top and bottom edges, y 0.08 and 0.92, so each
        // cap straddles its rounded end.
        painter.drawEllipse(QPointF(0.5, 0.08), 0.07, 0.05);
        painter.drawEllipse(QPointF(0.5, 0.92), 0.07, 0.05);
        return;
    }
    if (simple) return;
    // Cut twigs with a fresh leaf, and knots in the bark.
    painter.setPen(QPen(look.outline, kLine * 0.7, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0.34, 0.34), QPointF(0.24, 0.28));
    painter.drawLine(QPointF(0.64, 0.5), QPointF(0.74, 0.44));
    painter.setBrush(QColor(80, 150, 60));
    // After the translate, the leaf ellipse is centred on the origin, so rotate turns it about its
    // own centre. The opposite angles of -30 and 30 degrees mirror the two leaves.
    painter.save();
    painter.translate(0.23, 0.27);
    painter.rotate(-30);
    painter.drawEllipse(QRectF(-0.07, -0.03, 0.14, 0.06));
    painter.restore();
    painter.save();
    painter.translate(0.75, 0.43);
    painter.rotate(30);
    painter.drawEllipse(QRectF(-0.07, -0.03, 0.14, 0.06));
    painter.restore();
    painter.setBrush(art::Darker(wood, 0.35));
    for (const QPointF knot : {QPointF(0.5, 0.16), QPointF(0.44, 0.42), QPointF(0.53, 0.66)})
        painter.drawEllipse(knot, 0.04, 0.028);
}

// A shaded heart from look.ink[0], lit from (0.5, 0.45); simple drops only the white gloss spot.
void PaintGermanHeart(QPainter& painter, const SuitLook& look, bool simple) {
    const QPainterPath path = art::SuitPath(art::Suit::Hearts, QRectF(0.08, 0.06, 0.84, 0.88));
    Outlined(painter, path, Shine(look.ink[0], QPointF(0.5, 0.45), 0.5), look.outline);
    if (simple) return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 120));
    painter.drawEllipse(QPointF(0.3, 0.28), 0.08, 0.05);
}

// Uses look.ink[3]. The stem is drawn before the leaf, which ends at y 0.8, so the leaf's outline
// covers the stem's top end at 0.78.
void PaintLeaf(QPainter& painter, const SuitLook& look, bool simple) {
    QPainterPath leaf;
    leaf.moveTo(0.5, 0.04);
    leaf.cubicTo(0.7, 0.2, 0.9, 0.42, 0.82, 0.62);
    leaf.cubicTo(0.76, 0.74, 0.6, 0.78, 0.52, 0.8);
    leaf.lineTo(0.48, 0.8);
    leaf.cubicTo(0.4, 0.78, 0.24, 0.74, 0.18, 0.62);
    leaf.cubicTo(0.1, 0.42, 0.3, 0.2, 0.5, 0.04);
    leaf.closeSubpath();
    QLinearGradient green(0.2, 0, 0.8, 0);
    green.setColorAt(0.0, art::Lighter(look.ink[3], 0.25));
    green.setColorAt(0.5, look.ink[3]);
    green.setColorAt(1.0, art::Darker(look.ink[3], 0.3));
    painter.setPen(QPen(look.outline, kLine * 1.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0.5, 0.78), QPointF(0.5, 0.97));
    Outlined(painter, leaf, green, look.outline);
    if (simple) return;
    painter.setPen(QPen(art::Darker(look.ink[3], 0.45), kLine * 0.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0.5, 0.12), QPointF(0.5, 0.78));
    // Three pairs of veins, each running up and out from a point 0.08 lower on the midrib to x
    // 0.32 and 0.68. For y 0.3, both lines start at (0.5, 0.38).
    for (const double y : {0.3, 0.45, 0.6}) {
        painter.drawLine(QPointF(0.5, y + 0.08), QPointF(0.32, y));
        painter.drawLine(QPointF(0.5, y + 0.08), QPointF(0.68, y));
    }
}

// Uses look.ink[2]. The nut is drawn first, with its flat top at y 0.46, and the cap reaching down
// to y 0.5 covers that edge.
void PaintAcorn(QPainter& painter, const SuitLook& look, bool simple) {
    QPainterPath nut;
    nut.moveTo(0.27, 0.46);
    nut.cubicTo(0.27, 0.78, 0.42, 0.94, 0.5, 0.96);
    nut.cubicTo(0.58, 0.94, 0.73, 0.78, 0.73, 0.46);
    nut.closeSubpath();
    Outlined(painter, nut, Shine(look.ink[2], QPointF(0.5, 0.66), 0.3), look.outline);
    QPainterPath cap;
    cap.moveTo(0.2, 0.5);
    cap.cubicTo(0.2, 0.26, 0.34, 0.2, 0.5, 0.2);
    cap.cubicTo(0.66, 0.2, 0.8, 0.26, 0.8, 0.5);
    cap.quadTo(0.5, 0.44, 0.2, 0.5);
    const QColor capColour = art::Darker(look.ink[2], 0.45);
    Outlined(painter, cap, capColour, look.outline);
    painter.setPen(QPen(look.outline, kLine * 1.3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0.5, 0.2), QPointF(0.54, 0.06));
    if (simple) return;
    // The hatch lines run past the cap on both sides, and clipping to the cap's path keeps only
    // the parts inside it. d goes from -0.4 in steps of 0.09 while below 0.8: 14 steps, each
    // drawing one line of each slant. restore lifts the clip before the highlight.
    painter.save();
    painter.setClipPath(cap);
    painter.setPen(QPen(art::Darker(capColour, 0.4), kLine * 0.5));
    for (double d = -0.4; d < 0.8; d += 0.09) {
        painter.drawLine(QPointF(0.1 + d, 0.56), QPointF(0.4 + d, 0.16));
        painter.drawLine(QPointF(0.1 + d, 0.16), QPointF(0.4 + d, 0.56));
    }
    painter.restore();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.drawEllipse(QPointF(0.4, 0.62), 0.04, 0.1);
}

// Uses look.ink[1]. The hanging loop (y 0.1..0.22) is drawn unfilled before the ball, whose top is
// at y 0.2, so the ball covers the bottom of the loop.
void PaintBell(QPainter& painter, const SuitLook& look, bool simple) {
    const QColor metal = look.ink[1];
    const QPointF centre(0.5, 0.56);
    QPainterPath ball;
    ball.addEllipse(centre, 0.36, 0.36);
    painter.setPen(QPen(look.outline, kLine * 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(0.5, 0.16), 0.07, 0.06);
    Outlined(painter, ball, Shine(metal, centre, 0.36), look.outline);
    // The band around the middle, red with gold edges.
    painter.save();
    // The band rectangle is wider than the ball; clipping to the ball's path trims its ends to the
    // ball's curve, and restore removes the clip again.
    painter.setClipPath(ball);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(196, 36, 30));
    painter.drawRect(QRectF(0.1, 0.49, 0.8, 0.12));
    painter.restore();
    // A filled dot and a short line below it, both in the outline colour, drawn in full and simple
    // modes alike.
    painter.setPen(QPen(look.outline, kLine * 0.7));
    painter.setBrush(look.outline);
    painter.drawEllipse(QPointF(0.5, 0.8), 0.05, 0.05);
    painter.drawLine(QPointF(0.5, 0.84), QPointF(0.5, 0.91));
    if (simple) return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 130));
    painter.drawEllipse(QPointF(0.38, 0.38), 0.07, 0.05);
}

}  // namespace

// Only suits 2 and 3 of the Spanish and Italian systems count as tall. Every French and German
// sign gets a square box.
bool IsTallSign(SuitSystem system, int suit) {
    if (system == SuitSystem::Spanish || system == SuitSystem::Italian) return suit == 2 || suit == 3;
    return false;
}

// save and restore around the whole drawing keep the unit-box transform and any pen or brush the
// helpers leave from reaching the caller's painter. In the Latin and German branches, any suit
// other than 0, 1 or 2 falls through to the last sign, the sword or the leaf.
void PaintSuit(QPainter& painter, const SuitLook& look, int suit, const QRectF& box, bool simple) {
    painter.save();
    art::Antialias(painter);
    UseUnitBox(painter, box, IsTallSign(look.system, suit));
    // Only the Italian system sets this flag; Spanish signs are drawn with it false.
    const bool italian = look.system == SuitSystem::Italian;
    switch (look.system) {
        case SuitSystem::French:
            PaintFrench(painter, look, suit, simple);
            break;
        case SuitSystem::Spanish:
        case SuitSystem::Italian:
            if (suit == 0) PaintCup(painter, look, italian, simple);
            else if (suit == 1) PaintCoin(painter, look, italian, simple);
            else if (suit == 2) PaintBaton(painter, look, italian, simple);
            else PaintSword(painter, look, italian, simple);
            break;
        case SuitSystem::German:
            if (suit == 0) PaintGermanHeart(painter, look, simple);
            else if (suit == 1) PaintBell(painter, look, simple);
            else if (suit == 2) PaintAcorn(painter, look, simple);
            else PaintLeaf(painter, look, simple);
            break;
    }
    painter.restore();
}

}  // namespace kavra::libraries::drawn
