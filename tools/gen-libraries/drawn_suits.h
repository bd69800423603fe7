// Suit signs of the face sets we draw ourselves: French, Spanish, Italian and German suits, each
// painted in its box with its own colours, as printed cards show them.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <array>

namespace kavra::libraries::drawn {

// The game's suits are hearts, diamonds, clubs and spades (0..3). Latin decks stand for them with
// cups, coins, batons and swords, German decks with hearts, bells, acorns and leaves.
enum class SuitSystem { French, Spanish, Italian, German };

struct SuitLook {
    SuitSystem system = SuitSystem::French;
    std::array<QColor, 4> ink;  // the main colour of each suit (French signs are one colour)
    QColor outline;             // the drawn line around Latin and German signs
};

// Paints suit 0..3 into `box`. `simple` leaves out inner detail that would only blur at a few
// pixels (corner indexes, the small cards, the symbols beside the seats).
void PaintSuit(QPainter& painter, const SuitLook& look, int suit, const QRectF& box, bool simple = false);

// True when the suit's sign is tall and narrow (swords, batons, leaves): pips of such suits are
// laid out with more height than width.
bool IsTallSign(SuitSystem system, int suit);

}  // namespace kavra::libraries::drawn
