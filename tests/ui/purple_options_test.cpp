// The options dialog in the purple design shows the window's picture through every tab page
// instead of filling the pages black.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QStyle>
#include <QStyleOptionButton>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

#include "records/settings.h"
#include "tests/app/app_fixture.h"
#include "ui/windows/form_options.h"

namespace kavra {
namespace {

// A game folder holding the graphics library, with the options dialog's words and settings.
struct PurpleOptions : ::testing::Test {
    PurpleOptions() {
        testing::EnsureApplication();
        library = QFile::copy(QStringLiteral(KAVRA_GRAPHICS_LIBRARY_FILE),
                              QDir(folder.path()).filePath(QStringLiteral("ZuZCGraph1.dll")));
    }
    QTemporaryDir folder;
    bool library = false;
    Words words;
    Settings settings;
};

TEST_F(PurpleOptions, EveryTabPageShowsThePurpleGround) {
    ASSERT_TRUE(library);
    for (const bool purple : {true, false}) {
        SCOPED_TRACE(purple ? "purple" : "gray");
        settings.AuxWindowsDesign4 = purple;
        OptionsWindow options(words, settings, folder.path(), nullptr, AuxLookOf(settings, folder.path()));
        options.show();
        for (int tab = 0; tab < options.Tabs()->count(); ++tab) {
            SCOPED_TRACE(tab);
            options.Tabs()->setCurrentIndex(tab);
            QWidget* page = options.Tabs()->widget(tab);
            // The page's bottom left corner is free of controls on every tab.
            const QPoint spot = page->mapTo(&options, QPoint(4, page->height() - 6));
            const QColor shown = options.grab().toImage().pixelColor(spot);
            if (purple) {
                EXPECT_GT(shown.red() + shown.green() + shown.blue(), 40) << "filled black";
                EXPECT_GT(shown.blue(), shown.green()) << "not purple";
                EXPECT_GT(shown.red(), shown.green()) << "not purple";
            } else {
                EXPECT_EQ(shown, page->palette().color(QPalette::Window)) << "the light designs fill their pages";
            }
        }
    }
}

// A ticked box in the purple design shows a check mark, reaching up to the box's top right corner,
// not a round dot in its middle like the option buttons'.
TEST_F(PurpleOptions, ATickedBoxShowsACheckMark) {
    ASSERT_TRUE(library);
    settings.AuxWindowsDesign4 = true;
    OptionsWindow options(words, settings, folder.path(), nullptr, AuxLookOf(settings, folder.path()));
    options.show();
    QCheckBox* box = nullptr;
    for (int tab = 0; tab < options.Tabs()->count() && !box; ++tab) {
        options.Tabs()->setCurrentIndex(tab);
        for (QCheckBox* candidate : options.Tabs()->widget(tab)->findChildren<QCheckBox*>()) {
            if (candidate->isVisible() && candidate->isEnabled()) box = candidate;
        }
    }
    ASSERT_NE(box, nullptr);
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect mark = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    const auto gold = [](QColor c) { return c.red() > 150 && c.green() > 120 && c.blue() < 130; };
    for (const bool ticked : {false, true}) {
        box->setChecked(ticked);
        const QImage shown = box->grab().toImage();
        // Inside the frame, near the top right corner, where the tick's long stroke ends.
        const QColor corner = shown.pixelColor(mark.right() - 3, mark.top() + 3);
        EXPECT_EQ(gold(corner), ticked) << corner.name().toStdString();
    }
}

}  // namespace
}  // namespace kavra
