// Main menu pictures: title, logo, the two animations, candlesticks and flames, clock and board
// digits, medals.
#include <algorithm>
#include <cmath>

#include "art.h"

namespace kavra::art {

namespace {

// A card picture turned about its bottom centre and drawn at `pivot`.
void DrawTurnedCard(QPainter& p, const QImage& card, QPointF pivot, double angle, QSizeF size) {
    // The save and restore keep the translation and rotation from leaking to the caller. The card
    // is drawn above the pivot (y from -height to 0), so rotating turns it about its bottom
    // centre. The shadow, offset by 2,2, turns with it.
    p.save();
    p.translate(pivot);
    p.rotate(angle);
    // A soft shadow lifts the card from what lies under it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(QRectF(-size.width() / 2 + 2, -size.height() + 2, size.width(), size.height()), 5, 5);
    p.drawImage(QRectF(-size.width() / 2, -size.height(), size.width(), size.height()), card);
    p.restore();
}

// The cards are read from the set, so the card pictures must already be in it; main runs DrawCards
// before DrawMenu.
QImage Title(const PictureSet& set) {
    QImage image = NewImage(300, 90);
    QPainter p(&image);
    Antialias(p);
    const char* cards[4] = {"Pi5AB", "Ch4KB", "Kr3QB", "Bu2JB"};
    // Angles -27, -9, 9 and 27 fan the cards evenly about a pivot at y 92, two pixels below the
    // 90-pixel image, so the card bottoms fall just past the edge.
    for (int i = 0; i < 4; ++i) DrawTurnedCard(p, set.Get(cards[i]), QPointF(150, 92), -27 + i * 18, QSizeF(50, 68));
    // Chip stacks on both sides.
    for (int k = 0; k < 5; ++k) DrawCasinoChip(p, k % 2 ? 2 : 0, QRectF(40, 66 - k * 7.0, 42, 19));
    // The chips are drawn after the cards, so they sit in front. Each chip is drawn 7 pixels above
    // the previous one, so the last one drawn is the top of its stack: five chips on the left,
    // four on the right.
    for (int k = 0; k < 4; ++k) DrawCasinoChip(p, k % 2 ? 4 : 3, QRectF(218, 66 - k * 7.0, 42, 19));
    return image;
}

QImage Logo() {
    QImage image = NewImage(128, 128);
    QPainter p(&image);
    Antialias(p);
    // Gold disc of radius 62, red disc of 54 (leaving an 8-pixel gold rim), dotted ring at 48.
    const QPointF c(64, 64);
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(GoldGradient(QRectF(2, 2, 124, 124))));
    p.drawEllipse(c, 62, 62);
    // The red radial gradient's centre is moved up and left by 12,14, giving a lit spot.
    QRadialGradient red(c - QPointF(12, 14), 70);
    red.setColorAt(0.0, QColor(235, 50, 40));
    red.setColorAt(1.0, QColor(110, 0, 5));
    p.setBrush(red);
    p.drawEllipse(c, 54, 54);
    p.setPen(QPen(QColor(255, 220, 120), 1.2, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 48, 48);
    const Suit suits[4] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
    for (int i = 0; i < 4; ++i) {
        // Angles -90, 0, 90 and 180 degrees, with y pointing down, place spades at the top, hearts
        // at the right, clubs at the bottom and diamonds at the left, 36 from the centre.
        const double a = (i * 90 - 90) * M_PI / 180;
        const QPointF at = c + QPointF(std::cos(a) * 36, std::sin(a) * 36);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 236, 180));
        p.drawPath(SuitPath(suits[i], QRectF(at.x() - 8, at.y() - 8, 16, 16)));
    }
    // The letter is drawn last, over the suits and rings, and moved 2 pixels down.
    OutlinedText(p, QRectF(0, 0, 128, 128).translated(0, 2), "K",
                 MakeFont(Fonts::Get().liberationSerif, 58, true, true), QBrush(GoldGradient(QRectF(40, 36, 48, 56))),
                 QColor(70, 0, 0), 1.5);
    return image;
}

