// The 48 x 48 icon strips of the secondary windows (frames side by side, looping) and the burst
// strip drawn at the mouse pointer. Each motif is drawn for a phase 0..1 of its loop, so the last
// frame leads smoothly back into the first.
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "graphics_art.h"
#include "ui/render/window_pictures.h"

namespace kavra::art {

namespace {

constexpr double kPi = 3.14159265358979323846;
using Motif = std::function<void(QPainter&, double phase)>;

// Builds the QString from the view's pointer and length, so the text needs no terminating zero.
QString Name(std::string_view text) { return QString::fromUtf8(text.data(), int(text.size())); }

// A round dark-gold medallion that every icon stands on, so it reads on the dark background.
void Medallion(QPainter& p, QColor rim) {
    // The disc fills 2..46 of the 48-pixel tile with a gold-gradient edge; the inner ring is inset
    // 3 on every side and takes the motif's rim colour.
    const QRectF r(2, 2, 44, 44);
    QRadialGradient fill(QPointF(19, 16), 30);
    fill.setColorAt(0.0, QColor(90, 40, 130));
    fill.setColorAt(1.0, QColor(25, 5, 40));
    p.setPen(QPen(QBrush(GoldGradient(r)), 2.0));
    p.setBrush(fill);
    p.drawEllipse(r);
    p.setPen(QPen(rim, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(3, 3, -3, -3));
}

// A small white card with its suit centred at 55% of the shorter side; hearts and diamonds are
// red, the other suits black.
void Card(QPainter& p, const QRectF& box, Suit suit) {
    p.setPen(QPen(QColor(40, 40, 40), 0.8));
    p.setBrush(QColor(252, 250, 242));
    p.drawRoundedRect(box, 2.5, 2.5);
    const bool red = suit == Suit::Hearts || suit == Suit::Diamonds;
    p.setPen(Qt::NoPen);
    p.setBrush(red ? QColor(200, 20, 20) : QColor(20, 20, 20));
    const double s = std::min(box.width(), box.height()) * 0.55;
    p.drawPath(SuitPath(suit, QRectF(box.center() - QPointF(s / 2, s / 2), QSizeF(s, s))));
}

// A stopwatch whose hand sweeps once per loop, with a card flying past.
void SpeedMotif(QPainter& p, double t) {
    Medallion(p, QColor(200, 175, 50));
    const QPointF c(24, 26);
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(QColor(235, 235, 240));
    p.drawEllipse(c, 14, 14);
    p.setBrush(QBrush(SilverGradient(QRectF(21, 6, 6, 6))));
    p.drawRect(QRectF(21.5, 7, 5, 4));
    p.setPen(QPen(QColor(80, 80, 80), 1.0));
    // Twelve ticks, one per 30 degrees; x uses sin and y uses -cos, so angle 0 points up and
    // angles grow clockwise as on a clock face.
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        p.drawLine(c + QPointF(std::sin(a) * 11, -std::cos(a) * 11), c + QPointF(std::sin(a) * 13, -std::cos(a) * 13));
    }
    // The hand makes one full turn per loop: t = 0.25 points it at three o'clock.
    const double a = t * 2 * kPi;
    p.setPen(QPen(QColor(200, 0, 0), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(std::sin(a) * 11, -std::cos(a) * 11));
    p.setBrush(QColor(30, 30, 30));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, 1.8, 1.8);
}

// A passport whose globe on the cover turns.
void PassMotif(QPainter& p, double t) {
    Medallion(p, QColor(200, 175, 50));
    p.setPen(QPen(QColor(20, 30, 70), 1.0));
    p.setBrush(QColor(30, 60, 140));
    p.drawRoundedRect(QRectF(12, 8, 24, 32), 2, 2);
    const QPointF c(24, 21);
    p.setPen(QPen(QColor(240, 210, 110), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 7, 7);
    for (int m = 0; m < 3; ++m) {
        // Three meridians a third of a loop apart; each is an ellipse whose half-width is |cos| of
        // its angle, 7 when facing and 0 at the edge, and each advances one full turn per loop.
        const double x = std::cos((t + m / 3.0) * 2 * kPi) * 7;
        p.drawEllipse(c, std::abs(x), 7.0);
    }
    p.drawLine(c - QPointF(7, 0), c + QPointF(7, 0));
    p.setPen(QPen(QColor(240, 210, 110), 1.4));
    p.drawLine(QPointF(17, 34), QPointF(31, 34));
}

// A gold cup with a glint running round it.
void CupMotif(QPainter& p, double t) {
    Medallion(p, QColor(200, 175, 50));
    QPainterPath cup;
    cup.moveTo(14, 10);
    cup.lineTo(34, 10);
    cup.cubicTo(34, 22, 29, 27, 24, 28);
    cup.cubicTo(19, 27, 14, 22, 14, 10);
    cup.addRect(QRectF(22, 28, 4, 6));
    cup.addRoundedRect(QRectF(17, 34, 14, 4), 1.5, 1.5);
    p.setPen(QPen(QColor(90, 50, 0), 1.0));
    p.setBrush(QBrush(GoldGradient(QRectF(14, 10, 20, 28))));
    p.drawPath(cup);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(230, 190, 60), 1.6));
    // Handles: the left arc runs from 90 to 270 degrees and the right from -90 to 90, with Qt
    // counting in sixteenths of a degree.
    p.drawArc(QRectF(8, 11, 9, 10), 90 * 16, 180 * 16);
    p.drawArc(QRectF(31, 11, 9, 10), -90 * 16, 180 * 16);
    // t*1.5 stays below 1.5 for t < 1, so the fmod leaves it as is and x = 14 + 30t. The glint
    // crosses the bowl from 14 to 34 while t < 2/3 and is hidden for the rest, e.g. x = 36.5 at t
    // = 0.75.
    const double x = 14 + 20 * std::fmod(t * 1.5, 1.5);
    if (x < 34) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 230, 220));
        p.drawPath(StarPath(QPointF(x, 15 + 4 * std::sin(t * 2 * kPi)), 4.5, 1.2, 4, 0));
    }
}

