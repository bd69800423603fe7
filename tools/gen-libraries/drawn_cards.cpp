// One layout for every drawn face set: the paper, the corner indexes, the pips of the number
// cards, the ace's large sign and the court panel with its figure mirrored at the centre line.
#include "drawn_cards.h"

#include <QPainterPath>
#include <cmath>

#include "../gen-pictures/art.h"

namespace kavra::libraries::drawn {
namespace {

// Rank indexes run 0..12 for 2..A, so 9 is the jack and 12 the ace; the three ranks from kJack up
// to but not including kAce are courts, and rank - kJack gives the jack, queen, king and ace slots
// of DeckStyle::letters.
constexpr int kJack = 9, kAce = 12;

// Where the parts of a card go, from its size: the small cards get larger indexes for their size,
// since the index is all one sees of a card in a fanned hand.
struct Geometry {
    int width = 0, height = 0;
    bool small = false;
    double indexWidth = 0, letterSize = 0, signSize = 0;
    QRectF panel;  // the court panel, and the area of pips and of the ace's sign
};

// The panel fills the card between the two index columns and a top and bottom margin. For example,
// 140 x 200 gives side 23 and top 8, so the panel is (23, 8, 94, 184). 80 x 120 is small, giving
// side 14 and top 4, so the panel is (14, 4, 52, 112).
Geometry Measure(int width, int height) {
    Geometry g;
    g.width = width;
    g.height = height;
    // Cards narrower than 100 pixels take the small measures everywhere, and the ace decoration is
    // skipped on them.
    g.small = width < 100;
    g.indexWidth = g.small ? 12.5 : 20;
    g.letterSize = g.small ? 12.5 : 19;
    g.signSize = g.small ? 8.5 : 13;
    const double side = g.indexWidth + (g.small ? 1.5 : 3);
    const double top = g.small ? 4 : 8;
    g.panel = QRectF(side, top, width - 2 * side, height - 2 * top);
    return g;
}

// Serif breaks out of the switch to the shared return, so any value not listed also gets the serif
// family.
QString FontFamily(Lettering lettering) {
    switch (lettering) {
        case Lettering::Sans:
            return art::Fonts::Get().sans;
        case Lettering::Comic:
            return art::Fonts::Get().comic;
        case Lettering::Serif:
            break;
    }
    return art::Fonts::Get().serif;
}

// Expects rank 0..12. Ranks below the jack print their number, so rank 8 gives "10". From the jack
// on, the style's own letters are used, so rank 11 gives letters[2].
QString RankText(const DeckStyle& style, int rank) {
    if (rank >= kJack) return QString::fromUtf8(style.letters[static_cast<std::size_t>(rank - kJack)]);
    return QString::number(rank + 2);
}

void DrawIndex(QPainter& painter, const DeckStyle& style, const Geometry& g, int suit, int rank) {
    const QString text = RankText(style, rank);
    QFont font = art::MakeFont(FontFamily(style.lettering), g.letterSize, true);
    // Multi-character letters other than "10" are set at 82% of the letter size so they fit the
    // narrow index column. "10" keeps full size and is only condensed.
    if (text.size() > 1 && text != QLatin1String("10")) font.setPixelSize(int(g.letterSize * 0.82));
    // QString::size counts UTF-16 units, so a single letter outside the BMP would also be treated
    // as multi-character here.
    if (text.size() > 1) font.setStretch(text == QLatin1String("10") ? 72 : 68);
    for (int corner = 0; corner < 2; ++corner) {
        painter.save();
        if (corner == 1) {
            // Turning 180° about the card's bottom-right corner puts the second index in the
            // opposite corner, upside down, using the same rectangles as the first.
            painter.translate(g.width, g.height);
            painter.rotate(180);
        }
        painter.setFont(font);
        painter.setPen(style.indexInk[static_cast<std::size_t>(suit)]);
        const double left = g.small ? 0.5 : 1.5;
        painter.drawText(QRectF(left, g.small ? 1 : 3, g.indexWidth + 1, g.letterSize * 1.15),
                         Qt::AlignHCenter | Qt::AlignTop, text);
        // The sign starts just under the letter. On a small card this is 1 + 12.5 × 1.08 = 14.5.
        // It is centred in the same indexWidth + 1 column as the text.
        const double signTop = (g.small ? 1 : 3) + g.letterSize * 1.08;
        const double signHeight = IsTallSign(style.suits.system, suit) ? g.signSize * 1.5 : g.signSize;
        PaintSuit(painter, style.suits, suit,
                  QRectF(left + (g.indexWidth + 1 - g.signSize) / 2, signTop, g.signSize, signHeight), g.small);
        painter.restore();
    }
}

// Walks the four sides in six steps each and shifts every step point by noise scaled to 0.9 units.
// This gives a hand-drawn outline of 24 jittered points starting from the exact top-left corner.
QPainterPath WobblyRect(const QRectF& rect, uint32_t seed) {
    art::Noise noise(seed);
    QPainterPath path;
    const QPointF corners[] = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft(), rect.topLeft()};
    path.moveTo(corners[0]);
    for (int side = 0; side < 4; ++side) {
        const QPointF from = corners[side], to = corners[side + 1];
        for (int step = 1; step <= 6; ++step) {
            const QPointF at = from + (to - from) * (step / 6.0);
            path.lineTo(at + QPointF(noise.Signed() * 0.9, noise.Signed() * 0.9));
        }
    }
    return path;
}

// Only Ornate (diamonds), Stars and Hearts put anything at the corners. Every other frame kind
// returns at the first corner having drawn nothing, which also skips the hearts on the edges
// below. Each ornament is centred on the corner in a 2 × size box.
void DrawCornerOrnaments(QPainter& painter, const DeckStyle& style, const QRectF& rect, bool small) {
    const double size = small ? 2.5 : 4.5;
    const QPointF corners[] = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.frameInk);
    for (const QPointF corner : corners) {
        switch (style.frame) {
            case FrameKind::Ornate: {
                QPainterPath diamond;
                diamond.moveTo(corner + QPointF(0, -size));
                diamond.lineTo(corner + QPointF(size, 0));
                diamond.lineTo(corner + QPointF(0, size));
                diamond.lineTo(corner + QPointF(-size, 0));
                diamond.closeSubpath();
                painter.drawPath(diamond);
                break;
            }
            case FrameKind::Stars:
                painter.drawPath(art::StarPath(corner, size * 1.3, size * 0.55, 5));
                break;
            case FrameKind::Hearts:
                painter.drawPath(art::SuitPath(art::Suit::Hearts, QRectF(corner - QPointF(size, size), QSizeF(2 * size, 2 * size))));
                break;
            default:
                return;
        }
    }
    if (style.frame == FrameKind::Hearts) {
        for (const QPointF middle : {QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom())})
            painter.drawPath(art::SuitPath(art::Suit::Hearts, QRectF(middle - QPointF(size, size), QSizeF(2 * size, 2 * size))));
    }
}

