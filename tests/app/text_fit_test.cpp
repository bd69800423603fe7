// Every text a player can see fits its place, in all ten languages: the main menu and the card table
// at window sizes 1 and 5 (and with the large font at its largest scale), the options dialog's every
// tab, and every secondary window. The secondary windows keep one size whatever the main window's,
// so they are walked once per language. A failure lists each text that is wider or taller than its
// place, or lies over a neighbour: window / language / size / widget / text / needed x available.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "ui/layout/menu_layout.h"
#include "window_tour.h"

namespace kavra {
namespace {

using testing::kLanguageNames;
using testing::kLargeWindowSize;
using testing::PaintedTexts;
using testing::ShownPicture;
using testing::TextMisfit;
using testing::WindowTour;

constexpr int kSizes[] = {kSmallWindowSize, kLargeWindowSize};
constexpr int kLargestFontScale = 150;

class TextFit : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_TRUE(tour.Missed().isEmpty())
            << "routes that opened no window: " << tour.Missed().join(QStringLiteral(", ")).toStdString();
        if (report.empty()) return;
        std::ostringstream all;
        for (const std::string& line : report) all << "\n  " << line;
        ADD_FAILURE() << report.size()
                      << " texts do not fit (window / language / size / widget / text / needed x available):"
                      << all.str();
    }

    // Notes every misfit of a window, once per window, language, size and text.
    WindowTour::Visit Checking(bool sized, const QString& note = {}) {
        return [this, sized, note](QWidget* shown, const QString& name, const std::vector<ShownPicture>& pictures) {
            const QString size = sized ? QString::number(tour.Size()) : QStringLiteral("-");
            for (const TextMisfit& m : testing::MisfitsOf(shown, painted, pictures)) {
                const QString line =
                    QStringLiteral("%1%2 / %3 / %4 / %5 / \"%6\" / %7 %8x%9 in %10x%11")
                        .arg(name, note, QString::fromLatin1(kLanguageNames[tour.Language()]), size, m.widget,
                             QString(m.text).replace(QLatin1Char('\n'), QStringLiteral("\\n")), m.how)
                        .arg(m.needed.width())
                        .arg(m.needed.height())
                        .arg(m.available.width())
                        .arg(m.available.height());
                if (seen.insert(line).second) report.push_back(line.toStdString());
            }
        };
    }

    WindowTour tour;
    PaintedTexts painted;
    std::vector<std::string> report;
    std::set<QString> seen;
};

TEST_F(TextFit, MainMenuInEveryLanguageAtSizes1And5) {
    for (const int scale : {100, kLargestFontScale}) {
        tour.Options().FontLargeScale = scale;
        const QString note = scale == 100 ? QString() : QStringLiteral(" with the large font at 150 %");
        for (const int size : kSizes) {
            for (int language = 0; language < kLanguageCount; ++language) {
                tour.SetLanguage(language);
                tour.SetSize(size);
                tour.MainMenu(Checking(true, note));
            }
        }
    }
}

// The main menu's buttons in one font: the largest in which the longest caption fits.
TEST_F(TextFit, MainMenuButtonsShareOneFontSize) {
    const MenuButton buttons[] = {MenuButton::TopTen, MenuButton::Options, MenuButton::History,
                                  MenuButton::Mode,   MenuButton::Exit,    MenuButton::NewPlayer};
    for (const int size : kSizes) {
        for (int language = 0; language < kLanguageCount; ++language) {
            SCOPED_TRACE(::testing::Message() << kLanguageNames[language] << " at size " << size);
            tour.SetLanguage(language);
            tour.SetSize(size);
            const int designSize = MenuButtonFontHeight(tour.Window().Layout(), tour.Options().FontLargeScale);
            std::set<int> sizes;
            bool longestFitsTightly = false;
            for (const MenuButton which : buttons) {
                const CardsButton* button = tour.Window().Menu()->Button(which);
                const QFont font = button->CaptionFont();
                sizes.insert(font.pixelSize());
                EXPECT_LE(QFontMetrics(font).horizontalAdvance(button->text()), button->CaptionRoom())
                    << button->text().toStdString();
                QFont larger = font;
                larger.setPixelSize(font.pixelSize() + 1);
                longestFitsTightly = longestFitsTightly ||
                                     QFontMetrics(larger).horizontalAdvance(button->text()) > button->CaptionRoom();
            }
            ASSERT_EQ(sizes.size(), 1u) << "one size for every menu button";
            EXPECT_TRUE(*sizes.begin() == designSize || longestFitsTightly)
                << "the design size, or the largest in which the longest caption fits";
        }
    }
}

TEST_F(TextFit, CardTableInEveryLanguageAtSizes1And5) {
    for (const int size : kSizes) {
        for (int language = 0; language < kLanguageCount; ++language) {
            // Language and size change between hands, as the options dialog may change them.
            tour.SetLanguage(language);
            tour.SetSize(size);
            ASSERT_TRUE(tour.CardTable(Checking(true)));
            painted.Forget();
        }
    }
    tour.Options().FontLargeScale = kLargestFontScale;
    for (const int size : kSizes) {
        for (const int language : {1, 2, 8}) {
            tour.SetLanguage(language);
            tour.SetSize(size);
            ASSERT_TRUE(tour.CardTable(Checking(true, QStringLiteral(" with the large font at 150 %"))));
            painted.Forget();
        }
    }
}

TEST_F(TextFit, OptionsDialogOnEveryTabInEveryLanguage) {
    for (int language = 0; language < kLanguageCount; ++language) tour.OptionsDialog(Checking(false), language);
}

TEST_F(TextFit, EverySecondaryWindowInEveryLanguage) {
    for (int language = 0; language < kLanguageCount; ++language) {
        tour.SetLanguage(language);
        tour.SecondaryWindows(Checking(false));
    }
}

}  // namespace
}  // namespace kavra
