// The built flag lists, language flags, faces and red pointers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <set>

#include "country_table.h"

using namespace kavra::media;

namespace {

// KAVRA_MEDIA_DIR is a string literal supplied by the build, joined here with the file name.
QString MediaPath(const QString& name) { return QString(KAVRA_MEDIA_DIR) + "/" + name; }

// Converting to ARGB32 gives every image one pixel layout, so pixel reads and raw byte comparisons
// agree; a missing file fails the test but still returns an image.
QImage Load(const QString& name) {
    QImage image(MediaPath(name));
    EXPECT_FALSE(image.isNull()) << qPrintable(name);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// QRect's right and bottom are inclusive, so QRect(0, 0, 14, 12) scans x 0..13 and y 0..11; only
// alpha 255 counts, and partly transparent pixels do not.
int OpaquePixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) count += qAlpha(image.pixel(x, y)) == 255;
    }
    return count;
}

// Each continent strip has one 14×12 cell per row of the table, cell 0 being the Unknown entry,
// which may hold no fully opaque pixel.
TEST(FlagLists, OneCellPerCountryAndUnknownIsEmpty) {
    CountryTable table;
    std::string error;
    ASSERT_TRUE(ReadCountryTable(std::string(KAVRA_ASSETS_DIR) + "/countries.tsv", table, error)) << error;
    for (int c = 1; c <= 6; ++c) {
        const auto& countries = table.continents[c - 1];
        const QImage strip = Load(QString::fromStdString(FlagListName(c)) + ".png");
        // A continent of 50 countries needs a strip 700 pixels wide.
        ASSERT_EQ(strip.width(), 14 * static_cast<int>(countries.size())) << FlagListName(c);
        ASSERT_EQ(strip.height(), 12);
        EXPECT_EQ(OpaquePixels(strip, QRect(0, 0, 14, 12)), 0) << "Unknown must draw nothing";
        for (std::size_t n = 1; n < countries.size(); ++n) {
            // Cell n starts at x = 14n: cell 3 covers x 42..55, and must have over 56 of its 168
            // pixels opaque.
            const QRect cell(14 * static_cast<int>(n), 0, 14, 12);
            // Most flags fill their cell; a few (Nepal) are not rectangles.
            EXPECT_GT(OpaquePixels(strip, cell), 14 * 12 / 3) << countries[n].name << " is missing from its cell";
        }
    }
}

TEST(LanguageFlags, FramedPicturesOfTheFlagBoxSize) {
    std::set<QByteArray> seen;
    for (const char* code : {"Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze", "Jap", "Kor"}) {
        const QImage flag = Load(QString("FlagO") + code + ".png");
        EXPECT_EQ(flag.size(), QSize(68, 100)) << code;
        EXPECT_TRUE(flag.hasAlphaChannel()) << code;
        // The raw bytes of each converted flag go into a set; insert reports false when an
        // identical picture was seen before.
        const QByteArray pixels(reinterpret_cast<const char*>(flag.constBits()), static_cast<int>(flag.sizeInBytes()));
        EXPECT_TRUE(seen.insert(pixels).second) << code << " looks like another flag";
    }
}

TEST(Faces, ManAndWomanAreDifferentSixteenPixelIcons) {
    const QImage man = Load("FaceMan16.png"), woman = Load("FaceWoman16.png");
    EXPECT_EQ(man.size(), QSize(16, 16));
    EXPECT_EQ(woman.size(), QSize(16, 16));
    EXPECT_NE(man, woman);
    // More than 60 of the 256 pixels must be opaque, so the icon is more than a faint mark.
    EXPECT_GT(OpaquePixels(man, man.rect()), 60);
    EXPECT_EQ(qAlpha(man.pixel(0, 0)), 0) << "the corners stay transparent";
}

