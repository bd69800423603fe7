// The built-in pictures the table, the main menu and the club windows read by name.
#include <gtest/gtest.h>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

#include "resources.h"

namespace {

class Pictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "kavra_resources_tests";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
        kavra::InitResources();
    }

    static QSize SizeOf(const QString& name) { return QImageReader(":/" + name).size(); }
};

struct Expected {
    const char* name;
    int width;
    int height;
};

// Sizes the drawing code relies on: where a picture is drawn unscaled, or where a size follows
// from the places the layout gives it.
const Expected kFixedSizes[] = {
    {"FonG", 760, 500},         {"TabloSm", 155, 95},
    {"SPBlue", 160, 20},        {"SPGreen", 160, 20},
    {"SPRed", 160, 20},         {"SPYellow", 160, 20},
    {"SPFiolet", 160, 20},      {"RamkaABSm", 110, 160},
    {"RamkaERSm", 130, 90},     {"Chip100", 42, 19},
    {"Chip050", 42, 19},        {"Chip025", 42, 19},
    {"Chip010", 42, 19},        {"Chip005", 42, 19},
    {"Chip001", 42, 19},        {"ZvezdaRSm", 24, 24},
    {"ZvezdaR", 50, 50},        {"Hand_UpSm", 20, 30},
    {"Hand_RightSm", 30, 20},   {"AdvBar3", 350, 80},
    {"CherB", 20, 20},          {"BubiB", 20, 20},
    {"KresB", 20, 20},          {"PikiB", 20, 20},
    {"R29_L", 8, 29},           {"R29_R", 8, 29},
    {"R44_L", 13, 44},          {"R44_R", 13, 44},
    {"R59_L", 17, 59},          {"R59_R", 17, 59},
    {"Q29_L", 8, 29},           {"Q44_R", 13, 44},
    {"Q59_L", 17, 59},          {"GifMenu1", 160, 200},
    {"GifMenu2", 160, 200},     {"PngMenu1", 160, 200},
    {"PngMenu2", 160, 200},     {"GSvLeft", 100, 200},
    {"GSvRight", 100, 200},     {"GFlames", 120, 30},
    {"GClockBG", 115, 64},      {"GBClockP", 5, 22},
    {"Account48", 48, 48},      {"LampR24", 24, 24},
    {"LampY24", 24, 24},        {"LampG24", 24, 24},
    {"GTitle", 300, 90},        {"GCap300", 300, 60},
    {"GLenta280x090", 280, 90}, {"GLenta590x116", 590, 116},
};

TEST_F(Pictures, FixedSizes) {
    for (const Expected& expected : kFixedSizes)
        EXPECT_EQ(SizeOf(expected.name), QSize(expected.width, expected.height)) << expected.name;
}

TEST_F(Pictures, EveryCardInBothSizes) {
    const char* suits[] = {"Ch", "Bu", "Kr", "Pi"};
    const char* ranks[] = {"02", "03", "04", "05", "06", "07", "08", "09", "10", "2J", "3Q", "4K", "5A"};
    for (const char* rank : ranks)
        for (const char* suit : suits) {
            const QString stem = QString(suit) + rank;
            EXPECT_EQ(SizeOf(stem), QSize(71, 96)) << qPrintable(stem);
            EXPECT_EQ(SizeOf(stem + "B"), QSize(146, 198)) << qPrintable(stem + "B");
        }
    for (const char* back : {"Ob01Mo", "Ob02Tu", "Ob03We", "Ob04Th", "Ob05Fr", "Ob06Su", "Ob07Su"}) {
        EXPECT_EQ(SizeOf(back), QSize(71, 96)) << back;
        EXPECT_EQ(SizeOf(QString(back) + "B"), QSize(146, 198)) << back;
    }
    for (const char* colour : {"Black", "Red", "Navy", "Green", "Yellow", "Violet", "Aqua", "Orang"}) {
        EXPECT_EQ(SizeOf(QString("GCard%1Sm").arg(colour)), QSize(69, 94)) << colour;
        EXPECT_EQ(SizeOf(QString("GCard%1Bg").arg(colour)), QSize(146, 198)) << colour;
    }
}

