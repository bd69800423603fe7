// The card table: baize, seat panels, speech bars, frames, chips, bank, star, pointing hands.
#include <cmath>

#include "art.h"

namespace kavra::art {

namespace {

// Green baize lit from above: felt grain, a lighter centre, darker edges and a faint printed oval.
QImage Baize(int width, int height) {
    // k scales the design, laid out for 760 x 500, to the requested width: 760 gives 1 and the
    // 1520-wide copy gives 2. Noise sizes, the oval and the rim all grow with k. Format_RGB32 has
    // no alpha, so the baize is opaque.
    const double k = width / 760.0;
    QImage image(width, height, QImage::Format_RGB32);
    Noise grain(20240611u);
    const QColor base(18, 112, 52);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // dx and dy run from -1 at the left and top edges to 1 at the right and bottom edges.
            const double dx = (x - width / 2.0) / (width / 2.0), dy = (y - height / 2.0) / (height / 2.0);
            // Light falls off with distance from the centre, weighted less across than down. It is
            // 1.18 at the centre, 0.844 at the middle of a side, 0.76 at the middle of the top or
            // bottom, and 0.424 in a corner.
            const double light = 1.18 - 0.42 * (dx * dx * 0.8 + dy * dy);
            // Two noise layers with feature sizes 60k and 14k are each shifted by 0.5 and weighted
            // 0.10 and 0.08. Together they give large cloudy patches and a finer mottle; the grain
            // term below adds per-pixel fibre.
            const double cloud =
                (ValueNoise(x, y, 60 * k, 7) - 0.5) * 0.10 + (ValueNoise(x, y, 14 * k, 11) - 0.5) * 0.08;
            const double fibre = grain.Signed() * 0.07;
            const double f = light * (1.0 + cloud + fibre);
            // Every channel is scaled by the same factor, rounded and clamped to 0..255. At the
            // centre with no noise, f = 1.18 turns the base (18, 112, 52) into (21, 132, 61).
            auto channel = [f](int v) { return std::clamp(int(std::lround(v * f)), 0, 255); };
            line[x] = qRgb(channel(base.red()), channel(base.green()), channel(base.blue()));
        }
    }
    QPainter p(&image);
    Antialias(p);
    // The printed betting line round the table centre, like on a real card table.
    const QRectF oval(QPointF(170 * k, 118 * k), QPointF(590 * k, 382 * k));
    p.setPen(QPen(QColor(230, 210, 120, 70), 2.2 * k));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(oval, 130 * k, 130 * k);
    p.setPen(QPen(QColor(230, 210, 120, 40), 1.0 * k));
    // The inner line is 7 units in with radius 123 (130 - 7), so it stays parallel to the outer
    // line all round.
    p.drawRoundedRect(oval.adjusted(7 * k, 7 * k, -7 * k, -7 * k), 123 * k, 123 * k);
    // A soft darker rim where the felt meets the rail.
    for (int i = 0; i < 14; ++i) {
        p.setPen(QPen(QColor(0, 20, 0, 10 + i * 4), 1.0 * k));
        p.drawRect(QRectF(0, 0, width, height).adjusted((13 - i) * k, (13 - i) * k, -(13 - i) * k, -(13 - i) * k));
    }
    return image;
}

