#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include "records/settings.h"
#include "ui/render/fonts.h"
#include "ui/resources/resources.h"
#include "ui/table/speed_window.h"
#include "ui/table/table_pictures.h"
#include "words/words.h"

namespace kavra {
namespace {

class SpeedWindowLook : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "kavra_table_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        InitResources();
        InstallFontSubstitutes();
    }
};

// The title's ribbon is 300 pixels wide; the longest translations in capitals at the largest
// font scale are far wider at the design size.
TEST_F(SpeedWindowLook, TitleAndPromptFitInEveryLanguageAndFontScale) {
    for (int language = 0; language < kLanguageCount; ++language) {
        const Words words(language);
        const WordLookup word = [&](std::string_view english) { return words.Word(english); };
        for (const int scale : {50, 100, 150}) {
            SCOPED_TRACE(::testing::Message() << "language " << language << ", font scale " << scale);
            Settings settings;
            settings.FontSmallScale = scale;
            TablePictures pictures;
            SpeedWindow window(settings, pictures, word);
            const QRect plate = window.TitlePlate();
            EXPECT_EQ(plate.size(), QSize(300, 60)) << "the ribbon picture is missing";
            EXPECT_TRUE(plate.contains(window.TitleRect()));
            // The prompt wraps onto two lines beside the preview; the six speed numbers are the other labels.
            const QList<QLabel*> labels = window.findChildren<QLabel*>();
            const auto prompt =
                std::find_if(labels.begin(), labels.end(), [](QLabel* label) { return label->wordWrap(); });
            ASSERT_NE(prompt, labels.end());
            const QRect needed =
                QFontMetrics((*prompt)->font())
                    .boundingRect(QRect(0, 0, (*prompt)->width(), 1000), Qt::TextWordWrap, (*prompt)->text());
            EXPECT_LE(needed.height(), (*prompt)->height());
            EXPECT_LE(needed.width(), (*prompt)->width());
        }
    }
}

// Without loaded faces the preview still shows a card, and the preview timer flies it to the far
// end and back again.
TEST_F(SpeedWindowLook, PreviewCardFliesToAndFro) {
    Settings settings;
    settings.GameSpeed = 6;
    TablePictures pictures;
    SpeedWindow window(settings, pictures, {});
    window.show();
    const QPoint start = window.PreviewCardPosition();
    const QImage strip = window.PreviewStrip()->grab().toImage();
    EXPECT_NE(strip.pixelColor(start + QPoint(10, 10)), QColor(0, 110, 40)) << "no card drawn";

    int farthest = start.x();
    const bool cameBack = QTest::qWaitFor(
        [&] {
            const int x = window.PreviewCardPosition().x();
            farthest = std::max(farthest, x);
            return farthest > window.PreviewStrip()->width() / 2 && x < farthest;
        },
        10000);
    EXPECT_TRUE(cameBack) << "farthest x " << farthest;
    window.close();
    EXPECT_FALSE(window.PreviewTimer().isActive());
}

}  // namespace
}  // namespace kavra