// The brush is cleared first so the rectangles do not paint over the panel's contents. None and
// Doodle return before the corner ornaments. Double and Ornate draw an outer and an inset inner
// rectangle. Line, Stars and Hearts draw one line, and the ornament pass then decides what goes on
// the corners.
void DrawFrame(QPainter& painter, const DeckStyle& style, const QRectF& rect, bool small, uint32_t seed) {
    painter.setBrush(Qt::NoBrush);
    const double thin = small ? 0.7 : 1.0;
    switch (style.frame) {
        case FrameKind::None:
            return;
        case FrameKind::Doodle:
            painter.setPen(QPen(style.frameInk, small ? 1.0 : 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(WobblyRect(rect, seed));
            return;
        case FrameKind::Double:
        case FrameKind::Ornate: {
            painter.setPen(QPen(style.frameInk, small ? 1.2 : 2.0));
            painter.drawRect(rect);
            const double gap = small ? 1.6 : 2.8;
            painter.setPen(QPen(style.frameInk, thin * 0.8));
            painter.drawRect(rect.adjusted(gap, gap, -gap, -gap));
            break;
        }
        default:
            painter.setPen(QPen(style.frameInk, thin * 1.2));
            painter.drawRect(rect);
            break;
    }
    DrawCornerOrnaments(painter, style, rect, small);
}

// Pip places of the number cards in their area: column 0 left, 0.5 middle, 1 right; row 0 top.
struct Pip {
    double column, row;
};
// Indexed by number - 2, so the valid numbers are 2..10. Each entry holds exactly `number` places.
// Rows past the middle are later drawn upside down.
const std::vector<Pip>& PipLayout(int number) {
    static const std::vector<Pip> layouts[] = {
        {{0.5, 0}, {0.5, 1}},
        {{0.5, 0}, {0.5, 0.5}, {0.5, 1}},
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 0.5}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0.5, 0.75}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0, 1 / 3.0}, {1, 1 / 3.0}, {0.5, 0.5}, {0, 2 / 3.0}, {1, 2 / 3.0}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 1 / 6.0}, {0, 1 / 3.0}, {1, 1 / 3.0}, {0, 2 / 3.0}, {1, 2 / 3.0}, {0.5, 5 / 6.0}, {0, 1}, {1, 1}},
    };
    return layouts[number - 2];
}

