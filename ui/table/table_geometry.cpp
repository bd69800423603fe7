/*
 * Turns the fixed rectangles of the 760 x 500 design table into pixel rectangles for one
 * LayoutValues. The per-seat tables of hands, panels and speech bars go through PlaceRect. Centre,
 * info panel and memo go through PlaceX, PlaceY and Scale, and the action buttons through StretchX
 * and RoundEven of ScaleY. Every seat table leaves index 0 empty so seats read 1..4.
 */
#include "ui/table/table_geometry.h"

namespace kavra {
namespace {

struct DesignRect {
    int l, t, r, b;
};

// Edges are left, top, right and bottom in design units; entry 0 is an empty rectangle that the
// seat loop never reads.
constexpr std::array<DesignRect, 5> kHands{
    {{}, {10, 178, 200, 274}, {285, 8, 475, 104}, {560, 178, 750, 274}, {285, 395, 475, 491}}};
constexpr std::array<DesignRect, 5> kPanels{
    {{}, {28, 300, 183, 395}, {123, 18, 278, 113}, {578, 300, 733, 395}, {123, 402, 278, 497}}};
constexpr std::array<DesignRect, 5> kBars{
    {{}, {23, 278, 183, 298}, {299, 108, 459, 128}, {574, 278, 734, 298}, {299, 372, 459, 392}}};

PixelRect Place(const LayoutValues& layout, const DesignRect& r) { return PlaceRect(layout, r.l, r.t, r.r, r.b); }

// Takes a position and a size rather than two corners; PlaceX and PlaceY also receive the width
// and height.
PixelRect Sized(const LayoutValues& layout, int x, int y, int w, int h) {
    return {PlaceX(layout, x, w), PlaceY(layout, y, h), Scale(layout, w), Scale(layout, h)};
}

}  // namespace

TableGeometry TableGeometryFor(const LayoutValues& layout, bool wideCardSet, bool networked) {
    TableGeometry g;
    g.layout = layout;
    g.card = CardSizeFor(layout, wideCardSet);
    for (int seat = 1; seat <= 4; ++seat) {
        g.hand[seat] = Place(layout, kHands[seat]);
        g.hand[seat].height = g.card.CardH;  // the real card height, not the scaled design height
        g.seatPanel[seat] = Place(layout, kPanels[seat]);
        g.speechBar[seat] = Place(layout, kBars[seat]);
        const PixelRect& bar = g.speechBar[seat];
        const int side = bar.height;
        // Seat 3's timer sits left of its bar, a scaled 10 gap plus a scaled 20 (the bars' design
        // height) in from bar.left. Every other seat's timer starts a scaled 10 right of the bar.
        const int left = seat == 3 ? bar.left - Scale(layout, 10) - Scale(layout, 20) : bar.right() + Scale(layout, 10);
        g.turnTimer[seat] = {left, bar.top, side, side};
    }
    g.centre = Sized(layout, 205, 140, 350, 220);
    g.infoPanel = Sized(layout, 10, 5, 110, 160);
    g.deck = networked ? Place(layout, {503, 3, 603, 173}) : Place(layout, {598, 3, 698, 173});
    g.memo = Sized(layout, 615, 30, 130, 90);
    const int left = StretchX(layout, 570);
    const int width = StretchX(layout, 170);
    const int height = Scale(layout, 30);
    // Buttons stack 30 design units apart from design y 400, and each top is rounded from the
    // unrounded scaled sum; with ScaleY 2 the tops are 800, 860 and 920.
    g.button[1] = {left, RoundEven(layout.ScaleY * 400), width, height};
    g.button[2] = {left, RoundEven(layout.ScaleY * 400 + layout.ScaleY * 30), width, height};
    g.button[3] = {left, RoundEven(layout.ScaleY * 400 + layout.ScaleY * 60), width, height};
    return g;
}

StarPlace RedStarPlace(const LayoutValues& layout, int panelWidth) {
    const double k = layout.ScaleK;
    if (k < 1.0) return {0, 0, false};
    if (k == 1.0 || k == 2.0) return {Scale(layout, 65), Scale(layout, 52), true};
    if (k < 2.0) return {RoundEven(panelWidth / 2.0) - 12, Scale(layout, 65) - 12, true};
    return {RoundEven(panelWidth / 2.0) - 25, Scale(layout, 65) - 25, true};
}

}  // namespace kavra
