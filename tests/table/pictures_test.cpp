/*
 * Checks the card and table picture helpers: recolouring a caption picture for each style, mapping
 * face set numbers to set codes and library files, and falling back to built-in pictures when a
 * library file is missing. It also checks the player-language text for a face set that cannot be
 * loaded, and the speed window's slider. Tests that make widgets call EnsureApplication first,
 * while the rest work on plain values and images.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSlider>

#include "records/settings.h"
#include "ui/table/speed_window.h"
#include "ui/table/table_pictures.h"
#include "words/words.h"

namespace kavra {
namespace {

// Makes one QApplication per process on the first call. argc and argv are static because
// QApplication holds on to them.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "kavra_table_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

// A single pixel of 200, 60, 30 is recoloured under styles 1 to 8. Style 1 returns it unchanged
// and style 8 returns grey 99, 99, 99.
TEST(Recolour, EveryCaptionStyleOnOneReddishPixel) {
    struct Case {
        int style;
        QRgb expected;
    } cases[] = {
        {1, qRgb(200, 60, 30)},  {2, qRgb(200, 93, 21)}, {3, qRgb(200, 200, 30)}, {4, qRgb(60, 200, 30)},
        {5, qRgb(30, 200, 200)}, {6, qRgb(30, 60, 200)}, {7, qRgb(200, 60, 200)}, {8, qRgb(99, 99, 99)},
    };
    QImage picture(1, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgb(200, 60, 30));
    for (const Case& c : cases) {
        EXPECT_EQ(Recolour(picture, c.style).pixel(0, 0), c.expected) << "style " << c.style;
    }
    // The style cycle goes back to 1 after 7, and 8 also leads to 1.
    EXPECT_EQ(NextCaptionStyle(7), 1);
    EXPECT_EQ(NextCaptionStyle(3), 4);
    EXPECT_EQ(NextCaptionStyle(8), 1);
}

// The set code depends on the second argument as well: set 6 gives "Cor" for 13 and 11 but "Mod"
// for 3. BackPictureCount gives 10 for back 9 but 7 for back 7.
TEST(PictureSources, SetCodesLibrariesAndWidths) {
    EXPECT_EQ(FaceSetCode(40, 11).toStdString(), "Fra");
    EXPECT_EQ(FaceLibraryOf(40).toStdString(), "ZuZCards06C.dll");
    EXPECT_TRUE(IsWideFaceSet(40));
    EXPECT_FALSE(IsWideFaceSet(28));
    EXPECT_EQ(FaceSetCode(6, 13).toStdString(), "Cor");
    EXPECT_EQ(FaceSetCode(6, 3).toStdString(), "Mod");
    EXPECT_EQ(FaceSetCode(6, 11).toStdString(), "Cor");
    EXPECT_EQ(FaceSetCode(25, 1).toStdString(), "Rhi");
    EXPECT_EQ(FaceSetCode(27, 13).toStdString(), "USR");
    EXPECT_EQ(BackPictureCount(9), 10);
    EXPECT_EQ(BackPictureCount(7), 7);
}

TEST(PictureSources, AMissingLibraryIsReportedOnceAndFallsBackToTheBuiltInSet) {
    EnsureApplication();
    TablePictures pictures;
    // No library file exists under this folder, so every library load here fails.
    pictures.appFolder = QStringLiteral("/nonexistent-folder");
    QStringList reported;
    pictures.showMissingLibrary = [&](const QString& file) { reported.append(file); };
    Settings settings;
    settings.CardFace = 33;
    settings.CardBack = 9;
    const LayoutValues layout = LayoutForWindowSize(3, 0, 0);
    EXPECT_FALSE(pictures.LoadFaces(settings, layout));
    EXPECT_FALSE(pictures.LoadBacks(settings, layout));
    // Face 33 and back 9 are both looked for in the same library, which is reported once per load
    // call, twice in all.
    EXPECT_EQ(reported.join(QLatin1Char(' ')).toStdString(), "ZuZCards06B.dll ZuZCards06B.dll");
    // After a failed load the chosen face and back are reset to 0, the built-in set. That set
    // counts as wide, and its face and back pictures still load.
    EXPECT_EQ(settings.CardFace, 0);
    EXPECT_EQ(settings.CardBack, 0);
    EXPECT_TRUE(pictures.wideSet);
    EXPECT_FALSE(pictures.FacePicture(CardTextOfNumber(52)).isNull());
    EXPECT_FALSE(pictures.BackPicture(3, false).isNull());

    // A background whose file is missing becomes background 2, variant 0, with a 990 by 650
    // picture.
    settings.Background = 5;
    settings.BackgroundVariant = 2;
    EXPECT_FALSE(pictures.LoadBackground(0, settings, layout));
    EXPECT_EQ(settings.Background, 2);
    EXPECT_EQ(settings.BackgroundVariant, 0);
    EXPECT_EQ(pictures.background.size(), QSize(990, 650));
    settings.MainMenuDesign = 1;
    settings.TableDesign = 1;
    // With design 1 chosen for the menu and the table and no graphics library present, both
    // designs fall back to 0.
    EXPECT_FALSE(pictures.LoadBackground(1, settings, layout));
    EXPECT_EQ(settings.TableDesign, 0);
    EXPECT_EQ(settings.MainMenuDesign, 0);
}

// The lookup passed to MissingFaceSetText fetches each text key from Words, so an empty
// MissingKeys afterwards means every key it asked for exists in that language. Set 13 is named
// "Parrots" in English and "Papageien" in German.
TEST(PictureSources, AFaceSetThatCannotBeLoadedIsNamedInThePlayersLanguage) {
    // The player learns which set, what is wrong and what to do, not only a file name.
    const struct {
        int language;
        bool damaged;
        const char* text;
    } cases[] = {
        {kEnglish, false,
         "Card set \"Parrots\": its picture file is not installed (ZuZCards06A.dll). Download it in the options, on "
         "the DLL page."},
        {kEnglish, true,
         "Card set \"Parrots\": its picture file is damaged or out of date (ZuZCards06A.dll). Download it in the "
         "options, on the DLL page."},
        {kGerman, false,
         "Kartensatz \"Papageien\": die Bilddatei dazu ist nicht installiert (ZuZCards06A.dll). Laden Sie sie in den "
         "Optionen auf der Seite „Bibliotheken“ herunter."},
    };
    for (const auto& c : cases) {
        Words words(c.language);
        const std::string text = MissingFaceSetText([&](std::string_view key) { return words.Word(key); }, 13,
                                                    QStringLiteral("ZuZCards06A.dll"), c.damaged);
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(words.MissingKeys().empty());
    }
    // Set 47, marked damaged, is built in every language only to check that no language lacks a
    // key the text uses.
    for (int language = 0; language < kLanguageCount; ++language) {
        Words words(language);
        MissingFaceSetText([&](std::string_view key) { return words.Word(key); }, 47, QStringLiteral("x"), true);
        EXPECT_TRUE(words.MissingKeys().empty()) << language;
    }
}

// Moving the slider writes straight into the Settings object passed in. Speed 2 gives a 95 ms
// preview step and speed 5 a 40 ms one, and closing the window stops the preview timer.
TEST(SpeedWindow, TrackBarSetsTheSpeedAndThePreviewPace) {
    EnsureApplication();
    Settings settings;
    settings.GameSpeed = 2;
    TablePictures pictures;
    SpeedWindow window(settings, pictures, {});
    window.show();
    EXPECT_EQ(window.TrackBar()->value(), 2);
    EXPECT_TRUE(window.PreviewTimer().isActive());
    EXPECT_EQ(window.PreviewTimer().interval(), 95);
    window.TrackBar()->setValue(5);
    EXPECT_EQ(settings.GameSpeed, 5);
    EXPECT_EQ(window.PreviewTimer().interval(), 40);
    window.close();
    EXPECT_FALSE(window.PreviewTimer().isActive());
}

}  // namespace
}  // namespace kavra
