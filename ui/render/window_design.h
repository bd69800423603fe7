// Shared drawing of the secondary windows' designs.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

namespace kavra {

// Text with a one-pixel shadow (the colour with each channel halved); alignment 'l', 'c' or 'r'.
void ShadowText(const QString& text, int x1, int x2, char alignment, const QColor& colour,
                QPainter& painter, int y);
QColor ShadowColour(const QColor& colour);

// Design 2 heading: the button-face fill, the ribbon picture at `ribbonOffset`, and the title in
// capitals centred over `width`, bold, yellow, at `titleY`.
void PaintDesign2Heading(QPainter& painter, int width, const QString& ribbon, QPoint ribbonOffset,
                         const QString& title, int titleY, const QFont& titleFont);

inline constexpr int kDesign2HeadingHeight = 64;

}  // namespace kavra
