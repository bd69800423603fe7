// Main menu corner pictures: the shelf with the radio set and the news and chat boxes, their
// sirens and lamps, the "new" mark of chat messages, and the music player buttons.
#include <cmath>

#include "art.h"

namespace kavra::art {

namespace {

// Draws the 220 x 54 shelf back to front: the two brackets first, then the board over them. The
// board's front edge (y 14 to 25) therefore hides the brackets' flat tops at y 24. Each bracket is
// 12 wide and curves from its top down to a point 6 to the right at y 52, just inside the image's
// bottom edge.
QImage Shelf() {
    QImage image = NewImage(220, 54);
    QPainter p(&image);
    Antialias(p);
    // Brackets under the board.
    for (double x : {30.0, 178.0}) {
        QPainterPath bracket;
        bracket.moveTo(x, 24);
        bracket.lineTo(x + 12, 24);
        bracket.quadTo(x + 12, 44, x + 6, 52);
        bracket.quadTo(x + 2, 40, x, 24);
        p.setPen(QPen(QColor(50, 20, 5), 1.0));
        p.setBrush(QColor(110, 50, 20));
        p.drawPath(bracket);
    }
    // Top surface in perspective, then the front edge.
    QPolygonF top({QPointF(10, 2), QPointF(210, 2), QPointF(219, 14), QPointF(1, 14)});
    QLinearGradient topFill(0, 2, 0, 14);
    topFill.setColorAt(0, QColor(150, 80, 40));
    topFill.setColorAt(1, QColor(190, 110, 60));
    p.setPen(QPen(QColor(60, 25, 8), 1.0));
    p.setBrush(topFill);
    p.drawPolygon(top);
    QLinearGradient front(0, 14, 0, 25);
    front.setColorAt(0, QColor(130, 60, 25));
    front.setColorAt(1, QColor(70, 30, 10));
    p.setBrush(front);
    p.drawRect(QRectF(1, 14, 218, 11));
    // A 1-pixel gold line along y 15, just under the top surface's front edge, picks out the lip
    // of the board.
    p.setPen(QPen(QBrush(GoldGradient(QRectF(1, 14, 218, 2))), 1.0));
    p.drawLine(QPointF(2, 15), QPointF(218, 15));
    return image;
}

// An old valve radio with a lit dial; the lamps are drawn over it at the same place.
constexpr double kRadioW = 146, kRadioH = 74;
// RadioSet and RadioLamp both make kRadioW x kRadioH images. A lamp picture laid on the radio at
// the same origin therefore puts its glass at this point, between the cabinet's top edge (y 8) and
// the dial's top (y 20), near the dial's right end.
const QPointF kRadioLamp(128, 16);

// The cabinet is the rounded 142 x 64 rect starting at y 8. That leaves the top 8 rows free for
// the antenna, which runs from (30, 8) up to (16, 0.8).
QImage RadioSet() {
    QImage image = NewImage(int(kRadioW), int(kRadioH));
    QPainter p(&image);
    Antialias(p);
    const QRectF body(2, 8, 142, 64);
    QPainterPath cabinet;
    cabinet.addRoundedRect(body, 14, 14);
    QLinearGradient wood(body.topLeft(), body.bottomLeft());
    wood.setColorAt(0, QColor(170, 95, 45));
    wood.setColorAt(1, QColor(90, 40, 15));
    p.setPen(QPen(QColor(50, 20, 5), 1.2));
    p.setBrush(wood);
    p.drawPath(cabinet);
    // Speaker cloth.
    const QRectF cloth(12, 18, 58, 44);
    p.setBrush(QColor(225, 205, 160));
    p.setPen(QPen(QColor(80, 40, 10), 1.0));
    p.drawRoundedRect(cloth, 8, 8);
    p.setPen(QPen(QColor(150, 120, 80), 1.0));
    // Threads are drawn every 6 pixels, starting 6 inside the cloth's left edge and continuing
    // while more than 3 short of the right edge: x 18, 24 ... 66, nine lines across the 58-wide
    // cloth.
    for (double x = cloth.left() + 6; x < cloth.right() - 3; x += 6)
        p.drawLine(QPointF(x, cloth.top() + 3), QPointF(x, cloth.bottom() - 3));
    // Dial.
    const QRectF dial(78, 20, 56, 22);
    QLinearGradient glow(dial.topLeft(), dial.bottomLeft());
    glow.setColorAt(0, QColor(255, 240, 180));
    glow.setColorAt(1, QColor(230, 190, 90));
    p.setBrush(glow);
    p.setPen(QPen(QBrush(GoldGradient(dial)), 1.5));
    p.drawRoundedRect(dial, 4, 4);
    p.setPen(QPen(QColor(90, 50, 10), 0.8));
    // Eleven ticks 4.8 apart span x 82 to 130 inside the dial. Ticks 0, 5 and 10 (where i % 5 is
    // zero) run down to y 31; the rest stop at y 28.
    for (int i = 0; i <= 10; ++i) p.drawLine(QPointF(82 + i * 4.8, 24), QPointF(82 + i * 4.8, i % 5 ? 28 : 31));
    p.setPen(QPen(QColor(200, 0, 0), 1.3));
    // The red pointer stands at x 103 and covers nearly the whole dial height, y 22 to 40.
    p.drawLine(QPointF(103, 22), QPointF(103, 40));
    // Knobs.
    for (double x : {90.0, 122.0}) {
        // Each gradient centre sits 2 px left of and 2 px above its knob's centre (x, 54), which
        // puts a light spot on the upper left.
        QRadialGradient knob(QPointF(x - 2, 52), 8);
        knob.setColorAt(0, QColor(240, 230, 210));
        knob.setColorAt(1, QColor(60, 40, 20));
        p.setPen(QPen(QColor(40, 20, 5), 0.8));
        p.setBrush(knob);
        p.drawEllipse(QPointF(x, 54), 7, 7);
    }
    // Antenna.
    p.setPen(QPen(QColor(140, 140, 150), 1.4));
    p.drawLine(QPointF(30, 8), QPointF(16, 0.8));
    return image;
}

// Only the lamp is drawn, on a transparent canvas the size of the radio. The colour sets both a
// soft halo, fading from alpha 150 to 0 over radius 9, and a 4.2-radius glass bulb whose highlight
// is offset up and left by (1.2, 1.5).
QImage RadioLamp(QColor colour) {
    QImage image = NewImage(int(kRadioW), int(kRadioH));
    QPainter p(&image);
    Antialias(p);
    QRadialGradient halo(kRadioLamp, 9);
    halo.setColorAt(0, QColor(colour.red(), colour.green(), colour.blue(), 150));
    halo.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(kRadioLamp, 9, 9);
    QRadialGradient glass(kRadioLamp - QPointF(1.2, 1.5), 5);
    glass.setColorAt(0, Lighter(colour, 0.7));
    glass.setColorAt(1, Darker(colour, 0.3));
    p.setPen(QPen(QColor(40, 20, 5), 0.8));
    p.setBrush(glass);
    p.drawEllipse(kRadioLamp, 4.2, 4.2);
    return image;
}

// A newspaper and a speech balloon standing on the shelf.
QImage NewsBox() {
    QImage image = NewImage(72, 72);
    QPainter p(&image);
    Antialias(p);
    // save and restore wrap the move to (36, 40) and the -8 degree turn. Everything in between is
    // drawn in the tilted page's own coordinates, where the page spans -26..26 across and -28..30
    // down.
    p.save();
    p.translate(36, 40);
    p.rotate(-8);
    p.setPen(QPen(QColor(80, 80, 80), 1.0));
    p.setBrush(QColor(245, 243, 235));
    p.drawRect(QRectF(-26, -28, 52, 58));
    OutlinedText(p, QRectF(-26, -27, 52, 14), "NEWS", MakeFont(Fonts::Get().serif, 11, true),
                 QBrush(QColor(20, 20, 20)), QColor(0, 0, 0, 0), 0, {0, 0}, QColor(0, 0, 0, 0));
    p.setPen(QPen(QColor(40, 40, 40), 1.0));
    p.drawLine(QPointF(-22, -12), QPointF(22, -12));
    p.setPen(QPen(QColor(150, 150, 150), 1.6));
    // Text lines come every 4.5 from y -7 while below 26, giving eight lines at -7, -2.5, 2, 6.5
    // ... 24.5. The first three (y < 6) stop at x -3, leaving room for the blue picture block
    // drawn next at x 0..22, y -8..5.
    for (double y = -7; y < 26; y += 4.5) p.drawLine(QPointF(-22, y), QPointF(y < 6 ? -3 : 22, y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 110, 200));
    p.drawRect(QRectF(0, -8, 22, 13));
    p.restore();
    return image;
}

QImage ChatBox() {
    QImage image = NewImage(72, 72);
    QPainter p(&image);
    Antialias(p);
    // The two balloons are drawn in order, so the blue one starting at (24, 30) overlaps the lower
    // right of the white one. Each balloon's tail goes on the side chosen by tailLeft.
    const struct {
        QRectF box;
        QColor colour;
        bool tailLeft;
    } balloons[2] = {{QRectF(4, 10, 46, 32), QColor(250, 250, 245), true},
                     {QRectF(24, 30, 44, 30), QColor(120, 200, 255), false}};
    for (const auto& balloon : balloons) {
        QPainterPath shape;
        shape.addRoundedRect(balloon.box, 12, 12);
        QPainterPath tail;
        // The tail is a triangle whose base lies 10 px in from the chosen side, 4 px above the
        // balloon's bottom edge. Its tip sits 10 below that edge, leaning 6 px outward. Uniting it
        // with the rounded rect gives one outline with no seam across the base.
        const double x = balloon.tailLeft ? balloon.box.left() + 10 : balloon.box.right() - 10;
        tail.moveTo(x - 5, balloon.box.bottom() - 4);
        tail.lineTo(x + (balloon.tailLeft ? -6 : 6), balloon.box.bottom() + 10);
        tail.lineTo(x + 5, balloon.box.bottom() - 4);
        tail.closeSubpath();
        p.setPen(QPen(QColor(40, 60, 90), 1.2));
        p.setBrush(balloon.colour);
        p.drawPath(shape.united(tail));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 60, 90));
        // Three dots 10 px apart are centred in each balloon.
        for (int i = -1; i <= 1; ++i) p.drawEllipse(balloon.box.center() + QPointF(i * 10, 0), 2.6, 2.6);
    }
    return image;
}

