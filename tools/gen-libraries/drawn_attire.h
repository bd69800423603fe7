// What the drawn court figures wear and hold. Coordinates are those of DrawHalfFigure: the half
// panel is 100 units high, the centre line at y = 100.
#pragma once

#include <QPainter>
#include <QPointF>

#include "drawn_figures.h"

namespace kavra::libraries::drawn {

// Where the figure's head and hand are.
struct Pose {
    QPointF head;        // centre of the head
    double headRx = 11;  // half width and half height of the head
    double headRy = 13;
    QPointF hand;  // the hand that holds the item
};

void SetOutline(QPainter& painter, const FigureLook& look, double scale = 1.0);
// Parts of the headwear that hang behind the head (veils, hoods, ear flaps).
void DrawHeadwearBehind(QPainter& painter, const FigureLook& look, const Pose& pose);
void DrawHeadwear(QPainter& painter, const FigureLook& look, const Pose& pose);
void DrawCollar(QPainter& painter, const FigureLook& look, const Pose& pose, double shoulderWidth);
// `fist`: a hand closes around the grip (a parrot holds its item without one).
void DrawHeld(QPainter& painter, const FigureLook& look, const Pose& pose, bool fist = true);

}  // namespace kavra::libraries::drawn
