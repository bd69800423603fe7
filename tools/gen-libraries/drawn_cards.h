// The face sets that no free deck provides, drawn in code: each set is a style (suits, colours,
// frame, letters, court figures) and one layout draws every card of every style.
#pragma once

#include <QColor>
#include <QImage>
#include <array>
#include <functional>

#include "drawn_figures.h"
#include "drawn_suits.h"

namespace kavra::libraries::drawn {

enum class FrameKind { None, Line, Double, Ornate, Stars, Hearts, Doodle };
enum class AceKind { Plain, Rays, Star, Laurel, Hearts, Medallion, Sparkles };
enum class Lettering { Serif, Sans, Comic };

struct DeckStyle {
    int set = 0;
    SuitLook suits;
    std::array<QColor, 4> indexInk;         // the corner letters of each suit
    std::array<const char*, 4> letters;     // the corner letters of jack, queen, king and ace (UTF-8)
    Lettering lettering = Lettering::Serif;
    QColor paper, paperShade;               // the card stock, top to bottom
    QColor frameInk;                        // frame lines and their ornaments
    QColor courtGround;                     // behind the court figures
    FrameKind frame = FrameKind::Line;
    bool frameNumbers = false;              // number cards and aces carry the frame too
    AceKind ace = AceKind::Plain;
    // The court figure of suit 0..3 (hearts, diamonds, clubs, spades) and court 0..2 (J, Q, K).
    std::function<FigureLook(int suit, int court)> figure;
};

// The style of a drawn face set, or nullptr when set `set` comes from a deck.
const DeckStyle* DrawnStyle(int set);

// One face: suit 0..3 (hearts, diamonds, clubs, spades), rank 0..12 (2..A), at width x height.
QImage DrawCard(const DeckStyle& style, int suit, int rank, int width, int height);
// The 20 x 20 suit sign shown beside the seats.
QImage DrawSuitSymbol(const SuitLook& look, int suit);

}  // namespace kavra::libraries::drawn
