/*
 * Loads the table's card faces, card backs and background into TablePictures, from built-in
 * pictures or from resource libraries, and maps set numbers to picture-name codes and library
 * files. LoadFaces and LoadBacks open the wanted set's library with ResourceLibraryFile;
 * LoadFaceSet and LoadBackSet then build complete local arrays before replacing the members, so a
 * failed set leaves the previous pictures in place. LoadBackSet reads wideSet, which LoadFaceSet
 * writes, so faces are loaded before backs. On failure the showMissing callbacks are called and a
 * fallback set is written back into Settings.
 */
#include "ui/table/table_pictures.h"

#include "ui/library/library_file.h"

#include "ui/render/intro_screen.h"
#include "ui/render/pictures.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "records/settings.h"
#include "words/word_lists.h"

namespace kavra {
namespace {

// Indexed by face set, with entry 0 unused and 47 codes after it. LoadFaceSet appends the code to
// each card's name stem.
constexpr const char* kCodes[] = {"",    "Med", "Mod", "Anc", "Bar", "Cel", "Cor", "Cro", "Eng", "Fra", "His", "Nat",
                                  "Old", "Par", "Roy", "Sha", "Big", "004", "Lon", "Cl2", "Hea", "Sea", "Rhi", "Me2",
                                  "Doo", "Boy", "Epi", "USR", "Pla", "SkN", "SkT", "SkF", "Bel", "Dia", "Kny", "Pas",
                                  "Rus", "Sla", "May", "Lub", "Fra", "Mus", "BS1", "BS2", "BS3", "Chi", "BIt", "Cze"};
// Indexed by back set 1..12; entry 0 is empty, so the built-in set adds no code to its back names.
constexpr const char* kBackCodes[] = {"",    "Cl1", "Cl2", "Car", "Cro", "Che", "Dia",
                                      "Kni", "Ani", "Flo", "Pla", "Oth", "Rus"};
// One name per back picture, taken in order by LoadBackSet. Ten entries cover the largest count
// BackPictureCount gives.
constexpr const char* kBackNames[] = {"Ob01Mo", "Ob02Tu", "Ob03We", "Ob04Th", "Ob05Fr",
                                      "Ob06Su", "Ob07Su", "Ob08XX", "Ob09XX", "Ob10XX"};
// Indexed by suit 1..4, the same order as the suits array.
constexpr const char* kSuitSymbols[] = {"", "Cher", "Bubi", "Kres", "Piki"};
// Indexed by BackgroundVariant after it is clamped to 0..6.
constexpr const char* kColourCodes[] = {"Gr", "Re", "Or", "Ye", "B1", "B2", "Fi"};
constexpr int kFaceSets = 47;
constexpr int kBackSets = 12;
// Rank values as RankOfText gives them; every rank below kJackRank counts as a number card in
// FaceSetCode.
constexpr int kAceRank = 13;
constexpr int kJackRank = 10;

// Drawn only when a build lacks its generated pictures, so that the table still reads.
QImage StandInFace(CardText card, int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(252, 250, 240));
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), w / 10.0, w / 10.0);
    // Suits 1 and 2 are drawn red. The suit indexes suitSigns directly, so it must lie in 0..4,
    // and 0 draws no sign.
    const int suit = SuitOfText(card);
    const bool red = suit == 1 || suit == 2;
    p.setPen(red ? QColor(200, 20, 20) : QColor(20, 20, 20));
    static const char* suitSigns[] = {"", "\u2665", "\u2666", "\u2663", "\u2660"};
    const std::string ascii = AsciiOfCard(card);
    // The first character of the card's text is its rank; "T" is widened to "10" for display.
    QString rank = QString::fromLatin1(ascii.substr(0, 1));
    if (rank == QLatin1String("T")) rank = QStringLiteral("10");
    QFont font(QStringLiteral("DejaVu Sans"));
    // Corner lettering is a sixth of the height, at least 8 pixels; a 96-pixel face gets 16-pixel
    // text.
    font.setPixelSize(std::max(8, h / 6));
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(4, 2, w, h / 4), Qt::AlignLeft | Qt::AlignTop, rank);
    p.drawText(QRect(4, 2 + h / 6, w, h / 4), Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(suitSigns[suit]));
    font.setPixelSize(h / 2);
    p.setFont(font);
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, QString::fromUtf8(suitSigns[suit]));
    return image;
}

QImage StandInBack(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 250, 250));
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), w / 10.0, w / 10.0);
    p.setBrush(QColor(30, 60, 150));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(4, 4, w - 8, h - 8), w / 14.0, w / 14.0);
    return image;
}