// Four aces that fan out, close and fan out again.
QVector<QImage> FanFrames(const PictureSet& set, int scale) {
    // There are 24 frames. Because spread = 0.5 - 0.5cos(2πt), frame 0 is closed, frame 12 is
    // fully open, and a 25th frame would equal frame 0, so the GIF loops without a jump. At full
    // spread the card angles are -18, -6, 6 and 18 and the pivots shift by up to 6 pixels.
    QVector<QImage> frames;
    const char* aces[4] = {"Kr5AB", "Bu5AB", "Pi5AB", "Ch5AB"};
    constexpr int kFrames = 24;
    for (int f = 0; f < kFrames; ++f) {
        const double t = double(f) / kFrames;
        const double spread = 0.5 - 0.5 * std::cos(2 * M_PI * t);  // 0 closed .. 1 open
        // The painter is scaled so every coordinate stays in 160x200 units. Scale 2 redraws the
        // frame at double resolution rather than enlarging pixels.
        QImage frame = NewImage(160 * scale, 200 * scale);
        QPainter p(&frame);
        Antialias(p);
        p.scale(scale, scale);
        for (int i = 0; i < 4; ++i) {
            const double angle = (i - 1.5) * 12.0 * spread;
            DrawTurnedCard(p, set.Get(aces[i]), QPointF(80 + (i - 1.5) * 4 * spread, 188), angle, QSizeF(74, 100));
        }
        // A sparkle over the open fan.
        if (spread > 0.6) {
            // The sparkle fades in over the last 40% of the spread. Example: spread 0.8 gives glow
            // 0.5 and alpha 110.
            const double glow = (spread - 0.6) / 0.4;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 250, 200, int(220 * glow)));
            p.drawPath(StarPath(QPointF(128, 40), 10 * glow + 2, 2.5, 4, 0));
            p.drawPath(StarPath(QPointF(34, 52), 7 * glow + 2, 2, 4, 0));
        }
        frames.push_back(frame);
    }
    return frames;
}

// A gold chip with the game's letter spinning above a stack of chips.
QVector<QImage> SpinFrames(int scale) {
    QVector<QImage> frames;
    constexpr int kFrames = 20;
    for (int f = 0; f < kFrames; ++f) {
        const double angle = 2 * M_PI * f / kFrames;
        // cos of the turn angle is the chip's horizontal foreshortening: 1 face-on, 0 edge-on,
        // negative while its back faces the viewer.
        const double squeeze = std::cos(angle);
        QImage frame = NewImage(160 * scale, 200 * scale);
        QPainter p(&frame);
        Antialias(p);
        p.scale(scale, scale);
        const int stack[8] = {0, 0, 0, 4, 4, 4, 2, 2};
        // Eight chips stacked upward from y 178, each 9 pixels higher, drawn before the spinning
        // chip so it floats in front.
        for (int k = 0; k < 8; ++k) DrawCasinoChip(p, stack[k], QRectF(38, 178 - k * 9.0, 84, 24));
        const double bob = std::sin(angle) * 4;
        const QPointF c(80, 62 + bob);
        // rx never drops below 3, so the chip stays visible edge-on.
        const double rx = std::max(3.0, std::abs(squeeze) * 46), ry = 46;
        // Edge thickness shows when the chip is seen from the side.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(140, 90, 10));
        // This ellipse is behind the face and reaches 3*(1-|squeeze|) beyond it on each side, so
        // no rim shows face-on and a 3-pixel rim shows edge-on.
        p.drawEllipse(
            QRectF(c.x() - rx - 3 * (1 - std::abs(squeeze)), c.y() - ry, 2 * rx + 6 * (1 - std::abs(squeeze)), 2 * ry));
        QRadialGradient gold(c - QPointF(rx * 0.3, ry * 0.35), ry * 1.3);
        gold.setColorAt(0.0, QColor(255, 245, 190));
        gold.setColorAt(0.5, QColor(230, 180, 50));
        gold.setColorAt(1.0, QColor(150, 95, 10));
        p.setBrush(gold);
        p.setPen(QPen(QColor(110, 70, 5), 1.2));
        p.drawEllipse(c, rx, ry);
        p.save();
        p.translate(c);
        // The x-scale flattens the stripes and letter with the face. The floor of 0.06 keeps the
        // scale above zero.
        p.scale(std::max(0.06, std::abs(squeeze)), 1.0);
        p.setPen(QPen(QColor(170, 20, 20), 7, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // drawArc angles are in sixteenths of a degree: starts every 45 degrees with spans of 22.5
        // give eight red dashes with equal gaps.
        for (int i = 0; i < 8; ++i) p.drawArc(QRectF(-38, -38, 76, 76), i * 720, 360);
        p.setPen(QPen(QColor(120, 80, 10), 1.0));
        p.drawEllipse(QPointF(0, 0), 30, 30);
        // Only the front, where squeeze is positive, shows the letter; the back shows a spade.
        // Frame 0 is face-on front, the still used for PngMenu2.
        if (squeeze > 0) {
            OutlinedText(p, QRectF(-30, -30, 60, 60), "K", MakeFont(Fonts::Get().liberationSerif, 44, true, true),
                         QBrush(QColor(160, 10, 10)), QColor(255, 230, 160), 1.0, {1, 1}, QColor(0, 0, 0, 80));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 30, 30));
            p.drawPath(SuitPath(Suit::Spades, QRectF(-18, -18, 36, 36)));
        }
        p.restore();
        frames.push_back(frame);
    }
    return frames;
}

