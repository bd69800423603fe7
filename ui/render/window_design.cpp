/*
 * Draws window-design texts with a shadow and reports them as placed texts; also opens the
 * graphics library file as a picture library pass.
 */
#include "ui/render/window_design.h"

#include <QApplication>
#include <QPalette>
#include <cmath>

#include "ui/render/pictures.h"
#include "ui/render/placed_text.h"

namespace kavra {

QColor ShadowColour(const QColor& colour) {
    // Each channel is halved and rounded to nearest, and alpha is dropped: (200, 175, 50) gives
    // (100, 88, 25).
    const auto half = [](int v) { return static_cast<int>(std::nearbyint(v / 2.0)); };
    return QColor(half(colour.red()), half(colour.green()), half(colour.blue()));
}

void ShadowText(const QString& text, int x1, int x2, char alignment, const QColor& colour, QPainter& painter, int y) {
    const int width = painter.fontMetrics().horizontalAdvance(text);
    int x = x1;
    // 'c' centres the text in x1..x2 and 'r' right-aligns it; any other letter starts at x1. Width
    // 40 centred in 0..100 starts at x 30.
    if (alignment == 'c') x = x1 + (x2 - x1 - width) / 2;
    if (alignment == 'r') x = x2 - width;
    const int baseline = y + painter.fontMetrics().ascent();
    painter.setPen(ShadowColour(colour));
    // The shadow is drawn first, one pixel down and right, so the text covers it. The reported
    // width is one more to include it.
    painter.drawText(x + 1, baseline + 1, text);
    painter.setPen(colour);
    painter.drawText(x, baseline, text);
    // The room is the span from x1 to x2; the line's height is the text's own.
    const int height = painter.fontMetrics().height();
    ReportPlacedText(painter, QRect(x1, y, x2 - x1, height), QRect(x, y, width + 1, height), text);
}

GraphicsLibraryPass::GraphicsLibraryPass(const QString& appFolder)
    : PictureLibraryPass(appFolder, QString::fromLatin1(kGraphicsLibraryFile.data(), kGraphicsLibraryFile.size())) {}

}  // namespace kavra
