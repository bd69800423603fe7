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

// An animated pointer is a strip of kCursorSize square frames side by side; a still one has one.
struct CursorPicture {
    QString name;    // resource name, e.g. "CURARROW"
    QImage image;    // frames x kCursorSize wide, kCursorSize high, with alpha
    QPoint hotSpot;  // the pixel that points, the same in every frame
    int frames = 1;
    int intervalMs = 0;  // time each frame shows; 0 for a still pointer
};

std::vector<CursorPicture> MakeCursors();

// "CURHAND 10 1 8 90" lines (name, hot spot, frames, interval), one per pointer, for the resource
// "CursorHotSpots".
QString CursorHotSpotTable(const std::vector<CursorPicture>& cursors);

}  // namespace kavra::media