// A three-branched brass candlestick; the candle tops sit under the flame places.
QImage Candlestick(bool mirrored, int scale) {
    // When mirrored, translating by 100 and then scaling x by -1 redraws the same geometry flipped
    // inside the same 100x200 image.
    QImage image = NewImage(100 * scale, 200 * scale);
    QPainter p(&image);
    Antialias(p);
    p.scale(scale, scale);
    if (mirrored) {
        p.translate(100, 0);
        p.scale(-1, 1);
    }
    const QColor shade(90, 60, 10);
    // The brass gradient runs across the rect's width, so vertical parts get a bright streak down
    // their length.
    auto brass = [](const QRectF& r) {
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0.0, QColor(150, 100, 20));
        g.setColorAt(0.35, QColor(255, 236, 160));
        g.setColorAt(0.6, QColor(214, 160, 50));
        g.setColorAt(1.0, QColor(120, 78, 12));
        return QBrush(g);
    };
    // Arms.
    QPainterPath arms;
    // The U-shaped arms run from the outer cup bottoms (x 25.5 and 74.5, y 96) down to the stem at
    // y 134. They are stroked twice, dark and wide, then light and narrow, which leaves a dark
    // rim.
    arms.moveTo(25.5, 96);
    arms.cubicTo(25.5, 128, 44, 134, 50, 134);
    arms.cubicTo(56, 134, 74.5, 128, 74.5, 96);
    p.setPen(QPen(QColor(120, 80, 12), 6.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arms);
    p.setPen(QPen(QColor(240, 205, 110), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arms);
    // Stem with knops and the foot.
    p.setPen(QPen(shade, 0.8));
    p.setBrush(brass(QRectF(45, 80, 10, 110)));
    p.drawRect(QRectF(46, 80, 8, 106));
    // The knop at 134 covers the join of the arms and the stem; the one at 96 sits at the height
    // of the outer cups.
    for (double y : {96.0, 134.0, 160.0}) {
        p.setBrush(brass(QRectF(40, y - 5, 20, 10)));
        p.drawEllipse(QRectF(40, y - 5, 20, 10));
    }
    QPainterPath foot;
    foot.moveTo(50, 178);
    foot.cubicTo(36, 182, 24, 188, 22, 196);
    foot.lineTo(78, 196);
    foot.cubicTo(76, 188, 64, 182, 50, 178);
    p.setBrush(brass(QRectF(22, 178, 56, 20)));
    p.drawPath(foot);
    p.drawRoundedRect(QRectF(20, 194, 60, 5), 2, 2);
    // Cups and candles.
    const struct { double x, top, bottom; } candles[3] = {{26, 45, 96}, {51, 31, 82}, {76, 45, 96}};
    for (int i = 0; i < 3; ++i) {
        const auto& c = candles[i];
        QLinearGradient wax(c.x - 5, 0, c.x + 5, 0);
        wax.setColorAt(0.0, QColor(214, 204, 180));
        wax.setColorAt(0.4, QColor(255, 252, 240));
        wax.setColorAt(1.0, QColor(200, 188, 160));
        p.setPen(QPen(QColor(160, 150, 120), 0.6));
        p.setBrush(wax);
        p.drawRoundedRect(QRectF(c.x - 5, c.top, 10, c.bottom - c.top), 1.5, 1.5);
        // Drips of wax.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 232));
        // Drip lengths grow with i (9, 12, 15 and 5, 7, 9), so no two candles look alike.
        p.drawRoundedRect(QRectF(c.x - 5, c.top, 3, 9 + i * 3), 1.5, 1.5);
        p.drawRoundedRect(QRectF(c.x + 2, c.top, 2.5, 5 + i * 2), 1.2, 1.2);
        // Wick.
        p.setPen(QPen(QColor(40, 30, 20), 1.2));
        p.drawLine(QPointF(c.x, c.top), QPointF(c.x, c.top - 3));
        // Cup.
        QPainterPath cup;
        cup.moveTo(c.x - 10, c.bottom - 2);
        cup.quadTo(c.x, c.bottom + 12, c.x + 10, c.bottom - 2);
        cup.closeSubpath();
        p.setPen(QPen(shade, 0.8));
        p.setBrush(brass(QRectF(c.x - 10, c.bottom - 2, 20, 10)));
        p.drawPath(cup);
        p.drawRoundedRect(QRectF(c.x - 11, c.bottom - 4, 22, 4), 2, 2);
    }
    return image;
}

// Six flame frames of 20 x 30 on pure green (the transparent colour of the strip).
QImage FlameStrip(int scale) {
    // Six 20-pixel cells share one 120x30 strip. Each flame is centred at f*20+10 with its base at
    // y 29 and heights from 22 to 27. Its tip shifts by lean*2.5; for example, 1.6 moves it 4
    // pixels right.
    QImage strip = NewImage(120 * scale, 30 * scale);
    QPainter p(&strip);
    Antialias(p);
    p.scale(scale, scale);
    const double lean[6] = {0.0, 1.6, 0.6, -1.2, -0.4, 1.0};
    const double height[6] = {24, 26, 22, 25, 27, 23};
    for (int f = 0; f < 6; ++f) {
        const double cx = f * 20 + 10, base = 29;
        const double top = base - height[f];
        QPainterPath flame;
        flame.moveTo(cx + lean[f] * 2.5, top);
        flame.cubicTo(cx + 6.5, top + height[f] * 0.45, cx + 6.5, base - 3, cx, base);
        flame.cubicTo(cx - 6.5, base - 3, cx - 6.5, top + height[f] * 0.45, cx + lean[f] * 2.5, top);
        QRadialGradient glow(QPointF(cx, base - 7), height[f] * 0.8);
        glow.setColorAt(0.0, QColor(255, 255, 235));
        glow.setColorAt(0.25, QColor(255, 238, 120));
        glow.setColorAt(0.6, QColor(255, 160, 30));
        glow.setColorAt(1.0, QColor(220, 60, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawPath(flame);
        // A translucent blue ellipse marks the root of each flame.
        p.setBrush(QColor(90, 120, 255, 170));
        p.drawEllipse(QPointF(cx, base - 2.5), 2.6, 2.2);
    }
    // Painting is ended before OnKeyColour receives the strip, so every stroke is finished.
    p.end();
    return OnKeyColour(strip, QColor(0, 255, 0), 100);
}

QImage ClockPanel() {
    QImage image = NewImage(115, 64);
    QPainter p(&image);
    Antialias(p);
    const QRectF outer(0.5, 0.5, 114, 63);
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(SilverGradient(outer)));
    p.drawRoundedRect(outer, 8, 8);
    // A 4-pixel silver frame around a dark glass face.
    const QRectF glass = outer.adjusted(4, 4, -4, -4);
    QLinearGradient dark(glass.topLeft(), glass.bottomLeft());
    dark.setColorAt(0.0, QColor(30, 34, 40));
    dark.setColorAt(1.0, QColor(6, 8, 12));
    p.setBrush(dark);
    p.setPen(QPen(QColor(60, 64, 72), 1.0));
    p.drawRoundedRect(glass, 5, 5);
    QPainterPath gloss;
    // The gloss covers only the upper part of the glass: 55% of the glass height is cut from its
    // bottom.
    gloss.addRoundedRect(glass.adjusted(2, 2, -2, -glass.height() * 0.55), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 22));
    p.drawPath(gloss);
    return image;
}

// Seven-segment digits with a slight slant; unlit segments glimmer faintly.
QImage SegmentDigit(int digit, QColor colour) {
    // There are 11 entries, so digit must be 0 to 10; bit i of an entry lights segments[i].
    static const unsigned kSegments[11] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F, 0x40};
    const unsigned lit = kSegments[digit];
    QImage image = NewImage(20, 40);
    QPainter p(&image);
    Antialias(p);
    // The net effect is x + 3 - 0.08y: segment tops move 3 pixels right and the bottom, at y 37,
    // stays almost in place, which makes the digit lean.
    QTransform slant;
    slant.translate(1.5, 0);
    slant.shear(-0.08, 0);
    slant.translate(1.5, 0);
    p.setTransform(slant);
    // Segments are 3.2 thick, with columns at x 3 and 16 and rows at y 3, 20 and 37.
    const double t = 3.2, l = 3, r = 16, top = 3, mid = 20, bottom = 37;
    // Each segment is a hexagon with pointed ends, pulled in 1 pixel at each end so neighbouring
    // segments leave a gap.
    auto horizontal = [t](double x0, double x1, double y) {
        QPolygonF s;
        s << QPointF(x0 + 1, y) << QPointF(x0 + t / 2 + 1, y - t / 2) << QPointF(x1 - t / 2 - 1, y - t / 2)
          << QPointF(x1 - 1, y) << QPointF(x1 - t / 2 - 1, y + t / 2) << QPointF(x0 + t / 2 + 1, y + t / 2);
        return s;
    };
    auto vertical = [t](double x, double y0, double y1) {
        QPolygonF s;
        s << QPointF(x, y0 + 1) << QPointF(x + t / 2, y0 + t / 2 + 1) << QPointF(x + t / 2, y1 - t / 2 - 1)
          << QPointF(x, y1 - 1) << QPointF(x - t / 2, y1 - t / 2 - 1) << QPointF(x - t / 2, y0 + t / 2 + 1);
        return s;
    };
    // Order: top, upper right, lower right, bottom, lower left, upper left, middle. The index is
    // the bit number in kSegments.
    const QPolygonF segments[7] = {horizontal(l, r, top),    vertical(r, top, mid),    vertical(r, mid, bottom),
                                   horizontal(l, r, bottom), vertical(l, mid, bottom), vertical(l, top, mid),
                                   horizontal(l, r, mid)};
    for (int i = 0; i < 7; ++i) {
        const bool on = lit & (1u << i);
        // Lit segments get a translucent halo stroke and a lightened fill. Unlit ones get only a
        // faint fill at alpha 28.
        if (on) {
            p.setPen(QPen(QColor(colour.red(), colour.green(), colour.blue(), 70), 2.5));
            p.setBrush(Lighter(colour, 0.25));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(colour.red(), colour.green(), colour.blue(), 28));
        }
        p.drawPolygon(segments[i]);
    }
    return image;
}