// An hourglass whose sand runs down and turns over at the end of the loop.
void HistoryMotif(QPainter& p, double t) {
    Medallion(p, QColor(200, 175, 50));
    p.save();
    // Sand runs through the first 85% of the loop; in the last 15% the glass turns 180 degrees
    // about (24, 24), e.g. 90 degrees at t = 0.925, so the full lower bulb ends on top as in the
    // first frame.
    const double turn = t > 0.85 ? (t - 0.85) / 0.15 * 180 : 0;
    p.translate(24, 24);
    p.rotate(turn);
    p.translate(-24, -24);
    const double fall = std::min(1.0, t / 0.85);
    QPainterPath glass;
    glass.moveTo(15, 11);
    glass.lineTo(33, 11);
    glass.cubicTo(33, 19, 25, 22, 25, 24);
    glass.cubicTo(25, 26, 33, 29, 33, 37);
    glass.lineTo(15, 37);
    glass.cubicTo(15, 29, 23, 26, 23, 24);
    glass.cubicTo(23, 22, 15, 19, 15, 11);
    p.setPen(QPen(QColor(200, 220, 255, 200), 1.0));
    p.setBrush(QColor(200, 220, 255, 50));
    p.drawPath(glass);
    // Clipping to the glass outline lets the sand be plain rectangles. The upper pile shrinks from
    // its top edge down to 23, the lower pile grows upward from 37, and a thin stream joins them.
    p.setClipPath(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 190, 80));
    p.drawRect(QRectF(14, 11 + 12 * fall, 20, 12 * (1 - fall)));
    p.drawRect(QRectF(14, 37 - 12 * fall, 20, 12 * fall));
    p.drawRect(QRectF(23.4, 24, 1.2, 13));
    // Clipping is turned off so the gold caps can overlap the ends of the glass.
    p.setClipping(false);
    p.setBrush(QBrush(GoldGradient(QRectF(12, 8, 24, 4))));
    p.drawRoundedRect(QRectF(12, 8, 24, 3.5), 1.5, 1.5);
    p.drawRoundedRect(QRectF(12, 36.5, 24, 3.5), 1.5, 1.5);
    p.restore();
}

