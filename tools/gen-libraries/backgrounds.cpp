// Table backgrounds: ten cloths in seven colours, from plain baize to a railed table, damask and
// leather. Every picture is drawn from noise and shapes here, deterministically.
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "../gen-pictures/art.h"
#include "library_art.h"
#include "library_table.h"

namespace kavra::libraries {
namespace {

using art::Suit;

// Cloth colours of the variants: green, red, orange, yellow, blue, dark blue, violet.
const QColor kCloth[kBackgroundColours] = {QColor(18, 112, 52),  QColor(150, 24, 30), QColor(196, 96, 22),
                                           QColor(184, 150, 34), QColor(30, 86, 170), QColor(18, 42, 104),
                                           QColor(92, 40, 128)};

using art::ValueNoise;

// Texture knobs that ClothImage reads for every pixel. The defaults give plain baize, and
// Background overrides a few of them per design. Each field scales one term of the brightness
// factor f. A marble or stripes value of zero skips that term entirely.
struct Cloth {
    double grain = 0.05;   // fine fibre noise
    double clouds = 0.10;  // large soft unevenness
    double marble = 0.0;   // veined swirls
    double stripes = 0.0;  // pinstripe strength
    // The lit centre gets f = 1 + light*0.4, and the factor falls by light*(0.8*dx² + dy²) towards
    // the rim. With 0.42, the centre is 1.168, the middle of a side edge 0.832 and a corner 0.412.
    double light = 0.42;   // how much darker the edges are than the lit centre
};

// The cloth lit from above: its colour, fibres, soft clouds, a brighter centre and darker edges.
QImage ClothImage(int width, int height, QColor base, const Cloth& cloth, uint32_t seed) {
    // RGB32 carries no alpha, and the loops write every pixel, so the image needs no initial fill.
    QImage image(width, height, QImage::Format_RGB32);
    // Shapes are laid out for a 760-pixel-wide table and scaled by k. A wider picture therefore
    // shows the same clouds and stripes, only larger.
    const double k = width / 760.0;
    // One Signed value is drawn per pixel in scan order, so the output is fixed by the seed and
    // the size. A different width shifts the whole grain sequence.
    art::Noise grain(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // dx and dy run from -1 at the left/top edge through 0 at the centre to about +1 at
            // the right/bottom.
            const double dx = (x - width / 2.0) / (width / 2.0), dy = (y - height / 2.0) / (height / 2.0);
            double f = 1.0 + cloth.light * 0.4 - cloth.light * (dx * dx * 0.8 + dy * dy);
            // Two octaves of value noise (60k and 14k cells) are centred on zero by the -0.5. They
            // use distinct seed offsets so the layers do not line up.
            f *= 1.0 + (ValueNoise(x, y, 60 * k, seed + 7) - 0.5) * cloth.clouds +
                 (ValueNoise(x, y, 14 * k, seed + 11) - 0.5) * cloth.clouds * 0.7 + grain.Signed() * cloth.grain;
            if (cloth.marble > 0) {
                const double turbulence =
                    ValueNoise(x, y, 90 * k, seed + 3) * 6 + ValueNoise(x, y, 30 * k, seed + 5) * 2;
                // The sine runs along a diagonal and is bent by the turbulence. Raising |sin| to
                // the 0.35 power pushes most values close to 1, so vein dips towards 0 only in
                // thin bands near the zero crossings. Those bands darken by up to marble (0.14
                // leaves 86%).
                const double vein = std::pow(std::abs(std::sin((x + y * 0.6) / (55 * k) + turbulence)), 0.35);
                f *= 1.0 - cloth.marble * (1.0 - vein);
            }
            if (cloth.stripes > 0) {
                // Each 12k-wide period brightens only its first 12%. With k = 1, the integer
                // columns x = 0 and 1 (phases 0 and 0.083) are lit, giving a 2-pixel stripe every
                // 12 pixels.
                const double period = 12 * k;
                const double phase = std::fmod(x, period) / period;
                if (phase < 0.12) f *= 1.0 + cloth.stripes;
            }
            // f can exceed 1, since the centre alone is 1.168 before noise, so channels are
            // clamped into 0..255 rather than wrapping.
            auto channel = [f](int v) { return std::clamp(static_cast<int>(std::lround(v * f)), 0, 255); };
            line[x] = qRgb(channel(base.red()), channel(base.green()), channel(base.blue()));
        }
    }
    return image;
}

// Draws the printed betting line in 760-wide layout units. ink is a copy, so the alpha changes
// stay local. The inner line is inset by 7k with its radius cut by 7k (130 to 123), so both curves
// stay concentric.
void PrintedOval(QPainter& p, double k, QColor ink) {
    const QRectF oval(QPointF(170 * k, 118 * k), QPointF(590 * k, 382 * k));
    ink.setAlpha(80);
    p.setPen(QPen(ink, 2.2 * k));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(oval, 130 * k, 130 * k);
    ink.setAlpha(45);
    p.setPen(QPen(ink, 1.0 * k));
    p.drawRoundedRect(oval.adjusted(7 * k, 7 * k, -7 * k, -7 * k), 123 * k, 123 * k);
}

// Darkens the border with 14 one-k rectangle outlines stepping outwards from a 13k inset to the
// edge. Alpha is strength*(i+2)/16. With 60, the innermost ring (i = 0) gets 7 and the outermost
// (i = 13) gets 56, so the shade deepens towards the edge.
void EdgeShade(QPainter& p, const QRectF& area, double k, int strength) {
    for (int i = 0; i < 14; ++i) {
        p.setPen(QPen(QColor(0, 0, 0, (strength * (i + 2)) / 16), 1.0 * k));
        p.setBrush(Qt::NoBrush);
        p.drawRect(area.adjusted((13 - i) * k, (13 - i) * k, -(13 - i) * k, -(13 - i) * k));
    }
}

// A polished wooden rail round the cloth, as on a real card table.
void WoodenRail(QPainter& p, const QRectF& whole, double k) {
    // The rail is 34k wide. The frame path is the whole picture minus the rounded cloth area, so
    // the clip leaves only the wood.
    const double rail = 34 * k;
    QPainterPath frame;
    frame.addRect(whole);
    QPainterPath inner;
    inner.addRoundedRect(whole.adjusted(rail, rail, -rail, -rail), 40 * k, 40 * k);
    frame = frame.subtracted(inner);
    // save/restore scopes the clip to the wood. The lip highlight and the shadow drawn afterwards
    // must reach across the rail's inner edge.
    p.save();
    p.setClipPath(frame);
    QLinearGradient body(whole.topLeft(), whole.bottomLeft());
    body.setColorAt(0.0, QColor(120, 60, 28));
    body.setColorAt(0.5, QColor(92, 40, 18));
    body.setColorAt(1.0, QColor(64, 24, 10));
    p.fillRect(whole, body);
    // The fixed seed gives every colour variant the same grain. Each line consumes Unit, three
    // Signed, then two Unit values, in that order.
    art::Noise noise(913u);
    for (int i = 0; i < 90; ++i) {
        const double y = whole.top() + noise.Unit() * whole.height();
        QPainterPath grain;
        grain.moveTo(whole.left(), y);
        grain.cubicTo(whole.left() + whole.width() * 0.3, y + noise.Signed() * 30 * k,
                      whole.left() + whole.width() * 0.7, y + noise.Signed() * 30 * k, whole.right(),
                      y + noise.Signed() * 20 * k);
        p.setPen(QPen(QColor(40, 12, 4, 30 + static_cast<int>(noise.Unit() * 40)), (0.6 + noise.Unit()) * k));
        p.setBrush(Qt::NoBrush);
        p.drawPath(grain);
    }
    p.restore();
    // Highlight on the rail's rounded inner lip and the cloth's shadow under it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 220, 170, 90), 2.0 * k));
    // The highlight sits 2k outside the cloth edge, on the wood, with a slightly larger radius
    // (42k) to follow the curve.
    p.drawRoundedRect(whole.adjusted(rail - 2 * k, rail - 2 * k, -rail + 2 * k, -rail + 2 * k), 42 * k, 42 * k);
    // Ten one-k rings step into the cloth with alpha 70, 63 … 7, forming a soft shadow under the
    // rail.
    for (int i = 0; i < 10; ++i) {
        p.setPen(QPen(QColor(0, 0, 0, 70 - i * 7), 1.0 * k));
        p.drawRoundedRect(whole.adjusted(rail + i * k, rail + i * k, -rail - i * k, -rail - i * k), 40 * k, 40 * k);
    }
}

// Woven damask: rows of suit motifs a shade lighter than the cloth.
void Damask(QPainter& p, const QRectF& area, double k, QColor base) {
    // Rows are half a step (32k) apart and odd rows shift by half a step. The loops run one step
    // past the bottom and right so that cut-off motifs still fill the edges.
    p.setPen(Qt::NoPen);
    const double step = 64 * k;
    const Suit order[4] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
    int row = 0;
    for (double y = area.top(); y < area.bottom() + step; y += step * 0.5, ++row) {
        int column = 0;
        for (double x = area.left() + (row % 2 ? step / 2 : 0.0); x < area.right() + step; x += step, ++column) {
            QColor tint = art::Lighter(base, 0.18);
            tint.setAlpha(70);
            p.setBrush(tint);
            const double s = 22 * k;
            // (row + column) % 4 advances the suit diagonally, so neighbouring motifs differ.
            p.drawPath(art::SuitPath(order[(row + column) % 4], QRectF(x - s / 2, y - s / 2, s, s)));
            QColor rim = art::Lighter(base, 0.25);
            rim.setAlpha(40);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(rim, 1.2 * k));
            p.drawEllipse(QPointF(x, y), s * 0.95, s * 0.95);
            p.setPen(Qt::NoPen);
        }
    }
}