// Pictures of the optional libraries are read afresh on every load rather than through the run's
// picture cache: two libraries hold pictures of the same name (face sets 9 and 40 share their code),
// and a cached picture would show one set's faces for the other, or an old library's after an update.
QImage LibraryPicture(const QString& name) {
    // Reads from the Qt resource tree; a name that is not registered gives a null image.
    QImage image(QStringLiteral(":/") + name);
    // Converting here gives every loaded picture the premultiplied format the painting and scaling
    // code works in.
    if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

// Built-in pictures (set 0) come through the cache; a library set's pictures do not.
QImage SetPicture(int set, const QString& name) { return set == 0 ? Picture(name) : LibraryPicture(name); }

}  // namespace

QImage ScaledCard(const QImage& picture, int w, int h, bool rounded, int cornerSize) {
    if (picture.isNull() || w <= 0 || h <= 0) return {};
    // A picture already at w x h comes back as it is, and its corners are not cut even when
    // rounded is set.
    if (picture.width() == w && picture.height() == h) return picture;
    QImage scaled = picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!rounded) return scaled;
    QImage cut(w, h, QImage::Format_ARGB32_Premultiplied);
    cut.fill(Qt::transparent);
    QPainter p(&cut);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The corner radius is half of cornerSize, so a cornerSize of 10 rounds each corner with
    // radius 5.
    path.addRoundedRect(QRectF(0, 0, w, h), cornerSize / 2.0, cornerSize / 2.0);
    p.setClipPath(path);
    p.drawImage(0, 0, scaled);
    return cut;
}

QImage Recolour(const QImage& picture, int style) { return RecolourCaption(picture, style); }

// Styles outside 1..6 start the ring again: 3 gives 4, 7 gives 1, 0 gives 1.
int NextCaptionStyle(int style) { return style >= 7 || style < 1 ? 1 : style + 1; }

// For aces and number cards (ranks below jack), some sets borrow another set's pictures. For
// example, set 6 uses "Cor" for its ace and "Mod" for a five. Court cards always use the set's own
// code, and any set outside 1..47 gives an empty code.
QString FaceSetCode(int set, int rankValue) {
    if (set < 1 || set > kFaceSets) return {};
    const bool ace = rankValue == kAceRank;
    const bool number = rankValue < kJackRank;
    if (ace || number) {
        switch (set) {
            case 6:
                return QString::fromLatin1(ace ? "Cor" : "Mod");
            case 7:
            case 10:
            case 13:
                return QStringLiteral("Mod");
            case 19:
            case 20:
                return QStringLiteral("Sea");
            case 25:
                return QString::fromLatin1(ace ? "Boy" : "Rhi");
            case 27:
                return QString::fromLatin1(ace ? "USR" : "Big");
            default:
                break;
        }
    }
    return QString::fromLatin1(kCodes[set]);
}

// Each library holds one range of face sets: 1..31, 32..39 and 40..47. Set 0 and any number out of
// range give an empty name.
QString FaceLibraryOf(int set) {
    if (set >= 1 && set <= 31) return QStringLiteral("ZuZCards06A.dll");
    if (set >= 32 && set <= 39) return QStringLiteral("ZuZCards06B.dll");
    if (set >= 40 && set <= kFaceSets) return QStringLiteral("ZuZCards06C.dll");
    return {};
}

// Set 0, the built-in set, counts as wide.
bool IsWideFaceSet(int set) { return (set >= 0 && set <= 27) || set == 40 || set == 45; }

QString BackSetCode(int set) { return set >= 1 && set <= kBackSets ? QString::fromLatin1(kBackCodes[set]) : QString(); }

// Back sets 8..11 have ten pictures and every other set has seven, matching the ten names in
// kBackNames.
int BackPictureCount(int set) { return set >= 8 && set <= 11 ? 10 : 7; }

QStringList TablePictures::FindLibrary(const QString& fileName) const { return LibraryPlaces(appFolder, fileName); }

std::string MissingFaceSetText(const std::function<std::string(std::string_view)>& word, int set,
                               const QString& file, bool damaged) {
    // A set number outside the word list leaves the set's name empty in the message.
    const std::string name =
        set >= 0 && set < static_cast<int>(word_keys::kCardFaces.size()) ? word(word_keys::kCardFaces[set]) : std::string();
    return word("Card set") + " \"" + name + "\": " +
           word(damaged ? "its picture file is damaged or out of date" : "its picture file is not installed") + " (" +
           file.toStdString() + "). " + word("Download it in the options, on the DLL page.");
}