// A chip spinning on its edge.
void CountMotif(QPainter& p, double t) {
    Medallion(p, QColor(200, 175, 50));
    // cos of the phase both squeezes the chip and picks its face. While cos >= 0 the chip is red
    // with a heart; past edge-on it is blue with a spade, e.g. t = 0.5 shows the blue side at full
    // width.
    const double squeeze = std::cos(t * 2 * kPi);
    // The width is |cos|·30, never below 1.5, so the chip stays visible when edge-on.
    const double w = std::max(1.5, std::abs(squeeze) * 30);
    // Only the box's centre (24, 24) is used: the chip is drawn at full width 30 and scaled by
    // w/30 about that centre.
    const QRectF box(24 - w / 2, 9, w, 30);
    p.save();
    p.translate(box.center());
    p.scale(w / 30.0, 1.0);
    p.translate(-box.center());
    const QColor body = squeeze >= 0 ? QColor(200, 20, 30) : QColor(30, 60, 170);
    p.setPen(QPen(Darker(body, 0.5), 1.0));
    p.setBrush(body);
    p.drawEllipse(QRectF(9, 9, 30, 30));
    // A thick white dashed ring (1.6 on, 2.1 off, measured in pen widths) forms the stripes on the
    // chip's edge.
    p.setPen(QPen(QColor(250, 250, 250), 4.0, Qt::CustomDashLine));
    p.setBrush(Qt::NoBrush);
    QPen edge = p.pen();
    edge.setDashPattern({1.6, 2.1});
    p.setPen(edge);
    p.drawEllipse(QRectF(11, 11, 26, 26));
    p.setPen(QPen(QColor(250, 250, 250, 200), 1.0));
    p.setBrush(Lighter(body, 0.15));
    p.drawEllipse(QRectF(16, 16, 16, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 250));
    p.drawPath(SuitPath(squeeze >= 0 ? Suit::Hearts : Suit::Spades, QRectF(19, 19, 10, 10)));
    p.restore();
}

// Bars that rise one after another and settle.
void StatMotif(QPainter& p, double t) {
    Medallion(p, QColor(200, 175, 50));
    const QColor colours[] = {QColor(230, 60, 60), QColor(240, 190, 40), QColor(80, 190, 80), QColor(70, 140, 240)};
    const double heights[] = {12, 20, 16, 24};
    p.setPen(QPen(QColor(220, 220, 220), 1.0));
    p.drawLine(QPointF(11, 36), QPointF(37, 36));
    for (int i = 0; i < 4; ++i) {
        // Bar i starts rising at t = 0.16·i and is full 0.2 later, from a quarter of its height;
        // e.g. the last bar (24) is 6 tall until t = 0.48 and full from t = 0.68.
        const double grow = std::clamp(t * 5 - i * 0.8, 0.0, 1.0);
        const double h = heights[i] * (0.25 + 0.75 * grow);
        QLinearGradient fill(0, 36 - h, 0, 36);
        fill.setColorAt(0, Lighter(colours[i], 0.4));
        fill.setColorAt(1, Darker(colours[i], 0.3));
        p.setPen(QPen(Darker(colours[i], 0.5), 0.6));
        p.setBrush(fill);
        // Bars are 5 wide and 6 apart, starting at x = 12.5 on the baseline at 36.
        p.drawRect(QRectF(12.5 + i * 6, 36 - h, 5, h));
    }
}

