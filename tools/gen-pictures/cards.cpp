// Card faces (from the SVG deck), backs, suit symbols and highlight frames.
#include <QSvgRenderer>
#include <cmath>
#include <stdexcept>

#include "art.h"

namespace kavra::art {

namespace {

// Pixel sizes of the two face sizes; names ending in B use the large one. The width < 100 tests
// below choose the small-card treatment, and only kSmallW meets them.
constexpr int kSmallW = 71, kSmallH = 96, kLargeW = 146, kLargeH = 198;

// Ties a suit to its two name parts. For example, {"Ch", "heart"} gives deck elements heart_<rank>
// and pictures Ch<rank stem>.
struct SuitInfo {
    const char* stem;     // resource name part
    const char* svgName;  // element name part in the deck
    Suit suit;
};
// The order here only sets the order in which faces are added; each entry yields 13 small and 13
// large faces.
constexpr SuitInfo kSuits[] = {{"Ch", "heart", Suit::Hearts},
                               {"Bu", "diamond", Suit::Diamonds},
                               {"Kr", "club", Suit::Clubs},
                               {"Pi", "spade", Suit::Spades}};
// kRankStems and kRankSvg are parallel arrays indexed by the same rank 0..12, and that index is
// also passed on to DrawSmallIndex. Index 12 pairs stem 5A with deck id 1.
constexpr const char* kRankStems[] = {"02", "03", "04", "05", "06", "07", "08", "09", "10", "2J", "3Q", "4K", "5A"};
constexpr const char* kRankSvg[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king", "1"};

// Renders one face: the deck's drawing fills the card, then our own crisp edge and corners so
// that both sizes have clean transparent corners whatever the deck's proportions.
QImage RenderFace(QSvgRenderer& deck, const QString& element, int width, int height, int rank, Suit suit) {
    QImage face = NewImage(width, height);
    QPainter painter(&face);
    Antialias(painter);
    // The same outline is used twice: first as a clip, so the white fill and the deck drawing stay
    // inside the rounded corners, and later as the stroked edge once clipping is off.
    const QPainterPath outline = CardOutline(width, height);
    painter.setClipPath(outline);
    painter.fillRect(face.rect(), QColor(255, 255, 255));
    // The deck's own border is cropped away: it turns grey and blurry when scaled down.
    const double crop = width < 100 ? 0.7 : 1.2;
    // Worked sizes: the small face, 71 wide, gives crop 0.7 and target rect (-0.7, -0.7, 72.4,
    // 97.4). The large face, 146 wide, gives crop 1.2 and (-1.2, -1.2, 148.4, 200.4). The outer
    // strip of the drawing therefore falls outside the clipped card.
    deck.render(&painter, element, QRectF(-crop, -crop, width + 2 * crop, height + 2 * crop));
    // Only the small size gets a redrawn index, red for hearts and diamonds and black otherwise.
    // It is painted over the deck drawing while the clip is still on.
    if (width < 100) {
        const QColor ink = (suit == Suit::Hearts || suit == Suit::Diamonds) ? QColor(210, 0, 0) : QColor(0, 0, 0);
        DrawSmallIndex(painter, rank, suit, ink, width, height);
    }
    // Clipping goes off before the edge is stroked, so the whole 1-pixel pen is drawn and not just
    // the half inside the outline.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(60, 60, 60), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    return face;
}

// pattern selects a branch of DrawBackPattern. Values 0 to 5 have their own cases, and any other
// value falls through to the diamond weave.
struct BackStyle {
    QColor base;
    QColor accent;
    QColor ink;
    int pattern;
};

// Seven backs, one for each weekday, in the classic lattice-and-medallion manner.
constexpr int kBackCount = 7;
// Each entry pairs with the kBackNames entry at the same index, and DrawCards renders every entry
// at both sizes.
const BackStyle kBacks[kBackCount] = {
    {QColor(28, 64, 160), QColor(120, 170, 255), QColor(230, 240, 255), 0},  // Monday: blue lattice
    {QColor(150, 18, 30), QColor(240, 190, 80), QColor(255, 236, 190), 1},   // Tuesday: red and gold rings
    {QColor(18, 100, 52), QColor(140, 220, 150), QColor(225, 255, 225), 2},  // Wednesday: green tartan
    {QColor(20, 30, 80), QColor(230, 190, 70), QColor(255, 235, 170), 3},    // Thursday: navy with stars
    {QColor(90, 30, 120), QColor(220, 160, 255), QColor(250, 230, 255), 4},  // Friday: violet rosettes
    {QColor(24, 24, 28), QColor(215, 175, 80), QColor(250, 225, 150), 5},    // Saturday: black art-deco rays
    {QColor(170, 30, 24), QColor(255, 255, 255), QColor(255, 240, 240), 6},  // Sunday: red diamond weave
};
const char* const kBackNames[kBackCount] = {"Ob01Mo", "Ob02Tu", "Ob03We", "Ob04Th", "Ob05Fr", "Ob06Su", "Ob07Su"};

void DrawBackPattern(QPainter& p, const QRectF& area, const BackStyle& style, double unit) {
    p.fillRect(area, style.base);
    QPen thin(style.accent, std::max(0.6, unit * 0.09));
    switch (style.pattern) {
        case 0: {  // diagonal lattice with small diamonds at the crossings
            p.setPen(thin);
            const double step = unit * 1.2;
            // d runs from -height to width + height, so diagonals of slope ±1 that start left of
            // the area still cross it. Each pass draws one line in each direction, which forms the
            // lattice.
            for (double d = -area.height(); d < area.width() + area.height(); d += step) {
                p.drawLine(QPointF(area.left() + d, area.top()),
                           QPointF(area.left() + d - area.height(), area.bottom()));
                p.drawLine(QPointF(area.left() + d - area.height(), area.top()),
                           QPointF(area.left() + d, area.bottom()));
            }
            p.setPen(Qt::NoPen);
            p.setBrush(style.ink);
            // Diamonds sit at the crossings. The row index is round((y - top) / step), and odd
            // rows shift by half a step.
            for (double y = area.top(); y <= area.bottom() + step; y += step)
                for (double x = area.left() + ((int(std::lround((y - area.top()) / step)) % 2) ? step / 2 : 0.0);
                     x <= area.right() + step; x += step)
                    p.drawPath(
                        SuitPath(Suit::Diamonds, QRectF(x - unit * 0.22, y - unit * 0.3, unit * 0.44, unit * 0.6)));
            break;
        }
        case 1: {  // interlaced rings
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(style.accent, std::max(0.7, unit * 0.12)));
            const double step = unit * 1.1;
            // The ring radius, 0.62 * step, is more than half the spacing, so neighbouring rings
            // overlap and appear interlaced.
            for (double y = area.top(); y <= area.bottom() + step; y += step)
                for (double x = area.left(); x <= area.right() + step; x += step)
                    p.drawEllipse(QPointF(x, y), step * 0.62, step * 0.62);
            break;
        }
        case 2: {  // tartan
            p.setPen(Qt::NoPen);
            const double step = unit * 1.6;
            // Vertical stripes: a translucent dark band 0.35 step wide and a thin accent line at
            // 0.6 step. The horizontal pass below does the same with a fixed gold line, and the
            // dark bands darken further where they cross.
            for (double x = area.left(); x < area.right(); x += step) {
                p.fillRect(QRectF(x, area.top(), step * 0.35, area.height()), QColor(0, 0, 0, 60));
                p.fillRect(QRectF(x + step * 0.6, area.top(), step * 0.08, area.height()), style.accent);
            }
            for (double y = area.top(); y < area.bottom(); y += step) {
                p.fillRect(QRectF(area.left(), y, area.width(), step * 0.35), QColor(0, 0, 0, 60));
                p.fillRect(QRectF(area.left(), y + step * 0.6, area.width(), step * 0.08), QColor(240, 220, 120));
            }
            break;
        }
        case 3: {  // stars
            p.setPen(Qt::NoPen);
            p.setBrush(style.accent);
            const double step = unit * 1.3;
            int row = 0;
            // Rows are 0.8 step apart and odd rows shift by half a step, giving a staggered grid
            // of five-pointed stars.
            for (double y = area.top(); y <= area.bottom() + step; y += step * 0.8, ++row)
                for (double x = area.left() + (row % 2 ? step / 2 : 0.0); x <= area.right() + step; x += step)
                    p.drawPath(StarPath(QPointF(x, y), unit * 0.34, unit * 0.14, 5));
            break;
        }
        case 4: {  // rosettes of four petals
            p.setPen(Qt::NoPen);
            const double step = unit * 1.5;
            for (double y = area.top(); y <= area.bottom() + step; y += step)
                for (double x = area.left(); x <= area.right() + step; x += step) {
                    p.setBrush(style.accent);
                    // Four petals are rotated to 45, 135, 225 and 315 degrees around the grid
                    // point. save/restore keeps each translate and rotate from piling onto the
                    // next petal.
                    for (int petal = 0; petal < 4; ++petal) {
                        p.save();
                        p.translate(x, y);
                        p.rotate(45 + petal * 90);
                        p.drawEllipse(QRectF(-unit * 0.12, -unit * 0.5, unit * 0.24, unit * 0.45));
                        p.restore();
                    }
                    // The ink centre dot is drawn after the petals so that it sits on top of them.
                    p.setBrush(style.ink);
                    p.drawEllipse(QPointF(x, y), unit * 0.1, unit * 0.1);
                }
            break;
        }
        case 5: {  // art-deco rays from the centre
            const QPointF centre = area.center();
            p.setPen(QPen(style.accent, std::max(0.6, unit * 0.08)));
            // reach is the diagonal of the area, so from the centre every ray passes beyond each
            // corner. The 48 rays are pi/24, that is 7.5 degrees, apart and cover the full circle.
            const double reach = std::hypot(area.width(), area.height());
            for (int i = 0; i < 48; ++i) {
                const double angle = i * M_PI / 24.0;
                p.drawLine(centre, centre + QPointF(std::cos(angle) * reach, std::sin(angle) * reach));
            }
            p.setBrush(Qt::NoBrush);
            // The rings are ellipses 1.25 times taller than wide, spaced 1.4 unit apart from
            // radius unit up to reach.
            for (double r = unit; r < reach; r += unit * 1.4) p.drawEllipse(centre, r, r * 1.25);
            break;
        }
        default: {  // diamond weave
            p.setPen(Qt::NoPen);
            const double step = unit * 0.9;
            int row = 0;
            // Rows advance by half a step and alternate half-step offsets, so diamonds one step
            // wide tile edge to edge. row % 4 < 2 makes bands of two light rows followed by two
            // dark rows (rows 0 and 1 light, rows 2 and 3 dark).
            for (double y = area.top(); y <= area.bottom() + step; y += step / 2, ++row)
                for (double x = area.left() + (row % 2 ? step / 2 : 0.0); x <= area.right() + step; x += step) {
                    p.setBrush(row % 4 < 2 ? QColor(255, 255, 255, 70) : QColor(0, 0, 0, 50));
                    QPolygonF diamond;
                    diamond << QPointF(x, y - step / 2) << QPointF(x + step / 2, y) << QPointF(x, y + step / 2)
                            << QPointF(x - step / 2, y);
                    p.drawPolygon(diamond);
                }
            break;
        }
    }
}

// Maps a back style onto the shared back painter: the medallion takes the base colour and the suit
// takes the ink. The pattern lambda captures style by reference, so it is usable only while style
// lives; DrawCards passes kBacks entries.
QImage RenderBack(const BackStyle& style, int width, int height) {
    BackPrint print;
    print.base = style.base;
    print.accent = style.accent;
    print.ink = style.ink;
    print.medallionFill = style.base;
    print.suitFill = style.ink;
    print.vignetteLight = 40;
    print.vignetteDark = 90;
    print.medallionRadius = 0.24;
    print.suitSize = 0.62;
    print.pattern = [&style](QPainter& p, const QRectF& panel, double unit) { DrawBackPattern(p, panel, style, unit); };
    return PaintCardBack(print, width, height);
}

// Draws a suit glyph in a 16 x 16 square inset 2 px in a 20 x 20 image. p.end() finishes painting
// before the image is passed to OnKeyColour with a grey key.
QImage RenderSuitSymbol(Suit suit) {
    QImage symbol = NewImage(20, 20);
    QPainter p(&symbol);
    Antialias(p);
    p.setPen(Qt::NoPen);
    const bool red = suit == Suit::Hearts || suit == Suit::Diamonds;
    p.setBrush(red ? QColor(205, 0, 0) : QColor(0, 0, 0));
    p.drawPath(SuitPath(suit, QRectF(2, 2, 16, 16)));
    p.end();
    return OnKeyColour(symbol, QColor(192, 192, 192));
}

// A coloured frame laid over a face to mark it (winning cards get the yellow one).
QImage RenderFrame(QColor colour, int width, int height) {
    QImage frame = NewImage(width, height);
    QPainter p(&frame);
    Antialias(p);
    // Small and large frames differ only in band thickness (3 or 5) and corner radius (4.5 or 8),
    // chosen by the same width < 100 test as the faces.
    const double thickness = width < 100 ? 3.0 : 5.0;
    const double radius = width < 100 ? 4.5 : 8.0;
    // Nothing outside the card's own rounded outline.
    p.setClipPath(CardOutline(width, height));
    // Outer glow fading inwards, then the solid band with a light inner edge.
    for (int i = 4; i >= 1; --i) {
        QColor glow = colour;
        // Glow passes go from the widest and faintest to the narrowest and strongest. i = 4 gives
        // alpha 40 and a pen of thickness + 8; i = 1 gives alpha 160 and thickness + 2. All passes
        // are centred on the band.
        glow.setAlpha(40 * (5 - i));
        p.setPen(QPen(glow, thickness + i * 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(thickness / 2, thickness / 2, width - thickness, height - thickness), radius, radius);
    }
    // Source mode replaces the glow under the band instead of blending with it, so the band shows
    // exactly its colour. Normal blending returns for the two 1-pixel edge lines.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const QRectF band(thickness / 2, thickness / 2, width - thickness, height - thickness);
    p.setPen(QPen(colour, thickness));
    p.drawRoundedRect(band, radius, radius);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The inner highlight is inset by half a thickness, which puts it on the band's inner border,
    // with a radius one smaller so it follows the curve. The darker line traces the image edge.
    p.setPen(QPen(Lighter(colour, 0.55), 1.0));
    p.drawRoundedRect(band.adjusted(thickness / 2, thickness / 2, -thickness / 2, -thickness / 2), radius - 1,
                      radius - 1);
    p.setPen(QPen(Darker(colour, 0.45), 1.0));
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1.0, height - 1.0), radius, radius);
    return frame;
}

}  // namespace

