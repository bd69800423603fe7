// Shared drawing of the secondary windows' designs, and the graphics library their pictures come
// from.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include "ui/library/library_file.h"
#include "ui/render/window_pictures.h"

namespace kavra {

// Text with a one-pixel shadow (the colour with each channel halved); alignment 'l', 'c' or 'r'.
void ShadowText(const QString& text, int x1, int x2, char alignment, const QColor& colour, QPainter& painter, int y);
// Each channel halved and rounded to even: 255 gives 128, 127 gives 64.
QColor ShadowColour(const QColor& colour);

// The colours of design 4: edit fields and the text of buttons and captions.
inline const QColor kDesign4EditColour(136, 0, 226);
// Text of a field that cannot be changed now (a logged-in account's data): a dimmed lilac that
// still reads at 4.5 : 1 over the field's darkened purple.
inline const QColor kDesign4LockedTextColour(180, 160, 180);
inline const QColor kDesign4TextColour(200, 175, 50);

// The graphics library opened for one loading pass and closed again when the pass ends.
class GraphicsLibraryPass : public PictureLibraryPass {
public:
    explicit GraphicsLibraryPass(const QString& appFolder);
};

}  // namespace kavra
