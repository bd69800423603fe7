// The cards on the table: faces and backs at the window's size, the frames that mark the cards of
// a best hand, the seats' hands and the board, and which card a click is on.
#include <QPainter>

#include <vector>

#include "records/settings.h"
#include "ui/render/pictures.h"
#include "ui/table/table_view.h"

namespace kavra {
namespace {

// The corner index of a card face (rank over suit) as parts of the card's width and height.
constexpr double kCardIndexWidth = 0.18;
constexpr double kCardIndexHeight = 0.28;

// Turns a frame colour letter into the colour word of the frame picture names, so 'y' gives
// "Yellow" and DrawFrameBand asks for "GCardYellowSm" or "GCardYellowBg". Any letter outside these
// eight gives an empty string, which makes DrawFrameBand draw nothing at all.
QString ColourName(char letter) {
    switch (letter) {
        case 'b':
            return QStringLiteral("Black");
        case 'r':
            return QStringLiteral("Red");
        case 'n':
            return QStringLiteral("Navy");
        case 'g':
            return QStringLiteral("Green");
        case 'y':
            return QStringLiteral("Yellow");
        case 'v':
            return QStringLiteral("Violet");
        case 'a':
            return QStringLiteral("Aqua");
        case 'o':
            return QStringLiteral("Orang");
        default:
            return {};
    }
}

}  // namespace

// In picture variant 1 a face already exactly CardW x CardH is returned untouched. Every other
// face, in any variant, goes through ScaledCard with the table's card size and the arguments true
// and Sc(8).
QImage TableView::CardImage(CardText card) const {
    const QImage face = pictures_.FacePicture(card);
    const CardSize& size = geometry_.card;
    if (pictures_.variant == 1 && face.width() == size.CardW && face.height() == size.CardH) return face;
    return ScaledCard(face, size.CardW, size.CardH, true, Sc(8));
}

// The back is chosen by the shown table's hand number and the CardBackFixed setting. Unlike faces,
// it always goes through ScaledCard, even when it already has the card's size.
QImage TableView::BackImage() const {
    const QImage back = pictures_.BackPicture(shown_->table.HandNo, settings_.CardBackFixed);
    return ScaledCard(back, geometry_.card.CardW, geometry_.card.CardH, true, Sc(8));
}

void TableView::DrawCard(QPainter& painter, int x, int y, CardText card) {
    // kNoCard marks an empty place: nothing is drawn, and the canvas there keeps whatever it had.
    if (card == kNoCard) return;
    const QImage face = pictures_.FacePicture(card);
    // In variant 1 a face that is not exactly 71 x 96 is drawn unscaled at (x+1, y+1) inside a
    // hand-drawn outline. The four lines stop two pixels short of each corner, so the outline has
    // cut corners. A 71 x 96 face falls through to CardImage.
    if (pictures_.variant == 1 && (face.width() != 71 || face.height() != 96)) {
        // A small face bitmap inside a thin black outline.
        painter.setPen(Qt::black);
        painter.drawLine(x + 2, y, x + 68, y);
        painter.drawLine(x + 2, y + 95, x + 68, y + 95);
        painter.drawLine(x, y + 2, x, y + 93);
        painter.drawLine(x + 70, y + 2, x + 70, y + 93);
        painter.drawImage(x + 1, y + 1, face);
        return;
    }
    // CardImage scales to the table's card size unless the face already matches it.
    painter.drawImage(x, y, CardImage(card));
}

// The band is drawn first and the corner indexes over it, so a frame picture that covers the whole
// card still leaves rank and suit readable.
void TableView::DrawCardFrame(QPainter& painter, int x, int y, char colourLetter, CardText card) {
    DrawFrameBand(painter, x, y, colourLetter);
    DrawCardIndex(painter, x, y, card);
}

// The corner indexes of a framed card stay readable: their ink is drawn again over the frame.
void TableView::DrawCardIndex(QPainter& painter, int x, int y, CardText card) {
    if (card == kNoCard) return;
    const CardSize& size = geometry_.card;
    // The card is rendered off screen on a transparent image of full card size, so its index
    // pixels can be read back without the table's background mixed in.
    QImage face(size.CardW, size.CardH, QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    {
        QPainter p(&face);
        DrawCard(p, 0, 0, card);
    }
    // The index box is a fixed part of the card: a 71 x 96 card gives 71 * 0.18 = 12.78 and 96 *
    // 0.28 = 26.88 before RoundEven turns them into whole pixels.
    const int w = RoundEven(size.CardW * kCardIndexWidth);
    const int h = RoundEven(size.CardH * kCardIndexHeight);
    // Two w x h boxes: the top-left corner and the bottom-right corner of the card.
    for (const QRect corner : {QRect(0, 0, w, h), QRect(size.CardW - w, size.CardH - h, w, h)}) {
        // Non-premultiplied ARGB32 lets the channel tests below read the true colour, and lets a
        // pixel be cleared by writing 0.
        QImage ink = face.copy(corner).convertToFormat(QImage::Format_ARGB32);
        for (int row = 0; row < ink.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(ink.scanLine(row));
            for (int column = 0; column < ink.width(); ++column) {
                const QRgb pixel = line[column];
                // Paper and the card's own edge stay the frame's; letters and suit marks come back.
                const bool paper = qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
                // A pixel set to 0 is fully transparent, so the frame under it shows through.
                // Half-transparent edge pixels go the same way.
                if (paper || qAlpha(pixel) < 128) line[column] = 0;
            }
        }
        painter.drawImage(x + corner.left(), y + corner.top(), ink);
    }
}

// An unknown letter gives an empty name: no band is drawn and there is no fallback outline.
void TableView::DrawFrameBand(QPainter& painter, int x, int y, char colourLetter) {
    const QString colour = ColourName(colourLetter);
    if (colour.isEmpty()) return;
    const CardSize& size = geometry_.card;
    // Variant 1 stretches the "Sm" frame picture into the card inset by one pixel on each side.
    // The other variants stretch the "Bg" picture over the full card rectangle.
    if (pictures_.variant == 1) {
        const QImage frame = Picture(QStringLiteral("GCard") + colour + QStringLiteral("Sm"));
        if (!frame.isNull()) {
            painter.drawImage(QRect(x + 1, y + 1, size.CardW - 2, size.CardH - 2), frame);
            return;
        }
    } else {
        const QImage frame = Picture(QStringLiteral("GCard") + colour + QStringLiteral("Bg"));
        if (!frame.isNull()) {
            painter.drawImage(QRect(x, y, size.CardW, size.CardH), frame);
            return;
        }
    }
    // With no frame picture a gold rounded outline is drawn instead. The pen is never thinner than
    // 3 pixels, however small Sc(3) gets. The 1.5 offsets keep the line inside the card's edge.
    // Antialiasing stays switched on in the caller's painter afterwards.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 220, 0), std::max(3, Sc(3))));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(x + 1.5, y + 1.5, size.CardW - 3, size.CardH - 3), Sc(5), Sc(5));
}

void TableView::DrawHand(int seat, bool showAll) {
    // Seats outside 1..kSeats, or a missing canvas, leave the table as it is.
    if (seat < 1 || seat > kSeats || canvas_.isNull()) return;
    const TableState& t = shown_->table;
    // Peeking means the own seat while the pointer rests on a folded hand (peekOwnCards_, set by
    // mouseMoveEvent) and its first hole card is already cleared. The kept copy OwnCardsCopy is
    // then shown instead.
    const bool peek = seat == kOwnSeat && peekOwnCards_ && t.HoleText[kOwnSeat][1] == kNoCard;
    const auto& cards = peek ? t.OwnCardsCopy : t.HoleText[seat];
    const QRect area = Rect(geometry_.hand[static_cast<std::size_t>(seat)]);
    QPainter painter(&canvas_);
    // The whole hand area is repainted with the background first, so a hand with fewer cards than
    // before leaves no trace.
    FillBackground(painter, area);
    // Only occupied places get slots: cards at places 1 and 3 give places {1, 3} and are laid out
    // as two cards side by side, not with a gap.
    std::vector<int> places;
    for (int place = 1; place <= kHoleCards; ++place) {
        if (cards[place] != kNoCard) places.push_back(place);
    }
    // HoleCardAt repeats this same CardSlots call. The two must stay in step, or clicks stop
    // hitting the cards that are drawn.
    const std::vector<int> cardLefts = CardSlots(0, Sc(190), static_cast<int>(places.size()), geometry_.card.CardW);
    // The own seat is always face up. Other seats are face up when the frame asks for it, when the
    // seat has shown its cards, or when the snapshot reveals opponents.
    const bool faceUp = seat == kOwnSeat || showAll || t.FaceUp[seat] || shown_->revealOpponents;
    const QImage back = BackImage();
    for (std::size_t i = 0; i < places.size(); ++i) {
        const int x = area.left() + cardLefts[i];
        const int place = places[i];
        // A card this copy has not been shown (a fair table's opponent) stays a back, face up or not.
        if (faceUp && IsRealCard(cards[place])) {
            DrawCard(painter, x, area.top(), cards[place]);
            // The yellow frame marks a card of the best hand. It is left off while peeking at the
            // copy.
            if (!peek && t.HoleMark[seat][place]) DrawCardFrame(painter, x, area.top(), 'y', cards[place]);
        } else {
            // One back image is built per call and reused for every face-down card.
            painter.drawImage(x, area.top(), back);
        }
    }
    RefreshArea(area);
}

// Returns the place (1..kHoleCards) of the hole card under the point, or 0. It mirrors DrawHand's
// choice of cards and slots, peek included.
int TableView::HoleCardAt(int seat, QPoint point) const {
    if (seat < 1 || seat > kSeats) return 0;
    const TableState& t = shown_->table;
    const bool peek = seat == kOwnSeat && peekOwnCards_ && t.HoleText[kOwnSeat][1] == kNoCard;
    const auto& cards = peek ? t.OwnCardsCopy : t.HoleText[seat];
    const QRect area = Rect(geometry_.hand[static_cast<std::size_t>(seat)]);
    if (!area.contains(point)) return 0;
    std::vector<int> places;
    for (int place = 1; place <= kHoleCards; ++place) {
        if (cards[place] != kNoCard) places.push_back(place);
    }
    const std::vector<int> cardLefts = CardSlots(0, Sc(190), static_cast<int>(places.size()), geometry_.card.CardW);
    // Later cards lie on top of earlier ones.
    for (int i = static_cast<int>(places.size()) - 1; i >= 0; --i) {
        const int left = area.left() + cardLefts[static_cast<std::size_t>(i)];
        // Only x is tested here, because the hand area check above already bounds y. Scanning from
        // the last card means that, where two cards overlap, the later one is found first.
        if (point.x() >= left && point.x() < left + geometry_.card.CardW) return places[static_cast<std::size_t>(i)];
    }
    return 0;
}

// Returns the board place under the point, or 0. Later places are tested first, so where two
// cards' rectangles meet, the higher place wins.
int TableView::BoardCardAt(QPoint point) const {
    const QRect centre = Rect(geometry_.centre);
    for (int place = kBoardCards; place >= 1; --place) {
        const QRect card(centre.left() + Sc(kBoardCardX[static_cast<std::size_t>(place)]),
                         centre.top() + Sc(kBoardCardY), geometry_.card.CardW, geometry_.card.CardH);
        if (card.contains(point)) return place;
    }
    return 0;
}

void TableView::DrawBoardCards() {
    if (canvas_.isNull()) return;
    const TableState& t = shown_->table;
    const QRect centre = Rect(geometry_.centre);
    // The band runs from the left edge of place 1 to the right edge of place 5, one card high.
    const QRect band(centre.left() + Sc(kBoardCardX[1]), centre.top() + Sc(kBoardCardY),
                     Sc(kBoardCardX[5]) - Sc(kBoardCardX[1]) + geometry_.card.CardW, geometry_.card.CardH);
    QPainter painter(&canvas_);
    // The band is cleared before drawing, so a board place that is now empty shows as plain
    // background.
    FillBackground(painter, band);
    for (int place = 1; place <= kBoardCards; ++place) {
        if (t.BoardText[place] == kNoCard) continue;
        const int x = centre.left() + Sc(kBoardCardX[static_cast<std::size_t>(place)]);
        const int y = centre.top() + Sc(kBoardCardY);
        DrawCard(painter, x, y, t.BoardText[place]);
        // The same yellow best-hand frame as for hole cards, with the index redrawn over it.
        if (t.BoardMark[place]) DrawCardFrame(painter, x, y, 'y', t.BoardText[place]);
    }
    RefreshArea(band);
}

}  // namespace kavra
