// The bodies and faces of the drawn court figures: a person from the waist up, a parrot, and the
// horse's head of the Latin cavaliers.
#include "drawn_figures.h"

#include <QPainterPath>
#include <cmath>

#include "../gen-pictures/art.h"
#include "drawn_attire.h"

namespace kavra::libraries::drawn {
namespace {

// Every shape after this call is stroked with the outline pen and filled with the brush. `scale`
// is passed on to SetOutline for the finer parts.
void Fill(QPainter& painter, const FigureLook& look, const QBrush& brush, double scale = 1.0) {
    SetOutline(painter, look, scale);
    painter.setBrush(brush);
}

// A horizontal gradient in drawing units across the garment: darker at both edges and lightest 40%
// of the way from the left, which gives the cloth a rounded look.
QLinearGradient Cloth(QColor base, double left, double right) {
    QLinearGradient gradient(left, 0, right, 0);
    gradient.setColorAt(0.0, art::Darker(base, 0.22));
    gradient.setColorAt(0.4, art::Lighter(base, 0.12));
    gradient.setColorAt(1.0, art::Darker(base, 0.3));
    return gradient;
}

// `shoulder` is half the torso's width at the shoulders. The torso reaches y = 101, past the
// half's bottom at 100, so no gap shows at the centre line once DrawHalfFigure clips it.
void DrawTorso(QPainter& painter, const FigureLook& look, double cx, double shoulder) {
    QPainterPath torso;
    torso.moveTo(cx - shoulder - 4, 101);
    torso.lineTo(cx - shoulder - 2, 72);
    torso.quadTo(cx - shoulder, 58, cx - 10, 53);
    torso.lineTo(cx + 10, 53);
    torso.quadTo(cx + shoulder, 58, cx + shoulder + 2, 72);
    torso.lineTo(cx + shoulder + 4, 101);
    torso.closeSubpath();
    Fill(painter, look, Cloth(look.robe, cx - shoulder, cx + shoulder));
    painter.drawPath(torso);
    if (!look.cartoon) {
        // A woven pattern of small lozenges, as on brocade.
        painter.save();
        painter.setClipPath(torso);
        painter.setPen(Qt::NoPen);
        QColor motif = look.trim;
        motif.setAlpha(110);
        painter.setBrush(motif);
        // Rows are 7 units apart from y = 58, and every other row shifts by half a step. For
        // example, y = 65 gives int(1) % 2 = 1, a 3.5 offset. The lozenges are clipped to the
        // torso.
        for (double y = 58; y < 101; y += 7) {
            for (double x = cx - shoulder - 4 + (int((y - 58) / 7) % 2) * 3.5; x < cx + shoulder + 4; x += 7) {
                QPainterPath lozenge;
                lozenge.moveTo(x, y - 1.6);
                lozenge.lineTo(x + 1.2, y);
                lozenge.lineTo(x, y + 1.6);
                lozenge.lineTo(x - 1.2, y);
                lozenge.closeSubpath();
                painter.drawPath(lozenge);
            }
        }
        painter.restore();
    }
    // The front panel in the second colour, edged with the trim.
    QPainterPath panel;
    panel.moveTo(cx - 9, 54);
    panel.lineTo(cx + 9, 54);
    panel.lineTo(cx + 14, 101);
    panel.lineTo(cx - 14, 101);
    panel.closeSubpath();
    Fill(painter, look, Cloth(look.robe2, cx - 14, cx + 14), 0.8);
    painter.drawPath(panel);
    // The trim never gets thinner than 1.2 units. A line of 0.5 still gives 2 × 0.6.
    painter.setPen(QPen(look.trim, 2.0 * std::max(0.6, look.line)));
    painter.drawLine(QPointF(cx - 9, 55), QPointF(cx - 13.5, 100));
    painter.drawLine(QPointF(cx + 9, 55), QPointF(cx + 13.5, 100));
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.trim);
    // Four buttons at y = 62, 71, 80 and 89 down the middle of the front panel.
    for (int button = 0; button < 4; ++button) painter.drawEllipse(QPointF(cx, 62 + button * 9), 1.4, 1.4);
    // The arm of the free hand, folded across the chest.
    QPainterPath arm;
    arm.moveTo(cx - shoulder + 2, 64);
    arm.quadTo(cx - shoulder + 4, 90, cx - 6, 88);
    arm.lineTo(cx - 6, 80);
    arm.quadTo(cx - shoulder + 12, 82, cx - shoulder + 10, 62);
    arm.closeSubpath();
    Fill(painter, look, Cloth(look.robe, cx - shoulder, cx), 0.8);
    painter.drawPath(arm);
    Fill(painter, look, look.skin, 0.7);
    // The folded arm's hand is at (cx - 4, 84.5). DrawHorse aims its rein close to this point.
    painter.drawEllipse(QPointF(cx - 4, 84.5), 3.4, 3.2);
}

// The sleeve runs from the right shoulder to `hand`, and the cuff ellipse sits just below the hand
// point. DrawPerson draws this after the face, so the arm lies over the chest, and the held item
// after it.
void DrawHoldingArm(QPainter& painter, const FigureLook& look, double cx, double shoulder, QPointF hand) {
    QPainterPath sleeve;
    sleeve.moveTo(cx + shoulder - 10, 60);
    sleeve.quadTo(cx + shoulder + 2, 66, hand.x() + 4, hand.y() + 2);
    sleeve.lineTo(hand.x() - 3, hand.y() + 4);
    sleeve.quadTo(cx + shoulder - 8, 76, cx + shoulder - 14, 66);
    sleeve.closeSubpath();
    Fill(painter, look, Cloth(look.robe, cx + 10, cx + shoulder), 0.8);
    painter.drawPath(sleeve);
    Fill(painter, look, look.trim, 0.6);
    painter.drawEllipse(QPointF(hand.x() + 0.5, hand.y() + 3.5), 4.2, 2);
}

void DrawFace(QPainter& painter, const FigureLook& look, const Pose& pose) {
    const double x = pose.head.x(), y = pose.head.y();
    const double rx = pose.headRx, ry = pose.headRy;
    // Hair behind the head: long for queens, a short cap of hair otherwise.
    Fill(painter, look, look.hair);
    if (look.longHair) {
        QPainterPath hair;
        hair.moveTo(x - rx - 3, y + 18);
        hair.cubicTo(x - rx - 5, y - ry, x + rx + 5, y - ry, x + rx + 3, y + 18);
        hair.quadTo(x, y + 12, x - rx - 3, y + 18);
        painter.drawPath(hair);
    } else {
        painter.drawEllipse(QPointF(x, y - 2), rx + 1.5, ry + 0.5);
    }
    Fill(painter, look, look.skin);
    // The neck is drawn before the head ellipse, so the head covers its top three units.
    painter.drawRect(QRectF(x - 4.5, y + ry - 3, 9, 8));
    painter.drawEllipse(pose.head, rx, ry);
    // Fringe over the forehead.
    Fill(painter, look, look.hair, 0.6);
    // Qt angles are in sixteenths of a degree. 0 to 180° takes the upper half of an ellipse 0.9 ×
    // ry tall at the top of the head, which reads as a fringe.
    painter.drawChord(QRectF(x - rx, y - ry, 2 * rx, ry * 0.9), 0, 180 * 16);
    const double eyeY = y - ry * 0.05;
    if (look.cartoon) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255));
        for (const double side : {-1.0, 1.0}) painter.drawEllipse(QPointF(x + side * rx * 0.38, eyeY), rx * 0.22, ry * 0.22);
        painter.setBrush(QColor(20, 20, 30));
        // Pupils sit slightly nearer the middle than the eye whites (0.34 against 0.38 of rx),
        // which gives the cartoon face a soft cross-eyed look.
        for (const double side : {-1.0, 1.0}) painter.drawEllipse(QPointF(x + side * rx * 0.34, eyeY + 0.6), rx * 0.11, ry * 0.12);
        painter.setBrush(QColor(240, 120, 120, 150));
        for (const double side : {-1.0, 1.0}) painter.drawEllipse(QPointF(x + side * rx * 0.6, y + ry * 0.35), rx * 0.16, ry * 0.1);
        painter.setPen(QPen(look.outline, look.line * 0.9, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        // The arc starts at 200° and spans 140°, ending at 340°. This is the lower part of the
        // ellipse, so it reads as a smile.
        painter.drawArc(QRectF(x - rx * 0.35, y + ry * 0.2, rx * 0.7, ry * 0.45), 200 * 16, 140 * 16);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(250, 250, 250));
        for (const double side : {-1.0, 1.0}) painter.drawEllipse(QPointF(x + side * rx * 0.4, eyeY), 2.2, 1.3);
        painter.setBrush(QColor(40, 50, 90));
        for (const double side : {-1.0, 1.0}) painter.drawEllipse(QPointF(x + side * rx * 0.4 + 0.4, eyeY), 1.1, 1.2);
        painter.setPen(QPen(art::Darker(look.hair, 0.3), 0.8, Qt::SolidLine, Qt::RoundCap));
        for (const double side : {-1.0, 1.0})
            painter.drawLine(QPointF(x + side * rx * 0.2, eyeY - 3), QPointF(x + side * rx * 0.62, eyeY - 3.4));
        painter.setPen(QPen(art::Darker(look.skin, 0.35), 0.8, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(x + 0.5, eyeY + 1), QPointF(x + 1.5, y + ry * 0.32));
        painter.drawLine(QPointF(x + 1.5, y + ry * 0.32), QPointF(x - 0.5, y + ry * 0.34));
        painter.setPen(QPen(QColor(170, 60, 60), 1.1, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(x - 2.6, y + ry * 0.56), QPointF(x + 2.6, y + ry * 0.56));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(230, 110, 100, 70));
        for (const double side : {-1.0, 1.0}) painter.drawEllipse(QPointF(x + side * rx * 0.58, y + ry * 0.3), 2.4, 1.6);
    }
    if (look.beard) {
        QPainterPath beard;
        beard.moveTo(x - rx + 0.5, y + 1);
        // The beard runs from the cheeks down to a point 12 units below the head ellipse. Its
        // upper edge dips around the mouth, at 0.4 to 0.85 × ry.
        beard.quadTo(x - rx + 1, y + ry + 10, x, y + ry + 12);
        beard.quadTo(x + rx - 1, y + ry + 10, x + rx - 0.5, y + 1);
        beard.quadTo(x + rx * 0.5, y + ry * 0.4, x + 3, y + ry * 0.48);
        beard.quadTo(x, y + ry * 0.85, x - 3, y + ry * 0.48);
        beard.quadTo(x - rx * 0.5, y + ry * 0.4, x - rx + 0.5, y + 1);
        Fill(painter, look, look.hair, 0.7);
        painter.drawPath(beard);
        painter.setPen(QPen(art::Darker(look.hair, 0.35), 0.5));
        for (int strand = -2; strand <= 2; ++strand)
            painter.drawLine(QPointF(x + strand * 2.4, y + ry * 0.9), QPointF(x + strand * 1.8, y + ry + 8));
    }
    // A beard always comes with a moustache, even when `moustache` is off.
    if (look.moustache || look.beard) {
        QPainterPath moustache;
        moustache.moveTo(x, y + ry * 0.42);
        moustache.quadTo(x - 5, y + ry * 0.3, x - 7, y + ry * 0.62);
        moustache.quadTo(x - 4, y + ry * 0.5, x, y + ry * 0.5);
        moustache.quadTo(x + 4, y + ry * 0.5, x + 7, y + ry * 0.62);
        moustache.quadTo(x + 5, y + ry * 0.3, x, y + ry * 0.42);
        Fill(painter, look, art::Darker(look.hair, 0.1), 0.5);
        painter.drawPath(moustache);
    }
}

