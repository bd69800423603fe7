#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "ui/render/fonts.h"

namespace kavra {
namespace {

class FontRoles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "fonts_test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        InstallFontSubstitutes();
    }
};

// The faces a run of text was drawn with, in order (family names, lower case: the two font
// queries of Qt spell them differently).
std::vector<std::string> FacesOfRuns(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<std::string> faces;
    for (const QGlyphRun& run : layout.glyphRuns()) faces.push_back(run.rawFont().familyName().toLower().toStdString());
    return faces;
}

// A mixed-script name must come out in one face: each role's face has Latin and Cyrillic letters,
// and Chinese letters still find a face behind it.
TEST_F(FontRoles, LatinAndCyrillicInOneFaceWithChineseBehind) {
    const QString latinCyrillic = QStringLiteral("AzWqИванЖёЩя");
    for (const char* role : {"Comic Sans MS", "Fixedsys", "FixedSys", "Courier New", "MS Sans Serif", "Arial"}) {
        for (const bool bold : {false, true}) {
            SCOPED_TRACE(::testing::Message() << role << (bold ? " bold" : ""));
            const QFont font = PixelFont(QString::fromLatin1(role), 20, bold);
            const QRawFont face = QRawFont::fromFont(font);
            ASSERT_TRUE(face.isValid());
            const std::string family = face.familyName().toLower().toStdString();
            EXPECT_EQ(family, QFontInfo(font).family().toLower().toStdString());
            for (const QChar letter : latinCyrillic) {
                EXPECT_TRUE(face.supportsCharacter(letter)) << family << " lacks " << QString(letter).toStdString();
            }
            EXPECT_EQ(FacesOfRuns(QStringLiteral("Иван Test"), font), std::vector<std::string>{family});

            // Runs come in no set order.
            std::vector<std::string> mixed = FacesOfRuns(QStringLiteral("Иван 王"), font);
            ASSERT_EQ(mixed.size(), 2u);
            const auto own = std::find(mixed.begin(), mixed.end(), family);
            ASSERT_NE(own, mixed.end());
            mixed.erase(own);
            const QFont cjk(QString::fromStdString(mixed.front()));
            EXPECT_TRUE(QRawFont::fromFont(cjk).supportsCharacter(QChar(0x738B))) << mixed.front();
        }
    }
}

TEST_F(FontRoles, FittingShrinksOnlyWhatIsTooWide) {
    const QFont font = PixelFont(QStringLiteral("Comic Sans MS"), 40, true);
    const QString text = QStringLiteral("CHOICE OF SPEED");
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    EXPECT_EQ(FontFittingWidth(font, text, natural).pixelSize(), 40);
    for (const int width : {natural - 1, natural / 2, 120}) {
        SCOPED_TRACE(width);
        const QFont fitted = FontFittingWidth(font, text, width);
        EXPECT_LT(fitted.pixelSize(), 40);
        EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(text), width);
        // The largest size that fits: one pixel more would not.
        QFont larger = fitted;
        larger.setPixelSize(fitted.pixelSize() + 1);
        EXPECT_GT(QFontMetrics(larger).horizontalAdvance(text), width);
    }
    // A room nothing fits in stops at the smallest size instead of vanishing.
    EXPECT_EQ(FontFittingWidth(font, text, 0, 6).pixelSize(), 6);
}

}  // namespace
}  // namespace kavra
