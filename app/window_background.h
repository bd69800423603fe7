// The picture and colour behind the menu and the table, as the settings choose them. The purple
// design's picture and the cloths other than the built-in green baize live in picture libraries;
// without them the settings fall back to the classic look and the player is told once.
#pragma once

#include <QColor>
#include <QImage>

#include "ui/layout/window_layout.h"

namespace kavra {

class RecordsContext;
struct Settings;

QColor WindowColour(const Settings& settings);
// The background at the size of `layout`; a null picture for the plain colour.
QImage LoadWindowBackground(RecordsContext& records, const LayoutValues& layout);

}  // namespace kavra
