// Card faces rendered from the free SVG decks, with our own clean edge and transparent corners.
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <stdexcept>

#include "../gen-pictures/art.h"
#include "drawn_cards.h"
#include "library_art.h"
#include "library_table.h"

namespace kavra::libraries {
namespace {

using art::Suit;

// One row per suit, in the game's order, linking the stem of the resource name, the element name
// used inside the decks, the name of the suit-symbol picture and the art suit.
struct SuitNames {
    const char* stem;  // resource name part
    const char* svg;   // element name part in the decks
    const char* symbol;
    Suit suit;
};
// The order matters: both draw functions use a row's position, 0..3, as the suit index they pass
// to the drawn helpers.
constexpr SuitNames kSuits[] = {{"Ch", "heart", "Cher", Suit::Hearts},
                                {"Bu", "diamond", "Bubi", Suit::Diamonds},
                                {"Kr", "club", "Kres", Suit::Clubs},
                                {"Pi", "spade", "Piki", Suit::Spades}};
// Both tables are indexed by the rank 0..12 that HoldsRank uses: 0 is the two, 9..11 are the
// courts and 12 is the ace. The decks name the ace "1".
constexpr const char* kRankStems[] = {"02", "03", "04", "05", "06", "07", "08", "09", "10", "2J", "3Q", "4K", "5A"};
constexpr const char* kRankSvg[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king", "1"};

// Decks name their cards either "queen_heart" or "heart_queen".
QString ElementOf(const QSvgRenderer& deck, const char* rank, const char* suit) {
    // Tries the rank-first name, then the suit-first one; for the queen of hearts that is
    // queen_heart, then heart_queen. If neither exists, it throws and names the rank-first form.
    const QString rankFirst = QStringLiteral("%1_%2").arg(QLatin1String(rank), QLatin1String(suit));
    if (deck.elementExists(rankFirst)) return rankFirst;
    const QString suitFirst = QStringLiteral("%1_%2").arg(QLatin1String(suit), QLatin1String(rank));
    if (deck.elementExists(suitFirst)) return suitFirst;
    throw std::runtime_error("deck lacks the card " + rankFirst.toStdString());
}

using art::CardOutline;
using art::DrawSmallIndex;

// True when the deck prints on white: its paper beside the corner index is white.
bool PrintsOnWhite(const QImage& face) {
    // Samples two pixels: 3 in from the left at mid-height and 3 down from the top at mid-width.
    // Both must have every channel at 240 or more, so tinted paper in either spot counts as not
    // white.
    for (const QPoint at : {QPoint(3, face.height() / 2), QPoint(face.width() / 2, 3)}) {
        const QColor paper = face.pixelColor(at);
        if (paper.red() < 240 || paper.green() < 240 || paper.blue() < 240) return false;
    }
    return true;
}

QImage RenderFace(QSvgRenderer& deck, const QString& element, int width, int height) {
    QImage face = art::NewImage(width, height);
    QPainter painter(&face);
    art::Antialias(painter);
    const QPainterPath outline = CardOutline(width, height);
    painter.setClipPath(outline);
    // White is filled inside the rounded outline before rendering, so transparent parts of the
    // element come out white while the clipped-off corners stay as NewImage left them.
    painter.fillRect(face.rect(), QColor(255, 255, 255));
    // The deck's own border is cropped away: it turns grey and blurry when scaled down.
    const double crop = width < 100 ? 0.7 : 1.2;
    deck.render(&painter, element, QRectF(-crop, -crop, width + 2 * crop, height + 2 * crop));
    // The clip is lifted before the outline is stroked, so the whole pen width shows and not just
    // its inner half.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(60, 60, 60), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    return face;
}

// The suit colours of the decks; the four-colour decks print clubs, diamonds and spades in their
// own inks, and the suit symbols beside the seats follow them.
QColor SuitInk(const char* deckFile, Suit suit) {
    // Decks are told apart by substrings of their file path. The check for atlasnye_skat does not
    // match the plain atlasnye deck, which keeps the default red and near-black.
    const QString deck = QString::fromLatin1(deckFile);
    if (deck.contains(QLatin1String("4_color"))) {
        switch (suit) {
            case Suit::Hearts:
                return QColor(214, 40, 40);
            case Suit::Diamonds:
                return QColor(226, 180, 20);
            case Suit::Clubs:
                return QColor(40, 140, 70);
            case Suit::Spades:
                return QColor(50, 70, 170);
        }
    }
    if (deck.contains(QLatin1String("atlasnye_skat"))) {
        if (suit == Suit::Diamonds) return QColor(226, 170, 30);
        if (suit == Suit::Spades) return QColor(40, 140, 70);
    }
    return suit == Suit::Hearts || suit == Suit::Diamonds ? QColor(205, 0, 0) : QColor(10, 10, 10);
}

QImage RenderSuitSymbol(Suit suit, QColor ink) {
    QImage symbol = art::NewImage(20, 20);
    QPainter p(&symbol);
    art::Antialias(p);
    // A 20-by-20 symbol with the suit shape in a 16-pixel square, 2 pixels in from each edge,
    // outlined in the ink darkened by QColor::darker(140).
    p.setPen(QPen(ink.darker(140), 0.8));
    p.setBrush(ink);
    p.drawPath(art::SuitPath(suit, QRectF(2, 2, 16, 16)));
    return symbol;
}

// The German-suited deck's signs beside the seats: its own hearts, bells, acorns and leaves.
drawn::SuitLook GermanSuits() {
    drawn::SuitLook look;
    look.system = drawn::SuitSystem::German;
    look.ink = {QColor(214, 30, 36), QColor(240, 190, 40), QColor(200, 150, 60), QColor(50, 150, 60)};
    look.outline = QColor(30, 30, 30);
    return look;
}

// For each suit and held rank, it stores a small face under stem + rank + code and a large one
// with B appended. After each suit's cards comes the suit symbol, under symbol + code + B.
// Assigning through the map replaces any picture already stored under the same name.
void DrawDeckSet(const FaceSetSource& source, OutputSet& out) {
    QSvgRenderer deck(QString::fromLatin1(source.deckFile));
    if (!deck.isValid()) throw std::runtime_error(std::string("cannot read the deck ") + source.deckFile);
    const QString code = QString::fromLatin1(source.code);
    const int largeW = IsWideFaceSet(source.set) ? kWideCardW : kNarrowCardW;
    for (const SuitNames& suit : kSuits) {
        for (int rank = 0; rank < 13; ++rank) {
            if (!HoldsRank(source, rank)) continue;
            const QString element = ElementOf(deck, kRankSvg[rank], suit.svg);
            const QString name = QLatin1String(suit.stem) + QLatin1String(kRankStems[rank]) + code;
            QImage small = RenderFace(deck, element, kSmallCardW, kSmallCardH);
            // The small index is added only on decks that print on white, and it is clipped to the
            // card outline. The outline is stroked afterwards so that it stays on top of the
            // index.
            if (PrintsOnWhite(small)) {
                QPainter painter(&small);
                art::Antialias(painter);
                const QPainterPath outline = CardOutline(kSmallCardW, kSmallCardH);
                painter.setClipPath(outline);
                DrawSmallIndex(painter, rank, suit.suit, SuitInk(source.deckFile, suit.suit), kSmallCardW, kSmallCardH);
                painter.setClipping(false);
                painter.setPen(QPen(QColor(60, 60, 60), 1.0));
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(outline);
            }
            out[name] = {small};
            out[name + QLatin1Char('B')] = {RenderFace(deck, element, largeW, kLargeCardH)};
        }
        // Pointer difference within kSuits gives the row's position, 0..3, which is the suit index
        // DrawSuitSymbol expects.
        const int index = static_cast<int>(&suit - kSuits);
        out[QLatin1String(suit.symbol) + code + QLatin1Char('B')] = {
            source.germanSuits ? drawn::DrawSuitSymbol(GermanSuits(), index)
                               : RenderSuitSymbol(suit.suit, SuitInk(source.deckFile, suit.suit))};
    }
}

void DrawOwnSet(const FaceSetSource& source, OutputSet& out) {
    const drawn::DeckStyle* style = drawn::DrawnStyle(source.set);
    // Throws if the set has no drawn style, so a set marked for drawing in code but missing from
    // the styles fails loudly.
    if (!style) throw std::runtime_error("no drawing for face set " + std::to_string(source.set));
    const QString code = QString::fromLatin1(source.code);
    const int largeW = IsWideFaceSet(source.set) ? kWideCardW : kNarrowCardW;
    for (int suit = 0; suit < 4; ++suit) {
        const SuitNames& names = kSuits[suit];
        for (int rank = 0; rank < 13; ++rank) {
            if (!HoldsRank(source, rank)) continue;
            const QString name = QLatin1String(names.stem) + QLatin1String(kRankStems[rank]) + code;
            out[name] = {drawn::DrawCard(*style, suit, rank, kSmallCardW, kSmallCardH)};
            out[name + QLatin1Char('B')] = {drawn::DrawCard(*style, suit, rank, largeW, kLargeCardH)};
        }
        out[QLatin1String(names.symbol) + code + QLatin1Char('B')] = {drawn::DrawSuitSymbol(style->suits, suit)};
    }
}

}  // namespace

// Walks every source and draws only those whose library file equals libraryFile. A null deckFile
// marks a set that is drawn in code.
void DrawFaceSets(const QString& libraryFile, OutputSet& out) {
    for (const FaceSetSource& source : FaceSetSources()) {
        if (QString::fromStdString(FaceLibraryFile(source.set)) != libraryFile) continue;
        if (source.deckFile) DrawDeckSet(source, out);
        else DrawOwnSet(source, out);
    }
}

}  // namespace kavra::libraries