// Each line of CursorHotSpots.txt names a strip and gives the hot spot x and y, the frame count
// and the frame interval.
TEST(Pointers, RedFramesWithTheirHotSpotOnThePointerInEveryFrame) {
    QFile file(MediaPath("CursorHotSpots.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::set<QString> names, animated;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Blank lines, such as after the final newline, are skipped.
        if (line.isEmpty()) continue;
        const QList<QByteArray> parts = line.split(' ');
        ASSERT_EQ(parts.size(), 5) << line.constData();
        const QString name = QString::fromLatin1(parts[0]);
        const QPoint hotSpot(parts[1].toInt(), parts[2].toInt());
        const int frames = parts[3].toInt();
        const int interval = parts[4].toInt();
        names.insert(name);
        // Only animated pointers have their interval checked, and it must be at least 20.
        if (frames > 1) {
            animated.insert(name);
            EXPECT_GE(interval, 20) << qPrintable(name);
        }
        const QImage strip = Load(name + ".png");
        // Frames sit side by side at 32 pixels each: 4 frames make a 128×32 strip; the hot spot
        // must fall inside the first 32×32 frame.
        ASSERT_EQ(strip.size(), QSize(32 * frames, 32)) << qPrintable(name);
        ASSERT_TRUE(QRect(0, 0, 32, 32).contains(hotSpot)) << qPrintable(name);
        std::set<QByteArray> distinct;
        for (int frame = 0; frame < frames; ++frame) {
            SCOPED_TRACE(qPrintable(QString("%1 frame %2").arg(name).arg(frame)));
            const QImage cursor = strip.copy(frame * 32, 0, 32, 32);
            EXPECT_GT(qAlpha(cursor.pixel(hotSpot)), 0) << "points at a transparent pixel";
            // The top-right pixel stands in for the background, which must be transparent.
            EXPECT_EQ(qAlpha(cursor.pixel(31, 0)), 0) << "has no transparent background";
            long red = 0, green = 0;
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    // Red and green are weighted by alpha, so transparent pixels add nothing and
                    // only what is drawn decides the colour.
                    red += qRed(cursor.pixel(x, y)) * qAlpha(cursor.pixel(x, y));
                    green += qGreen(cursor.pixel(x, y)) * qAlpha(cursor.pixel(x, y));
                }
            }
            EXPECT_GT(red, 2 * green) << "is not red";
            distinct.insert(
                QByteArray(reinterpret_cast<const char*>(cursor.constBits()), static_cast<int>(cursor.sizeInBytes())));
        }
        // The set holds one entry per distinct frame, so any two identical frames make it smaller
        // than the frame count.
        EXPECT_EQ(distinct.size(), static_cast<std::size_t>(frames)) << qPrintable(name) << " repeats a frame";
    }
    // Exactly four pointers, of which only CURARROW may be a single frame.
    EXPECT_EQ(names, (std::set<QString>{"CURARROW", "CURHAND", "CURWAIT", "CUREDIT"}));
    EXPECT_EQ(animated, (std::set<QString>{"CURHAND", "CURWAIT", "CUREDIT"}));
}

// Runs the picture generator into a temporary folder and compares every file it makes, byte for
// byte, with the build's copy.
TEST(PictureGenerator, SameSourcesGiveTheSameBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess generator;
    generator.start(KAVRA_GEN_PICTURES,
                    {"--countries", QString(KAVRA_ASSETS_DIR) + "/countries.tsv", "--system-flags", KAVRA_FLAG_PNG_DIR,
                     "--own-flags", QString(KAVRA_ASSETS_DIR) + "/flags", "--out", dir.path()});
    // The generator gets up to 60 seconds before the test gives up.
    ASSERT_TRUE(generator.waitForFinished(60000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().constData();
    const QStringList made = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_GE(made.size(), 23);
    for (const QString& name : made) {
        QFile fresh(dir.filePath(name)), built(MediaPath(name));
        ASSERT_TRUE(fresh.open(QIODevice::ReadOnly) && built.open(QIODevice::ReadOnly)) << qPrintable(name);
        EXPECT_EQ(fresh.readAll(), built.readAll()) << qPrintable(name) << " differs from the build's copy";
    }
}

// With empty flag folders the generator must fail, and its error output must name Russia.
TEST(PictureGenerator, MissingFlagPictureIsAnError) {
    QTemporaryDir dir, emptyFlags;
    QProcess generator;
    generator.start(KAVRA_GEN_PICTURES, {"--countries", QString(KAVRA_ASSETS_DIR) + "/countries.tsv", "--system-flags",
                                         emptyFlags.path(), "--own-flags", emptyFlags.path(), "--out", dir.path()});
    ASSERT_TRUE(generator.waitForFinished(60000));
    EXPECT_NE(generator.exitCode(), 0);
    EXPECT_TRUE(generator.readAllStandardError().contains("no flag picture for Russia"));
}

}  // namespace