// Diamonds 90k wide and 130k tall sit on rows h/2 apart with alternate rows offset, which tiles
// them edge to edge. Odd rows are darker and even rows lighter.
void ArgyleLines(QPainter& p, const QRectF& area, double k, QColor base) {
    const double w = 90 * k, h = 130 * k;
    int row = 0;
    p.setPen(Qt::NoPen);
    for (double y = area.top(); y <= area.bottom() + h; y += h / 2, ++row)
        for (double x = area.left() + (row % 2 ? w / 2 : 0.0); x <= area.right() + w; x += w) {
            QColor tint = row % 2 ? art::Darker(base, 0.35) : art::Lighter(base, 0.12);
            tint.setAlpha(55);
            p.setBrush(tint);
            QPolygonF diamond;
            diamond << QPointF(x, y - h / 2) << QPointF(x + w / 2, y) << QPointF(x, y + h / 2) << QPointF(x - w / 2, y);
            p.drawPolygon(diamond);
        }
    QColor line = art::Lighter(base, 0.4);
    line.setAlpha(50);
    p.setPen(QPen(line, 1.0 * k, Qt::DashLine));
    // The lines slope by w/h, like the diamond edges. Starting d at -height lets lines that begin
    // left of the area still sweep across it.
    for (double d = -area.height(); d < area.width() + area.height(); d += w) {
        p.drawLine(QPointF(area.left() + d, area.top()),
                   QPointF(area.left() + d - area.height() * w / h, area.bottom()));
        p.drawLine(QPointF(area.left() + d - area.height() * w / h, area.top()),
                   QPointF(area.left() + d, area.bottom()));
    }
}

