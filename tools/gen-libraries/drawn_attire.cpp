// Headwear, collars and the items the drawn court figures hold.
#include "drawn_attire.h"

#include <QPainterPath>
#include <cmath>

#include "../gen-pictures/art.h"

namespace kavra::libraries::drawn {
namespace {

// Fixed colours shared by the collars and headwear; unlike hatColour, trim and robe2, these do not
// change with the figure's look.
constexpr QColor kSteel(176, 184, 196);
constexpr QColor kWhite(250, 248, 240);
constexpr QColor kRed(200, 30, 36);
constexpr QColor kJewelBlue(40, 90, 210);

// Sets the outline pen and the fill brush together, so each shape below needs only this call
// before it is drawn. The scale multiplies look.line, so detail shapes get a thinner outline: with
// a line width of 2, a scale of 0.5 gives a 1-unit outline on a jewel.
void Fill(QPainter& painter, const FigureLook& look, const QBrush& brush, double scale = 1.0) {
    SetOutline(painter, look, scale);
    painter.setBrush(brush);
}

// Builds a vertical metallic shine: lightened at y = top, the base colour halfway down, darkened
// at y = bottom. The ends are in painter coordinates, so callers pass the y-extent of the shape
// they are filling, or the shine will not line up with it.
QLinearGradient Metal(QColor base, double top, double bottom) {
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0.0, art::Lighter(base, 0.5));
    gradient.setColorAt(0.5, base);
    gradient.setColorAt(1.0, art::Darker(base, 0.3));
    return gradient;
}

// A round jewel of the given radius centred on the point, outlined at half the figure's line
// width.
void Jewel(QPainter& painter, const FigureLook& look, QPointF at, double radius, QColor colour) {
    Fill(painter, look, colour, 0.5);
    painter.drawEllipse(at, radius, radius);
}

// Crowns of every kind: a band with points, jewels and, for the tall one, arches and a cross.
void DrawCrown(QPainter& painter, const FigureLook& look, const Pose& pose) {
    // The top of the head ellipse is the crown's baseline. The half-width gets 1.5 extra so the
    // band overhangs the head, and rise is how far the points climb above that baseline.
    const double x = pose.head.x(), top = pose.head.y() - pose.headRy;
    const double half = pose.headRx + 1.5;
    const bool tall = look.hat == Headwear::TallCrown;
    const bool radiant = look.hat == Headwear::RadiantCrown;
    const bool hearts = look.hat == Headwear::HeartCrown;
    const double rise = tall ? 16 : 11;
    const QColor gold = look.hatColour;
    if (radiant) {
        // A sun of rays behind the band.
        QPainterPath rays;
        // Nine rays run from angle pi to 2*pi. Y grows downward, so the negative sine puts them
        // above the band. Ray 0 points left, and ray 4 at 3*pi/2 points straight up with its tip
        // at top + 3 - (rise + 6), which is top - 14 for rise 11. Each ray is a thin triangle with
        // a 4-unit base on a flat ellipse around the head.
        for (int ray = 0; ray <= 8; ++ray) {
            const double angle = M_PI + ray * M_PI / 8;
            const QPointF base(x + half * std::cos(angle), top + 3 + 4 * std::sin(angle));
            rays.moveTo(base + QPointF(-2, 0));
            rays.lineTo(x + (half + 8) * std::cos(angle), top + 3 + (rise + 6) * std::sin(angle));
            rays.lineTo(base + QPointF(2, 0));
        }
        // The rays are filled before the crown is built, so the band and points painted next cover
        // the ray bases.
        Fill(painter, look, Metal(gold, top - rise - 6, top + 4));
        painter.drawPath(rays);
    }
    QPainterPath crown;
    crown.moveTo(x - half, top + 5);
    // Heart crowns get three wider points so the heart shapes at their tips have room.
    const int points = hearts ? 3 : 5;
    for (int p = 0; p < points; ++p) {
        // The band is split into equal slots and each point sits at the centre of its slot. With
        // half 15 and five points the slots are 6 wide, giving px = x-12, x-6, x, x+6, x+12; the
        // valleys either side lie 0.6 of a half-slot (1.8 units) away at top + 1.
        const double px = x - half + (p + 0.5) * 2 * half / points;
        crown.lineTo(px - half / points * 0.6, top + 1);
        // Even-indexed points reach the full rise and odd ones reach 75% of it. With five points
        // the two outer points and the centre point stand tallest: 11 units against 8.25 when rise
        // is 11.
        crown.lineTo(px, top - rise * (p % 2 == 0 ? 1.0 : 0.75));
        crown.lineTo(px + half / points * 0.6, top + 1);
    }
    // The outline comes down the right edge to top + 9, runs back along the bottom and closes,
    // which gives the solid band under the points.
    crown.lineTo(x + half, top + 5);
    crown.lineTo(x + half, top + 9);
    crown.lineTo(x - half, top + 9);
    crown.closeSubpath();
    Fill(painter, look, Metal(gold, top - rise, top + 9));
    painter.drawPath(crown);
    // This loop must compute the same px and tip height as the outline loop, or the ornaments will
    // float off the points.
    for (int p = 0; p < points; ++p) {
        const double px = x - half + (p + 0.5) * 2 * half / points;
        const QPointF tip(px, top - rise * (p % 2 == 0 ? 1.0 : 0.75));
        if (hearts) {
            Fill(painter, look, kRed, 0.5);
            // Each heart sits in a 7 by 7 box centred on the tip, reaching 6 units above it.
            painter.drawPath(art::SuitPath(art::Suit::Hearts, QRectF(tip.x() - 3.5, tip.y() - 6, 7, 7)));
        } else {
            Jewel(painter, look, tip, 1.6, p % 2 == 0 ? kWhite : kRed);
        }
    }
    // A large red stone at the centre of the band with two smaller blue ones either side, all at
    // the same height inside the band.
    Jewel(painter, look, QPointF(x, top + 5.5), 2.2, kRed);
    Jewel(painter, look, QPointF(x - half * 0.55, top + 5.5), 1.6, kJewelBlue);
    Jewel(painter, look, QPointF(x + half * 0.55, top + 5.5), 1.6, kJewelBlue);
    // Only the tall crown gets an orb and cross. The orb of radius 3 sits between top - rise - 6
    // and top - rise, so it rests on the centre point, and the cross rises to top - rise - 10. The
    // metal gradient spans that same range.
    if (tall) {
        Fill(painter, look, Metal(gold, top - rise - 9, top - rise));
        painter.drawEllipse(QPointF(x, top - rise - 3), 3, 3);
        painter.drawRect(QRectF(x - 0.8, top - rise - 10, 1.6, 5));
        painter.drawRect(QRectF(x - 2.4, top - rise - 8.5, 4.8, 1.4));
    }
}

void DrawSmallHeadwear(QPainter& painter, const FigureLook& look, const Pose& pose) {
    const double x = pose.head.x(), top = pose.head.y() - pose.headRy;
    // Unlike the crowns, these pieces use the bare head half-width, so they sit within the head's
    // outline.
    const double half = pose.headRx;
    switch (look.hat) {
        case Headwear::Tiara: {
            QPainterPath tiara;
            // The tiara is a crescent between two curves that share their end points. The outer
            // curve is pulled up to top - 8 and the inner one only to top - 2, so the filled lens
            // is thickest at the middle.
            tiara.moveTo(x - half * 0.8, top + 4);
            tiara.quadTo(x, top - 8, x + half * 0.8, top + 4);
            tiara.quadTo(x, top - 2, x - half * 0.8, top + 4);
            Fill(painter, look, Metal(look.hatColour, top - 8, top + 4));
            painter.drawPath(tiara);
            Jewel(painter, look, QPointF(x, top - 3), 2.2, kJewelBlue);
            Jewel(painter, look, QPointF(x - 4.5, top - 0.5), 1.3, kWhite);
            Jewel(painter, look, QPointF(x + 4.5, top - 0.5), 1.3, kWhite);
            break;
        }
        case Headwear::Coronet: {
            Fill(painter, look, Metal(look.hatColour, top - 2, top + 4));
            painter.drawRoundedRect(QRectF(x - half, top, 2 * half, 4), 1.5, 1.5);
            // Five pearls spaced 0.45 of the half-width apart; the outermost sit at 0.9 of the
            // half-width, so they stay on the band.
            for (int p = -2; p <= 2; ++p) Jewel(painter, look, QPointF(x + p * half * 0.45, top - 1.5), 1.5, kWhite);
            break;
        }
        case Headwear::BunnyEars: {
            Fill(painter, look, look.hatColour);
            for (const double side : {-1.0, 1.0}) {
                painter.save();
                // Each ear is drawn in its own frame, moved to the ear's base and tilted 12
                // degrees outward. The ellipse then extends upward 22 units from the base, and
                // save and restore keep the tilt from reaching the next ear.
                painter.translate(x + side * half * 0.45, top + 2);
                painter.rotate(side * 12);
                painter.drawEllipse(QRectF(-4, -22, 8, 24));
                painter.setBrush(art::Lighter(look.robe2, 0.4));
                painter.drawEllipse(QRectF(-2, -19, 4, 17));
                painter.restore();
                painter.setBrush(look.hatColour);
            }
            // The headband is drawn last so it covers the bottoms of both ears.
            painter.drawRoundedRect(QRectF(x - half, top, 2 * half, 3), 1.5, 1.5);
            break;
        }
        case Headwear::Kerchief: {
            QPainterPath scarf;
            // The scarf starts on each side at head-centre height plus 2, so it frames the face.
            // It passes over the crown at top - 5, and its lower edge curves back through top + 4
            // to close the shape.
            scarf.moveTo(x - half - 2, pose.head.y() + 2);
            scarf.quadTo(x - half - 3, top - 5, x, top - 5);
            scarf.quadTo(x + half + 3, top - 5, x + half + 2, pose.head.y() + 2);
            scarf.quadTo(x, top + 4, x - half - 2, pose.head.y() + 2);
            Fill(painter, look, look.hatColour);
            painter.drawPath(scarf);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kWhite);
            // Five white dots without an outline, 4 units apart from x - 8 to x + 8, alternately
            // raised and lowered by 2 units to give a scattered look.
            for (int dot = 0; dot < 5; ++dot) painter.drawEllipse(QPointF(x - 8 + dot * 4, top - 1 + (dot % 2) * 2), 0.9, 0.9);
            break;
        }
        default:
            break;
    }
}