bool TablePictures::LoadLibraryFaceSet(int set, const LayoutValues& layout, bool* libraryOpened) {
    ResourceLibraryFile library(FindLibrary(FaceLibraryOf(set)));
    // libraryOpened reports whether the file opened, whether or not the set then loads. This lets
    // LoadFaces tell a damaged library from a missing one.
    if (libraryOpened) *libraryOpened = library.open();
    return library.open() && LoadFaceSet(set, layout);
}

bool TablePictures::LoadFaces(Settings& settings, const LayoutValues& layout) {
    const int wanted = settings.CardFace;
    if (wanted != 0) {
        bool opened = false;
        // loadedFaceSet_ changes only on success, so it still names the last set shown when this
        // load fails.
        if (LoadLibraryFaceSet(wanted, layout, &opened)) {
            loadedFaceSet_ = wanted;
            return true;
        }
        // A library that is there but does not open, or lacks the set, is damaged or from an older
        // game; either way the player learns which set and what to do, not only a file name.
        const QString fileName = FaceLibraryOf(wanted);
        const QStringList places = FindLibrary(fileName);
        // The library counts as damaged when it opened but lacked the set, or when a file exists
        // at any place looked in.
        const bool damaged =
            opened || std::any_of(places.begin(), places.end(), [](const QString& path) { return QFileInfo::exists(path); });
        if (showMissingFaceSet) showMissingFaceSet(wanted, fileName, damaged);
        else if (showMissingLibrary) showMissingLibrary(fileName);
        // The table keeps the set it showed, at the size asked for now.
        const int previous = loadedFaceSet_;
        // The previous library set is reloaded at the new layout's size and written back to the
        // setting; the result is still false because the wanted set was not shown.
        if (previous != 0 && previous != wanted && LoadLibraryFaceSet(previous, layout, nullptr)) {
            settings.CardFace = previous;
            return false;
        }
        // With no earlier library set to return to, the setting falls back to the built-in set.
        settings.CardFace = 0;
    }
    // Set 0 never fails here, because missing faces are drawn and missing suit symbols are left
    // null.
    LoadFaceSet(0, layout);
    loadedFaceSet_ = 0;
    // True only when the built-in set was the one asked for; a fallback to it reports false.
    return wanted == 0;
}