QImage ClockSeparator(QColor colour) {
    // Two dots 12 apart, at y 5 and 17, in a 5x22 image.
    QImage image = NewImage(5, 22);
    QPainter p(&image);
    Antialias(p);
    p.setPen(Qt::NoPen);
    p.setBrush(Lighter(colour, 0.25));
    p.drawEllipse(QPointF(2.5, 5), 2.1, 2.1);
    p.drawEllipse(QPointF(2.5, 17), 2.1, 2.1);
    return image;
}

// Place 1 gets gold, 2 silver, and any other value the bronze gradient.
QBrush MetalFor(int place, const QRectF& r) {
    if (place == 1) return QBrush(GoldGradient(r));
    if (place == 2) return QBrush(SilverGradient(r));
    QLinearGradient bronze(r.topLeft(), r.bottomLeft());
    bronze.setColorAt(0.0, QColor(250, 200, 150));
    bronze.setColorAt(0.5, QColor(190, 110, 50));
    bronze.setColorAt(1.0, QColor(120, 60, 20));
    return QBrush(bronze);
}

QImage SmallMedal(int place) {
    QImage image = NewImage(44, 44);
    QPainter p(&image);
    Antialias(p);
    // Ribbon.
    p.setPen(QPen(QColor(60, 0, 0), 0.8));
    p.setBrush(QColor(30, 70, 190));
    // Blue and red ribbon halves cross into a V, and the disc drawn next covers their lower ends.
    p.drawPolygon(QPolygonF({QPointF(10, 0), QPointF(20, 0), QPointF(26, 18), QPointF(18, 20)}));
    p.setBrush(QColor(200, 20, 30));
    p.drawPolygon(QPolygonF({QPointF(34, 0), QPointF(24, 0), QPointF(18, 18), QPointF(26, 20)}));
    const QRectF disc(7, 14, 30, 29);
    p.setPen(QPen(QColor(80, 50, 10), 1.0));
    p.setBrush(MetalFor(place, disc));
    p.drawEllipse(disc);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1.0));
    p.drawEllipse(disc.adjusted(3, 3, -3, -3));
    OutlinedText(p, disc.translated(0, 1), QString::number(place), MakeFont(Fonts::Get().serif, 19, true),
                 QBrush(QColor(110, 60, 10)), QColor(255, 245, 200), 0.8, {0.8, 0.8}, QColor(0, 0, 0, 60));
    return image;
}

