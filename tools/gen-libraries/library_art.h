// Drawing of the optional picture libraries: card faces from the free SVG decks, card backs and
// table backgrounds. Each function adds named pictures to an output set.
#pragma once

#include <QImage>
#include <QString>
#include <map>

namespace kavra::libraries {

struct OutputPicture {
    QImage image;
    bool jpeg = false;  // photographic backgrounds are stored as JPEG, everything else as PNG
};
using OutputSet = std::map<QString, OutputPicture>;

// The faces and suit symbols of every face set the table assigns to `libraryFile`.
void DrawFaceSets(const QString& libraryFile, OutputSet& out);
// The twelve back sets at the small size and both large sizes.
void DrawBackSets(OutputSet& out);
// Backgrounds 1..10 in the seven colour variants, small and large.
void DrawBackgrounds(OutputSet& out);

// Card picture sizes: small pictures suit every set; large ones are wide (146) or narrow (126).
constexpr int kSmallCardW = 71, kSmallCardH = 96;
constexpr int kWideCardW = 146, kNarrowCardW = 126, kLargeCardH = 198;
// Backgrounds: the small window's client area and the large picture that bigger windows stretch.
constexpr int kSmallBackgroundW = 760, kSmallBackgroundH = 500;
constexpr int kLargeBackgroundW = 1140, kLargeBackgroundH = 750;

}  // namespace kavra::libraries