bool TablePictures::LoadFaceSet(int set, const LayoutValues& layout) {
    const bool wide = IsWideFaceSet(set);
    const CardSize size = CardSizeFor(layout, wide);
    // Variant 1 uses the plain picture names; every other size adds "B".
    const QString suffix = size.Variant == 1 ? QString() : QStringLiteral("B");
    std::array<QImage, kDeckSize + 1> faces;
    for (int number = 1; number <= kDeckSize; ++number) {
        const CardText card = CardTextOfNumber(number);
        const QString stem = QString::fromStdString(NameStem(card));
        QImage face = SetPicture(set, stem + FaceSetCode(set, RankOfText(card)) + suffix);
        if (face.isNull()) {
            if (set != 0) return false;
            // The drawn face is 71 x 96 for variant 1 and 146 x 198 otherwise.
            face = StandInFace(card, size.Variant == 1 ? 71 : 146, size.Variant == 1 ? 96 : 198);
        }
        faces[static_cast<std::size_t>(number)] = face;
    }
    std::array<QImage, 5> symbols;
    for (int suit = 1; suit <= 4; ++suit) {
        QImage symbol = SetPicture(
            set, QString::fromLatin1(kSuitSymbols[suit]) + FaceSetCode(set, kJackRank) + QStringLiteral("B"));
        if (symbol.isNull() && set != 0) return false;
        if (!symbol.isNull()) symbol = symbol.scaled(20, 20, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        symbols[static_cast<std::size_t>(suit)] = symbol;
    }
    // The members change only here, after every picture has been found.
    faces_ = faces;
    suits = symbols;
    wideSet = wide;
    variant = size.Variant;
    return true;
}

bool TablePictures::LoadBacks(Settings& settings, const LayoutValues& layout) {
    const int wanted = settings.CardBack;
    if (wanted != 0) {
        // Every back set comes from the same library file.
        ResourceLibraryFile library(FindLibrary(QStringLiteral("ZuZCards06B.dll")));
        if (library.open() && LoadBackSet(wanted, layout)) return true;
        if (showMissingLibrary) showMissingLibrary(QStringLiteral("ZuZCards06B.dll"));
        settings.CardBack = 0;
    }
    LoadBackSet(0, layout);
    return wanted == 0;
}

bool TablePictures::LoadBackSet(int set, const LayoutValues& layout) {
    const CardSize size = CardSizeFor(layout, wideSet);
    // Large sizes depend on the width of the face set loaded last: "B" for wide sets and "U" for
    // narrow ones.
    const QString suffix = size.Variant == 1 ? QString() : (wideSet ? QStringLiteral("B") : QStringLiteral("U"));
    QVector<QImage> backs;
    const int count = set == 0 ? 7 : BackPictureCount(set);
    for (int i = 0; i < count; ++i) {
        QImage back = SetPicture(set, QString::fromLatin1(kBackNames[i]) + BackSetCode(set) + suffix);
        if (back.isNull() && set != 0) return false;
        // The built-in set tries the "B" picture when the size-specific one is missing, then a
        // drawn back.
        if (back.isNull() && size.Variant != 1) back = Picture(QString::fromLatin1(kBackNames[i]) + "B");
        if (back.isNull()) back = StandInBack(size.Variant == 1 ? 71 : 146, size.Variant == 1 ? 96 : 198);
        backs.append(back);
    }
    backs_ = backs;
    return true;
}

bool TablePictures::LoadBackground(int design, Settings& settings, const LayoutValues& layout) {
    const QSize client(layout.TableW, layout.TableH);
    bool ok = true;
    QImage picture;
    // A missing graphics library resets all design settings and carries on as design 0.
    if (design == 1) {
        ResourceLibraryFile library(FindLibrary(QStringLiteral("ZuZCGraph1.dll")));
        if (library.open()) {
            picture = Picture(QStringLiteral("BGLilu"));
        } else {
            if (showMissingLibrary) showMissingLibrary(QStringLiteral("ZuZCGraph1.dll"));
            settings.MainMenuDesign = 0;
            settings.TableDesign = 0;
            settings.AuxWindowsDesign4 = false;
            ok = false;
            design = 0;
        }
    }
    if (design == 0) {
        // Background 0 means no picture: background becomes null and the window colour shows.
        if (settings.Background == 0) {
            background = QImage();
            return ok;
        }
        const QString suffix = layout.WindowSize == kSmallWindowSize ? QString() : QStringLiteral("B");
        // Background 2 with variant 0 is a built-in picture and needs no library.
        const bool builtIn = settings.Background == 2 && settings.BackgroundVariant == 0;
        if (!builtIn) {
            ResourceLibraryFile library(FindLibrary(QStringLiteral("ZuZBackG03.dll")));
            if (library.open()) {
                const int variantIndex = std::clamp(settings.BackgroundVariant, 0, 6);
                // The name is "Fon", the two-digit background number, the colour code and the
                // suffix; Background 5 with variant 1 on a small window reads "Fon05Re".
                picture = LibraryPicture(QStringLiteral("Fon%1%2%3")
                                      .arg(settings.Background, 2, 10, QLatin1Char('0'))
                                      .arg(QString::fromLatin1(kColourCodes[variantIndex]), suffix));
            }
            // A library that opens but lacks the picture is reported like a missing one, and the
            // setting returns to the built-in background.
            if (picture.isNull()) {
                if (showMissingLibrary) showMissingLibrary(QStringLiteral("ZuZBackG03.dll"));
                settings.Background = 2;
                settings.BackgroundVariant = 0;
                ok = false;
            }
        }
        if (picture.isNull()) picture = Picture(QStringLiteral("FonG") + suffix);
        if (picture.isNull()) {
            // A build without its generated pictures: a plain felt.
            picture = QImage(client, QImage::Format_RGB32);
            picture.fill(QColor(0, 110, 40));
        }
        // The small window uses the picture at its own size, without scaling it to the client
        // area.
        if (layout.WindowSize == kSmallWindowSize) {
            background = picture.convertToFormat(QImage::Format_RGB32);
            return ok;
        }
    }
    // Design 1 and the larger windows stretch the picture to the client size, ignoring its aspect
    // ratio.
    background = picture.isNull() ? QImage()
                                  : picture.scaled(client, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                        .convertToFormat(QImage::Format_RGB32);
    return ok;
}

QImage TablePictures::FacePicture(CardText card) const {
    const int number = CardNumberOfText(card);
    // Card number 0 means the text is not a card, which gives a null picture.
    return number == 0 ? QImage() : faces_[static_cast<std::size_t>(number)];
}

QImage TablePictures::BackPicture(int handNo, bool fixed) const {
    if (backs_.isEmpty()) return {};
    if (fixed || handNo < 1) return backs_.front();
    // Without fixed, deals cycle through the backs; with seven backs, deal 8 shows the first back
    // again.
    return backs_[(handNo - 1) % backs_.size()];
}

}  // namespace kavra