// A globe turning under an orbit of four suits.
void TourMotif(QPainter& p, double t) {
    Medallion(p, QColor(200, 175, 50));
    const QPointF c(24, 24);
    QRadialGradient sea(QPointF(20, 20), 14);
    sea.setColorAt(0, QColor(90, 170, 255));
    sea.setColorAt(1, QColor(10, 60, 150));
    p.setPen(QPen(QColor(10, 30, 80), 0.8));
    p.setBrush(sea);
    p.drawEllipse(c, 11, 11);
    p.setPen(QPen(QColor(140, 230, 140, 200), 0.9));
    p.setBrush(Qt::NoBrush);
    // The meridians use t/2: |cos| repeats every half turn, so half a turn per loop is enough to
    // meet the first frame again.
    for (int m = 0; m < 3; ++m) p.drawEllipse(c, std::abs(std::cos((t / 2 + m / 3.0) * kPi * 2) * 11), 11.0);
    p.drawLine(c - QPointF(11, 0), c + QPointF(11, 0));
    const Suit suits[] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
    for (int i = 0; i < 4; ++i) {
        const double a = (t + i / 4.0) * 2 * kPi;
        // The suits orbit once per loop on an ellipse 17 wide and 6 tall, a quarter loop apart;
        // odd entries are red and even ones white.
        const QPointF s = c + QPointF(std::cos(a) * 17, std::sin(a) * 6);
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? QColor(255, 80, 80) : QColor(250, 250, 250));
        p.drawPath(SuitPath(suits[i], QRectF(s - QPointF(3.5, 3.5), QSizeF(7, 7))));
    }
}

// A speech bubble whose three dots light one after another.
void ChatMotif(QPainter& p, double t) {
    Medallion(p, QColor(200, 175, 50));
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(9, 11, 30, 20), 7, 7);
    QPolygonF tail;
    tail << QPointF(15, 29) << QPointF(13, 37) << QPointF(22, 30);
    bubble.addPolygon(tail);
    // simplified() merges the tail with the rounded box so the outline has no seam where they
    // meet.
    bubble = bubble.simplified();
    p.setPen(QPen(QColor(40, 40, 60), 1.0));
    p.setBrush(QColor(245, 245, 255));
    p.drawPath(bubble);
    for (int i = 0; i < 3; ++i) {
        // int(t*3) picks the lit dot: t < 1/3 lights the first, t < 2/3 the second and the rest
        // the third. A lit dot is also larger.
        const bool lit = int(t * 3.0) == i;
        p.setPen(Qt::NoPen);
        p.setBrush(lit ? QColor(200, 30, 30) : QColor(150, 150, 170));
        p.drawEllipse(QPointF(17 + i * 7, 21), lit ? 2.8 : 2.1, lit ? 2.8 : 2.1);
    }
}

// A member's badge with a pulsing star.
void AccountMotif(QPainter& p, double t) {
    Medallion(p, QColor(200, 175, 50));
    p.setPen(QPen(QColor(20, 20, 40), 0.8));
    p.setBrush(QColor(230, 230, 240));
    p.drawEllipse(QPointF(24, 18), 6, 6);
    QPainterPath body;
    body.moveTo(13, 37);
    body.cubicTo(13, 27, 35, 27, 35, 37);
    body.closeSubpath();
    p.drawPath(body);
    // pulse runs from 0.5 to 1.0, and the star's radii 7 and 3 scale with it.
    const double pulse = 0.75 + 0.25 * std::sin(t * 2 * kPi);
    p.setPen(QPen(QColor(90, 50, 0), 0.6));
    p.setBrush(QBrush(GoldGradient(QRectF(28, 24, 12, 12))));
    p.drawPath(StarPath(QPointF(34, 32), 7 * pulse, 3 * pulse, 5));
}

