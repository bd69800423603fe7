// The items the drawn court figures hold: sceptres, swords, flowers, staffs and the like, drawn
// from the figure's hand upwards.
#include <QPainterPath>
#include <cmath>

#include "../gen-pictures/art.h"
#include "drawn_attire.h"

namespace kavra::libraries::drawn {
namespace {

// Fixed colours for steel, wood and the red of gems, flags and petals. They are the same in every
// set, while the other parts of each item take trim, robe2 or skin from the look.
constexpr QColor kSteel(176, 184, 196);
constexpr QColor kWood(130, 84, 44);
constexpr QColor kRed(200, 30, 36);

// Every shape below is preceded by a call to this, so no item keeps the pen or brush of the one
// before it. `scale` is passed straight to SetOutline for the outline of the next shape.
void Fill(QPainter& painter, const FigureLook& look, const QBrush& brush, double scale = 1.0) {
    SetOutline(painter, look, scale);
    painter.setBrush(brush);
}

void Pole(QPainter& painter, const FigureLook& look, QPointF hand, double top, QColor colour, double width = 2.6) {
    Fill(painter, look, colour, 0.6);
    painter.drawRect(QRectF(hand.x() - width / 2, top, width, hand.y() + 12 - top));
}

// Tall items: a pole or blade that rises from the hand past the shoulder.
void DrawTallItem(QPainter& painter, const FigureLook& look, QPointF hand) {
    // Tall items use fixed heights for their tops (from y 8 up to y -2) and take only x from the
    // hand, so they reach the top however high the hand sits. Items that are not tall fall to
    // default and are left to DrawSmallItem.
    const double x = hand.x();
    switch (look.held) {
        case Held::Sceptre: {
            // The pole starts at y 22, inside the knob drawn next (centre y 19, radius 4, so it
            // spans 15 to 23), so the knob hides the pole's end. The red gem and the star above
            // are layered on in that order.
            Pole(painter, look, hand, 22, look.trim);
            Fill(painter, look, look.trim);
            painter.drawEllipse(QPointF(x, 19), 4, 4);
            Fill(painter, look, kRed, 0.5);
            painter.drawEllipse(QPointF(x, 19), 1.8, 1.8);
            Fill(painter, look, look.trim, 0.6);
            painter.drawPath(art::StarPath(QPointF(x, 12), 4, 1.6, 4, 0));
            break;
        }
        case Held::Sword: {
            // Blade from a point at y 8, widest (2.6 each side) at y 13, narrowing slightly to 2.4
            // where it meets the crossguard just above the hand.
            QPainterPath blade;
            blade.moveTo(x, 8);
            blade.lineTo(x + 2.6, 13);
            blade.lineTo(x + 2.4, hand.y() - 6);
            blade.lineTo(x - 2.4, hand.y() - 6);
            blade.lineTo(x - 2.6, 13);
            blade.closeSubpath();
            // Horizontal gradient across the blade's width: lighter steel on the left edge, darker
            // on the right.
            QLinearGradient shine(x - 3, 0, x + 3, 0);
            shine.setColorAt(0, art::Lighter(kSteel, 0.6));
            shine.setColorAt(1, art::Darker(kSteel, 0.3));
            Fill(painter, look, shine, 0.7);
            painter.drawPath(blade);
            Fill(painter, look, look.trim, 0.7);
            // Crossguard 16 wide, from 7 to 4 units above the hand. The pommel sits 8 below the
            // hand, so the fist drawn later falls between them.
            painter.drawRoundedRect(QRectF(x - 8, hand.y() - 7, 16, 3), 1.5, 1.5);
            painter.drawEllipse(QPointF(x, hand.y() + 8), 2, 2);
            break;
        }
        case Held::Halberd:
        case Held::Spear:
        case Held::Banner:
        case Held::Torch: {
            // These four share one wooden pole from y 10 and differ only in the head drawn on top
            // of it.
            Pole(painter, look, hand, 10, kWood);
            if (look.held == Held::Halberd) {
                QPainterPath head;
                // Halberd head spans y 2 to 22, with the broad blade to the right of the pole and
                // a back spike out to x - 5.
                head.moveTo(x, 2);
                head.lineTo(x + 2, 10);
                head.lineTo(x + 10, 10);
                head.quadTo(x + 12, 17, x + 9, 22);
                head.lineTo(x, 20);
                head.lineTo(x - 5, 16);
                head.lineTo(x - 1, 14);
                head.closeSubpath();
                Fill(painter, look, kSteel, 0.7);
                painter.drawPath(head);
            } else if (look.held == Held::Spear) {
                QPainterPath head;
                // Leaf-shaped point from y 0 to 14, overlapping the pole's top at y 10.
                head.moveTo(x, 0);
                head.quadTo(x + 4.5, 8, x, 14);
                head.quadTo(x - 4.5, 8, x, 0);
                Fill(painter, look, kSteel, 0.7);
                painter.drawPath(head);
            } else if (look.held == Held::Banner) {
                QPainterPath flag;
                // The flag starts at x + 1.3, the right edge of the default 2.6-wide pole, and
                // ends in a swallowtail notched back to x + 18. The ball at y 9 caps the pole.
                flag.moveTo(x + 1.3, 10);
                flag.quadTo(x + 12, 6, x + 22, 12);
                flag.lineTo(x + 18, 18);
                flag.lineTo(x + 22, 24);
                flag.quadTo(x + 12, 19, x + 1.3, 23);
                flag.closeSubpath();
                Fill(painter, look, kRed, 0.7);
                painter.drawPath(flag);
                Fill(painter, look, look.trim, 0.5);
                painter.drawEllipse(QPointF(x, 9), 2, 2);
            } else {
                QPainterPath flame;
                // Flame from a tip at y -2 down to y 12, rising 2 units above y 0. The vertical
                // gradient runs from yellow at the tip to orange at the base.
                flame.moveTo(x, -2);
                flame.cubicTo(x + 7, 6, x + 5, 12, x, 12);
                flame.cubicTo(x - 5, 12, x - 7, 6, x, -2);
                QLinearGradient fire(0, -2, 0, 12);
                fire.setColorAt(0, QColor(255, 230, 90));
                fire.setColorAt(1, QColor(230, 80, 20));
                Fill(painter, look, fire, 0.6);
                painter.drawPath(flame);
            }
            break;
        }
        // Items with no tall part, and Held::SuitSign, draw nothing here.
        default:
            break;
    }
}

// Small items: held at the hand, in front of the chest.
void DrawSmallItem(QPainter& painter, const FigureLook& look, QPointF hand) {
    // Small items are placed from both hand coordinates, so they move with the hand. Parts above
    // the hand use y minus an offset, because screen y grows downwards.
    const double x = hand.x(), y = hand.y();
    switch (look.held) {
        case Held::Flower: {
            painter.setPen(QPen(QColor(40, 120, 40), 1.4));
            // Stem from 4 below the hand, up and to the left, to the flower head at (x - 4, y -
            // 22).
            painter.drawLine(QPointF(x, y + 4), QPointF(x - 4, y - 22));
            Fill(painter, look, QColor(60, 150, 60), 0.5);
            painter.drawEllipse(QRectF(x - 1, y - 12, 7, 3.5));
            Fill(painter, look, kRed, 0.6);
            // Five petals of radius 3, centred 3 units from (x - 4, y - 24) at 0°, 72°, 144°, 216°
            // and 288°. The trim-coloured centre is drawn over them afterwards.
            for (int petal = 0; petal < 5; ++petal) {
                const double angle = petal * 2 * M_PI / 5;
                painter.drawEllipse(QPointF(x - 4 + 3 * std::cos(angle), y - 24 + 3 * std::sin(angle)), 3, 3);
            }
            Fill(painter, look, look.trim, 0.5);
            painter.drawEllipse(QPointF(x - 4, y - 24), 1.8, 1.8);
            break;
        }
        case Held::Orb: {
            // Highlight placed up and to the left of the orb. The sphere has radius 7 and its
            // centre 7 above the hand, so its bottom rests on the hand.
            QRadialGradient shine(QPointF(x - 2, y - 10), 8);
            shine.setColorAt(0, art::Lighter(look.trim, 0.6));
            shine.setColorAt(1, art::Darker(look.trim, 0.3));
            Fill(painter, look, shine);
            painter.drawEllipse(QPointF(x, y - 7), 7, 7);
            painter.drawLine(QPointF(x - 7, y - 7), QPointF(x + 7, y - 7));
            // The cross: an upright from y - 20 to y - 14 (the orb's top) and a crossbar at y -
            // 18.5.
            painter.drawRect(QRectF(x - 0.8, y - 20, 1.6, 6));
            painter.drawRect(QRectF(x - 2.6, y - 18.5, 5.2, 1.4));
            break;
        }
        case Held::Heart: {
            Fill(painter, look, kRed);
            painter.drawPath(art::SuitPath(art::Suit::Hearts, QRectF(x - 8, y - 17, 16, 15)));
            break;
        }
        case Held::Axe: {
            // A short haft, from 26 above the hand to 12 below it (38 units), where the tall poles
            // run from near the top of the box.
            Pole(painter, look, hand, y - 26, kWood);
            QPainterPath blade;
            blade.moveTo(x + 1, y - 25);
            blade.quadTo(x + 12, y - 30, x + 13, y - 20);
            blade.quadTo(x + 12, y - 12, x + 1, y - 16);
            blade.closeSubpath();
            Fill(painter, look, kSteel, 0.7);
            painter.drawPath(blade);
            break;
        }
        case Held::Club: {
            QPainterPath club;
            // Club narrowing from 8 wide near its rounded top at y - 24 to 3.2 wide at the grip,
            // 10 below the hand.
            club.moveTo(x - 1.6, y + 10);
            club.lineTo(x - 4, y - 24);
            club.quadTo(x, y - 30, x + 4, y - 24);
            club.lineTo(x + 1.6, y + 10);
            club.closeSubpath();
            Fill(painter, look, QColor(96, 140, 60), 0.7);
            painter.drawPath(club);
            break;
        }
        case Held::Fan: {
            QPainterPath fan;
            fan.moveTo(x, y);
            // Qt angles run counter-clockwise from 3 o'clock, so a start of 30° and a sweep of
            // 120° make a wedge of radius 14 above the hand, from 30° to 150°.
            fan.arcTo(QRectF(x - 14, y - 14, 28, 28), 30, 120);
            fan.closeSubpath();
            Fill(painter, look, look.robe2, 0.7);
            painter.drawPath(fan);
            painter.setPen(QPen(look.trim, 0.6));
            // Seven ribs at 30°, 50°, ..., 150°, so the outer ribs lie on the edges of the wedge.
            // y is subtracted because screen y grows downwards.
            for (int rib = 0; rib <= 6; ++rib) {
                const double angle = (30 + rib * 20) * M_PI / 180;
                painter.drawLine(QPointF(x, y), QPointF(x + 14 * std::cos(angle), y - 14 * std::sin(angle)));
            }
            break;
        }
        case Held::Glass: {
            QPainterPath glass;
            // Goblet outline: a rim 10 wide at y - 22, a bowl narrowing to a stem 1.2 wide at y -
            // 11, the stem down to y - 3 and the foot at y - 1.
            glass.moveTo(x - 5, y - 22);
            glass.lineTo(x + 5, y - 22);
            glass.quadTo(x + 4, y - 12, x + 0.6, y - 11);
            glass.lineTo(x + 0.6, y - 3);
            glass.lineTo(x + 4, y - 1);
            glass.lineTo(x - 4, y - 1);
            glass.lineTo(x - 0.6, y - 3);
            glass.lineTo(x - 0.6, y - 11);
            glass.quadTo(x - 4, y - 12, x - 5, y - 22);
            // An alpha of 230 leaves the glass slightly see-through over whatever lies behind it.
            Fill(painter, look, QColor(250, 236, 170, 230), 0.6);
            painter.drawPath(glass);
            break;
        }
        case Held::Horn: {
            QPainterPath horn;
            // Curved horn from a mouthpiece near the hand to a flared bell up and to the right,
            // between y - 30 and y - 20.
            horn.moveTo(x - 3, y - 2);
            horn.cubicTo(x - 14, y - 10, x - 6, y - 26, x + 8, y - 24);
            horn.lineTo(x + 10, y - 30);
            horn.lineTo(x + 13, y - 20);
            horn.cubicTo(x, y - 20, x - 6, y - 10, x + 1, y - 4);
            horn.closeSubpath();
            Fill(painter, look, look.trim, 0.7);
            painter.drawPath(horn);
            break;
        }
        default:
            break;
    }
}

}  // namespace

void DrawHeld(QPainter& painter, const FigureLook& look, const Pose& pose, bool fist) {
    // Held::None draws nothing at all, not even the fist.
    if (look.held == Held::None) return;
    // The set's own sign goes in a 26-unit square centred over the hand, with its bottom edge 4
    // above it. With no paintSign, no sign is drawn.
    if (look.held == Held::SuitSign && look.paintSign) {
        look.paintSign(painter, QRectF(pose.hand.x() - 13, pose.hand.y() - 30, 26, 26));
    }
    // Both helpers are called for every item. Their cases do not overlap, so each item except
    // SuitSign is drawn by exactly one of them, and SuitSign falls through both.
    DrawTallItem(painter, look, pose.hand);
    DrawSmallItem(painter, look, pose.hand);
    // The fist is drawn last so that it covers the grip of whatever was drawn.
    if (!fist) return;
    // The fist around the grip.
    Fill(painter, look, look.skin, 0.7);
    painter.drawEllipse(pose.hand, 3.6, 3.2);
}

}  // namespace kavra::libraries::drawn
