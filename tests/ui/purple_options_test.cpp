// The options dialog in the purple design shows the window's picture through every tab page
// instead of filling the pages black.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

#include "records/settings.h"
#include "tests/app/app_fixture.h"
#include "ui/windows/form_options.h"

namespace kavra {
namespace {

TEST(PurpleOptions, EveryTabPageShowsThePurpleGround) {
    testing::EnsureApplication();
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(QStringLiteral(KAVRA_GRAPHICS_LIBRARY_FILE),
                            QDir(folder.path()).filePath(QStringLiteral("ZuZCGraph1.dll"))));
    Words words;
    Settings settings;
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

}  // namespace
}  // namespace kavra