void DrawPips(QPainter& painter, const DeckStyle& style, const Geometry& g, int suit, int number) {
    const QRectF area = g.panel.adjusted(g.small ? 2 : 5, g.small ? 3 : 6, g.small ? -2 : -5, g.small ? -3 : -6);
    const bool tall = IsTallSign(style.suits.system, suit);
    // Tall signs get a narrower box, then up to 2.4 times its width in height, capped at 30% of
    // the area height.
    const double pip = std::min(area.width() * (tall ? 0.26 : 0.36), area.height() * 0.21);
    const double pipHeight = tall ? std::min(area.height() * 0.3, pip * 2.4) : pip;
    for (const Pip& place : PipLayout(number)) {
        const QPointF centre(area.left() + pip / 2 + place.column * (area.width() - pip),
                             area.top() + pipHeight / 2 + place.row * (area.height() - pipHeight));
        painter.save();
        painter.translate(centre);
        // Only rows strictly below the middle are turned. A pip at row 0.5 stays upright.
        if (place.row > 0.5) painter.rotate(180);
        PaintSuit(painter, style.suits, suit, QRectF(-pip / 2, -pipHeight / 2, pip, pipHeight), g.small);
        painter.restore();
    }
}

// Draws behind the ace's sign, with radius half the sign's size. The painter is saved and restored
// so the pens and brushes set here do not reach the sign.
void DrawAceDecoration(QPainter& painter, const DeckStyle& style, QPointF centre, double radius, uint32_t seed) {
    painter.save();
    switch (style.ace) {
        case AceKind::Rays: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(art::Lighter(style.frameInk, 0.55));
            // 24 wedges every 15° make a full circle of rays reaching 1.25 × radius.
            for (int ray = 0; ray < 24; ++ray) {
                painter.save();
                painter.translate(centre);
                painter.rotate(ray * 15.0);
                QPainterPath wedge;
                wedge.moveTo(0, 0);
                wedge.lineTo(radius * 1.25, -radius * 0.12);
                wedge.lineTo(radius * 1.25, radius * 0.12);
                wedge.closeSubpath();
                painter.drawPath(wedge);
                painter.restore();
            }
            break;
        }
        case AceKind::Star:
            painter.setPen(QPen(art::Darker(style.frameInk, 0.3), 1.0));
            painter.setBrush(style.frameInk);
            painter.drawPath(art::StarPath(centre, radius * 1.3, radius * 0.52, 5));
            painter.setBrush(style.paper);
            // This paper-coloured disc has a diameter equal to the radius. DrawAce halves the sign
            // for the star, so the sign fits exactly inside it.
            painter.drawEllipse(centre, radius * 0.5, radius * 0.5);
            break;
        case AceKind::Laurel: {
            painter.setPen(QPen(art::Darker(style.frameInk, 0.2), 0.8));
            painter.setBrush(art::Mix(style.frameInk, QColor(60, 130, 60), 0.6));
            for (const double side : {-1.0, 1.0}) {
                // A branch from below the sign up each side, the leaves along it.
                for (int leaf = 0; leaf < 9; ++leaf) {
                    // Angles run from 25° to 153° in 16° steps. Since y grows downward, cos puts
                    // the first leaves below the centre and the last above, forming one branch up
                    // each side.
                    const double degrees = 25 + leaf * 16;
                    const double angle = degrees * M_PI / 180;
                    const QPointF at(centre.x() + side * radius * 1.1 * std::sin(angle),
                                     centre.y() + radius * 1.1 * std::cos(angle));
                    painter.save();
                    painter.translate(at);
                    // Each leaf is turned along the branch, and odd and even leaves lean 25° apart
                    // in opposite directions.
                    painter.rotate(side * (180 - degrees) + (leaf % 2 ? 25 : -25));
                    painter.drawEllipse(QRectF(-radius * 0.07, -radius * 0.17, radius * 0.14, radius * 0.34));
                    painter.restore();
                }
            }
            break;
        }
        case AceKind::Hearts:
            painter.setPen(Qt::NoPen);
            painter.setBrush(art::Lighter(style.frameInk, 0.3));
            for (int heart = 0; heart < 12; ++heart) {
                // Twelve hearts every 30°, on a circle of 1.15 × radius.
                const double angle = heart * M_PI / 6;
                const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * radius * 1.15;
                const double size = radius * 0.2;
                painter.drawPath(art::SuitPath(art::Suit::Hearts, QRectF(at - QPointF(size, size), QSizeF(2 * size, 2 * size))));
            }
            break;
        case AceKind::Medallion:
            painter.setPen(QPen(style.frameInk, radius * 0.06));
            painter.setBrush(style.courtGround);
            painter.drawEllipse(centre, radius * 1.12, radius * 1.12);
            painter.setPen(Qt::NoPen);
            painter.setBrush(style.frameInk);
            // 28 dots, one every π/14, ring the disc just outside its edge at 1.22 × radius.
            for (int dot = 0; dot < 28; ++dot) {
                const double angle = dot * M_PI / 14;
                painter.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * radius * 1.22, radius * 0.035,
                                    radius * 0.035);
            }
            break;
        case AceKind::Sparkles: {
            art::Noise noise(seed);
            painter.setPen(Qt::NoPen);
            for (int star = 0; star < 9; ++star) {
                // Angle, distance and star rotation all come from the seeded noise. The distance
                // is radius plus up to 0.35 × radius times the noise value.
                const double angle = noise.Unit() * 2 * M_PI, distance = radius * (1.0 + 0.35 * noise.Unit());
                painter.setBrush(star % 2 ? style.frameInk : art::Lighter(style.frameInk, 0.4));
                painter.drawPath(art::StarPath(centre + QPointF(std::cos(angle), std::sin(angle)) * distance,
                                               radius * 0.14, radius * 0.06, 5, noise.Unit() * 70));
            }
            break;
        }
        case AceKind::Plain:
            break;
    }
    painter.restore();
}

