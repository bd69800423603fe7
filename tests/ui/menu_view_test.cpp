#include <gtest/gtest.h>

#include <QApplication>

#include "ui/render/main_menu_view.h"
#include "ui/render/menu_displays.h"

#if __has_include("ui/resources/resources.h")
#include "ui/resources/resources.h"
#define KAVRA_TEST_RESOURCES 1
#endif

namespace kavra {
namespace {

class MenuView : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "menu_view_test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
#ifdef KAVRA_TEST_RESOURCES
    InitResources();
#endif
  }

  MenuSetup MakeSetup(int windowSize, bool withBackground) {
    MenuSetup setup;
    setup.layout = LayoutForWindowSize(windowSize, 0, 0);
    if (withBackground) {
      setup.background = QImage(setup.layout.TableW, setup.layout.TableH, QImage::Format_ARGB32_Premultiplied);
      setup.background.fill(QColor(10, 90, 30));
    }
    setup.gifAnimationOn = false;
    return setup;
  }

  static QImage FlameArea(const MainMenuView& view) {
    const PixelRect stick = view.Geometry().CandleLeft;
    return view.Canvas().copy(stick.left + 16, stick.top + 15, kFlameWidth, kFlameHeight);
  }
};

TEST_F(MenuView, FlamesMoveOnlyOverABackground) {
  MenuTexts texts;
  texts.rowActive = {true, false, false, false, false};
  MainMenuView view;
  view.Build(MakeSetup(1, false), texts);
  const QImage still = FlameArea(view);
  view.Refresh(QDateTime::currentDateTime());
  EXPECT_EQ(FlameArea(view), still);

  view.Build(MakeSetup(1, true), texts);
  const int phase = view.FlamePhase();
  view.Refresh(QDateTime::currentDateTime());
  EXPECT_EQ(view.FlamePhase(), (phase + 1) % kFlamePhases);
}

TEST_F(MenuView, InactiveMemberButtonsDoNothing) {
  MenuTexts texts;
  texts.rowActive = {true, false, false, false, false};
  MainMenuView view;
  view.Build(MakeSetup(1, true), texts);
  std::vector<int> clicked;
  QObject::connect(&view, &MainMenuView::MemberClicked, [&](int slot) { clicked.push_back(slot); });
  view.Row(1)->click();
  view.Row(2)->click();
  EXPECT_EQ(clicked, std::vector<int>{1});
}

TEST_F(MenuView, BoardAndClockOnlyInLargeWindows) {
  MenuTexts texts;
  texts.boardHints[1] = QStringLiteral("Games played with PC");
  MainMenuView view;
  view.BoardValue = [](int) { return std::optional<QString>(); };
  view.Build(MakeSetup(3, true), texts);
  EXPECT_FALSE(view.Geometry().ClocksShown);
  EXPECT_TRUE(view.BoardHint().isEmpty());
  view.Build(MakeSetup(5, true), texts);
  EXPECT_TRUE(view.Geometry().ClocksShown);
  EXPECT_TRUE(view.BoardHint().endsWith(QStringLiteral(": NO CONNECT")));
}

}  // namespace
}  // namespace kavra