// A dark groove at a 16k inset is drawn first. A dashed thread at 22k comes second, so it reads as
// stitched just inside the groove.
void Stitching(QPainter& p, const QRectF& area, double k) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 70), 3.0 * k));
    p.drawRoundedRect(area.adjusted(16 * k, 16 * k, -16 * k, -16 * k), 20 * k, 20 * k);
    QPen thread(QColor(240, 220, 170, 150), 1.6 * k, Qt::CustomDashLine);
    // Dash lengths are in pen widths: 4 on and 3 off.
    thread.setDashPattern({4, 3});
    p.setPen(thread);
    p.drawRoundedRect(area.adjusted(22 * k, 22 * k, -22 * k, -22 * k), 16 * k, 16 * k);
}

// The circle is split into 36 ten-degree sectors (π/18), and every other one is filled, giving 18
// rays. reach is the diagonal, so every ray runs past the corners from the centre.
void Sunburst(QPainter& p, const QRectF& area, double k, QColor base) {
    const QPointF centre = area.center();
    const double reach = std::hypot(area.width(), area.height());
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 36; i += 2) {
        QColor tint = art::Lighter(base, 0.2);
        tint.setAlpha(34);
        p.setBrush(tint);
        QPolygonF ray;
        const double a0 = i * M_PI / 18.0, a1 = (i + 1) * M_PI / 18.0;
        ray << centre << centre + QPointF(std::cos(a0) * reach, std::sin(a0) * reach)
            << centre + QPointF(std::cos(a1) * reach, std::sin(a1) * reach);
        p.drawPolygon(ray);
    }
    QRadialGradient glow(centre, 260 * k);
    glow.setColorAt(0.0, QColor(255, 255, 255, 50));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(glow);
    p.drawEllipse(centre, 260 * k, 260 * k);
}