// A gear that turns by one tooth per loop: its eight teeth repeat every 45 degrees.
void OptionsMotif(QPainter& p, double t) {
    Medallion(p, QColor(200, 175, 50));
    p.save();
    p.translate(24, 24);
    // t*45 turns the gear by exactly one tooth spacing over the loop, so t = 1 would look like t =
    // 0.
    p.rotate(t * 45);
    QPainterPath gear;
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        tooth.addRect(QRectF(-3, -15, 6, 6));
        // Each tooth is the same square rotated about the origin, which after the translate is the
        // gear's centre.
        gear.addPath(QTransform().rotate(i * 45).map(tooth));
    }
    gear.addEllipse(QPointF(0, 0), 11, 11);
    gear = gear.simplified();
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 4, 4);
    p.setPen(QPen(QColor(50, 50, 60), 0.8));
    p.setBrush(QBrush(SilverGradient(QRectF(-15, -15, 30, 30))));
    // Subtracting the hole leaves a real gap through which the medallion shows.
    p.drawPath(gear.subtracted(hole));
    p.restore();
}

// A fan of cards opening and closing.
void FanMotif(QPainter& p, double t) {
    Medallion(p, QColor(200, 175, 50));
    // spread runs from 10 degrees at t = 0 to 24 at t = 0.5 and back. The cards pivot about (24,
    // 38) near their lower edge, the outer two by minus and plus spread.
    const double spread = 10 + 14 * (0.5 - 0.5 * std::cos(t * 2 * kPi));
    const Suit suits[] = {Suit::Clubs, Suit::Hearts, Suit::Spades};
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(24, 38);
        p.rotate((i - 1) * spread);
        Card(p, QRectF(-7, -26, 14, 20), suits[i]);
        p.restore();
    }
}

// A heart that beats.
void HeartMotif(QPainter& p, double t) {
    Medallion(p, QColor(200, 175, 50));
    // Cubing the clipped sine keeps the heart still through the second half of the loop and gives
    // a sharp swell in the first: at t = 0.25 the factor is 1.18, so 22 becomes about 26.
    const double beat = 1.0 + 0.18 * std::pow(std::max(0.0, std::sin(t * 2 * kPi)), 3);
    const double s = 22 * beat;
    const QRectF box(24 - s / 2, 25 - s / 2, s, s);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, QColor(255, 120, 120));
    fill.setColorAt(1, QColor(170, 0, 0));
    p.setPen(QPen(QColor(90, 0, 0), 0.8));
    p.setBrush(fill);
    p.drawPath(SuitPath(Suit::Hearts, box));
}

// A star that twinkles and turns.
void StarMotif(QPainter& p, double t) {
    Medallion(p, QColor(200, 175, 50));
    // glow runs from 0.6 to 1.0. The rotation adds 72 degrees per loop, the angle between the five
    // points, so the last frame leads back into the first.
    const double glow = 0.8 + 0.2 * std::sin(t * 2 * kPi);
    p.setPen(QPen(QColor(90, 50, 0), 0.7));
    p.setBrush(QBrush(GoldGradient(QRectF(8, 8, 32, 32))));
    p.drawPath(StarPath(QPointF(24, 24), 15 * glow, 6 * glow, 5, -90 + t * 72));
}

Motif MotifOf(const QString& strip) {
    // Strips are matched by exact name; any name not listed here gets the twinkling star.
    if (strip == "GIcon48Speed") return SpeedMotif;
    if (strip == "GIcon48Pass") return PassMotif;
    if (strip == "GIcon48WT") return CupMotif;
    if (strip == "GIcon48History") return HistoryMotif;
    if (strip == "GIcon48COunt") return CountMotif;
    if (strip == "GIcon48Stat") return StatMotif;
    if (strip == "GIcon48Tour") return TourMotif;
    if (strip == "GIcon48Chat") return ChatMotif;
    if (strip == "GIcon48Acc") return AccountMotif;
    if (strip == "GIcon48Opt") return OptionsMotif;
    if (strip == "GIcon48Adv") return FanMotif;
    if (strip == "GIcon48Thank") return HeartMotif;
    return StarMotif;
}