// Polished mahogany with grain, used by the panels and frames.
void Wood(QPainter& p, const QPainterPath& area, const QRectF& bounds, uint32_t seed) {
    // save and restore wrap the clip, so the wood stays inside area and the caller's painter state
    // comes back unchanged. bounds sets the extent of the gradients and grain, so it should cover
    // area.
    p.save();
    p.setClipPath(area);
    QLinearGradient body(bounds.topLeft(), bounds.bottomLeft());
    body.setColorAt(0.0, QColor(128, 58, 30));
    body.setColorAt(0.5, QColor(96, 38, 18));
    body.setColorAt(1.0, QColor(62, 22, 10));
    p.fillRect(bounds, body);
    Noise noise(seed);
    // There are 26 grain strands, each a cubic across the full width starting at a noise-chosen
    // height. The control points drift by up to 8 % of the height and the end point by up to 5 %.
    // Each strand's alpha (40 plus 40 times Unit()) and width (0.6 plus 0.8 times Unit()) also
    // come from the same noise sequence.
    for (int i = 0; i < 26; ++i) {
        const double y = bounds.top() + noise.Unit() * bounds.height();
        QPainterPath grain;
        grain.moveTo(bounds.left(), y);
        grain.cubicTo(bounds.left() + bounds.width() * 0.3, y + noise.Signed() * bounds.height() * 0.08,
                      bounds.left() + bounds.width() * 0.7, y + noise.Signed() * bounds.height() * 0.08, bounds.right(),
                      y + noise.Signed() * bounds.height() * 0.05);
        p.setPen(QPen(QColor(40, 12, 4, 40 + int(noise.Unit() * 40)), 0.6 + noise.Unit() * 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(grain);
    }
    // A white sheen, fading out by 45 % of the height, lights the upper part of the wood.
    QLinearGradient gloss(bounds.topLeft(), bounds.bottomLeft());
    gloss.setColorAt(0.0, QColor(255, 255, 255, 70));
    gloss.setColorAt(0.45, QColor(255, 255, 255, 0));
    p.fillRect(bounds, gloss);
    p.restore();
}

// A recessed ivory field with an inner shadow.
void Inset(QPainter& p, const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0.0, QColor(226, 218, 192));
    fill.setColorAt(0.25, QColor(250, 246, 230));
    fill.setColorAt(1.0, QColor(240, 232, 206));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    p.setPen(QPen(QColor(60, 30, 10, 150), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(QPen(QColor(255, 230, 170, 120), 0.8));
    p.drawLine(QPointF(r.left() + radius, r.bottom() + 0.8), QPointF(r.right() - radius, r.bottom() + 0.8));
}

// The pen, not the brush, carries the gold gradient, sized to the path's bounding box. Only the
// outline of path is gilded, at the given width.
void BrassRim(QPainter& p, const QPainterPath& path, double width) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(GoldGradient(path.boundingRect())), width));
    p.drawPath(path);
}