// BigMedal and PlaceNumber both use this disc, so the separately drawn number lands on the medal's
// centre, (45, 67).
const QRectF kMedalDisc(10, 32, 70, 70);

QImage BigMedal() {
    QImage image = NewImage(90, 110);
    QPainter p(&image);
    Antialias(p);
    // Striped ribbon.
    const QColor stripes[3] = {QColor(30, 70, 190), QColor(250, 250, 250), QColor(200, 20, 30)};
    for (int side = 0; side < 2; ++side) {
        QPolygonF band = side == 0 ? QPolygonF({QPointF(18, 0), QPointF(40, 0), QPointF(56, 40), QPointF(36, 44)})
                                   : QPolygonF({QPointF(72, 0), QPointF(50, 0), QPointF(34, 40), QPointF(54, 44)});
        QLinearGradient fill(side == 0 ? QPointF(18, 0) : QPointF(72, 0), side == 0 ? QPointF(40, 0) : QPointF(50, 0));
        for (int i = 0; i < 3; ++i) {
            // Each colour gets two stops just inside its third, so the stripes stay flat with only
            // 0.002-wide blends between them.
            fill.setColorAt(i / 3.0 + 0.001, stripes[i]);
            fill.setColorAt((i + 1) / 3.0 - 0.001, stripes[i]);
        }
        p.setPen(QPen(QColor(40, 40, 60), 0.8));
        p.setBrush(fill);
        p.drawPolygon(band);
    }
    p.setPen(QPen(QColor(110, 70, 10), 1.2));
    p.setBrush(QBrush(GoldGradient(kMedalDisc)));
    p.drawEllipse(kMedalDisc);
    // Laurel ring.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 100, 15));
    const QPointF c = kMedalDisc.center();
    // Leaves every 20 degrees, skipping i 0 and 9, leave gaps at the top under the ribbon and at
    // the bottom: 16 leaves. Before rotation each leaf sits 22 to 31 above the centre.
    for (int i = 0; i < 18; ++i) {
        if (i == 0 || i == 9) continue;
        const double a = i * 20.0;
        p.save();
        p.translate(c);
        p.rotate(a);
        p.drawEllipse(QRectF(-2.5, -31, 5, 9));
        p.restore();
    }
    QRadialGradient inner(c - QPointF(8, 10), 30);
    inner.setColorAt(0.0, QColor(255, 244, 190));
    inner.setColorAt(1.0, QColor(214, 160, 50));
    p.setBrush(inner);
    p.setPen(QPen(QColor(150, 100, 20), 1.0));
    // The inner boss has radius 22, the same 44-pixel square that PlaceNumber writes into.
    p.drawEllipse(c, 22, 22);
    return image;
}

