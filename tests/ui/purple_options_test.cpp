// The options dialog in the purple design shows the window's picture through every tab page
// instead of filling the pages black; in every design a choice that cannot be made looks so.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "records/settings.h"
#include "tests/app/app_fixture.h"
#include "ui/windows/options_window.h"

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

// How far the caption of an option button stands out from the ground at its corner, as the window
// shows it: the largest difference of lightness over the caption's box.
int CaptionStrength(QWidget& window, QRadioButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect inButton = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button) &
                           button->rect();
    const QImage shown = window.grab().toImage();
    const QRect caption(button->mapTo(&window, inButton.topLeft()), inButton.size());
    const QPoint corner = button->mapTo(&window, QPoint(button->width() - 1, 0));
    const int ground = shown.pixelColor(corner).lightness();
    int strongest = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y) {
        for (int x = caption.left(); x <= caption.right(); ++x)
            strongest = std::max(strongest, std::abs(shown.pixelColor(x, y).lightness() - ground));
    }
    return strongest;
}

// With a classic back "Random" cannot be chosen: its caption greys with its circle, in every
// design, while "To change decks" beside it keeps its full ink.
TEST_F(PurpleOptions, AChoiceThatCannotBeMadeLooksDisabledInEveryDesign) {
    ASSERT_TRUE(library);
    for (int design = 1; design <= 4; ++design) {
        SCOPED_TRACE(design);
        settings.CardBack = 0;
        settings.AuxWindowsDesign4 = design == 4;
        settings.AuxWindowsDesign = design == 4 ? 2 : design;
        OptionsWindow options(words, settings, folder.path(), nullptr, AuxLookOf(settings, folder.path()));
        options.show();
        options.Tabs()->setCurrentIndex(OptionsWindow::Decks);
        ASSERT_TRUE(options.Modification(0)->isEnabled());
        ASSERT_FALSE(options.Modification(2)->isEnabled());
        const int enabled = CaptionStrength(options, options.Modification(0));
        const int disabled = CaptionStrength(options, options.Modification(2));
        EXPECT_GT(enabled, 90);
        EXPECT_LT(disabled * 10, enabled * 7) << "enabled " << enabled << ", disabled " << disabled;
        // A picture back makes "Random" the only choice: it reads in full ink again.
        options.BackList()->setCurrentRow(9);
        ASSERT_TRUE(options.Modification(2)->isEnabled());
        EXPECT_GT(CaptionStrength(options, options.Modification(2)) * 10, enabled * 8);
    }
}

}  // namespace
}  // namespace kavra