// The seat panel: a wooden plaque with the chip field on top and three small fields below.
QImage SeatPanel(double scale) {
    // The canvas is 155 x 95 times scale, and the painter is scaled to match. All coordinates
    // below are in the 155 x 95 design, so the 2.0 copy is the same drawing at double size.
    QImage image = NewImage(int(155 * scale), int(95 * scale));
    QPainter p(&image);
    Antialias(p);
    p.scale(scale, scale);
    const QRectF bounds(1, 1, 153, 93);
    QPainterPath plaque;
    plaque.addRoundedRect(bounds, 10, 10);
    Wood(p, plaque, bounds, 99);
    BrassRim(p, plaque, 2.0);
    QPainterPath inner;
    inner.addRoundedRect(bounds.adjusted(4, 4, -4, -4), 7, 7);
    p.setPen(QPen(QColor(40, 14, 4, 160), 0.8));
    p.drawPath(inner);
    // The chip field spans x 15..140. The three lower fields at 15..50, 55..100 and 105..140 sit 5
    // apart and share its outer edges; the middle one is 10 wider than the others.
    Inset(p, QRectF(15, 15, 125, 31), 5);
    Inset(p, QRectF(15, 50, 35, 31), 4);
    Inset(p, QRectF(55, 50, 45, 31), 4);
    Inset(p, QRectF(105, 50, 35, 31), 4);
    // Brass studs in the corners.
    for (QPointF c : {QPointF(8, 8), QPointF(147, 8), QPointF(8, 87), QPointF(147, 87)}) {
        QRadialGradient stud(c - QPointF(0.6, 0.6), 2.6);
        stud.setColorAt(0, QColor(255, 240, 180));
        stud.setColorAt(1, QColor(150, 100, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(stud);
        p.drawEllipse(c, 2.2, 2.2);
    }
    return image;
}

QImage SpeechBar(QColor colour, double scale) {
    // The design is 160 x 20. A corner radius of 9.5, half the 19 height, rounds the ends fully.
    // The body gradient runs lighter, base colour, darker from top to bottom, and the outline is
    // darker still.
    QImage image = NewImage(int(160 * scale), int(20 * scale));
    QPainter p(&image);
    Antialias(p);
    p.scale(scale, scale);
    const QRectF r(0.5, 0.5, 159, 19);
    QPainterPath pill;
    pill.addRoundedRect(r, 9.5, 9.5);
    QLinearGradient body(r.topLeft(), r.bottomLeft());
    body.setColorAt(0.0, Lighter(colour, 0.35));
    body.setColorAt(0.5, colour);
    body.setColorAt(1.0, Darker(colour, 0.35));
    p.setPen(QPen(Darker(colour, 0.6), 1.0));
    p.setBrush(body);
    p.drawPath(pill);
    QPainterPath gloss;
    // The shine strip covers y 1.8 to 9.3, the upper half of the bar, fading from alpha 150 to 15.
    gloss.addRoundedRect(QRectF(5, 1.8, 150, 7.5), 4, 4);
    QLinearGradient shine(0, 1.8, 0, 9.3);
    shine.setColorAt(0, QColor(255, 255, 255, 150));
    shine.setColorAt(1, QColor(255, 255, 255, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawPath(gloss);
    return image;
}

// A framed ivory board (information panel, message board, wait notice).
QImage FramedBoard(int width, int height, double scale, uint32_t seed) {
    // width and height are design units; the image is that times scale, and the painter is scaled
    // too, so grain, rims and field keep their proportions. For 110 x 160 the frame is 108 x 158
    // from (1, 1) and the parchment field is 94 x 144 inside a 7-unit wooden border. The radial
    // gradient's radius is 0.7 x 144 = 100.8.
    QImage image = NewImage(int(width * scale), int(height * scale));
    QPainter p(&image);
    Antialias(p);
    p.scale(scale, scale);
    const QRectF bounds(1, 1, width - 2, height - 2);
    QPainterPath frame;
    frame.addRoundedRect(bounds, 9, 9);
    Wood(p, frame, bounds, seed);
    BrassRim(p, frame, 1.8);
    const QRectF field = bounds.adjusted(7, 7, -7, -7);
    QPainterPath fieldPath;
    fieldPath.addRoundedRect(field, 6, 6);
    QRadialGradient parchment(field.center(), std::max(field.width(), field.height()) * 0.7);
    parchment.setColorAt(0.0, QColor(255, 252, 236));
    parchment.setColorAt(1.0, QColor(232, 218, 180));
    p.setPen(Qt::NoPen);
    p.setBrush(parchment);
    p.drawPath(fieldPath);
    p.setPen(QPen(QBrush(GoldGradient(field)), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(fieldPath);
    p.setPen(QPen(QColor(150, 110, 40, 120), 0.7));
    QPainterPath fine;
    fine.addRoundedRect(field.adjusted(3, 3, -3, -3), 4, 4);
    p.drawPath(fine);
    return image;
}

// Each entry holds the picture name, the printed value, and the colours for the chip body, the
// edge and rim spots, and the printed number.
struct ChipStyle {
    const char* name;
    int value;
    QColor body;
    QColor spots;
    QColor text;
};
// Entries are ordered from 100 down to 1. DrawCasinoChip's denomination is therefore an index into
// this table (0 is the 100 chip, 5 the 1 chip), not a face value. Bank and DrawTable index it the
// same way, and only 0..5 are valid.
const ChipStyle kChips[] = {
    {"Chip100", 100, QColor(30, 30, 34), QColor(230, 190, 70), QColor(250, 220, 120)},
    {"Chip050", 50, QColor(235, 120, 20), QColor(250, 250, 245), QColor(90, 30, 0)},
    {"Chip025", 25, QColor(20, 140, 60), QColor(250, 250, 245), QColor(250, 250, 245)},
    {"Chip010", 10, QColor(30, 80, 200), QColor(250, 250, 245), QColor(250, 250, 245)},
    {"Chip005", 5, QColor(200, 20, 30), QColor(250, 250, 245), QColor(250, 250, 245)},
    {"Chip001", 1, QColor(240, 238, 230), QColor(30, 80, 200), QColor(30, 60, 160)},
};

}  // namespace

// One casino chip seen from slightly above: a 7-pixel edge band under an elliptic top face.
// Pure white is avoided: the flight pictures use white as their transparent colour.
void DrawCasinoChip(QPainter& p, int denomination, const QRectF& box) {
    // The geometry scales with the box. For the 42 x 19 box that Chip uses, edge = 19 x 7 / 19 = 7
    // and faceH = 12. The top face is then the ellipse (0.5, 0.5, 41, 11), and its copy 7 lower is
    // the bottom.
    const ChipStyle& chip = kChips[denomination];
    const double w = box.width(), h = box.height();
    const double edge = h * 7.0 / 19.0;
    const double faceH = h - edge;
    const QRectF top(box.left() + 0.5, box.top() + 0.5, w - 1, faceH - 1);
    const QRectF bottom = top.translated(0, edge);
    // The side band starts at the top face's left point and follows the lower half of the bottom
    // ellipse (start 180, sweep +180). It then goes up the right side and back along the lower
    // half of the top ellipse (start 0, sweep -180), enclosing the visible edge between the two
    // faces.
    QPainterPath side;
    side.moveTo(top.left(), top.center().y());
    side.arcTo(bottom, 180, 180);
    side.lineTo(top.right(), top.center().y());
    side.arcTo(top, 0, -180);
    side.closeSubpath();
    QLinearGradient sideFill(box.topLeft(), box.topRight());
    sideFill.setColorAt(0.0, Darker(chip.body, 0.45));
    sideFill.setColorAt(0.35, chip.body);
    sideFill.setColorAt(1.0, Darker(chip.body, 0.55));
    p.setPen(QPen(Darker(chip.body, 0.7), 0.7));
    p.setBrush(sideFill);
    p.drawPath(side);
    // Edge spots: six light blocks round the visible half.
    p.save();
    p.setClipPath(side);
    p.setPen(Qt::NoPen);
    p.setBrush(Mix(chip.spots, chip.body, 0.15));
    // Spots sit at angles 15, 45 ... 165 degrees across the front half. x follows the cosine, so
    // the spots run left to right, and width follows the sine, so they narrow toward the sides.
    // With w = 42 the outer spots clamp to 1 px and the middle two are about 3.7 wide. Each rect
    // starts at the face's middle height; the clip leaves only the part on the edge band.
    for (int i = 0; i < 6; ++i) {
        const double angle = M_PI * (i + 0.5) / 6.0;
        const double x = top.center().x() - std::cos(angle) * top.width() / 2;
        const double spotW = std::max(1.0, std::sin(angle) * w * 0.09);
        p.drawRect(QRectF(x - spotW / 2, top.center().y(), spotW, edge + faceH / 2));
    }
    p.restore();
    // Top face with its rim of spots and the centre inlay.
    QRadialGradient face(top.center() - QPointF(w * 0.12, faceH * 0.2), w * 0.6);
    face.setColorAt(0.0, Lighter(chip.body, 0.25));
    face.setColorAt(1.0, chip.body);
    p.setPen(QPen(Darker(chip.body, 0.6), 0.7));
    p.setBrush(face);
    p.drawEllipse(top);
    // FlatCap keeps the dash ends square.
    p.setPen(QPen(chip.spots, std::max(1.0, faceH * 0.16), Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF rim = top.adjusted(w * 0.06, faceH * 0.1, -w * 0.06, -faceH * 0.1);
    // drawArc takes sixteenths of a degree. Each dash starts at i x 45 + 11.25 degrees and spans
    // 22.5, giving eight dashes round the rim with equal gaps between them.
    for (int i = 0; i < 8; ++i) p.drawArc(rim, i * 720 + 180, 360);
    const QRectF inlay = top.adjusted(w * 0.22, faceH * 0.22, -w * 0.22, -faceH * 0.22);
    p.setPen(QPen(Darker(chip.spots, 0.2), 0.6));
    p.setBrush(Lighter(chip.body, 0.12));
    p.drawEllipse(inlay);
    // Font size follows the face height, 12 x 0.62 = 7.44 for the 42 x 19 chip, and never goes
    // below 6. The 85 % stretch narrows the digits. The text box is widened 3 on each side and 2
    // up and down beyond the inlay, so wider numbers such as 100 can spill past it.
    QFont font = MakeFont(Fonts::Get().sans, std::max(6.0, faceH * 0.62), true);
    font.setStretch(85);
    p.setPen(chip.text);
    p.setFont(font);
    p.drawText(inlay.adjusted(-3, -2, 3, 2), Qt::AlignCenter, QString::number(chip.value));
}

namespace {

// The 42 x 19 canvas matches the design box exactly, so the edge band is 7 pixels.
QImage Chip(int denomination) {
    QImage image = NewImage(42, 19);
    QPainter p(&image);
    Antialias(p);
    DrawCasinoChip(p, denomination, QRectF(0, 0, 42, 19));
    return image;
}

// The bank: three stacks of chips in front of a heap of gold coins.
QImage Bank() {
    QImage image = NewImage(128, 128);
    QPainter p(&image);
    Antialias(p);
    // Gold coins behind.
    Noise noise(5);
    for (int i = 0; i < 16; ++i) {
        const QPointF c(34 + noise.Unit() * 60, 46 + noise.Unit() * 22);
        QRectF coin(c.x() - 13, c.y() - 6, 26, 12);
        p.setPen(QPen(QColor(120, 80, 10), 0.8));
        p.setBrush(QBrush(GoldGradient(coin)));
        p.drawEllipse(coin);
    }
    // The stacks hold 7, 10 and 5 chips. styles lists each stack's kChips indices from the bottom
    // up; entries past a stack's height are not used.
    const int stackHeights[3] = {7, 10, 5};
    const int styles[3][10] = {
        {5, 5, 4, 4, 3, 3, 3, 2, 2, 2}, {0, 0, 0, 1, 1, 1, 2, 2, 0, 0}, {4, 3, 4, 3, 5, 5, 5, 5, 5, 5}};
    const double xs[3] = {6, 43, 80};
    for (int s = 0; s < 3; ++s) {
        // Each chip sits 7 above the one below, its edge height, so only the top chip shows its
        // whole face. Drawing bottom-up puts upper chips over lower ones. The middle stack stands
        // 10 higher (base 112), and its top chip starts at y 112 - 19 - 63 = 30. The right stack,
        // drawn last, overlaps the middle one by 5 px (x 80 against 85).
        const double base = s == 1 ? 112 : 122;
        for (int k = 0; k < stackHeights[s]; ++k)
            DrawCasinoChip(p, styles[s][k], QRectF(xs[s], base - 19 - k * 7.0, 42, 19));
    }
    return image;
}

QImage RedStar(int side) {
    QImage image = NewImage(side, side);
    QPainter p(&image);
    Antialias(p);
    // The centre is moved down by 4 % of the side. Outer and inner radii of 0.48 and 0.2 of the
    // side keep the points inside the canvas.
    const QPointF centre(side / 2.0, side / 2.0 + side * 0.04);
    const QPainterPath star = StarPath(centre, side * 0.48, side * 0.2, 5);
    QRadialGradient fill(centre - QPointF(side * 0.12, side * 0.15), side * 0.55);
    fill.setColorAt(0.0, QColor(255, 130, 110));
    fill.setColorAt(0.5, QColor(225, 20, 20));
    fill.setColorAt(1.0, QColor(140, 0, 0));
    // The outline width is 3 % of the side, but at least 0.8. That gives 0.8 for the 24-pixel star
    // (0.72 clamped up) and 1.5 for the 50-pixel one. A second, smaller star outline in light pink
    // follows.
    p.setPen(QPen(QColor(90, 0, 0), std::max(0.8, side * 0.03)));
    p.setBrush(fill);
    p.drawPath(star);
    p.setPen(QPen(QColor(255, 220, 200, 160), std::max(0.6, side * 0.02)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(StarPath(centre, side * 0.3, side * 0.12, 5));
    return image;
}

// A white-gloved hand pointing up, drawn in a 40 x 60 design box.
QPainterPath PointingHandPath() {
    // The pieces are laid out in the 40 x 60 design box: finger at x 15..25 from y 2, palm from y
    // 26, thumb curling out to x 0 on the left, cuff at y 50..59. The cuff is united last, after
    // the fill rule is set.
    QPainterPath hand;
    QPainterPath finger;
    finger.addRoundedRect(QRectF(15, 2, 10, 32), 5, 5);
    QPainterPath palm;
    palm.addRoundedRect(QRectF(6, 26, 29, 26), 9, 9);
    QPainterPath thumb;
    thumb.moveTo(7, 36);
    thumb.quadTo(0, 30, 2.5, 24);
    thumb.quadTo(6, 21, 10, 29);
    thumb.closeSubpath();
    QPainterPath cuff;
    cuff.addRoundedRect(QRectF(9, 50, 23, 9), 2.5, 2.5);
    hand = finger.united(palm).united(thumb);
    hand.setFillRule(Qt::WindingFill);
    return hand.united(cuff);
}

QImage PointingHand(int width, int height, bool right) {
    QImage image = NewImage(width, height);
    QPainter p(&image);
    Antialias(p);
    // For a right-pointing hand, the design box is turned 90 degrees clockwise about the canvas's
    // top-right corner. A design point (x, y) lands at (width - y * width/60, x * height/40). The
    // fingertip at y 2 therefore ends near the right edge and the cuff at the left; for 60 x 40
    // both factors are 1. The up hand only scales the box to width x height.
    if (right) {
        p.translate(width, 0);
        p.rotate(90);
        p.scale(height / 40.0, width / 60.0);
    } else {
        p.scale(width / 40.0, height / 60.0);
    }
    const QPainterPath hand = PointingHandPath();
    // The gradient and every stroke below are in design units, so pen widths shrink along with the
    // half-size Sm hands.
    QLinearGradient glove(0, 0, 40, 0);
    glove.setColorAt(0.0, QColor(255, 255, 255));
    glove.setColorAt(1.0, QColor(214, 220, 232));
    p.setPen(QPen(QColor(20, 20, 30), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(glove);
    p.drawPath(hand);
    // Folded fingers and the cuff seam.
    p.setPen(QPen(QColor(60, 60, 80), 1.1, Qt::SolidLine, Qt::RoundCap));
    // Knuckle creases go at x 17.5, 23.5 and 29.5 across the top of the palm. A dark seam at y
    // 50.5 and a red band at 54.5 cross the cuff.
    for (double x : {16.0, 22.0, 28.0}) p.drawLine(QPointF(x + 1.5, 30), QPointF(x + 1.5, 38));
    p.drawLine(QPointF(11, 50.5), QPointF(30, 50.5));
    p.setPen(QPen(QColor(200, 40, 40), 2.0));
    p.drawLine(QPointF(11, 54.5), QPointF(30, 54.5));
    return image;
}

QImage TimerBadge(QColor colour) {
    QImage image = NewImage(40, 40);
    QPainter p(&image);
    Antialias(p);
    // A 38-wide silver ring surrounds the coloured face, set 3 inside it (radius 16). The face's
    // gradient is offset up and left so it is lit from there.
    const QRectF outer(1, 1, 38, 38);
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(SilverGradient(outer)));
    p.drawEllipse(outer);
    const QRectF face = outer.adjusted(3, 3, -3, -3);
    QRadialGradient fill(face.center() - QPointF(4, 5), 22);
    fill.setColorAt(0.0, Lighter(colour, 0.45));
    fill.setColorAt(0.7, colour);
    fill.setColorAt(1.0, Darker(colour, 0.4));
    p.setPen(QPen(Darker(colour, 0.6), 1.0));
    p.setBrush(fill);
    p.drawEllipse(face);
    // Minute ticks round the face.
    p.setPen(QPen(Darker(colour, 0.55), 1.2));
    // Twelve ticks 30 degrees apart run from radius 14.5 to 16.5, reaching the face's edge.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        const QPointF c = face.center();
        p.drawLine(c + QPointF(std::cos(a) * 14.5, std::sin(a) * 14.5),
                   c + QPointF(std::cos(a) * 16.5, std::sin(a) * 16.5));
    }
    QPainterPath gloss;
    gloss.addEllipse(QRectF(10, 6, 20, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawPath(gloss);
    return image;
}

QImage WaitBar() {
    // The notice is a 350 x 80 FramedBoard at scale 1 with seed 31, drawn on again here.
    QImage image = FramedBoard(350, 80, 1.0, 31);
    QPainter p(&image);
    Antialias(p);
    // Card suits at both ends frame the notice text.
    const Suit suits[2] = {Suit::Spades, Suit::Hearts};
    for (int i = 0; i < 2; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(i == 0 ? QColor(30, 30, 30) : QColor(200, 0, 0));
        // The suit boxes sit 16 in from either end (312 + 22 = 334 = 350 - 16) and span y 28..52,
        // centred on the 80-high board. Spades are near-black and hearts red.
        const double x = i == 0 ? 16 : 312;
        p.drawPath(SuitPath(suits[i], QRectF(x, 28, 22, 24)));
    }
    return image;
}

}  // namespace

// Each picture is added under its name. The two baize sizes go through AddJpeg, matching their
// opaque RGB32 format. Paired names come at scale 1.0 and 2.0: Sm/Bg, or a trailing "B" for the
// speech bars. The chip loop takes its names from kChips, and the Sm hands are half the size of
// the others.
void DrawTable(PictureSet& set) {
    set.AddJpeg("FonG", Baize(760, 500));
    set.AddJpeg("FonGB", Baize(1520, 1000));
    set.Add("TabloSm", SeatPanel(1.0));
    set.Add("TabloBg", SeatPanel(2.0));
    const struct {
        const char* name;
        QColor colour;
    } bars[] = {{"SPBlue", QColor(30, 80, 200)},
                {"SPGreen", QColor(20, 140, 50)},
                {"SPRed", QColor(200, 24, 24)},
                {"SPYellow", QColor(205, 150, 0)},
                {"SPFiolet", QColor(140, 40, 190)}};
    for (const auto& bar : bars) {
        set.Add(bar.name, SpeechBar(bar.colour, 1.0));
        set.Add(QString(bar.name) + "B", SpeechBar(bar.colour, 2.0));
    }
    set.Add("RamkaABSm", FramedBoard(110, 160, 1.0, 17));
    set.Add("RamkaABBg", FramedBoard(110, 160, 2.0, 17));
    set.Add("RamkaERSm", FramedBoard(130, 90, 1.0, 23));
    set.Add("RamkaERBg", FramedBoard(130, 90, 2.0, 23));
    for (int i = 0; i < 6; ++i) set.Add(kChips[i].name, Chip(i));
    set.Add("GBank", Bank());
    set.Add("ZvezdaRSm", RedStar(24));
    set.Add("ZvezdaR", RedStar(50));
    set.Add("Hand_Up", PointingHand(40, 60, false));
    set.Add("Hand_Right", PointingHand(60, 40, true));
    set.Add("Hand_UpSm", PointingHand(20, 30, false));
    set.Add("Hand_RightSm", PointingHand(30, 20, true));
    set.Add("AdvBar3", WaitBar());
    set.Add("GTimerR", TimerBadge(QColor(210, 20, 20)));
    set.Add("GTimerY", TimerBadge(QColor(240, 200, 0)));
}

}  // namespace kavra::art