// The sign is sized from the panel. For a 94 x 184 panel it is min(67.68, 77.28) = 67.68, giving a
// decoration radius of 33.84.
void DrawAce(QPainter& painter, const DeckStyle& style, const Geometry& g, int suit, uint32_t seed) {
    const QPointF centre = g.panel.center();
    const bool tall = IsTallSign(style.suits.system, suit);
    const double size = std::min(g.panel.width() * 0.72, g.panel.height() * 0.42);
    if (!g.small) DrawAceDecoration(painter, style, centre, size / 2, seed);
    // The star's white middle holds the sign; tall signs reach up and down the panel.
    const double sign = style.ace == AceKind::Star ? size * 0.5 : size;
    // Tall signs grow to 2.2 times their width in height, capped at 70% of the panel height.
    const double height = tall ? std::min(g.panel.height() * 0.7, sign * 2.2) : sign;
    PaintSuit(painter, style.suits, suit, QRectF(centre - QPointF(sign / 2, height / 2), QSizeF(sign, height)), false);
}

// The court index passed to style.figure is rank - kJack, so 0..2. The sign lambda captures the
// style by reference, which is valid because `look` lives only for this call.
void DrawCourt(QPainter& painter, const DeckStyle& style, const Geometry& g, int suit, int rank) {
    const QRectF panel = g.panel;
    painter.save();
    painter.setClipRect(panel);
    painter.fillRect(panel, style.courtGround);
    FigureLook look = style.figure(suit, rank - kJack);
    look.paintSign = [&style, suit](QPainter& p, const QRectF& box) { PaintSuit(p, style.suits, suit, box, false); };
    // Only the top half is measured. The second turn draws the same half again rotated 180° about
    // the panel centre, mirroring the figure into the lower half.
    const QRectF half(panel.left(), panel.top(), panel.width(), panel.height() / 2);
    const double sign = std::min(panel.width() * 0.24, half.height() * 0.3);
    for (int turn = 0; turn < 2; ++turn) {
        painter.save();
        if (turn == 1) {
            painter.translate(panel.center());
            painter.rotate(180);
            painter.translate(-panel.center());
        }
        DrawHalfFigure(painter, look, half);
        // A figure that holds the suit sign already shows it, so the corner sign is skipped for
        // it.
        if (look.held != Held::SuitSign)
            PaintSuit(painter, style.suits, suit, QRectF(panel.left() + 2, panel.top() + 2, sign, sign), g.small);
        painter.restore();
    }
    painter.setPen(QPen(style.frameInk, g.small ? 0.6 : 0.9));
    painter.drawLine(QPointF(panel.left(), panel.center().y()), QPointF(panel.right(), panel.center().y()));
    // Removes the panel clip and the fill state before the frame is drawn over the panel's edge.
    painter.restore();
}

}  // namespace

