// Court figures of the face sets we draw ourselves: the upper half of a person (or a parrot) built
// from shapes, which the card repeats upside down below the centre line.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <functional>

namespace kavra::libraries::drawn {

enum class Headwear {
    None, Crown, TallCrown, RadiantCrown, Tiara, Veil, Coronet, Beret, FeatherCap, Tricorn, TopHat, Helmet,
    WingedHelm, HornedHelm, PeakedCap, Budenovka, Kerchief, BunnyEars, AlpineHat, Hood, Turban, Jester, HeartCrown
};
enum class Held { None, Sceptre, Sword, Flower, Halberd, Orb, Heart, Axe, Spear, Fan, Glass, Banner, Horn, Club, Torch, SuitSign };
enum class Collar { Plain, Ermine, Ruff, Lace, BowTie, Armour, Pearls, Fur, Square, Sash };

struct FigureLook {
    Headwear hat = Headwear::Crown;
    Held held = Held::Sceptre;
    Collar collar = Collar::Plain;
    QColor skin{240, 200, 160}, hair{110, 70, 40};
    QColor robe{190, 30, 40}, robe2{30, 60, 150}, trim{232, 184, 48}, hatColour{232, 184, 48};
    QColor outline{30, 25, 25};
    double line = 1.0;      // outline width at a panel height of 100 units
    bool beard = false;     // kings
    bool moustache = false;
    bool longHair = false;  // queens
    bool horse = false;     // a horse's head before the rider (the Latin cavaliers)
    QColor horseColour{235, 230, 220};
    bool parrot = false;    // the figure is a parrot: robe = plumage, robe2 = wing, trim = face patch
    bool cartoon = false;   // big round head and dot eyes
    bool halo = false;      // a ring of light behind the head
    bool darkBeak = false;  // a parrot's beak in slate grey rather than ivory
    // Paints the set's own suit sign into a box (Held::SuitSign: the figure shows its suit, as
    // Latin court cards do).
    std::function<void(QPainter&, const QRectF&)> paintSign;
};

// Draws the upper half of a figure into `box`, whose bottom edge is the card's centre line.
void DrawHalfFigure(QPainter& painter, const FigureLook& look, const QRectF& box);

}  // namespace kavra::libraries::drawn
