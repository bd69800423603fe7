// The optional picture libraries as the build makes them: every set the generator claims loads
// completely at each picture size, from the application folder or its parent, and a damaged
// library is refused with the missing-library message instead of being read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QResource>
#include <QTemporaryDir>
#include <algorithm>
#include <random>

#include "library_table.h"
#include "records/settings.h"
#include "words/word_lists.h"
#include "ui/library/resource_library.h"
#include "ui/table/table_pictures.h"
#ifdef KAVRA_LIBRARY_TEST_RESOURCES
#include "ui/resources/resources.h"
#endif

namespace kavra {
namespace {

namespace lib = libraries;

QString BuiltLibrary(const char* name) { return QStringLiteral(KAVRA_LIBRARY_DIR "/") + QLatin1String(name); }

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "kavra_library_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        new QGuiApplication(argc, argv);
#ifdef KAVRA_LIBRARY_TEST_RESOURCES
        InitResources();
#endif
    }
}

// A game installation in a temporary folder: "<root>/Kavra" is the application folder and
// <root> its parent, where downloaded libraries land.
struct Installation {
    QTemporaryDir root;
    QString app() const { return root.filePath(QStringLiteral("Kavra")); }
    Installation() { QDir(root.path()).mkpath(QStringLiteral("Kavra")); }
    void Place(const char* library, bool inParent) const {
        const QString target = QDir(inParent ? root.path() : app()).filePath(QLatin1String(library));
        ASSERT_TRUE(QFile::link(BuiltLibrary(library), target)) << target.toStdString();
    }
    void Write(const char* library, const QByteArray& bytes) const {
        QFile file(QDir(app()).filePath(QLatin1String(library)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Loader {
    TablePictures pictures;
    Settings settings;
    QStringList messages;     // files named by the missing-library message
    QStringList faceReports;  // "<set> <file> missing|damaged" for face sets that cannot be loaded
    explicit Loader(const QString& appFolder) {
        pictures.appFolder = appFolder;
        pictures.showMissingLibrary = [this](const QString& file) { messages.append(file); };
        pictures.showMissingFaceSet = [this](int set, const QString& file, bool damaged) {
            faceReports.append(QStringLiteral("%1 %2 %3").arg(set).arg(file, damaged ? "damaged" : "missing"));
        };
    }
};

// The face sets the options list offers (item 0 is the built-in set).
constexpr int kOfferedSets = static_cast<int>(word_keys::kCardFaces.size()) - 1;

const LayoutValues kSmall = LayoutForWindowSize(1, 1600, 1100);
const LayoutValues kLarge = LayoutForWindowSize(5, 1600, 1100);

TEST(PictureLibraries, TheGeneratorTableAgreesWithTheLoader) {
    // The generator names sets and libraries from its own table; a drift from the loader's codes
    // would leave a set that is built but can never be found, or pictures a set borrows that no
    // set holds.
    ASSERT_EQ(static_cast<int>(lib::FaceSetSources().size()), kOfferedSets) << "every set the options offer";
    int last = 0;
    for (const lib::FaceSetSource& source : lib::FaceSetSources()) {
        SCOPED_TRACE("face set " + std::to_string(source.set));
        EXPECT_EQ(source.set, last + 1) << "sets in order, each once";
        last = source.set;
        EXPECT_EQ(FaceSetCode(source.set, 11).toStdString(), source.code);
        EXPECT_EQ(FaceLibraryOf(source.set).toStdString(), lib::FaceLibraryFile(source.set));
        EXPECT_EQ(IsWideFaceSet(source.set), lib::IsWideFaceSet(source.set));
        for (int rank = 0; rank <= 12; ++rank) {
            const std::string code = FaceSetCode(source.set, rank + 1).toStdString();
            EXPECT_EQ(code == source.code, lib::HoldsRank(source, rank)) << "rank " << rank;
            // Every picture, the set's own or a borrowed one, comes from a set of the same library
            // that holds it (sets 9 and 40 share a code in different libraries).
            const auto lender = std::find_if(
                lib::FaceSetSources().begin(), lib::FaceSetSources().end(), [&](const lib::FaceSetSource& other) {
                    return other.code == code && lib::FaceLibraryFile(other.set) == lib::FaceLibraryFile(source.set);
                });
            ASSERT_NE(lender, lib::FaceSetSources().end()) << code;
            EXPECT_TRUE(lib::HoldsRank(*lender, rank)) << code << " rank " << rank;
        }
        if (source.deckFile) {
            EXPECT_TRUE(QFile::exists(QLatin1String(source.deckFile))) << source.deckFile;
            EXPECT_FALSE(QString::fromLatin1(source.deckFile).contains(QLatin1String("konqi")));
        } else {
            EXPECT_STREQ(source.package, lib::kOwnDrawing);
        }
    }
    for (int set = 1; set <= lib::kBackSets; ++set) {
        EXPECT_EQ(BackSetCode(set).toStdString(), lib::BackSetCode(set));
        EXPECT_EQ(BackPictureCount(set), lib::BackPictureCount(set));
    }
}

TEST(PictureLibraries, EachLibraryLoadsFromTheApplicationFolderAndFromItsParent) {
    EnsureApplication();
    struct Case {
        const char* library;
        int faceSet;  // 0: the case loads backs or a background instead
        int backSet;
        int background;
        int variant;
    } cases[] = {
        {lib::kFaceLibraryA, 3, 0, 0, 0},      {lib::kFaceLibraryB, 33, 0, 0, 0}, {lib::kFaceLibraryC, 45, 0, 0, 0},
        {lib::kFaceLibraryB, 0, 9, 0, 0},      {lib::kFaceLibraryB, 0, 7, 0, 0},  {lib::kBackgroundLibrary, 0, 0, 5, 6},
        {lib::kBackgroundLibrary, 0, 0, 2, 3},
    };
    for (const bool inParent : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.library) + (inParent ? " in the parent folder" : " in the application folder"));
            Installation installation;
            installation.Place(c.library, inParent);
            Loader loader(installation.app());
            loader.settings.CardFace = c.faceSet;
            loader.settings.CardBack = c.backSet;
            loader.settings.Background = c.background == 0 ? 2 : c.background;
            loader.settings.BackgroundVariant = c.variant;
            EXPECT_TRUE(loader.pictures.LoadFaces(loader.settings, kLarge));
            EXPECT_TRUE(loader.pictures.LoadBacks(loader.settings, kLarge));
            EXPECT_TRUE(loader.pictures.LoadBackground(0, loader.settings, kLarge));
            EXPECT_TRUE(loader.messages.isEmpty()) << loader.messages.join(' ').toStdString();
            EXPECT_TRUE(loader.faceReports.isEmpty()) << loader.faceReports.join(' ').toStdString();
            EXPECT_EQ(loader.settings.CardFace, c.faceSet);
            EXPECT_EQ(loader.settings.CardBack, c.backSet);
            EXPECT_EQ(loader.pictures.background.size(), QSize(kLarge.TableW, kLarge.TableH));
            if (c.backSet == 9) {
                EXPECT_FALSE(loader.pictures.BackPicture(10, false).isNull());
                EXPECT_NE(loader.pictures.BackPicture(10, false), loader.pictures.BackPicture(1, false));
            }
        }
    }
}

TEST(PictureLibraries, EverySetTheGeneratorClaimsIsCompleteAtEachSize) {
    EnsureApplication();
    Installation installation;
    for (const char* library : {lib::kFaceLibraryA, lib::kFaceLibraryB, lib::kFaceLibraryC, lib::kBackgroundLibrary})
        installation.Place(library, true);
    for (const LayoutValues& layout : {kSmall, kLarge}) {
        for (int set = 1; set <= kOfferedSets; ++set) {
            SCOPED_TRACE("face set " + std::to_string(set) + " window size " + std::to_string(layout.WindowSize));
            Loader loader(installation.app());
            loader.settings.CardFace = set;
            ASSERT_TRUE(loader.pictures.LoadFaces(loader.settings, layout));
            EXPECT_EQ(loader.settings.CardFace, set);
            const CardSize size = CardSizeFor(layout, lib::IsWideFaceSet(set));
            const QSize expected = size.Variant == 1 ? QSize(71, 96) : QSize(lib::IsWideFaceSet(set) ? 146 : 126, 198);
            for (int number = 1; number <= kDeckSize; ++number)
                EXPECT_EQ(loader.pictures.FacePicture(CardTextOfNumber(number)).size(), expected) << number;
            for (int suit = 1; suit <= 4; ++suit) EXPECT_EQ(loader.pictures.suits[suit].size(), QSize(20, 20));
            // Backs follow the width of the face set ("B" wide, "U" narrow): every back set once
            // beside a wide and once beside a narrow face set (sets 1 and 28).
            for (int backSet = 1; backSet <= lib::kBackSets && (set == 1 || set == 28); ++backSet) {
                loader.settings.CardBack = backSet;
                ASSERT_TRUE(loader.pictures.LoadBacks(loader.settings, layout)) << "back set " << backSet;
                for (int deal = 1; deal <= lib::BackPictureCount(backSet); ++deal)
                    EXPECT_EQ(loader.pictures.BackPicture(deal, false).size(), expected) << "back set " << backSet;
            }
            EXPECT_TRUE(loader.messages.isEmpty());
            EXPECT_TRUE(loader.faceReports.isEmpty());
        }
        for (int background = 1; background <= lib::kBackgrounds; ++background)
            for (int variant = 0; variant < lib::kBackgroundColours; ++variant) {
                Loader loader(installation.app());
                loader.settings.Background = background;
                loader.settings.BackgroundVariant = variant;
                EXPECT_TRUE(loader.pictures.LoadBackground(0, loader.settings, layout)) << background << "/" << variant;
                EXPECT_EQ(loader.settings.Background, background);
            }
    }
}

// A small thumbnail of a face, to tell sets apart by how they look rather than by bytes.
QImage Thumbnail(const QImage& face) {
    return face.scaled(24, 33, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
}

// Mean difference per colour channel, 0..255.
double MeanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

TEST(PictureLibraries, EverySetLooksDifferentFromEveryOther) {
    // Loaded one after the other in one run, as a player tries them in the options: a set that
    // repeated another's pictures (a deck listed twice, or faces kept from the set loaded before)
    // would look the same at a glance. The two- and four-colour prints of one deck differ in their
    // black suits, hence two kings and two sevens.
    EnsureApplication();
    Installation installation;
    for (const char* library : {lib::kFaceLibraryA, lib::kFaceLibraryB, lib::kFaceLibraryC}) installation.Place(library, true);
    // King of hearts, king of spades, seven of clubs, seven of diamonds.
    const CardText cards[] = {CardTextOfNumber(45), CardTextOfNumber(48), CardTextOfNumber(23), CardTextOfNumber(22)};
    ASSERT_EQ(AsciiOfCard(cards[0]) + AsciiOfCard(cards[1]) + AsciiOfCard(cards[2]) + AsciiOfCard(cards[3]), "KhKs7c7d");
    std::vector<std::array<QImage, 4>> looks(kOfferedSets + 1);
    Loader loader(installation.app());
    for (int set = 1; set <= kOfferedSets; ++set) {
        loader.settings.CardFace = set;
        ASSERT_TRUE(loader.pictures.LoadFaces(loader.settings, kSmall)) << set;
        for (std::size_t card = 0; card < 4; ++card) looks[set][card] = Thumbnail(loader.pictures.FacePicture(cards[card]));
    }
    for (int a = 1; a <= kOfferedSets; ++a) {
        for (int b = a + 1; b <= kOfferedSets; ++b) {
            double largest = 0;
            for (std::size_t card = 0; card < 4; ++card)
                largest = std::max(largest, MeanDifference(looks[a][card], looks[b][card]));
            EXPECT_GT(largest, 4.0) << "sets " << a << " and " << b;
            // Sets that borrow their number cards show the lender's.
            if (FaceSetCode(a, 6) == FaceSetCode(b, 6) && FaceLibraryOf(a) == FaceLibraryOf(b)) {
                EXPECT_EQ(looks[a][2], looks[b][2]) << "sets " << a << " and " << b << " share their number cards";
            }
        }
    }
}

TEST(PictureLibraries, ASetThatCannotBeLoadedKeepsTheSetOnTheTable) {
    EnsureApplication();
    struct Case {
        const char* what;
        int wanted;
        bool placeC;           // library C in the parent folder
        bool libraryBAsA;      // a good library of the wrong contents under the name of library A
        const char* reported;  // what the player is told
    } cases[] = {
        {"library C absent", 45, false, false, "45 ZuZCards06C.dll missing"},
        {"library A without the set", 13, true, true, "13 ZuZCards06A.dll damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Installation installation;
        installation.Place(lib::kFaceLibraryB, true);
        if (c.placeC) installation.Place(lib::kFaceLibraryC, true);
        if (c.libraryBAsA) installation.Write(lib::kFaceLibraryA, ReadAll(BuiltLibrary(lib::kFaceLibraryB)));
        Loader loader(installation.app());
        loader.settings.CardFace = 36;
        ASSERT_TRUE(loader.pictures.LoadFaces(loader.settings, kLarge));
        loader.settings.CardFace = c.wanted;
        EXPECT_FALSE(loader.pictures.LoadFaces(loader.settings, kSmall));
        EXPECT_EQ(loader.faceReports, QStringList{QLatin1String(c.reported)});
        EXPECT_TRUE(loader.messages.isEmpty());
        // Set 36 stays, loaded again at the size asked for.
        EXPECT_EQ(loader.settings.CardFace, 36);
        EXPECT_FALSE(loader.pictures.wideSet);
        EXPECT_EQ(loader.pictures.FacePicture(CardTextOfNumber(1)).size(), QSize(71, 96));
        Loader fresh(installation.app());
        fresh.settings.CardFace = 36;
        ASSERT_TRUE(fresh.pictures.LoadFaces(fresh.settings, kSmall));
        EXPECT_EQ(loader.pictures.FacePicture(CardTextOfNumber(1)), fresh.pictures.FacePicture(CardTextOfNumber(1)));
    }
}

TEST(PictureLibraries, ADamagedLibraryIsRefusedWithTheMessage) {
    EnsureApplication();
    const QByteArray whole = ReadAll(BuiltLibrary(lib::kFaceLibraryC));
    ASSERT_GT(whole.size(), 1000);
    QByteArray wrongVersion = whole;
    wrongVersion[7] = 9;
    QByteArray treeOutside = whole;
    treeOutside[8] = char(0x7f);
    QByteArray zeroedTail = whole;
    std::fill(zeroedTail.begin() + whole.size() / 2, zeroedTail.end(), char(0));
    const struct {
        const char* damage;
        QByteArray bytes;
    } cases[] = {
        {"empty file", QByteArray()},       {"cut in half", whole.left(whole.size() / 2)},
        {"header only", whole.left(20)},    {"not a library", QByteArray(4096, 'x')},
        {"unknown version", wrongVersion},  {"tree beyond the end", treeOutside},
        {"second half zeroed", zeroedTail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        Installation installation;
        installation.Write(lib::kFaceLibraryC, c.bytes);
        Loader loader(installation.app());
        loader.settings.CardFace = 45;
        EXPECT_FALSE(loader.pictures.LoadFaces(loader.settings, kLarge));
        EXPECT_EQ(loader.settings.CardFace, 0);
        EXPECT_EQ(loader.faceReports, QStringList{QStringLiteral("45 ZuZCards06C.dll damaged")});
        EXPECT_FALSE(loader.pictures.FacePicture(CardTextOfNumber(52)).isNull());
    }
}

TEST(PictureLibraries, ADamagedCopyInTheApplicationFolderDoesNotHideAGoodOneInItsParent) {
    EnsureApplication();
    Installation installation;
    installation.Write(lib::kFaceLibraryC, ReadAll(BuiltLibrary(lib::kFaceLibraryC)).left(5000));
    installation.Place(lib::kFaceLibraryC, true);
    Loader loader(installation.app());
    loader.settings.CardFace = 40;
    EXPECT_TRUE(loader.pictures.LoadFaces(loader.settings, kSmall));
    EXPECT_EQ(loader.settings.CardFace, 40);
    EXPECT_TRUE(loader.messages.isEmpty());
    EXPECT_TRUE(loader.faceReports.isEmpty());
}

TEST(PictureLibraries, RandomDamageInTheIndexIsNeverReadOutOfBounds) {
    // Flipped bytes in the header, tree and names: the check refuses the file, or the file is
    // sound enough to be registered and read (under the sanitizer build an overrun would show).
    EnsureApplication();
    const QByteArray whole = ReadAll(BuiltLibrary(lib::kFaceLibraryC));
    ASSERT_TRUE(IsValidResourceLibrary(whole));
    auto number = [&](int at) {
        return (quint32(quint8(whole[at])) << 24) | (quint32(quint8(whole[at + 1])) << 16) |
               (quint32(quint8(whole[at + 2])) << 8) | quint32(quint8(whole[at + 3]));
    };
    const qsizetype tree = number(8), names = number(16);
    const qsizetype indexStart = std::min(tree, names);
    std::mt19937 random(7);
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = whole;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i) {
            const qsizetype at = round % 5 == 0
                                     ? static_cast<qsizetype>(random() % 24)
                                     : indexStart + static_cast<qsizetype>(random() % (whole.size() - indexStart));
            damaged[at] = static_cast<char>(random());
        }
        if (!IsValidResourceLibrary(damaged)) {
            ++refused;
            continue;
        }
        if (!QResource::registerResource(reinterpret_cast<const uchar*>(damaged.constData()))) continue;
        for (const char* name : {":/Ch3QChiB", ":/Pi5AFraB", ":/CherMusB"}) QImage probe{QLatin1String(name)};
        QResource::unregisterResource(reinterpret_cast<const uchar*>(damaged.constData()));
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace kavra
