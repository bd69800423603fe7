#pragma once
// Small icons: the two player faces and the red mouse pointers with their hot spots.

#include <QImage>
#include <QPoint>
#include <QString>
#include <vector>

namespace kavra::media {

inline constexpr int kFaceSize = 16;
QImage MakeFace(bool woman);

inline constexpr int kCursorSize = 32;

struct CursorPicture {
  QString name;     // resource name, e.g. "CURARROW"
  QImage image;     // kCursorSize square, with alpha
  QPoint hotSpot;   // the pixel that points
};

std::vector<CursorPicture> MakeCursors();

// "CURARROW 1 1" lines, one per pointer, for the resource "CursorHotSpots".
QString CursorHotSpotTable(const std::vector<CursorPicture>& cursors);

}  // namespace kavra::media