// A fixed seed keeps the layout identical across colours. Seventy suits of 14k to 40k are placed,
// each rotated up to ±35 degrees. The noise is drawn per suit as size, x, y, suit, then angle.
void ScatteredSuits(QPainter& p, const QRectF& area, double k, QColor base) {
    art::Noise noise(4242u);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 70; ++i) {
        const double s = (14 + noise.Unit() * 26) * k;
        const QPointF c(area.left() + noise.Unit() * area.width(), area.top() + noise.Unit() * area.height());
        const Suit suit = static_cast<Suit>(noise.Next() % 4);
        // save/restore undoes this suit's translate and rotate before the next one.
        p.save();
        p.translate(c);
        p.rotate(noise.Signed() * 35);
        QColor shadow(0, 0, 0, 40);
        p.setBrush(shadow);
        // The shadow is drawn 1.2k down-right, then the tinted suit goes over it.
        p.drawPath(art::SuitPath(suit, QRectF(-s / 2 + 1.2 * k, -s / 2 + 1.2 * k, s, s)));
        QColor tint = art::Lighter(base, 0.22);
        tint.setAlpha(60);
        p.setBrush(tint);
        p.drawPath(art::SuitPath(suit, QRectF(-s / 2, -s / 2, s, s)));
        p.restore();
    }
}

// The first switch picks the cloth texture and the second adds overlays. Design 10 takes the
// marble texture but falls to the default overlay, a white printed oval with edge shading.
QImage Background(int design, int variant, int width, int height) {
    // variant must be below kBackgroundColours, since it indexes kCloth directly.
    const QColor base = kCloth[variant];
    const double k = width / 760.0;
    const QRectF whole(0, 0, width, height);
    Cloth cloth;
    switch (design) {
        case 4:
            cloth.grain = 0.03;
            cloth.clouds = 0.06;
            break;  // damask, a smooth weave
        case 6:
            cloth.stripes = 0.07;
            cloth.grain = 0.03;
            break;  // pinstripe velvet
        case 7:
            cloth.grain = 0.06;
            cloth.clouds = 0.22;
            cloth.light = 0.5;
            break;  // leather
        case 10:
            cloth.marble = 0.14;
            cloth.grain = 0.02;
            break;  // marbled cloth
        default:
            break;
    }
    // The seed depends only on the design (design 3 gives 1093). All colours of one design
    // therefore share the same noise, and only the base colour differs.
    QImage image = ClothImage(width, height, base, cloth, 1000u + static_cast<uint32_t>(design) * 31u);
    QPainter p(&image);
    art::Antialias(p);
    switch (design) {
        case 1:
            EdgeShade(p, whole, k, 60);
            break;
        case 2:
            PrintedOval(p, k, QColor(230, 210, 120));
            EdgeShade(p, whole, k, 60);
            break;
        case 3:
            PrintedOval(p, k, QColor(240, 230, 200));
            WoodenRail(p, whole, k);
            break;
        case 4:
            Damask(p, whole, k, base);
            EdgeShade(p, whole, k, 70);
            break;
        case 5:
            ArgyleLines(p, whole, k, base);
            EdgeShade(p, whole, k, 60);
            break;
        case 6:
            EdgeShade(p, whole, k, 80);
            break;
        case 7:
            Stitching(p, whole, k);
            break;
        case 8:
            Sunburst(p, whole, k, base);
            EdgeShade(p, whole, k, 70);
            break;
        case 9:
            ScatteredSuits(p, whole, k, base);
            EdgeShade(p, whole, k, 60);
            break;
        default:
            PrintedOval(p, k, QColor(255, 255, 255));
            EdgeShade(p, whole, k, 60);
            break;
    }
    return image;
}

}  // namespace

void DrawBackgrounds(OutputSet& out) {
    for (int design = 1; design <= kBackgrounds; ++design)
        for (int variant = 0; variant < kBackgroundColours; ++variant) {
            // Two-digit design number plus colour code, e.g. design 3 becomes "Fon03" followed by
            // the code.
            const QString name = QStringLiteral("Fon%1%2")
                                     .arg(design, 2, 10, QLatin1Char('0'))
                                     .arg(QLatin1String(BackgroundColourCode(variant)));
            out[name] = {Background(design, variant, kSmallBackgroundW, kSmallBackgroundH), true};
            // The "B" picture is drawn anew at the large size, not scaled. k makes its features
            // proportionally larger.
            out[name + QLatin1Char('B')] = {Background(design, variant, kLargeBackgroundW, kLargeBackgroundH), true};
        }
}

}  // namespace kavra::libraries