QImage Strip(const Motif& motif, int frames) {
    // Frames sit side by side from left to right, each a square tile kWindowIconSize wide.
    QImage image = NewImage(kWindowIconSize * frames, kWindowIconSize);
    QPainter p(&image);
    Antialias(p);
    for (int i = 0; i < frames; ++i) {
        p.save();
        p.translate(i * kWindowIconSize, 0);
        // The clip keeps any motif that draws past its tile from spilling into the next frame;
        // restore drops both the shift and the clip.
        p.setClipRect(0, 0, kWindowIconSize, kWindowIconSize);
        // The phase is i/frames and never reaches 1, so the last frame is one step before the loop
        // restarts; e.g. 8 frames give 0, 0.125, ..., 0.875.
        motif(p, double(i) / frames);
        p.restore();
    }
    return image;
}

// A small firework at the pointer: a white flash, then sparks in gold, red, white and violet that
// fly out with glowing trails, sag a little, twinkle and fade out in the last frames. Sparks keep
// inside their 100 x 100 frame. Every "random" choice comes from a fixed hash, so the strip is the
// same from build to build.
double Scatter(int a, int b) {
    // Mixes both integers into 32 bits with multiplies and shifts (unsigned, so products wrap
    // modulo 2^32), then keeps the last four decimal digits. The result lies in [0, 0.9999] in
    // steps of 1/10000 and depends only on a and b.
    std::uint32_t h = static_cast<std::uint32_t>(a) * 2654435761u ^ static_cast<std::uint32_t>(b) * 2246822519u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return (h % 10000) / 10000.0;
}

