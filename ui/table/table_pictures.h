// Picture sources of the table: card faces and backs from the built-in set or a picture library,
// the table background, scaled cards with rounded corners and recoloured lettering.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/cards.h"
#include "ui/layout/window_layout.h"

namespace kavra {

struct Settings;

// Draws a card picture at w x h: as it is when the size matches, else resampled smoothly, and with
// `rounded` its corners cut with a round rectangle of corner size `cornerSize` (cut corners are
// transparent).
QImage ScaledCard(const QImage& picture, int w, int h, bool rounded, int cornerSize);

// Recolours a picture whose base colour is red for the caption style 1..8 (1 leaves it unchanged).
QImage Recolour(const QImage& picture, int style);
// The next caption style after a click on the caption: 1..7 in a ring.
int NextCaptionStyle(int style);

// Face set style codes and library of face set 1..47; wide sets are 71 pixels wide at base size.
QString FaceSetCode(int set, int rankValue);
QString FaceLibraryOf(int set);
bool IsWideFaceSet(int set);
QString BackSetCode(int set);
int BackPictureCount(int set);

// What a player reads when face set `set` cannot be loaded: the set by name, whether its picture
// file is missing or damaged, the file and where to download it, in the words `word` gives.
std::string MissingFaceSetText(const std::function<std::string(std::string_view)>& word, int set,
                               const QString& file, bool damaged);

class TablePictures {
public:
    // Shows "Can`t find the file <name>" in the current language; the caller supplies the window.
    std::function<void(const QString& message)> showMissingLibrary;
    // Shows that face set `set` cannot be loaded: its library `file` is absent, or `damaged` (there
    // but unreadable or without the set). Without it, showMissingLibrary names the file.
    std::function<void(int set, const QString& file, bool damaged)> showMissingFaceSet;
    // The folder of the executable; libraries are looked for there and in its parent.
    QString appFolder;

    // Loads the 52 faces and 4 suit symbols for the setting CardFace. A set whose library is missing
    // or damaged is reported, and the setting returns to the set loaded before (the built-in set
    // when that one cannot be loaded either); the result is false then.
    bool LoadFaces(Settings& settings, const LayoutValues& layout);
    bool LoadBacks(Settings& settings, const LayoutValues& layout);
    // design 0: the classic background (or none), design 1: "BGLilu" from the graphics library.
    bool LoadBackground(int design, Settings& settings, const LayoutValues& layout);

    QImage FacePicture(CardText card) const;
    // The back shown on deal `handNo`: the sets change backs from deal to deal unless fixed.
    QImage BackPicture(int handNo, bool fixed) const;

    bool wideSet = true;
    int variant = 1;              // 1 small pictures, 0 medium, 2 large
    QImage background;            // covers the client area; null means the window colour shows
    std::array<QImage, 5> suits;  // hearts, diamonds, clubs, spades at 1..4

private:
    // Where a library is looked for, in order: the application folder, then its parent.
    QStringList FindLibrary(const QString& fileName) const;
    // Load one set from the registered resources; false, with nothing changed, when a library set
    // lacks any of its pictures (the built-in set 0 falls back to drawn stand-ins instead).
    bool LoadFaceSet(int set, const LayoutValues& layout);
    // Opens the set's library and loads the set from it.
    bool LoadLibraryFaceSet(int set, const LayoutValues& layout, bool* libraryOpened);
    bool LoadBackSet(int set, const LayoutValues& layout);
    std::array<QImage, kDeckSize + 1> faces_;
    int loadedFaceSet_ = 0;
    QVector<QImage> backs_;
};

}  // namespace kavra