// Painting order is paper, then the panel contents, frame and index, and finally the outline
// stroke. For courts the frame goes on top of the figure. For other ranks it is drawn only when
// frameNumbers is set, and before the pips or ace.
QImage DrawCard(const DeckStyle& style, int suit, int rank, int width, int height) {
    QImage face = art::NewImage(width, height);
    QPainter painter(&face);
    art::Antialias(painter);
    const Geometry g = Measure(width, height);
    const QPainterPath outline = art::CardOutline(width, height);
    // Everything up to the outline stroke is clipped to the card's outline shape.
    painter.setClipPath(outline);
    QLinearGradient stock(0, 0, 0, height);
    stock.setColorAt(0, style.paper);
    stock.setColorAt(1, style.paperShade);
    painter.fillRect(face.rect(), stock);
    // Mixes set, suit, rank and width so each card at each size gets its own wobble and sparkles.
    // For example, set 3, suit 2, rank 12 at width 140 gives 3000 + 200 + 84 + 140 = 3424.
    const uint32_t seed = static_cast<uint32_t>(style.set * 1000 + suit * 100 + rank * 7 + width);
    if (rank >= kJack && rank < kAce) {
        DrawCourt(painter, style, g, suit, rank);
        DrawFrame(painter, style, g.panel, g.small, seed);
    } else {
        if (style.frameNumbers) DrawFrame(painter, style, g.panel, g.small, seed);
        if (rank == kAce) DrawAce(painter, style, g, suit, seed);
        else DrawPips(painter, style, g, suit, rank + 2);
    }
    DrawIndex(painter, style, g, suit, rank);
    // Clipping is turned off so the whole width of the outline stroke shows, not only its inner
    // half.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(60, 60, 60), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    return face;
}

QImage DrawSuitSymbol(const SuitLook& look, int suit) {
    QImage symbol = art::NewImage(20, 20);
    QPainter painter(&symbol);
    // A one-unit margin on every side keeps the sign's edges inside the 20 x 20 image.
    PaintSuit(painter, look, suit, QRectF(1, 1, 18, 18), true);
    return symbol;
}

}  // namespace kavra::libraries::drawn