// A rotating beacon: the light sweeps round behind the glass.
QVector<QImage> SirenFrames(QColor colour) {
    QVector<QImage> frames;
    // Eight frames make one sweep of the beam. The base plate and dome are redrawn on a fresh
    // canvas for every frame.
    constexpr int kFrames = 8;
    for (int f = 0; f < kFrames; ++f) {
        QImage frame = NewImage(30, 33);
        QPainter p(&frame);
        Antialias(p);
        p.setPen(QPen(QColor(40, 40, 40), 1.0));
        p.setBrush(QBrush(SilverGradient(QRectF(3, 26, 24, 6))));
        p.drawRoundedRect(QRectF(3, 26, 24, 6), 2, 2);
        QPainterPath dome;
        dome.moveTo(6, 27);
        dome.lineTo(6, 14);
        // The dome runs up the left side to y 14. arcTo then takes the upper half of the ellipse
        // in (6, 3, 18, 22) from its left point over the top to its right point (24, 14), and the
        // path finishes down the right side to y 27.
        dome.arcTo(QRectF(6, 3, 18, 22), 180, -180);
        dome.lineTo(24, 27);
        dome.closeSubpath();
        p.setBrush(Darker(colour, 0.25));
        p.drawPath(dome);
        // The beam: a bright band that moves across the dome.
        const double phase = double(f) / kFrames;
        // The beam centre swings between the dome's sides with the sine of the frame phase: frame
        // 0 gives x = 15, frame 2 gives 24, frame 4 gives 15 again and frame 6 gives 6.
        const double x = 6 + 18 * (0.5 + 0.5 * std::sin(2 * M_PI * phase));
        p.save();
        // Clipping to the dome keeps the full-frame fill inside the glass. save and restore drop
        // the clip again before the highlight stroke.
        p.setClipPath(dome);
        // The band is 14 px wide, transparent at both ends and brightest at x.
        QLinearGradient beam(x - 7, 0, x + 7, 0);
        beam.setColorAt(0, QColor(255, 255, 255, 0));
        beam.setColorAt(0.5, Lighter(colour, 0.8));
        beam.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(0, 0, 30, 33), beam);
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 150), 1.0));
        // This white streak at x 9 is drawn the same in every frame, so it stays still while the
        // beam moves.
        p.drawLine(QPointF(9, 12), QPointF(9, 22));
        frames.push_back(frame);
    }
    return frames;
}