QImage TouchStrip() {
    QImage image = NewImage(kTouchSize * kTouchFrames, kTouchSize);
    QPainter p(&image);
    Antialias(p);
    const QPointF c(kTouchSize / 2.0, kTouchSize / 2.0);
    const QColor colours[] = {QColor(255, 214, 80), QColor(255, 96, 72), QColor(255, 250, 226), QColor(214, 128, 255)};
    constexpr int kSparks = 18;
    constexpr double kReach = 36.0;
    // How far a spark has flown at time t: fast at first, slowing down.
    const auto flown = [](double t) { return 1.0 - (1.0 - t) * (1.0 - t) * (1.0 - t); };
    for (int i = 0; i < kTouchFrames; ++i) {
        // t runs from 1/kTouchFrames up to exactly 1: the first frame already shows motion, and
        // the last lands on t = 1, where fade is 0.
        const double t = (i + 1.0) / kTouchFrames;
        p.save();
        p.translate(i * kTouchSize, 0);
        p.setClipRect(0, 0, kTouchSize, kTouchSize);
        // The flash of the first frames.
        const double flash = std::pow(std::max(0.0, 1.0 - t / 0.35), 2);
        if (flash > 0) {
            QRadialGradient glow(c, 8 + 20 * t);
            glow.setColorAt(0, QColor(255, 255, 240, int(255 * flash)));
            glow.setColorAt(0.4, QColor(255, 220, 120, int(170 * flash)));
            glow.setColorAt(1, QColor(255, 160, 60, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(c, 8 + 20 * t, 8 + 20 * t);
        }
        // fade stays at 1 until t = 0.55, then falls linearly to 0 at t = 1; it dims the trails,
        // heads and sparkles.
        const double fade = std::clamp((1.0 - t) / 0.45, 0.0, 1.0);
        for (int s = 0; s < kSparks; ++s) {
            // 18 sparks are 20 degrees apart, each pushed forward by up to 0.4 of a slot (8
            // degrees) so the ring looks irregular; speed scales the reach to between 72% and
            // 100%.
            const double angle = (s + 0.4 * Scatter(s, 1)) * 2 * kPi / kSparks;
            const double speed = 0.72 + 0.28 * Scatter(s, 2);
            const QColor colour = colours[s % 4];
            const auto at = [&](double time) {
                const double r = kReach * speed * flown(time);
                // Position at any time: reach·speed·flown outward plus a downward sag of 7·time².
                // A full-speed spark is therefore at most 36 out and 7 lower than the centre, at t
                // = 1.
                return c + QPointF(std::cos(angle) * r, std::sin(angle) * r + 7.0 * time * time);
            };
            const QPointF head = at(t);
            // The tail is where the spark was 0.22 earlier, clamped to the start, so early trails
            // begin at the centre.
            const QPointF tail = at(std::max(0.0, t - 0.22));
            // The trail: from nothing at its end to the spark's colour at the head.
            QLinearGradient trail(tail, head);
            QColor clear = colour;
            clear.setAlpha(0);
            QColor bright = colour;
            bright.setAlpha(int(230 * fade));
            trail.setColorAt(0, clear);
            trail.setColorAt(1, bright);
            p.setPen(QPen(QBrush(trail), 2.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(tail, head);
            // The head glows and twinkles as it fades.
            const double twinkle = t > 0.45 ? 0.55 + 0.45 * std::abs(std::sin((i + 3 * s) * 1.3)) : 1.0;
            const int alpha = int(255 * fade * twinkle);
            // On the last frame fade is 0, so the heads are skipped; the trail above was drawn
            // fully transparent.
            if (alpha <= 0) continue;
            QRadialGradient halo(head, 7.0);
            halo.setColorAt(0, QColor(colour.red(), colour.green(), colour.blue(), alpha * 9 / 10));
            halo.setColorAt(0.45, QColor(colour.red(), colour.green(), colour.blue(), alpha / 2));
            halo.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
            p.setPen(Qt::NoPen);
            p.setBrush(halo);
            p.drawEllipse(head, 7.0, 7.0);
            // A pale core in the spark's own hue.
            const QColor core =
                QColor::fromRgb((255 + colour.red()) / 2, (255 + colour.green()) / 2, (255 + colour.blue()) / 2);
            p.setBrush(QColor(core.red(), core.green(), core.blue(), alpha));
            const double size = 2.2 + 2.4 * (1.0 - t);
            // The star shrinks from almost 4.6 toward 2.2 as t rises. Its angle turns the flight
            // direction from radians into degrees (57.3 per radian) and adds 9 per frame, so it
            // spins along its path.
            p.drawPath(StarPath(head, size * 1.6, size * 0.5, 4, angle * 57.3 + i * 9));
        }
        // Sparkles left behind in the air in the second half.
        if (t > 0.35) {
            // Ten fixed spots at hashed angles and 30 to 90% of the reach. (i + g) % 3 lights each
            // spot in two frames of every three, so the spots blink out of step.
            for (int g = 0; g < 10; ++g) {
                const double angle = Scatter(g, 7) * 2 * kPi;
                const double r = kReach * (0.3 + 0.6 * Scatter(g, 8)) * flown(t);
                const QPointF spot = c + QPointF(std::cos(angle) * r, std::sin(angle) * r + 5.0 * t * t);
                const bool lit = (i + g) % 3 != 0;
                if (!lit) continue;
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 240, 180, int(200 * fade)));
                p.drawPath(StarPath(spot, 2.6, 0.7, 4, g * 20));
            }
        }
        p.restore();
    }
    return image;
}

}  // namespace

void DrawIconStrips(PictureSet& set) {
    // Several windows can share an icon name; the set keeps only the first, so that window's
    // iconFrames decides the strip. Windows with no icon are skipped.
    QSet<QString> drawn;
    for (const WindowPictures& window : kWindowPictures) {
        const QString strip = Name(window.icon);
        if (strip.isEmpty() || drawn.contains(strip)) continue;
        drawn.insert(strip);
        set.Add(strip, Strip(MotifOf(strip), window.iconFrames));
    }
    // Extra strips are added without checking the drawn set.
    for (const ExtraStrip& extra : kExtraStrips)
        set.Add(Name(extra.name), Strip(MotifOf(Name(extra.name)), extra.frames));
    // The touch strip has its own drawing and does not go through MotifOf.
    set.Add(Name(kTouchStrip), TouchStrip());
}

}  // namespace kavra::art