QImage PlaceNumber(int place) {
    QImage image = NewImage(90, 110);
    QPainter p(&image);
    Antialias(p);
    const QString text = QString::number(place);
    // Only 10 has two digits, so it gets 24 instead of 30 to fit the 44-pixel box.
    const QFont font = MakeFont(Fonts::Get().serif, place == 10 ? 24 : 30, true);
    OutlinedText(p, QRectF(kMedalDisc.center() - QPointF(22, 22), QSizeF(44, 44)).translated(0, 1), text, font,
                 QBrush(QColor(130, 20, 20)), QColor(255, 248, 215), 1.2, {1.2, 1.2}, QColor(80, 40, 0, 120));
    return image;
}

// The parchment of the tournament top ten: a sheet with mottled, darkened edges between two
// wooden rolls. The rows are written on the sheet from x 60 to 560 and y 40 to 460.
QImage Scroll() {
    constexpr int kWidth = 632, kHeight = 502;
    // The sheet spans x 34 to 598 and y 26 to 476.
    constexpr double kSheetLeft = 34, kSheetRight = kWidth - 34, kSheetTop = 26, kSheetBottom = kHeight - 26;
    QImage image = NewImage(kWidth, kHeight);
    const QColor paper(240, 224, 184), burnt(150, 104, 52);
    Noise grain(41);
    for (int y = static_cast<int>(kSheetTop); y < static_cast<int>(kSheetBottom); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = static_cast<int>(kSheetLeft); x < static_cast<int>(kSheetRight); ++x) {
            // The edges darken over their last 40 pixels, unevenly.
            const double edge =
                std::min({x - kSheetLeft, kSheetRight - x, (y - kSheetTop) * 2.0, (kSheetBottom - y) * 2.0}) +
                (ValueNoise(x, y, 18, 43) - 0.5) * 24;
            // Vertical distances count double, so the darkening reaches 40 pixels in at the sides
            // but only 20 at the top and bottom. The noise moves the boundary by up to 12 either
            // way. Example: x 44 at mid height with zero noise gives edge 10 and toEdge 0.75, so
            // the colour is mixed 0.75^1.6*0.85 ≈ 0.54 of the way toward burnt.
            const double toEdge = std::clamp(1.0 - edge / 40.0, 0.0, 1.0);
            const double mottle = (ValueNoise(x, y, 70, 47) - 0.5) * 0.10 + (ValueNoise(x, y, 9, 53) - 0.5) * 0.05 +
                                  grain.Signed() * 0.02;
            QColor colour = Mix(paper, burnt, std::pow(toEdge, 1.6) * 0.85);
            // Positive mottle lightens and negative mottle darkens by its size.
            colour = mottle >= 0 ? Lighter(colour, mottle) : Darker(colour, -mottle);
            line[x] = colour.rgba();
        }
    }
    // The painter opens only after the direct pixel writes are finished; the rolls then go over
    // the sheet.
    QPainter p(&image);
    Antialias(p);
    // A roll at the top and one at the bottom: a lit cylinder with turned knobs at both ends.
    for (const double centre : {kSheetTop, kSheetBottom}) {
        // Each roll is centred on the sheet's top or bottom edge, 30 high and 14 wider than the
        // sheet on each side, so it hides the darkened band there.
        const QRectF roll(kSheetLeft - 14, centre - 15, kSheetRight - kSheetLeft + 28, 30);
        QLinearGradient wood(roll.topLeft(), roll.bottomLeft());
        wood.setColorAt(0.0, QColor(92, 52, 22));
        wood.setColorAt(0.3, QColor(196, 140, 80));
        wood.setColorAt(0.55, QColor(142, 88, 40));
        wood.setColorAt(1.0, QColor(64, 34, 12));
        p.setPen(QPen(QColor(50, 26, 8), 1.2));
        p.setBrush(wood);
        p.drawRoundedRect(roll, 12, 12);
        // Each 14-wide knob overlaps its roll end by 2 pixels.
        for (const double end : {roll.left() - 12, roll.right() - 2}) {
            const QRectF knob(end, centre - 11, 14, 22);
            p.setBrush(QBrush(GoldGradient(knob)));
            p.setPen(QPen(QColor(110, 70, 10), 1.0));
            p.drawRoundedRect(knob, 5, 5);
        }
    }
    return image;
}

}  // namespace