// The pose is fixed here: cartoon figures get narrower shoulders and a round head of radius 15.
// Drawing goes back to front: halo, headwear behind the head, torso, collar, face, headwear,
// holding arm and finally the held item. Moving a step changes what covers what.
void DrawPerson(QPainter& painter, const FigureLook& look, double cx) {
    Pose pose;
    const double shoulder = look.cartoon ? 30 : 34;
    pose.head = QPointF(cx, look.cartoon ? 36 : 34);
    if (look.cartoon) pose.headRx = pose.headRy = 15;
    pose.hand = QPointF(cx + shoulder - 6, 80);
    if (look.halo) {
        // The glow fades to fully transparent at radius 30, so the disc has no visible edge.
        QRadialGradient glow(pose.head, 30);
        glow.setColorAt(0.0, QColor(255, 236, 150, 230));
        glow.setColorAt(0.6, QColor(255, 210, 90, 120));
        glow.setColorAt(1.0, QColor(255, 210, 90, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(pose.head, 30, 30);
    }
    DrawHeadwearBehind(painter, look, pose);
    DrawTorso(painter, look, cx, shoulder);
    DrawCollar(painter, look, pose, shoulder);
    DrawFace(painter, look, pose);
    DrawHeadwear(painter, look, pose);
    DrawHoldingArm(painter, look, cx, shoulder, pose.hand);
    DrawHeld(painter, look, pose);
}

// Nothing here calls DrawHeadwearBehind or DrawCollar. Only flowers and hearts are drawn, held in
// the beak without a fist. Any other `held` item is not drawn for a parrot.
void DrawParrot(QPainter& painter, const FigureLook& look, double cx) {
    Pose pose;
    pose.head = QPointF(cx - 3, 40);
    pose.headRx = 14;
    pose.headRy = 15;
    // Body and belly.
    QPainterPath body;
    body.moveTo(cx - 22, 101);
    body.cubicTo(cx - 30, 76, cx - 20, 52, cx - 4, 50);
    body.cubicTo(cx + 16, 50, cx + 28, 74, cx + 22, 101);
    body.closeSubpath();
    QRadialGradient plumage(QPointF(cx - 6, 66), 40);
    plumage.setColorAt(0, art::Lighter(look.robe, 0.25));
    plumage.setColorAt(1, art::Darker(look.robe, 0.2));
    Fill(painter, look, plumage);
    painter.drawPath(body);
    // The folded wing with rows of feathers.
    QPainterPath wing;
    wing.moveTo(cx + 4, 56);
    wing.cubicTo(cx + 26, 60, cx + 30, 86, cx + 20, 101);
    wing.lineTo(cx + 4, 101);
    wing.cubicTo(cx - 2, 84, cx - 2, 64, cx + 4, 56);
    Fill(painter, look, Cloth(look.robe2, cx, cx + 28));
    painter.drawPath(wing);
    painter.save();
    painter.setClipPath(wing);
    Fill(painter, look, art::Lighter(look.robe2, 0.15), 0.6);
    // Four rows of three feathers 9 units apart, every other row shifted 3 units, clipped to the
    // wing.
    for (int row = 0; row < 4; ++row)
        for (int feather = 0; feather < 3; ++feather)
            painter.drawEllipse(QPointF(cx + 6 + feather * 7 + (row % 2) * 3, 64 + row * 9), 4.5, 6);
    painter.restore();
    // The head, the white face patch with its lines, the eye and the hooked beak.
    Fill(painter, look, plumage);
    painter.drawEllipse(pose.head, pose.headRx, pose.headRy);
    Fill(painter, look, look.trim, 0.6);
    painter.drawEllipse(QPointF(cx - 6, 41), 7, 8);
    painter.setPen(QPen(art::Darker(look.robe, 0.3), 0.6));
    for (int stripe = 0; stripe < 3; ++stripe)
        painter.drawLine(QPointF(cx - 11, 40 + stripe * 2.6), QPointF(cx - 4, 42 + stripe * 2.6));
    Fill(painter, look, QColor(255, 255, 255), 0.5);
    painter.drawEllipse(QPointF(cx - 6, 36), 3.4, 3.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 20));
    painter.drawEllipse(QPointF(cx - 5.6, 36), 1.9, 1.9);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(QPointF(cx - 5, 35.3), 0.6, 0.6);
    QPainterPath beak;
    beak.moveTo(cx + 4, 31);
    beak.cubicTo(cx + 15, 30, cx + 20, 40, cx + 15, 52);
    beak.cubicTo(cx + 14, 46, cx + 11, 43, cx + 6, 44);
    beak.closeSubpath();
    Fill(painter, look, look.darkBeak ? QColor(60, 60, 64) : QColor(238, 232, 214));
    painter.drawPath(beak);
    Fill(painter, look, QColor(50, 50, 54), 0.7);
    painter.drawChord(QRectF(cx + 3, 40, 10, 10), 180 * 16, 180 * 16);
    if (look.held == Held::Flower || look.held == Held::Heart) {
        Pose beakHold = pose;
        // Moves the hold point to just under the beak's tip for the item.
        beakHold.hand = QPointF(cx + 16, 78);
        DrawHeld(painter, look, beakHold, false);
    }
    // The headwear is placed one unit higher than the head that was painted.
    pose.head = QPointF(cx - 3, 39);
    DrawHeadwear(painter, look, pose);
}

// Drawn after DrawPerson with the same shifted centre, so the head reaching left to cx - 44 covers
// the person's folded arm. The rein ends at (cx - 8, 86), near that arm's hand.
void DrawHorse(QPainter& painter, const FigureLook& look, double cx) {
    QPainterPath head;
    head.moveTo(cx - 14, 101);
    head.cubicTo(cx - 16, 84, cx - 18, 68, cx - 24, 60);
    head.cubicTo(cx - 32, 62, cx - 40, 74, cx - 44, 84);
    head.cubicTo(cx - 46, 90, cx - 40, 94, cx - 34, 91);
    head.cubicTo(cx - 30, 89, cx - 28, 92, cx - 28, 101);
    head.closeSubpath();
    Fill(painter, look, Cloth(look.horseColour, cx - 44, cx - 14));
    painter.drawPath(head);
    Fill(painter, look, art::Darker(look.horseColour, 0.45), 0.6);
    QPainterPath ear;
    ear.moveTo(cx - 24, 61);
    ear.lineTo(cx - 21, 51);
    ear.lineTo(cx - 19, 63);
    // Filled as an open triangle, closed by the fill between its first and last points.
    painter.drawPath(ear);
    // Mane down the neck.
    QPainterPath mane;
    mane.moveTo(cx - 22, 60);
    mane.cubicTo(cx - 12, 66, cx - 10, 84, cx - 10, 101);
    mane.lineTo(cx - 14, 101);
    mane.cubicTo(cx - 15, 84, cx - 17, 70, cx - 22, 60);
    painter.drawPath(mane);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 20));
    painter.drawEllipse(QPointF(cx - 28, 70), 1.6, 1.4);
    painter.drawEllipse(QPointF(cx - 41, 86), 1.1, 0.9);
    // The bridle.
    painter.setPen(QPen(QColor(170, 30, 30), 1.3));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(cx - 22, 64), QPointF(cx - 38, 90));
    painter.drawLine(QPointF(cx - 33, 78), QPointF(cx - 20, 76));
    painter.setPen(QPen(look.trim, 1.0));
    painter.drawLine(QPointF(cx - 38, 90), QPointF(cx - 8, 86));
}

}  // namespace

// Maps `box` into the 100-unit-high space the figures use. For example, a 94 x 92 box gives unit
// 0.92 and cx = 94 / 0.92 / 2 ≈ 51.1. The clip keeps shapes drawn to y = 101 inside the box. Save
// and restore hand the caller back its transform and clip.
void DrawHalfFigure(QPainter& painter, const FigureLook& look, const QRectF& box) {
    painter.save();
    art::Antialias(painter);
    painter.setClipRect(box);
    painter.translate(box.topLeft());
    const double unit = box.height() / 100.0;
    painter.scale(unit, unit);
    const double cx = box.width() / unit / 2;
    if (look.parrot) {
        // Parrots are drawn a little larger, so that they fill the panel as people do.
        painter.translate(cx, 100);
        painter.scale(1.18, 1.18);
        painter.translate(-cx, -100);
        DrawParrot(painter, look, cx);
    } else {
        // With a horse the person moves 8 units right, and the horse head is drawn on its left at
        // the same shifted centre.
        DrawPerson(painter, look, look.horse ? cx + 8 : cx);
        if (look.horse) DrawHorse(painter, look, cx + 8);
    }
    painter.restore();
}

}  // namespace kavra::libraries::drawn
