// Built-in pictures by resource name, and the background piece under an element.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

namespace kavra {

// The built-in picture ":/<name>"; a null image when the build holds no such picture.
QImage Picture(const QString& name);

// The part of `background` under `rect`, so that an element drawn on it looks transparent.
// Outside the background the piece is filled with `fill`.
QImage BackgroundPiece(const QImage& background, const QRect& rect, const QColor& fill);

// A picture whose pure green (0, 255, 0) pixels become transparent (the flame strip).
QImage WithGreenTransparent(const QImage& picture);

}  // namespace kavra