QImage NewMark() {
    QImage image = NewImage(44, 16);
    QPainter p(&image);
    Antialias(p);
    QLinearGradient fill(0, 0, 0, 16);
    fill.setColorAt(0, QColor(255, 90, 70));
    fill.setColorAt(1, QColor(180, 0, 0));
    p.setPen(QPen(QColor(110, 0, 0), 1.0));
    p.setBrush(fill);
    // A 43 x 15 rect with corner radius 7.5, half its height, has fully round ends and forms a
    // pill.
    p.drawRoundedRect(QRectF(0.5, 0.5, 43, 15), 7.5, 7.5);
    OutlinedText(p, QRectF(0, 0, 44, 16), "NEW", MakeFont(Fonts::Get().sans, 11, true), QBrush(QColor(255, 255, 230)),
                 QColor(0, 0, 0, 0), 0, {1, 1}, QColor(80, 0, 0, 160));
    return image;
}

enum class PlayerGlyph { Play, Pause, Next, Volume };

// A round brass-rimmed button of the music player.
QImage PlayerButton(PlayerGlyph glyph) {
    QImage image = NewImage(61, 61);
    QPainter p(&image);
    Antialias(p);
    // This is the centre of the 61 x 61 canvas. Layers go shadow, gold rim, dark face, glyph,
    // gloss. The shadow (radius 28, offset by (1.5, 2)) reaches x 60 and y 60.5, just inside the
    // canvas. The gold disc of radius 28.5 shows as a 4.5-px ring around the face of radius 24.
    const QPointF c(30.5, 30.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(c + QPointF(1.5, 2), 28, 28);
    p.setBrush(QBrush(GoldGradient(QRectF(2, 2, 57, 57))));
    p.drawEllipse(c, 28.5, 28.5);
    QRadialGradient face(c - QPointF(8, 10), 34);
    face.setColorAt(0, QColor(90, 110, 140));
    face.setColorAt(1, QColor(15, 22, 40));
    p.setPen(QPen(QColor(70, 45, 5), 1.0));
    p.setBrush(face);
    p.drawEllipse(c, 24, 24);
    p.setPen(QPen(QColor(20, 30, 40), 1.0));
    p.setBrush(QColor(240, 240, 230));
    switch (glyph) {
        case PlayerGlyph::Play:
            p.drawPolygon(QPolygonF({QPointF(23, 17), QPointF(43, 30.5), QPointF(23, 44)}));
            break;
        case PlayerGlyph::Pause:
            p.drawRoundedRect(QRectF(20, 18, 8, 25), 2, 2);
            p.drawRoundedRect(QRectF(33, 18, 8, 25), 2, 2);
            break;
        case PlayerGlyph::Next:
            // Next is two triangles 13 px apart plus a 3.5-wide bar at x 43..46.5.
            p.drawPolygon(QPolygonF({QPointF(16, 19), QPointF(30, 30.5), QPointF(16, 42)}));
            p.drawPolygon(QPolygonF({QPointF(29, 19), QPointF(43, 30.5), QPointF(29, 42)}));
            p.drawRect(QRectF(43, 19, 3.5, 23));
            break;
        case PlayerGlyph::Volume:
            // Minus on the left part, plus on the right part; the number is written in between.
            p.setPen(Qt::NoPen);
            p.drawRect(QRectF(10, 29, 9, 3));
            // The plus is a 9 x 3 bar crossed by a 3 x 9 bar, both centred on (46.5, 30.5), level
            // with the button's centre.
            p.drawRect(QRectF(42, 29, 9, 3));
            p.drawRect(QRectF(45, 26, 3, 9));
            break;
    }
    // The gloss ellipse spans y 9 to 25 over the upper face. It is drawn last, at low alpha, on
    // top of the glyph.
    QPainterPath gloss;
    gloss.addEllipse(QRectF(14, 9, 33, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawPath(gloss);
    return image;
}

}  // namespace

// Each picture is added under its name. The three lamp colours (grey, red, green) share the
// radio's canvas size, so each lines up when laid on GRadioA. The blue and red sirens go in
// through AddGif with their eight frames each.
void DrawShelf(PictureSet& set) {
    set.Add("GPolkaNw", Shelf());
    set.Add("GRadioA", RadioSet());
    set.Add("GRadioB", RadioLamp(QColor(120, 120, 120)));
    set.Add("GRadioR", RadioLamp(QColor(230, 20, 20)));
    set.Add("GRadioG", RadioLamp(QColor(30, 220, 40)));
    set.Add("GNews072", NewsBox());
    set.Add("GChat072", ChatBox());
    set.AddGif("GSirenaB", SirenFrames(QColor(40, 110, 255)), 8);
    set.AddGif("GSirenaR", SirenFrames(QColor(240, 30, 30)), 8);
    set.Add("GNew", NewMark());
    set.Add("MP_Play", PlayerButton(PlayerGlyph::Play));
    set.Add("MP_Pause", PlayerButton(PlayerGlyph::Pause));
    set.Add("MP_Next", PlayerButton(PlayerGlyph::Next));
    set.Add("MP_Volume", PlayerButton(PlayerGlyph::Volume));
}

}  // namespace kavra::art
