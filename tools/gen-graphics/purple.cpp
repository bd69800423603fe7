// The purple design's table and menu background "BGLilu": lilac velvet with a printed lily damask
// and a gold betting line, at the size of the largest window (it is stretched to the client).
#include <cmath>

#include "graphics_art.h"
#include "ui/render/window_pictures.h"

namespace kavra::art {

namespace {

// A stylised lily: three petals, two leaves and a short stem, in a unit box.
QPainterPath Lily(const QRectF& box) {
    QPainterPath path;
    const double w = box.width(), h = box.height();
    const QPointF o = box.topLeft();
    auto at = [&](double x, double y) { return o + QPointF(x * w, y * h); };
    path.moveTo(at(0.5, 0.0));
    path.cubicTo(at(0.68, 0.2), at(0.66, 0.45), at(0.5, 0.6));
    path.cubicTo(at(0.34, 0.45), at(0.32, 0.2), at(0.5, 0.0));
    path.moveTo(at(0.47, 0.58));
    path.cubicTo(at(0.2, 0.55), at(0.0, 0.35), at(0.08, 0.12));
    path.cubicTo(at(0.2, 0.3), at(0.32, 0.42), at(0.47, 0.58));
    path.moveTo(at(0.53, 0.58));
    path.cubicTo(at(0.8, 0.55), at(1.0, 0.35), at(0.92, 0.12));
    path.cubicTo(at(0.8, 0.3), at(0.68, 0.42), at(0.53, 0.58));
    path.addRect(QRectF(at(0.46, 0.6), at(0.54, 0.92)));
    path.addEllipse(QRectF(at(0.25, 0.86), at(0.75, 1.0)));
    return path;
}

}  // namespace

QImage Velvet(int width, int height, QColor base, uint32_t seed, double rimDarkening) {
    const double k = width / 760.0;
    QImage image(width, height, QImage::Format_RGB32);
    Noise pile(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double dx = (x - width / 2.0) / (width / 2.0), dy = (y - height / 2.0) / (height / 2.0);
            const double light = 1.2 - rimDarkening * (dx * dx * 0.8 + dy * dy);
            const double cloud =
                (ValueNoise(x, y, 70 * k, seed + 3) - 0.5) * 0.16 + (ValueNoise(x, y, 12 * k, seed + 9) - 0.5) * 0.07;
            const double f = std::max(0.0, light * (1.0 + cloud + pile.Signed() * 0.05));
            auto channel = [f](int v) { return std::clamp(int(std::lround(v * f)), 0, 255); };
            line[x] = qRgb(channel(base.red()), channel(base.green()), channel(base.blue()));
        }
    }
    return image;
}

void DrawPurpleDesign(PictureSet& set) {
    constexpr int kWidth = 1520, kHeight = 1000;
    const double k = kWidth / 760.0;
    QImage image = Velvet(kWidth, kHeight, QColor(104, 34, 150), 20261213u, 0.5);
    QPainter p(&image);
    Antialias(p);
    // The lily damask, printed a shade lighter in a half-drop repeat.
    const double step = 64 * k;
    int row = 0;
    for (double y = -step / 2; y < kHeight + step; y += step * 0.75, ++row) {
        for (double x = (row % 2) * step / 2 - step; x < kWidth + step; x += step) {
            const QRectF box(x - 13 * k, y - 15 * k, 26 * k, 30 * k);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(210, 160, 255, 26));
            p.drawPath(Lily(box));
            p.setPen(QPen(QColor(30, 0, 50, 40), 0.8 * k));
            p.setBrush(Qt::NoBrush);
            p.drawPath(Lily(box.translated(0.8 * k, 0.8 * k)));
        }
    }
    // The printed betting line, gold on purple, and its inner twin.
    const QRectF oval(QPointF(165 * k, 112 * k), QPointF(595 * k, 388 * k));
    QPainterPath ring;
    ring.addRoundedRect(oval, 135 * k, 135 * k);
    p.setBrush(QColor(60, 10, 90, 60));
    p.setPen(Qt::NoPen);
    p.drawPath(ring);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 70), 3.2 * k));
    p.drawPath(ring.translated(1.5 * k, 1.5 * k));
    p.setPen(QPen(QBrush(GoldGradient(oval)), 2.4 * k));
    p.drawPath(ring);
    p.setPen(QPen(QColor(240, 210, 120, 90), 1.0 * k, Qt::DashLine));
    p.drawRoundedRect(oval.adjusted(9 * k, 9 * k, -9 * k, -9 * k), 126 * k, 126 * k);
    // The four suits round the centre, like the print of a club's own cloth.
    const Suit suits[] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
    const QPointF spots[] = {{380 * k, 135 * k}, {575 * k, 250 * k}, {380 * k, 365 * k}, {185 * k, 250 * k}};
    for (int i = 0; i < 4; ++i) {
        const QRectF box(spots[i] - QPointF(10 * k, 10 * k), QSizeF(20 * k, 20 * k));
        p.setPen(QPen(QColor(70, 40, 0, 160), 0.8 * k));
        p.setBrush(QBrush(GoldGradient(box)));
        p.drawPath(SuitPath(suits[i], box));
    }
    // A stitched border a little inside the edge.
    p.setPen(QPen(QColor(230, 190, 255, 70), 1.4 * k, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(14 * k, 14 * k, kWidth - 28 * k, kHeight - 28 * k), 18 * k, 18 * k);
    p.end();
    set.AddJpeg(QString::fromLatin1(kavra::kPurpleBackground.data(), int(kavra::kPurpleBackground.size())), image);
}

}  // namespace kavra::art
