// Card backs: ten sets drawn here in the manner of printed card backs (one pattern per set, one
// colouring per weekday), and two sets taken from the backs of the free decks.
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <cmath>
#include <stdexcept>

#include "../gen-pictures/art.h"
#include "library_art.h"
#include "library_table.h"

namespace kavra::libraries {
namespace {

using art::Suit;

// base fills the panel, and accent and ink colour the motifs drawn over it.
struct Palette {
    QColor base;
    QColor accent;
    QColor ink;
};
// One colouring per back picture: the sets change backs from deal to deal in this order.
const Palette kPalettes[10] = {
    {QColor(28, 64, 160), QColor(120, 170, 255), QColor(235, 242, 255)},   // blue
    {QColor(150, 18, 30), QColor(240, 190, 80), QColor(255, 236, 190)},    // red and gold
    {QColor(18, 100, 52), QColor(140, 220, 150), QColor(225, 255, 225)},   // green
    {QColor(20, 30, 80), QColor(230, 190, 70), QColor(255, 235, 170)},     // navy and gold
    {QColor(90, 30, 120), QColor(220, 160, 255), QColor(250, 230, 255)},   // violet
    {QColor(24, 24, 28), QColor(215, 175, 80), QColor(250, 225, 150)},     // black and gold
    {QColor(170, 30, 24), QColor(255, 255, 255), QColor(255, 240, 240)},   // bright red
    {QColor(10, 100, 110), QColor(120, 220, 220), QColor(220, 255, 250)},  // teal
    {QColor(110, 60, 25), QColor(235, 190, 120), QColor(255, 240, 210)},   // brown
    {QColor(70, 75, 85), QColor(200, 205, 215), QColor(245, 245, 250)},    // slate
};

// One pattern per drawn set. The deck-based sets also carry Lattice, but it is never drawn for
// them because a loaded deck takes precedence.
enum class Pattern { Lattice, Rings, Carpet, Crosses, Checks, Argyle, Scales, Flowers, Tartan, Folk };

// Back sets 1..12: a drawn pattern, or the backs of free decks (sets 7 and 11).
struct BackSetArt {
    int set;
    Pattern pattern;
    // SVG deck files, indexed by picture number. An empty list means the back is drawn from
    // pattern.
    std::vector<const char*> decks;
};
// Adjacent string literals concatenate at compile time, so GNOME_DECK("bellot") becomes
// "/usr/share/aisleriot/cards/bellot.svgz".
#define GNOME_DECK(name) "/usr/share/aisleriot/cards/" name ".svgz"
#define KDE_DECK(folder, name) "/usr/share/carddecks/" folder "/" name ".svgz"
const std::vector<BackSetArt>& BackSets() {
    // A function-local static, built once on the first call and shared after that.
    static const std::vector<BackSetArt> sets = {
        {1, Pattern::Lattice, {}},
        {2, Pattern::Rings, {}},
        {3, Pattern::Carpet, {}},
        {4, Pattern::Crosses, {}},
        {5, Pattern::Checks, {}},
        {6, Pattern::Argyle, {}},
        {7,
         Pattern::Lattice,
         {GNOME_DECK("anglo_modern"), GNOME_DECK("neoclassical"), GNOME_DECK("lattmann"), GNOME_DECK("tigullio"),
          GNOME_DECK("plastic"), GNOME_DECK("rheinland"), KDE_DECK("svg-oxygen-air", "oxygen-air")}},
        {8, Pattern::Scales, {}},
        {9, Pattern::Flowers, {}},
        {10, Pattern::Tartan, {}},
        {11,
         Pattern::Lattice,
         {GNOME_DECK("ancient_french"), GNOME_DECK("bellot"), GNOME_DECK("dondorf"), GNOME_DECK("guyenne-classic"),
          GNOME_DECK("orell"), GNOME_DECK("ornamental"), GNOME_DECK("slavic_costumes"),
          KDE_DECK("svg-ancient-egyptians", "Ancient_Egyptians"), KDE_DECK("svg-jolly-royal", "jolly-royal"),
          KDE_DECK("svg-oxygen", "oxygen")}},
        {12, Pattern::Folk, {}},
    };
    return sets;
}

using art::CardOutline;

// Draws a rhombus centred on c, w wide and h tall, with the painter's current pen and brush.
void Diamond(QPainter& p, QPointF c, double w, double h) {
    QPolygonF shape;
    shape << QPointF(c.x(), c.y() - h / 2) << QPointF(c.x() + w / 2, c.y()) << QPointF(c.x(), c.y() + h / 2)
          << QPointF(c.x() - w / 2, c.y());
    p.drawPolygon(shape);
}

// Fills the panel with base before any motif, so gaps show the palette ground. unit sets the motif
// scale. thin never drops below 0.6 so small backs keep visible lines: unit 5 gives 0.45, raised
// to 0.6.
void DrawPattern(QPainter& p, const QRectF& area, Pattern pattern, const Palette& colours, double unit) {
    p.fillRect(area, colours.base);
    const double thin = std::max(0.6, unit * 0.09);
    switch (pattern) {
        case Pattern::Lattice: {
            p.setPen(QPen(colours.accent, thin));
            const double step = unit * 1.2;
            // The two line families slope ±45° because each line moves left or right by the full
            // height. Starting at -height covers lines whose top lies left of the area.
            for (double d = -area.height(); d < area.width() + area.height(); d += step) {
                p.drawLine(QPointF(area.left() + d, area.top()),
                           QPointF(area.left() + d - area.height(), area.bottom()));
                p.drawLine(QPointF(area.left() + d - area.height(), area.top()),
                           QPointF(area.left() + d, area.bottom()));
            }
            p.setPen(Qt::NoPen);
            p.setBrush(colours.ink);
            int row = 0;
            // Diamonds sit on rows half a step apart, with every other row offset by half a step.
            for (double y = area.top(); y <= area.bottom() + step; y += step / 2, ++row)
                for (double x = area.left() + (row % 2 ? step / 2 : 0.0); x <= area.right() + step; x += step)
                    Diamond(p, QPointF(x, y), unit * 0.3, unit * 0.42);
            break;
        }
        case Pattern::Rings: {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(colours.accent, std::max(0.7, unit * 0.12)));
            const double step = unit * 1.1;
            for (double y = area.top(); y <= area.bottom() + step; y += step)
                for (double x = area.left(); x <= area.right() + step; x += step)
                    p.drawEllipse(QPointF(x, y), step * 0.62, step * 0.62);
            break;
        }
        case Pattern::Carpet: {
            // Nested frames like a woven rug, each band with a row of small diamonds.
            p.setBrush(Qt::NoBrush);
            QRectF band = area;
            // Each pass draws one frame and then shrinks the band by 0.9 unit per side. It stops
            // once the width or height is no more than 1.5 unit, so the frame count follows the
            // card size.
            for (int ring = 0; band.width() > unit * 1.5 && band.height() > unit * 1.5; ++ring) {
                // Ring parity swaps the colours: even frames are accent with ink diamonds, odd
                // frames the reverse.
                p.setPen(QPen(ring % 2 ? colours.ink : colours.accent, thin * 1.5));
                p.drawRect(band.adjusted(unit * 0.2, unit * 0.2, -unit * 0.2, -unit * 0.2));
                p.setPen(Qt::NoPen);
                p.setBrush(ring % 2 ? colours.accent : colours.ink);
                // Diamonds run along the top and bottom of each band only, 0.7 unit apart.
                for (double x = band.left() + unit * 0.6; x < band.right() - unit * 0.3; x += unit * 0.7) {
                    Diamond(p, QPointF(x, band.top() + unit * 0.55), unit * 0.3, unit * 0.3);
                    Diamond(p, QPointF(x, band.bottom() - unit * 0.55), unit * 0.3, unit * 0.3);
                }
                p.setBrush(Qt::NoBrush);
                band.adjust(unit * 0.9, unit * 0.9, -unit * 0.9, -unit * 0.9);
            }
            break;
        }
        case Pattern::Crosses: {
            p.setPen(Qt::NoPen);
            const double step = unit * 1.25;
            int row = 0;
            for (double y = area.top(); y <= area.bottom() + step; y += step / 2, ++row)
                for (double x = area.left() + (row % 2 ? step / 2 : 0.0); x <= area.right() + step; x += step) {
                    // Rows alternate accent and ink as well as shifting by half a step.
                    p.setBrush(row % 2 ? colours.accent : colours.ink);
                    const double arm = unit * 0.16, reach = unit * 0.42;
                    p.drawRect(QRectF(x - arm, y - reach, arm * 2, reach * 2));
                    p.drawRect(QRectF(x - reach, y - arm, reach * 2, arm * 2));
                }
            break;
        }
        case Pattern::Checks: {
            p.setPen(Qt::NoPen);
            const double step = unit * 0.6;
            int row = 0;
            for (double y = area.top(); y < area.bottom(); y += step, ++row) {
                int column = 0;
                for (double x = area.left(); x < area.right(); x += step, ++column) {
                    // Only cells with an even row + column are painted, mixed 55% towards ink. The
                    // skipped cells show base, which makes the checkerboard.
                    if ((row + column) % 2) continue;
                    p.setBrush(art::Mix(colours.base, colours.ink, 0.55));
                    p.drawRect(QRectF(x, y, step, step));
                }
            }
            break;
        }
        case Pattern::Argyle: {
            p.setPen(Qt::NoPen);
            const double w = unit * 1.3, h = unit * 1.9;
            int row = 0;
            for (double y = area.top(); y <= area.bottom() + h; y += h / 2, ++row)
                for (double x = area.left() + (row % 2 ? w / 2 : 0.0); x <= area.right() + w; x += w) {
                    // row % 4 < 2 pairs the rows: two light rows, then two dark rows.
                    p.setBrush(row % 4 < 2 ? art::Mix(colours.base, colours.accent, 0.45)
                                           : art::Darker(colours.base, 0.25));
                    Diamond(p, QPointF(x, y), w, h);
                }
            p.setPen(QPen(colours.ink, thin * 0.8, Qt::DashLine));
            for (double d = -area.height(); d < area.width() + area.height(); d += w) {
                p.drawLine(QPointF(area.left() + d, area.top()),
                           QPointF(area.left() + d - area.height() * w / h, area.bottom()));
                p.drawLine(QPointF(area.left() + d - area.height() * w / h, area.top()),
                           QPointF(area.left() + d, area.bottom()));
            }
            break;
        }
        case Pattern::Scales: {
            const double step = unit * 0.9;
            int row = 0;
            // Rows and columns start one step before the area so that partial scales cover the top
            // and left edges.
            for (double y = area.top() - step; y <= area.bottom() + step; y += step / 2, ++row)
                for (double x = area.left() + (row % 2 ? step / 2 : 0.0) - step; x <= area.right() + step; x += step) {
                    // The shade is centred slightly below the row line, so each scale is lightest
                    // towards its middle.
                    QRadialGradient shade(QPointF(x, y + step * 0.1), step * 0.55);
                    shade.setColorAt(0.0, art::Mix(colours.base, colours.accent, 0.55));
                    shade.setColorAt(1.0, colours.base);
                    p.setBrush(shade);
                    p.setPen(QPen(colours.ink, thin * 0.7));
                    // Qt angles are in sixteenths of a degree: a start of 180° and a span of 180°
                    // give the lower half-disc of each circle.
                    p.drawChord(QRectF(x - step / 2, y - step / 2, step, step), 180 * 16, 180 * 16);
                }
            break;
        }
        case Pattern::Flowers: {
            p.setPen(Qt::NoPen);
            const double step = unit * 1.5;
            int row = 0;
            for (double y = area.top(); y <= area.bottom() + step; y += step * 0.75, ++row)
                for (double x = area.left() + (row % 2 ? step / 2 : 0.0); x <= area.right() + step; x += step) {
                    p.setBrush(colours.accent);
                    // Five petals are rotated 72° apart about the flower centre. save/restore
                    // resets the transform for each petal.
                    for (int petal = 0; petal < 5; ++petal) {
                        p.save();
                        p.translate(x, y);
                        p.rotate(petal * 72.0);
                        p.drawEllipse(QRectF(-unit * 0.14, -unit * 0.5, unit * 0.28, unit * 0.42));
                        p.restore();
                    }
                    p.setBrush(colours.ink);
                    p.drawEllipse(QPointF(x, y), unit * 0.12, unit * 0.12);
                }
            break;
        }
        case Pattern::Tartan: {
            p.setPen(Qt::NoPen);
            const double step = unit * 1.6;
            // Translucent black bands take 35% of each step, with a thin accent stripe at 60%. The
            // horizontal pass repeats this with ink, so band crossings darken twice.
            for (double x = area.left(); x < area.right(); x += step) {
                p.fillRect(QRectF(x, area.top(), step * 0.35, area.height()), QColor(0, 0, 0, 60));
                p.fillRect(QRectF(x + step * 0.6, area.top(), step * 0.08, area.height()), colours.accent);
            }
            for (double y = area.top(); y < area.bottom(); y += step) {
                p.fillRect(QRectF(area.left(), y, area.width(), step * 0.35), QColor(0, 0, 0, 60));
                p.fillRect(QRectF(area.left(), y + step * 0.6, area.width(), step * 0.08), colours.ink);
            }
            break;
        }
        case Pattern::Folk: {
            // Stepped diamonds of cross-stitch embroidery on linen, in the colour of the day.
            p.fillRect(area, QColor(246, 240, 226));
            p.setPen(Qt::NoPen);
            // Each tile is 14 stitches, but i and j only reach ±6 (13 stitches), leaving a
            // one-stitch gap between tiles.
            const double stitch = unit * 0.16;
            const double step = stitch * 14;
            for (double cy = area.top(); cy <= area.bottom() + step; cy += step)
                for (double cx = area.left(); cx <= area.right() + step; cx += step)
                    for (int i = -6; i <= 6; ++i)
                        for (int j = -6; j <= 6; ++j) {
                            const int d = std::abs(i) + std::abs(j);
                            // Stitches at Manhattan distance 0, 3 or 6 from the tile centre form a
                            // centre stitch, an inner diamond in darkened accent (darker(130)) and
                            // an outer diamond in base.
                            if (d != 6 && d != 3 && d != 0) continue;
                            p.setBrush(d == 3 ? colours.accent.darker(130) : colours.base);
                            p.drawRect(QRectF(cx + i * stitch, cy + j * stitch, stitch * 0.9, stitch * 0.9));
                        }
            break;
        }
    }
}

QImage DrawnBack(Pattern pattern, const Palette& colours, int width, int height) {
    art::BackPrint print;
    print.base = colours.base;
    print.accent = colours.accent;
    print.ink = colours.ink;
    // Folk paints its own linen ground, so the medallion matches the linen and its suit takes the
    // base colour instead of ink.
    print.medallionFill = pattern == Pattern::Folk ? QColor(246, 240, 226) : colours.base;
    print.suitFill = pattern == Pattern::Folk ? colours.base : colours.ink;
    // The lambda holds a reference to colours. DrawBackSets passes kPalettes entries, which exist
    // for the whole program run.
    print.pattern = [pattern, &colours](QPainter& p, const QRectF& panel, double unit) {
        DrawPattern(p, panel, pattern, colours, unit);
    };
    return art::PaintCardBack(print, width, height);
}

// Clips to the card outline and lays white under the SVG's transparent parts. It then renders the
// deck's "back" element enlarged by crop on every side, so the deck's own edge falls outside the
// clip.
QImage DeckBack(QSvgRenderer& deck, int width, int height) {
    QImage back = art::NewImage(width, height);
    QPainter p(&back);
    art::Antialias(p);
    const QPainterPath outline = CardOutline(width, height);
    p.setClipPath(outline);
    p.fillRect(back.rect(), QColor(255, 255, 255));
    // The margin is 0.7 px for cards narrower than 100 px and 1.2 px otherwise.
    const double crop = width < 100 ? 0.7 : 1.2;
    deck.render(&p, QStringLiteral("back"), QRectF(-crop, -crop, width + 2 * crop, height + 2 * crop));
    // Clipping is turned off before the outline stroke so the full pen width shows on both sides
    // of the edge.
    p.setClipping(false);
    p.setPen(QPen(QColor(60, 60, 60), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    return back;
}

}  // namespace

// Every back picture is produced in three sizes named picture + set code + suffix. Picture i of
// every drawn set uses kPalettes[i], so BackPictureCount must not exceed 10 for drawn sets.
void DrawBackSets(OutputSet& out) {
    // No suffix: small windows; "B": large pictures for wide face sets; "U": for narrow ones.
    const struct {
        const char* suffix;
        int width;
        int height;
    } sizes[] = {{"", kSmallCardW, kSmallCardH}, {"B", kWideCardW, kLargeCardH}, {"U", kNarrowCardW, kLargeCardH}};
    for (const BackSetArt& set : BackSets()) {
        const QString code = QString::fromLatin1(BackSetCode(set.set));
        for (int i = 0; i < BackPictureCount(set.set); ++i) {
            std::unique_ptr<QSvgRenderer> deck;
            if (!set.decks.empty()) {
                // One deck is loaded per picture and reused for all three sizes. decks.at(i)
                // throws std::out_of_range if a set has more pictures than deck files.
                deck = std::make_unique<QSvgRenderer>(QString::fromLatin1(set.decks.at(static_cast<std::size_t>(i))));
                // A missing file or a deck without a "back" element stops the whole run with the
                // deck path in the message.
                if (!deck->isValid() || !deck->elementExists(QStringLiteral("back")))
                    throw std::runtime_error(std::string("no card back in ") +
                                             set.decks.at(static_cast<std::size_t>(i)));
            }
            for (const auto& size : sizes) {
                const QString name = QLatin1String(BackPictureName(i)) + code + QLatin1String(size.suffix);
                // A loaded deck always wins over the drawn pattern.
                out[name] = {deck ? DeckBack(*deck, size.width, size.height)
                                  : DrawnBack(set.pattern, kPalettes[i], size.width, size.height)};
            }
        }
    }
}

}  // namespace kavra::libraries