TEST_F(Pictures, NamesOfEveryLanguageAndSet) {
    for (const char* language : {"Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze"}) {
        EXPECT_EQ(SizeOf(QString("Cap") + language), QSize(400, 70)) << language;
        EXPECT_EQ(SizeOf(QString("Elite") + language), QSize(350, 40)) << language;
        EXPECT_EQ(SizeOf(QString("Net__") + language), QSize(350, 40)) << language;
    }
    for (const char* set : {"GBClock", "GRClock", "GAClock", "GGClock", "GYClock", "GVClock", "GLClock", "GNClock"})
        for (int digit = 0; digit <= 9; ++digit)
            EXPECT_EQ(SizeOf(QString("%1%2").arg(set).arg(digit)), QSize(20, 40)) << set << digit;
    for (const char* minus : {"GRClockM", "GAClockM", "GGClockM", "GYClockM", "GVClockM", "GLClockM", "GNClockM"})
        EXPECT_EQ(SizeOf(minus), QSize(20, 40)) << minus;
    for (const char* name :
         {"GMEDAL01",   "GMEDAL02", "GMEDAL03", "GMedal",     "GPlace01",      "GPlace10",      "FonGB",
          "TabloBg",    "SPBlueB",  "SPGreenB", "SPRedB",     "SPYellowB",     "SPFioletB",     "RamkaABBg",
          "RamkaERBg",  "GBank",    "Hand_Up",  "Hand_Right", "GTimerR",       "GTimerY",       "R29_2",
          "R44_2",      "R59_2",    "Q29_2",    "Q44_2",      "Q59_2",         "Windows",       "Android",
          "GooglePlay", "AdvGiftR", "AdvGiftG", "Earth48",    "Stats",         "GZuZs128",      "GCap150",
          "GCap280",    "GCap430",  "GCap550",  "GCap610",    "GLenta200x100", "GLenta360x100", "GLenta380x120"})
        EXPECT_TRUE(QImageReader(QString(":/") + name).canRead()) << name;
}

// Every picture the build lists is compiled in, at the listed size.
TEST_F(Pictures, ManifestMatchesResources) {
    QFile manifest(KAVRA_PICTURE_MANIFEST);
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&manifest);
    int checked = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        ASSERT_EQ(fields.size(), 4) << qPrintable(line);
        EXPECT_EQ(SizeOf(fields[0]), QSize(fields[1].toInt(), fields[2].toInt())) << qPrintable(fields[0]);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// The animations loop for ever through all their frames, each of the full size.
TEST_F(Pictures, AnimationsLoop) {
    const Expected animations[] = {
        {"GifMenu1", 160, 200}, {"GifMenu2", 160, 200}, {"GSirenaB", 30, 33}, {"GSirenaR", 30, 33}};
    for (const Expected& animation : animations) {
        const char* name = animation.name;
        QImageReader reader(QString(":/") + name);
        ASSERT_TRUE(reader.supportsAnimation()) << name;
        EXPECT_GE(reader.imageCount(), 6) << name;
        EXPECT_EQ(reader.loopCount(), -1) << name;  // -1: loops for ever
        int frames = 0;
        QImage frame;
        while (reader.read(&frame)) {
            EXPECT_EQ(frame.size(), QSize(animation.width, animation.height)) << name;
            EXPECT_GT(reader.nextImageDelay(), 0) << name;
            ++frames;
        }
        EXPECT_EQ(frames, reader.imageCount()) << name;
        // The corners stay see-through so the table shows around the animation.
        EXPECT_EQ(qAlpha(frame.convertToFormat(QImage::Format_ARGB32).pixel(0, 0)), 0) << name;
    }
}