// Renders all faces, then the backs, the suit symbols and the frames into set. An unreadable deck
// or any missing element throws, and pictures already added stay in set.
void DrawCards(PictureSet& set) {
    QSvgRenderer deck(Sources::Get().deck);
    if (!deck.isValid()) throw std::runtime_error("cannot read the card deck " + Sources::Get().deck.toStdString());
    for (int rank = 0; rank < 13; ++rank)
        for (const SuitInfo& suit : kSuits) {
            // The element id is svgName_rankSvg. For example, rank index 9 of hearts gives
            // heart_jack, stored as Ch2J (small) and Ch2JB (large).
            const QString element = QString("%1_%2").arg(suit.svgName, kRankSvg[rank]);
            if (!deck.elementExists(element)) throw std::runtime_error("deck lacks " + element.toStdString());
            const QString name = QString(suit.stem) + kRankStems[rank];
            set.Add(name, RenderFace(deck, element, kSmallW, kSmallH, rank, suit.suit));
            set.Add(name + "B", RenderFace(deck, element, kLargeW, kLargeH, rank, suit.suit));
        }
    for (int i = 0; i < kBackCount; ++i) {
        set.Add(kBackNames[i], RenderBack(kBacks[i], kSmallW, kSmallH));
        set.Add(QString(kBackNames[i]) + "B", RenderBack(kBacks[i], kLargeW, kLargeH));
    }
    set.Add("CherB", RenderSuitSymbol(Suit::Hearts));
    set.Add("BubiB", RenderSuitSymbol(Suit::Diamonds));
    set.Add("KresB", RenderSuitSymbol(Suit::Clubs));
    set.Add("PikiB", RenderSuitSymbol(Suit::Spades));

    const struct {
        const char* name;
        QColor colour;
    } frames[] = {{"Black", QColor(20, 20, 20)},  {"Red", QColor(230, 20, 20)},    {"Navy", QColor(20, 40, 170)},
                  {"Green", QColor(20, 190, 40)}, {"Yellow", QColor(255, 215, 0)}, {"Violet", QColor(170, 40, 220)},
                  {"Aqua", QColor(0, 220, 230)},  {"Orang", QColor(255, 140, 0)}};
    for (const auto& frame : frames) {
        // Small frames are 69 x 94, two pixels under the small face in each direction. Large
        // frames match the large face exactly at 146 x 198.
        set.Add(QString("GCard%1Sm").arg(frame.name), RenderFrame(frame.colour, kSmallW - 2, kSmallH - 2));
        set.Add(QString("GCard%1Bg").arg(frame.name), RenderFrame(frame.colour, kLargeW, kLargeH));
    }
}

}  // namespace kavra::art