// Handles the softer hats. Any value not listed here draws nothing, so a new Headwear value routed
// here by DrawHeadwear's default needs its own case.
void DrawHat(QPainter& painter, const FigureLook& look, const Pose& pose) {
    const double x = pose.head.x(), top = pose.head.y() - pose.headRy;
    const double half = pose.headRx;
    const QColor felt = look.hatColour;
    switch (look.hat) {
        // Beret and feather cap share a shape and differ only in plume colour. The order is felt,
        // then band, then plume, so the plume overlaps the brim.
        case Headwear::Beret:
        case Headwear::FeatherCap: {
            Fill(painter, look, felt);
            painter.drawEllipse(QRectF(x - half - 5, top - 6, 2 * half + 10, 11));
            Fill(painter, look, look.trim);
            painter.drawRect(QRectF(x - half, top + 2, 2 * half, 3));
            QPainterPath plume;
            plume.moveTo(x + half * 0.4, top - 2);
            plume.cubicTo(x + half + 6, top - 14, x + half + 14, top - 6, x + half + 12, top + 4);
            plume.cubicTo(x + half + 8, top - 4, x + half, top - 6, x + half * 0.4, top - 2);
            Fill(painter, look, look.hat == Headwear::FeatherCap ? kWhite : look.robe2);
            painter.drawPath(plume);
            break;
        }
        case Headwear::Tricorn: {
            QPainterPath hat;
            hat.moveTo(x - half - 8, top + 3);
            hat.quadTo(x - half, top - 8, x, top - 12);
            hat.quadTo(x + half, top - 8, x + half + 8, top + 3);
            hat.quadTo(x, top - 2, x - half - 8, top + 3);
            Fill(painter, look, felt);
            painter.drawPath(hat);
            // Changing the pen after the fill makes the trim lines along the two upper edges 1.2
            // units wide, instead of following look.line.
            painter.setPen(QPen(look.trim, 1.2));
            painter.drawLine(QPointF(x - half - 6, top + 1.5), QPointF(x, top - 10));
            painter.drawLine(QPointF(x, top - 10), QPointF(x + half + 6, top + 1.5));
            break;
        }
        case Headwear::TopHat: {
            Fill(painter, look, felt);
            // The crown rectangle runs down to top + 2, and the brim ellipse drawn after it
            // overlaps its base. The band is then painted over the crown just above the brim.
            painter.drawRect(QRectF(x - half * 0.8, top - 16, half * 1.6, 18));
            painter.drawEllipse(QRectF(x - half - 5, top, 2 * half + 10, 4));
            Fill(painter, look, look.trim);
            painter.drawRect(QRectF(x - half * 0.8, top - 3, half * 1.6, 3));
            break;
        }
        case Headwear::AlpineHat: {
            QPainterPath crown;
            crown.moveTo(x - half * 0.8, top + 3);
            crown.quadTo(x - half * 0.5, top - 13, x + half * 0.1, top - 10);
            crown.quadTo(x + half * 0.8, top - 12, x + half * 0.8, top + 3);
            Fill(painter, look, felt);
            painter.drawPath(crown);
            painter.drawEllipse(QRectF(x - half - 6, top, 2 * half + 12, 6));
            Fill(painter, look, look.trim);
            painter.drawRect(QRectF(x - half * 0.8, top - 1, half * 1.6, 3));
            // A tuft of feathers in the band.
            Fill(painter, look, look.robe2, 0.6);
            // Two feathers leave from the same spot on the band at 20 and 35 degrees. Each is an
            // upright ellipse in the rotated frame, so it extends 15 units from the band.
            for (const double tilt : {20.0, 35.0}) {
                painter.save();
                painter.translate(x + half * 0.6, top);
                painter.rotate(tilt);
                painter.drawEllipse(QRectF(-1.8, -15, 3.6, 15));
                painter.restore();
            }
            break;
        }
        case Headwear::Turban: {
            Fill(painter, look, felt);
            painter.drawEllipse(QRectF(x - half - 3, top - 9, 2 * half + 6, 15));
            painter.setPen(QPen(art::Darker(felt, 0.25), 0.8));
            for (int fold = 0; fold < 3; ++fold)
                painter.drawArc(QRectF(x - half - 2, top - 7 + fold * 3.5, 2 * half + 4, 6), 200 * 16, 140 * 16);
            // Jewel resets the pen through Fill, so the fold pen set above does not reach it. The
            // plume line after it is given its own round-capped white pen.
            Jewel(painter, look, QPointF(x, top - 2), 2.4, kRed);
            painter.setPen(QPen(kWhite, 2.4, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(x, top - 4), QPointF(x + 3, top - 15));
            break;
        }
        case Headwear::Jester: {
            for (const double side : {-1.0, 1.0}) {
                QPainterPath horn;
                // Each horn curls outward to a point at half + 10 from centre and returns to the
                // band edge. The left horn is felt and the right uses robe2, and a trim-coloured
                // bell sits at each tip.
                horn.moveTo(x - half * side * 0.2, top + 2);
                horn.quadTo(x + side * (half + 4), top - 14, x + side * (half + 10), top - 2);
                horn.quadTo(x + side * (half + 2), top - 4, x + side * half, top + 4);
                Fill(painter, look, side < 0 ? felt : look.robe2);
                painter.drawPath(horn);
                Jewel(painter, look, QPointF(x + side * (half + 10), top - 1), 2.2, look.trim);
            }
            // The band is drawn after both horns so it hides where they meet.
            Fill(painter, look, look.trim);
            painter.drawRect(QRectF(x - half, top + 1, 2 * half, 4));
            break;
        }
        default:
            break;
    }
}

void DrawMartialHeadwear(QPainter& painter, const FigureLook& look, const Pose& pose) {
    const double x = pose.head.x(), top = pose.head.y() - pose.headRy;
    // Helmets and caps are one unit wider than the head on each side.
    const double half = pose.headRx + 1;
    switch (look.hat) {
        case Headwear::Helmet:
        case Headwear::WingedHelm:
        case Headwear::HornedHelm: {
            // Horns and wings are painted before the dome, so the dome covers their roots and only
            // their outer parts show.
            if (look.hat == Headwear::HornedHelm) {
                Fill(painter, look, QColor(236, 226, 196));
                for (const double side : {-1.0, 1.0}) {
                    QPainterPath horn;
                    horn.moveTo(x + side * half * 0.7, top + 2);
                    horn.quadTo(x + side * (half + 10), top, x + side * (half + 8), top - 14);
                    horn.quadTo(x + side * (half + 4), top - 2, x + side * half * 0.6, top + 6);
                    painter.drawPath(horn);
                }
            }
            if (look.hat == Headwear::WingedHelm) {
                Fill(painter, look, kWhite);
                for (const double side : {-1.0, 1.0}) {
                    QPainterPath wing;
                    wing.moveTo(x + side * half, top + 4);
                    wing.cubicTo(x + side * (half + 6), top - 4, x + side * (half + 10), top - 12,
                                 x + side * (half + 7), top - 16);
                    wing.cubicTo(x + side * (half + 4), top - 8, x + side * (half + 2), top - 4, x + side * half, top);
                    painter.drawPath(wing);
                }
            }
            QPainterPath dome;
            dome.moveTo(x - half, top + 8);
            // Both control points at top - 10 put the dome's apex at top + 8 - 0.75 * 18 = top -
            // 5.5. The closing edge is straight along top + 8.
            dome.cubicTo(x - half, top - 10, x + half, top - 10, x + half, top + 8);
            dome.closeSubpath();
            Fill(painter, look, Metal(look.hatColour, top - 8, top + 8));
            painter.drawPath(dome);
            // A narrow nose guard hangs from the dome's rim and shares its metal gradient.
            painter.drawRect(QRectF(x - 1.2, top + 6, 2.4, 9));
            // Only the plain helmet gets a crest. The ellipse reaches down to top - 4, below the
            // dome's apex at top - 5.5, so it appears seated in the helmet.
            if (look.hat == Headwear::Helmet) {
                Fill(painter, look, kRed);
                painter.drawEllipse(QRectF(x - 2.5, top - 16, 5, 12));
            }
            break;
        }
        case Headwear::PeakedCap:
        case Headwear::Budenovka: {
            const bool pointed = look.hat == Headwear::Budenovka;
            QPainterPath cap;
            // The budenovka rises to a spire at top - 16, while the peaked cap has a rounded crown
            // at top - 7. The budenovka's ear flaps are drawn separately by DrawHeadwearBehind.
            if (pointed) {
                cap.moveTo(x - half - 1, top + 6);
                cap.cubicTo(x - half, top - 6, x - 3, top - 10, x, top - 16);
                cap.cubicTo(x + 3, top - 10, x + half, top - 6, x + half + 1, top + 6);
            } else {
                cap.moveTo(x - half - 2, top + 3);
                cap.quadTo(x - half - 4, top - 7, x, top - 7);
                cap.quadTo(x + half + 4, top - 7, x + half + 2, top + 3);
            }
            cap.closeSubpath();
            Fill(painter, look, look.hatColour);
            painter.drawPath(cap);
            if (!pointed) {
                Fill(painter, look, kRed);
                painter.drawRect(QRectF(x - half - 1, top, 2 * half + 2, 3.5));
                Fill(painter, look, QColor(30, 30, 30));
                // The chord starts at 180 degrees and sweeps 180, which is the lower half of an
                // ellipse centred at top + 5. This makes a dark visor from top + 5 to top + 9
                // under the red band.
                painter.drawChord(QRectF(x - half, top + 1, 2 * half, 8), 180 * 16, 180 * 16);
            }
            Fill(painter, look, kRed, 0.6);
            // Both caps carry a red star at the centre, placed half a unit higher on the peaked
            // cap so it sits on its band.
            painter.drawPath(art::StarPath(QPointF(x, pointed ? top - 2 : top - 2.5), 4.5, 1.9, 5));
            break;
        }
        default:
            break;
    }
}

}  // namespace