QRgb Pixel(const QString& name, int x, int y) {
    return QImage(":/" + name).convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

// Pictures read with a key colour carry it; pictures drawn over the table are see-through where
// they should be.
TEST_F(Pictures, TransparencyAsTheReadersExpect) {
    EXPECT_EQ(QColor(Pixel("GFlames", 0, 0)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(Pixel("GFlames", 119, 0)), QColor(0, 255, 0));
    EXPECT_NE(QColor(Pixel("GFlames", 10, 22)), QColor(0, 255, 0));  // the flame itself
    for (const char* suit : {"CherB", "BubiB", "KresB", "PikiB"}) {
        EXPECT_EQ(QColor(Pixel(suit, 0, 0)), QColor(192, 192, 192)) << suit;
        EXPECT_NE(QColor(Pixel(suit, 10, 10)), QColor(192, 192, 192)) << suit;
    }
    for (const char* name : {"Ch02", "Pi5AB", "Ob01Mo", "Ob07SuB", "Chip100", "SPRed", "TabloSm", "CapEng", "EliteRus",
                             "GSvLeft", "ZvezdaR", "Hand_Up", "GCardYellowBg", "R29_L", "Q44_L"})
        EXPECT_EQ(qAlpha(Pixel(name, 0, 0)), 0) << name;
    for (const char* rightCap : {"R29_R", "R59_R", "Q59_R"})
        EXPECT_EQ(qAlpha(Pixel(rightCap, QImage(QString(":/") + rightCap).width() - 1, 0)), 0) << rightCap;
    // Frames are see-through inside so the card shows under them.
    EXPECT_EQ(qAlpha(Pixel("GCardYellowSm", 34, 47)), 0);
    // Cards are opaque in the middle; chips avoid pure white, the flight pictures' transparent colour.
    EXPECT_EQ(qAlpha(Pixel("Kr3Q", 35, 48)), 255);
    for (const char* chip : {"Chip100", "Chip050", "Chip025", "Chip010", "Chip005", "Chip001"}) {
        const QImage image = QImage(QString(":/") + chip).convertToFormat(QImage::Format_ARGB32);
        bool pureWhite = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0 && (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) pureWhite = true;
        EXPECT_FALSE(pureWhite) << chip;
    }
}

// Caption styles recolour the lettered menu pictures on the assumption that they are red; a
// picture in another colour would come out wrong in every style but the first.
TEST_F(Pictures, LetteredMenuPicturesAreRed) {
    for (const char* prefix : {"Cap", "Elite", "Net__"})
        for (const char* language : {"Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze"}) {
            const QString name = QString(prefix) + language;
            const QImage image = QImage(":/" + name).convertToFormat(QImage::Format_ARGB32);
            int coloured = 0, red = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    if (qAlpha(pixel) < 255 || QColor(pixel).saturation() < 60) continue;
                    ++coloured;
                    if (qRed(pixel) > qGreen(pixel) && qRed(pixel) > qBlue(pixel)) ++red;
                }
            ASSERT_GT(coloured, 200) << qPrintable(name);
            EXPECT_GT(red, coloured * 95 / 100) << qPrintable(name);
        }
}

// A button of nominal height paints its middle from row colours and its ends from the caps;
// the caps' inner columns must carry the same rows or a seam shows.
TEST_F(Pictures, ButtonCapsMeetTheMiddleWithoutSeam) {
    for (const char* stem : {"R29", "R44", "R59", "Q29", "Q44", "Q59"}) {
        const QImage left = QImage(QString(":/%1_L").arg(stem)).convertToFormat(QImage::Format_ARGB32);
        const QImage right = QImage(QString(":/%1_R").arg(stem)).convertToFormat(QImage::Format_ARGB32);
        const QImage middle = QImage(QString(":/%1_2").arg(stem)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(left.height(), middle.height()) << stem;
        for (int y = 2; y < middle.height() - 2; ++y) {
            EXPECT_EQ(left.pixel(left.width() - 1, y), middle.pixel(0, y)) << stem << " row " << y;
            EXPECT_EQ(right.pixel(0, y), middle.pixel(0, y)) << stem << " row " << y;
        }
    }
    // The classic middle is exactly the row table of a 30-pixel button (dark line, then row 16).
    const QImage middle = QImage(":/R29_2").convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(middle.pixel(0, 0) & 0xFFFFFF, 0x800000u);
    EXPECT_EQ(middle.pixel(0, 15) & 0xFFFFFF, 0x880000u);
}

}  // namespace