void DrawMenu(PictureSet& set) {
    // Title reads card pictures from the set, so DrawCards must run first.
    set.Add("GTitle", Title(set));
    set.Add("GLogo", Logo());
    const QVector<QImage> fan = FanFrames(set, 1);
    const QVector<QImage> spin = SpinFrames(1);
    set.AddGif("GifMenu1", fan, 8);
    set.AddGif("GifMenu2", spin, 7);
    // The middle fan frame (12 of 24) is the fully open one, and spin frame 0 shows the chip
    // face-on.
    set.Add("PngMenu1", fan[fan.size() / 2]);
    set.Add("PngMenu2", spin[0]);
    set.Add("GSvLeft", Candlestick(false, 1));
    set.Add("GSvRight", Candlestick(true, 1));
    set.Add("GFlames", FlameStrip(1));
    // Twice as large for the larger windows, drawn afresh so that they stay sharp.
    set.AddGif("GifMenu1L", FanFrames(set, 2), 8);
    set.AddGif("GifMenu2L", SpinFrames(2), 7);
    set.Add("GSvLeftL", Candlestick(false, 2));
    set.Add("GSvRightL", Candlestick(true, 2));
    set.Add("GFlamesL", FlameStrip(2));
    set.Add("GClockBG", ClockPanel());
    const QColor clockBlue(90, 200, 255);
    // The blue clock set: GBClock0 to GBClock9 and the separator GBClockP.
    for (int d = 0; d < 10; ++d) set.Add(QString("GBClock%1").arg(d), SegmentDigit(d, clockBlue));
    set.Add("GBClockP", ClockSeparator(clockBlue));
    const struct {
        const char* name;
        QColor colour;
    } boards[] = {{"GRClock", QColor(255, 50, 40)},   {"GAClock", QColor(0, 240, 255)},
                  {"GGClock", QColor(60, 255, 70)},   {"GYClock", QColor(255, 225, 0)},
                  {"GVClock", QColor(205, 100, 255)}, {"GLClock", QColor(255, 150, 20)},
                  {"GNClock", QColor(200, 215, 255)}};
    for (const auto& board : boards) {
        for (int d = 0; d < 10; ++d) set.Add(QString("%1%2").arg(board.name).arg(d), SegmentDigit(d, board.colour));
        // Each board colour gets ten digits plus an "M" picture from table entry 10.
        set.Add(QString(board.name) + "M", SegmentDigit(10, board.colour));
    }
    for (int place = 1; place <= 3; ++place)
        set.Add(QString("GMEDAL%1").arg(place, 2, 10, QChar('0')), SmallMedal(place));
    set.Add("GMedal", BigMedal());
    set.Add("GSvitok", Scroll());
    for (int place = 1; place <= 10; ++place)
        set.Add(QString("GPlace%1").arg(place, 2, 10, QChar('0')), PlaceNumber(place));
}

}  // namespace kavra::art