void SetOutline(QPainter& painter, const FigureLook& look, double scale) {
    // Round caps and joins keep the sharp corners of crown points, rays and bows from showing
    // mitred spikes.
    painter.setPen(QPen(look.outline, look.line * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void DrawHeadwearBehind(QPainter& painter, const FigureLook& look, const Pose& pose) {
    const double x = pose.head.x(), y = pose.head.y();
    // Veil and hood cloth rises 6 units above the head and falls 22 below its centre. It covers
    // the whole head area, so it only reads as behind the face if it is painted before the head.
    // The veil is 2 units wider and lightened.
    if (look.hat == Headwear::Veil || look.hat == Headwear::Hood) {
        QPainterPath cloth;
        const double w = pose.headRx + (look.hat == Headwear::Hood ? 5 : 7);
        cloth.moveTo(x - w - 4, y + 22);
        cloth.cubicTo(x - w - 2, y - 12, x - w + 2, y - pose.headRy - 6, x, y - pose.headRy - 6);
        cloth.cubicTo(x + w - 2, y - pose.headRy - 6, x + w + 2, y - 12, x + w + 4, y + 22);
        cloth.closeSubpath();
        Fill(painter, look, look.hat == Headwear::Veil ? art::Lighter(look.hatColour, 0.2) : look.hatColour);
        painter.drawPath(cloth);
    }
    // The budenovka's flaps are a rounded block behind the lower head; its spire and star come
    // from DrawHeadwear.
    if (look.hat == Headwear::Budenovka) {
        Fill(painter, look, look.hatColour);
        painter.drawRoundedRect(QRectF(x - pose.headRx - 3, y - 4, 2 * pose.headRx + 6, 14), 4, 4);
    }
}

// Sends each Headwear value to the function that draws it. None and Hood draw nothing here, since
// the hood exists only as the cloth from DrawHeadwearBehind. Every other value not listed falls
// through to DrawHat.
void DrawHeadwear(QPainter& painter, const FigureLook& look, const Pose& pose) {
    switch (look.hat) {
        case Headwear::Crown:
        case Headwear::TallCrown:
        case Headwear::RadiantCrown:
        case Headwear::HeartCrown:
            DrawCrown(painter, look, pose);
            break;
        case Headwear::Tiara:
        case Headwear::Coronet:
        case Headwear::BunnyEars:
        case Headwear::Kerchief:
            DrawSmallHeadwear(painter, look, pose);
            break;
        case Headwear::Helmet:
        case Headwear::WingedHelm:
        case Headwear::HornedHelm:
        case Headwear::PeakedCap:
        case Headwear::Budenovka:
            DrawMartialHeadwear(painter, look, pose);
            break;
        case Headwear::Veil: {
            // A veil gets a thin metal circlet in the trim colour across the forehead, on top of
            // the cloth painted behind.
            const double x = pose.head.x(), top = pose.head.y() - pose.headRy;
            Fill(painter, look, Metal(look.trim, top - 3, top + 3));
            painter.drawRoundedRect(QRectF(x - pose.headRx, top - 1, 2 * pose.headRx, 3.5), 1.5, 1.5);
            break;
        }
        case Headwear::None:
        case Headwear::Hood:
            break;
        default:
            DrawHat(painter, look, pose);
            break;
    }
}

void DrawCollar(QPainter& painter, const FigureLook& look, const Pose& pose, double shoulderWidth) {
    // The neck line is 3 units below the bottom of the head ellipse, and every collar is placed
    // relative to it.
    const double x = pose.head.x(), neck = pose.head.y() + pose.headRy + 3;
    switch (look.collar) {
        case Collar::Ermine:
        case Collar::Fur: {
            QPainterPath band;
            // The upper edge bows up to a control point at neck - 4 between shoulder ends at neck
            // + 12. The lower edge runs 7 units lower at the ends and 9 lower at the control, so
            // the band narrows toward the middle.
            band.moveTo(x - shoulderWidth, neck + 12);
            band.quadTo(x, neck - 4, x + shoulderWidth, neck + 12);
            band.lineTo(x + shoulderWidth, neck + 19);
            band.quadTo(x, neck + 5, x - shoulderWidth, neck + 19);
            band.closeSubpath();
            Fill(painter, look, look.collar == Collar::Ermine ? kWhite : QColor(140, 96, 60));
            painter.drawPath(band);
            if (look.collar == Collar::Ermine) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(20, 20, 20));
                // Seven black tails spaced shoulderWidth / 3.6 apart (10 units for a width of 36).
                // Each step from centre lowers a tail by 1.6, so the outer ones sit at neck + 14.8
                // and follow the band's curve.
                for (int tail = -3; tail <= 3; ++tail)
                    painter.drawEllipse(QPointF(x + tail * shoulderWidth / 3.6, neck + 10 + std::abs(tail) * 1.6), 0.9, 1.6);
            }
            break;
        }
        case Collar::Ruff:
        case Collar::Lace: {
            Fill(painter, look, kWhite, 0.7);
            // Angles are spread evenly from 0.1*pi to 0.9*pi, dividing by frills - 1, which is at
            // least 5 here. The frills lie on a fixed 14-unit arc whatever the shoulder width,
            // dipping 3 units at the middle.
            const int frills = look.collar == Collar::Ruff ? 9 : 6;
            for (int f = 0; f < frills; ++f) {
                const double angle = M_PI * (0.1 + 0.8 * f / (frills - 1));
                painter.drawEllipse(QPointF(x - 14 * std::cos(angle), neck + 2 + 3 * std::sin(angle)), 4.2, 3.4);
            }
            break;
        }
        case Collar::BowTie: {
            // A white shirt front narrows to a point 30 units below the neck. The bow is two
            // triangles meeting at x, each 6 units wide and 7 tall.
            QPainterPath shirt;
            shirt.moveTo(x - 8, neck);
            shirt.lineTo(x + 8, neck);
            shirt.lineTo(x, neck + 30);
            shirt.closeSubpath();
            Fill(painter, look, kWhite);
            painter.drawPath(shirt);
            Fill(painter, look, look.trim);
            QPainterPath bow;
            bow.moveTo(x, neck + 3);
            bow.lineTo(x - 6, neck - 0.5);
            bow.lineTo(x - 6, neck + 6.5);
            bow.closeSubpath();
            bow.moveTo(x, neck + 3);
            bow.lineTo(x + 6, neck - 0.5);
            bow.lineTo(x + 6, neck + 6.5);
            bow.closeSubpath();
            painter.drawPath(bow);
            break;
        }
        case Collar::Armour: {
            Fill(painter, look, Metal(kSteel, neck, neck + 18));
            for (const double side : {-1.0, 1.0})
                painter.drawChord(QRectF(x + (side < 0 ? -shoulderWidth - 2 : shoulderWidth - 22), neck + 4, 24, 20),
                                  0, 180 * 16);
            painter.setPen(Qt::NoPen);
            painter.setBrush(look.trim);
            // The rivets sit at each pauldron's centre, x plus or minus (shoulderWidth - 10),
            // halfway up the visible half at neck + 9.
            for (const double side : {-1.0, 1.0}) painter.drawEllipse(QPointF(x + side * (shoulderWidth - 10), neck + 9), 1.2, 1.2);
            break;
        }
        case Collar::Pearls: {
            Fill(painter, look, kWhite, 0.4);
            for (int pearl = -4; pearl <= 4; ++pearl)
                painter.drawEllipse(QPointF(x + pearl * 2.4, neck + 5 - 0.0 + 0.25 * (16 - pearl * pearl)), 1.3, 1.3);
            break;
        }
        case Collar::Square: {
            Fill(painter, look, look.trim);
            painter.drawRect(QRectF(x - 11, neck + 1, 22, 3));
            // The skin strip keeps the trim outline but is narrower and sits just above the trim,
            // so it shows the bare neckline over the square edge.
            painter.setBrush(look.skin);
            painter.drawRect(QRectF(x - 9, neck - 2, 18, 3));
            break;
        }
        case Collar::Sash: {
            QPainterPath sash;
            sash.moveTo(x - shoulderWidth * 0.7, neck + 8);
            sash.lineTo(x - shoulderWidth * 0.7 + 8, neck + 6);
            // The sash runs from the left shoulder down to the right. Its lower end is at the
            // fixed y of 100 in painter coordinates, not at an offset from the neck.
            sash.lineTo(x + shoulderWidth * 0.8, 100);
            sash.lineTo(x + shoulderWidth * 0.8 - 9, 100);
            sash.closeSubpath();
            Fill(painter, look, look.trim);
            painter.drawPath(sash);
            break;
        }
        // The switch has no default, so a collar value not listed here draws nothing.
        case Collar::Plain:
            break;
    }
}

}  // namespace kavra::libraries::drawn
